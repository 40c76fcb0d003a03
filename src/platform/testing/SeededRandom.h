/*
 * Gives tests a reproducible random source: a Mersenne Twister seeded with a fixed value and
 * guarded by a mutex so threads may share it.
 */
#pragma once

#include "platform/RandomSource.h"

#include <QMutex>

#include <random>

namespace tulipax {

// Deterministic random numbers for tests; thread-safe.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed = 12345)
        : m_engine{seed} {}

    int bounded(int low, int high) override {
        if (high <= low)
            return low;
        QMutexLocker lock{&m_mutex};
        // The distribution's upper bound is inclusive, hence high - 1 to give [low, high).
        return std::uniform_int_distribution<int>{low, high - 1}(m_engine);
    }

private:
    QMutex m_mutex;
    std::mt19937 m_engine;
};

} // namespace tulipax
