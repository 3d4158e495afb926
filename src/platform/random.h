// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own random generator.
#pragma once

#include <cstdint>

namespace platform {

// Seeds the generator from the time of day.
void Randomize();
// Seeds the generator with `seed`, so a run repeats exactly.
void SeedRandom(uint64_t seed);
// A whole number in 0..n-1; 0 when n <= 0.
int Random(int n);
// A real in [0, 1).
double RandomReal();

namespace detail {
// The seed before the first Randomize, for ResetDevices.
void ResetRandom();
}  // namespace detail

}  // namespace platform
