#include "BusyCore.h"

#include <atomic>
#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tulipax::bench {

// The child only spins: it touches nothing the parent's threads may have held at the fork.
BusyCore::BusyCore()
    : m_child{fork()} {
    if (m_child != 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::atomic<unsigned long> spins{0};
    for (;;)
        spins.fetch_add(1, std::memory_order_relaxed);
}

BusyCore::~BusyCore() {
    if (m_child <= 0)
        return;
    kill(m_child, SIGKILL);
    waitpid(m_child, nullptr, 0);
}

} // namespace tulipax::bench
