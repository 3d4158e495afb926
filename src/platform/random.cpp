// SPDX-License-Identifier: GPL-2.0-or-later
// The program's random generator: xoshiro256**, seeded through splitmix64.
// Randomize seeds it from the time of day in hundredths, which headless is
// the virtual clock, so scripted runs repeat exactly.
#include "platform/random.h"

#include "platform/devices.h"

#include <cstdint>

namespace platform {

namespace {

// The seed before the first Randomize, so even that stretch is repeatable.
constexpr uint64_t StartSeed = 0x426F6F6D56616C65ULL;

uint64_t state[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t NextRandom() {
    uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

struct StartSeeding {
    StartSeeding() { SeedRandom(StartSeed); }
} startSeeding;

}  // namespace

void SeedRandom(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& word : state) word = SplitMix(x);
}

void Randomize() {
    // The time of day to the hundredth, as the PC's clock gave it: seedings
    // within the same hundredth of a second repeat the same numbers (the
    // earthquake's forks show it).
    TimeOfDay t = GetTimeOfDay();
    SeedRandom(((uint64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 100 + t.hundredth);
}

int Random(int n) {
    if (n <= 0) return 0;
    // Rejection keeps every value equally likely.
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t r;
    do {
        r = NextRandom();
    } while (r >= limit);
    return static_cast<int>(r % range);
}

double RandomReal() {
    // The top 53 bits as a fraction: exactly representable, below 1.
    return static_cast<double>(NextRandom() >> 11) * 0x1.0p-53;
}

namespace detail {
void ResetRandom() { SeedRandom(StartSeed); }
}  // namespace detail

}  // namespace platform
