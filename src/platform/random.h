#pragma once

#include <cstdint>
#include <random>

// Source of every random draw the rules make. Tests replace it to script a whole fight or story step.
class Random {
public:
    virtual ~Random() = default;
    // A whole number drawn uniformly from low .. low + count - 1 (count >= 1).
    virtual std::int16_t RandomInt(int low, int count) = 0;
    // rand(a..b) as the rules write it.
    std::int16_t Range(int a, int b) { return RandomInt(a, b - a + 1); }
};

// Seeded once from the system's entropy source, so draws never repeat within a clock tick.
class SystemRandom : public Random {
public:
    SystemRandom();
    std::int16_t RandomInt(int low, int count) override;

private:
    std::mt19937_64 engine_;
};

// Draws from a 64-bit seed, the same on every machine and library (simulations that must repeat exactly).
class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    std::int16_t RandomInt(int low, int count) override;
    // The next raw 64-bit value (SplitMix64).
    std::uint64_t next();

private:
    std::uint64_t state_;
};
