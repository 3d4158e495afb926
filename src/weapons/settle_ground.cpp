// SPDX-License-Identifier: GPL-2.0-or-later
#include "weapons/settle_ground.h"

#include <algorithm>

#include "platform/screen.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

// Every pass lowers each falling block by one row; at about 4 ms a pass a
// 60-row gap closes in a quarter of a second.
constexpr int64_t SettlePassMicroseconds = 4000;
constexpr unsigned SettleClickHz = 500;

bool IsGround(int x, int y) { return platform::GetPixel(x, y) == GroundColour; }

// The surface moves down to the first ground pixel (below a crater) or to
// the bottom row; a column that reaches the bottom has nothing left to fall.
void FindSurface(SettleColumns& c, int x, int bottom) {
    while (!IsGround(x, SurfaceY[x]) && SurfaceY[x] < bottom)
        SurfaceY[x] = static_cast<int16_t>(SurfaceY[x] + 1);
    c.Settled[x] = SurfaceY[x] == bottom;
    if (!c.Settled[x]) {
        c.BlockEnd[x] = SurfaceY[x];
        c.GapEnd[x] = SurfaceY[x];
    }
}

// The block from SurfaceY down to BlockEnd - 1 moves one row down, with a
// click of the speaker.
void LowerBlock(SettleColumns& c, int x) {
    if (SoundFx) Sound(SettleClickHz);
    c.BlockEnd[x] = static_cast<int16_t>(c.BlockEnd[x] + 1);
    platform::PutPixel(x, SurfaceY[x], 0);
    NoSound();
    SurfaceY[x] = static_cast<int16_t>(SurfaceY[x] + 1);
    platform::PutPixel(x, c.BlockEnd[x] - 1, GroundColour);
}

// The block has closed its gap: walk through the ground below it, then find
// the next gap and its end. Anything that is not ground counts as gap.
// False when the column has come to rest.
bool FindNextGap(SettleColumns& c, int x, int bottom) {
    while (IsGround(x, c.BlockEnd[x]) && c.BlockEnd[x] <= bottom)
        c.BlockEnd[x] = static_cast<int16_t>(c.BlockEnd[x] + 1);
    if (c.BlockEnd[x] > bottom) {
        c.Settled[x] = true;
        return false;
    }
    c.GapEnd[x] = c.BlockEnd[x];
    while (!IsGround(x, c.GapEnd[x]) && c.GapEnd[x] <= bottom)
        c.GapEnd[x] = static_cast<int16_t>(c.GapEnd[x] + 1);
    return true;
}

}  // namespace

void SettleGround(int16_t left, int16_t right, int16_t bottom) {
    int first = std::min(std::max<int>(FieldLeft, left), FieldRight);
    int last = std::max(std::min<int>(FieldRight, right), FieldLeft);
    if (first > last) return;
    SettleColumns columns;
    for (int x = first; x <= last; ++x) FindSurface(columns, x, bottom);
    bool changed;
    do {
        changed = false;
        for (int x = first; x <= last; ++x) {
            if (columns.Settled[x]) continue;
            if (columns.BlockEnd[x] < columns.GapEnd[x]) {
                LowerBlock(columns, x);
                changed = true;
            } else if (FindNextGap(columns, x, bottom)) {
                changed = true;
            }
        }
        if (changed) PaceAnimation(SettlePassMicroseconds);
    } while (changed);
}
