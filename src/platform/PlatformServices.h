#pragma once

namespace tulipax {

class Clock;
class RandomSource;
class Dialogs;
class Desktop;

// The operating-system seams, created once at start and handed to whoever needs them.
// Nothing here is owned: the process entry (or a test fixture) owns the implementations
// and keeps them alive longer than every object that holds this bundle.
struct PlatformServices {
    Clock* clock{};
    RandomSource* random{};
    Dialogs* dialogs{};
    Desktop* desktop{};
};

} // namespace tulipax
