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
