#include "app/BrowserRuntime.h"

namespace tulipax {

bool startBrowserRuntime() {
    // The browser runs its helpers from its own executable, so every process that reaches
    // this point is the main one until the engine's runtime says otherwise.
    return true;
}

} // namespace tulipax
