#pragma once

namespace tulipax {

// The program's main window as the engine knows it: the one thing the engine asks of the
// window itself. The program's entry hands it over; the engine never looks for windows.
class OwnerWindow {
public:
    virtual ~OwnerWindow() = default;
    // The program is ending: the window goes out of sight while the sessions close.
    virtual void hideForShutDown() = 0;
};

} // namespace tulipax
