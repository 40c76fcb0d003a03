#pragma once

namespace tulipax {

// Random numbers for pauses and choices. Tests use a seeded source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value in [low, high); returns `low` when the range is empty.
    virtual int bounded(int low, int high) = 0;
    int below(int high) { return bounded(0, high); }
};

// Thread-safe, seeded from the system.
class SystemRandom final : public RandomSource {
public:
    int bounded(int low, int high) override;
};

} // namespace tulipax
