#pragma once

#include "platform/PlatformServices.h"
#include "platform/testing/FakeDesktop.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/SeededRandom.h"
#include "platform/testing/VirtualClock.h"

namespace tulipax {

// All four test doubles in one fixture member.
struct TestPlatform {
    VirtualClock clock;
    SeededRandom random;
    ScriptedDialogs dialogs;
    FakeDesktop desktop;

    PlatformServices services() { return {&clock, &random, &dialogs, &desktop}; }
};

} // namespace tulipax
