/*
 * Two Random implementations: SystemRandom seeds a 64-bit Mersenne Twister once from eight entropy
 * words and draws through a uniform distribution, while SeededRandom advances a 64-bit counter and
 * mixes it, so one seed repeats exactly. Each returns low unchanged for a count of zero or one.
 */
#include "platform/random.h"

#include <array>

SystemRandom::SystemRandom() {
    std::random_device device;
    std::array<std::uint32_t, 8> seed{};
    for (auto& word : seed) {
        word = device();
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    engine_.seed(sequence);
}

std::int16_t SystemRandom::RandomInt(int low, int count) {
    if (count <= 1) {
        return static_cast<std::int16_t>(low);
    }
    std::uniform_int_distribution<int> pick(low, low + count - 1);
    return static_cast<std::int16_t>(pick(engine_));
}

std::uint64_t SeededRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::int16_t SeededRandom::RandomInt(int low, int count) {
    if (count <= 1) {
        return static_cast<std::int16_t>(low);
    }
    // The top 32 bits scaled to the range (multiply-shift): no division, a bias below 1 in 2^16.
    const std::uint64_t high = next() >> 32;
    // Example: count 6 and high 2^31 give (2^31 * 6) >> 32 = 3, so the result is low + 3.
    return static_cast<std::int16_t>(low +
                                     static_cast<int>((high * static_cast<std::uint64_t>(count)) >> 32));
}
