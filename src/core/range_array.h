// SPDX-License-Identifier: GPL-2.0-or-later
// A fixed table indexed from Low to High, the way the game numbers its
// players (1..10), items (1..13) and columns (4..635). Test builds check every
// index, so an off-by-one shows up as a failure instead of a quiet overwrite.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

template <typename T, int Low, int High>
struct RangeArray {
    static_assert(Low <= High);
    T items[static_cast<size_t>(High - Low + 1)];

    T& operator[](int index) { return items[Offset(index)]; }
    const T& operator[](int index) const { return items[Offset(index)]; }
    static constexpr int First() { return Low; }
    static constexpr int Last() { return High; }
    T* begin() { return items; }
    T* end() { return items + (High - Low + 1); }
    const T* begin() const { return items; }
    const T* end() const { return items + (High - Low + 1); }

private:
    static int Offset(int index) {
#ifdef BOOMVALE_BOUNDS_CHECKS
        if (index < Low || index > High) {
            std::fprintf(stderr, "table index %d outside %d..%d\n", index, Low, High);
            std::abort();
        }
#endif
        return index - Low;
    }
};
