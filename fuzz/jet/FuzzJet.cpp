// Any text through the Jet translator: it must not crash, and it must leave every named
// parameter in place, so a value can never turn into SQL or lose its binding.

#include "data/JetDialect.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString jet = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString sqlite = tulipax::JetDialect::translate(jet);
    if (tulipax::JetDialect::parameterNames(sqlite) != tulipax::JetDialect::parameterNames(jet))
        std::abort();
    return 0;
}
