#pragma once

#include <sys/types.h>

namespace tulipax::bench {

// A child process that keeps one core busy spinning, from construction to destruction: the
// benchmark's own stand-in for another program hogging the machine. The child dies with the
// benchmark, should the benchmark die first.
class BusyCore final {
public:
    BusyCore();
    ~BusyCore();
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

    bool running() const { return m_child > 0; }

private:
    pid_t m_child{-1};
};

} // namespace tulipax::bench
