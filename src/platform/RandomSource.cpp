/*
 * Draws system-seeded random integers in [low, high), returning low for empty ranges.
 */
#include "platform/RandomSource.h"

#include <QRandomGenerator>

namespace tulipax {

int SystemRandom::bounded(int low, int high) {
    if (high <= low)
        return low;
    return QRandomGenerator::global()->bounded(low, high);
}

} // namespace tulipax
