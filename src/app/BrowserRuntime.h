#pragma once

namespace tulipax {

// Starts the embedded browser runtime before any window exists. False means this process
// is one of the browser's helper processes, which must end without showing anything.
// The engine's runtime set-up plugs in here.
bool startBrowserRuntime();

} // namespace tulipax
