#pragma once

#include <functional>

namespace tulipax {

// An action that must run before the program ends through ProcessTerminator::endAll. That
// path leaves at once, without unwinding the stack, so no destructor runs: whatever must be
// closed (the database, the single-instance socket) registers here instead. The action stays
// registered for the life of this object, so it can never run on something already gone.
class BeforeExit final {
public:
    explicit BeforeExit(std::function<void()> action);
    ~BeforeExit();

    BeforeExit(const BeforeExit&) = delete;
    BeforeExit& operator=(const BeforeExit&) = delete;

    // Runs every registered action once, the newest first (what was opened last closes first).
    // A failing action is logged and the others still run.
    static void runAll();

private:
    std::function<void()> m_action;
};

} // namespace tulipax
