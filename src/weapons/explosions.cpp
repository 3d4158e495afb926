// SPDX-License-Identifier: GPL-2.0-or-later
#include "weapons/explosions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rounding.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

// The shrinking target ring takes about half a second in all, whatever the
// number of rings the machine's speed gives.
constexpr int64_t TargetRingMicroseconds = 500000;
// Big blasts (radius 50 and more) grow about one frame per step, as the
// small ones do by waiting for the retrace.
constexpr int64_t BigBlastStepMicroseconds = 16667;
constexpr int16_t BigBlastRadius = 50;
constexpr int TargetRingStart = 50;
// The flash runs colour 12 from the battlefield's sky to white and back.

// Walks the angles of one eighth of the circle; for each, hands the clamped
// top and bottom row of the eight symmetric columns (inside 4..635) to draw.
// Columns wholly below row 475 (or above row 63) get their ends swapped by the
// clamping; the drawing joins them whatever their order.
template <typename DrawColumn>
void WalkDisc(int cx, int cy, int r, DrawColumn draw) {
    double s = r > 0 ? 1.0 / r : 1.0;
    double t = 0;
    do {
        int a = RoundToInt(r * std::cos(t));
        int b = RoundToInt(r * std::sin(t));
        for (int half = 0; half < 2; ++half) {
            int u = half == 0 ? a : b;
            int v = half == 0 ? b : a;
            int top = std::max(FieldTop, cy - v);
            int bot = std::min(FieldBottom, cy + v);
            for (int x : {cx + u, cx - u}) {
                if (x >= FieldLeft && x <= FieldRight) draw(x, top, bot);
            }
        }
        t = t + s;
    } while (!(t > std::numbers::pi / 4 + 0.05));
}

}  // namespace

void FillDisc(int16_t cx, int16_t cy, int16_t r, uint8_t colour) {
    platform::SetDrawColour(colour);
    WalkDisc(cx, cy, r, [](int x, int top, int bot) {
        // Rows off the screen cannot be drawn; cutting them here spares the
        // line drawing a long walk for a disc far below the field.
        int lo = std::max(0, std::min(top, bot));
        int hi = std::min(platform::ScreenHeight - 1, std::max(top, bot));
        if (lo <= hi) platform::DrawLine(x, lo, x, hi);
    });
}

void DrawRing(int16_t cx, int16_t cy, int16_t r, uint8_t colour) {
    platform::SetDrawColour(colour);
    WalkDisc(cx, cy, r, [](int x, int top, int bot) {
        platform::DrawLine(x, top, x, top);
        platform::DrawLine(x, bot, x, bot);
    });
}

uint8_t TargetRingDivisor(int32_t speedFactor) {
    uint8_t d = static_cast<uint8_t>((speedFactor + 35) / 10);
    // Some speed factors wrap the divisor to 0 in eight bits; 1 keeps the
    // ring shrinking by max(1, n) and so ends it at once.
    return d == 0 ? 1 : d;
}

uint8_t NextTargetRing(uint8_t n, uint8_t d) {
    return static_cast<uint8_t>(n - std::max(1, n / d));
}

void MarkTarget(uint8_t q) {
    uint8_t d = TargetRingDivisor(SpeedFactor);
    int rings = 0;
    for (uint8_t n = TargetRingStart; n > 1; n = NextTargetRing(n, d)) ++rings;
    platform::SetWriteMode(platform::WriteXor);
    uint8_t n = TargetRingStart;
    do {
        DrawRing(Players[q].X, Players[q].Y, n, BlastColour);
        // The ring shows while it waits; the second drawing removes it.
        PaceAnimation(TargetRingMicroseconds / rings);
        DrawRing(Players[q].X, Players[q].Y, n, BlastColour);
        n = NextTargetRing(n, d);
    } while (n > 1);
    platform::SetWriteMode(platform::WriteCopy);
}

ImpactBoxRecord PlainBlast(int16_t rx, int16_t ry, int16_t radius) {
    int r = 0;
    while (r <= radius) {
        if (SoundFx) Sound(static_cast<unsigned>(2 * r + 200));
        if (radius < BigBlastRadius) {
            WaitRetrace();
        } else {
            PaceAnimation(BigBlastStepMicroseconds);
        }
        FillDisc(rx, ry, static_cast<int16_t>(r), BlastColour);
        r = r + std::max(1, r / SpeedDivisor());
    }
    ImpactBoxRecord box;
    box.BoxLeft = static_cast<int16_t>(rx - radius);
    box.BoxRight = static_cast<int16_t>(rx + radius);
    box.BoxBottom = static_cast<int16_t>(std::min(FieldBottom, ry + radius));
    NoSound();
    FillDisc(rx, ry, radius, 0);
    return box;
}

void SpecialFlash(int16_t rx, int16_t ry, int16_t radius) {
    WaitRetrace();
    platform::SetColourRegister(BlastColour, SkyRed, SkyGreen, SkyBlue);
    // In place, but not yet visible against the sky.
    FillDisc(rx, ry, radius, BlastColour);
    if (SoundFx) SoundSweep(400, 100, 1);
    auto light = [](int i) {
        platform::SetColourRegister(BlastColour, SkyRed + RoundToInt((63 - SkyRed) * i / 15.0),
                                    SkyGreen + RoundToInt((63 - SkyGreen) * i / 15.0), SkyBlue);
        WaitRetrace();
    };
    for (int i = 0; i <= 15; ++i) light(i);
    for (int i = 15; i >= 0; --i) light(i);
    WaitRetrace();
    FillDisc(rx, ry, radius, 0);
    platform::SetColourRegister(BlastColour, StandardPalette.Red[BlastColour],
                                StandardPalette.Green[BlastColour],
                                StandardPalette.Blue[BlastColour]);
}

void ApplyBlastDamage(uint8_t p, double x, double y, int16_t radius) {
    for (int k = 1; k <= PlayerCount; ++k) {
        uint8_t q = TurnOrder[k];
        if (IsDestroyed(q)) continue;
        PlayerRecord& tank = Players[q];
        // From the impact to the middle of the tank, four rows above its
        // reference point, less 3 pixels.
        double dx = tank.X - x, dy = tank.Y - y - 4;
        long dist = std::max(1L, std::lround(std::sqrt(dx * dx + dy * dy) - 3));
        if (radius <= dist) continue;
        long damage = HasShield(q) ? radius / dist : (80L * radius) / dist;
        damage = std::min<long>(damage, tank.Men);
        tank.Men = static_cast<int16_t>(tank.Men - damage);
        CapPower(tank);
        if (tank.Men == 0) DestroyTank(q);
        if (q != p) ShotDamage = static_cast<int16_t>(ShotDamage + damage);
    }
}
