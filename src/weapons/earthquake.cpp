// SPDX-License-Identifier: GPL-2.0-or-later
#include "weapons/earthquake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rounding.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

constexpr double CrackStep = 0.7;      // path length of one step
constexpr double WidthFactor = 0.005;  // per unit of n and of the direction vector
constexpr double Wander = 0.04;        // radians either way per step
constexpr double ForkTurn = 0.7071;    // cos and sin of 45 degrees
constexpr int ForkChance = 20;         // one step in 20 forks
constexpr double ForkShare = 0.2;      // a fork takes less than 0.2 n
constexpr uint16_t ThickCrack = 1000;  // cut two pixels thick above this n
constexpr unsigned CrackClickHz = 500;
// A full-strength crack (20000 steps in all) draws over about 1.5 s; weaker
// ones take time in proportion.
constexpr int64_t CrackStepMicroseconds = 75;

// What one earthquake cuts and where it records the touched region.
struct CrackJob {
    uint8_t newColour;
    uint8_t targetColour;
    ImpactBoxRecord& box;
};

// A point off the screen is never ground, whatever colour is asked for.
bool HasColour(int x, int y, uint8_t colour) {
    if (x < 0 || x >= platform::ScreenWidth || y < 0 || y >= platform::ScreenHeight) return false;
    return platform::GetPixel(x, y) == colour;
}

void WidenBox(ImpactBoxRecord& box, int x, int y) {
    box.BoxLeft = static_cast<int16_t>(std::min<int>(box.BoxLeft, x));
    box.BoxRight = static_cast<int16_t>(std::max<int>(box.BoxRight, x));
    box.BoxBottom = static_cast<int16_t>(std::max<int>(box.BoxBottom, y));
}

void CutPixel(const CrackJob& job, int px, int py, uint16_t n) {
    if (SoundFx) Sound(CrackClickHz);
    platform::PutPixel(px, py, job.newColour);
    NoSound();
    if (n > ThickCrack) {
        platform::PutPixel(px + 1, py, job.newColour);
        platform::PutPixel(px + 1, py + 1, job.newColour);
        platform::PutPixel(px, py + 1, job.newColour);
    }
}

// One cross stroke of the crack; skipped unless one of its ends is on ground.
void CrackSegment(const CrackJob& job, double x1, double y1, double x2, double y2, uint16_t n) {
    int ex1 = RoundToInt(x1), ey1 = RoundToInt(y1);
    int ex2 = RoundToInt(x2), ey2 = RoundToInt(y2);
    if (!HasColour(ex1, ey1, job.targetColour) && !HasColour(ex2, ey2, job.targetColour)) return;
    WidenBox(job.box, ex1, ey1);
    WidenBox(job.box, ex2, ey2);
    int m = RoundToInt(n * CrackStep * WidthFactor) + 1;
    double dx = (x2 - x1) / m, dy = (y2 - y1) / m;
    for (int i = 0; i <= m; ++i) {
        int px = RoundToInt(x1 + i * dx), py = RoundToInt(y1 + i * dy);
        if (px >= FieldLeft && px <= FieldRight && py >= FieldTop && py <= FieldBottom &&
            platform::GetPixel(px, py) == job.targetColour) {
            CutPixel(job, px, py, n);
        }
    }
}

// The generator restarts from the time of day in hundredths of a second, the
// resolution of the old clock: forks that start within the same hundredth
// repeat the same numbers, which shapes the crack.
void ReseedFromHundredths() { platform::SeedRandom(static_cast<uint64_t>(ClockHundredths())); }

// One crack or fork, each with the generator freshly seeded.
void QuakeCrack(const CrackJob& job, double x, double y, double vx, double vy, uint16_t n) {
    ReseedFromHundredths();
    double a = vx == 0 ? std::numbers::pi / 2 : std::atan(vy / vx);
    if (vx < 0) a = a + std::numbers::pi;
    while (n > 0) {
        vx = CrackStep * std::cos(a);
        vy = CrackStep * std::sin(a);
        double wx = n * WidthFactor * vy;
        double wy = -(n * WidthFactor * vx);
        x = x + vx;
        y = y + vy;
        a = a + platform::RandomReal() * (2 * Wander) - Wander;
        CrackSegment(job, x, y, x + wx, y + wy, n);
        CrackSegment(job, x + vx, y + vy, x + vx + wx, y + vy + wy, n);
        PaceAnimation(CrackStepMicroseconds);
        if (platform::Random(ForkChance) == 0) {
            // Random(0) is 0: a crack too thin to share its width forks into
            // nothing.
            int k = platform::Random(RoundToInt(ForkShare * n));
            if (k % 2 == 1) {
                // The outer part of the width turns 45 degrees to the left.
                QuakeCrack(job, x + (n - k) * WidthFactor * vy, y - (n - k) * WidthFactor * vx,
                           (vx + vy) * ForkTurn, (vy - vx) * ForkTurn, static_cast<uint16_t>(k));
            } else {
                // The inner part turns 45 degrees to the right; the crack
                // itself moves over to the outer part.
                QuakeCrack(job, x + k * WidthFactor * (vy - (vx + vy) * ForkTurn),
                           y - k * WidthFactor * (vx - (vx - vy) * ForkTurn), (vx - vy) * ForkTurn,
                           (vx + vy) * ForkTurn, static_cast<uint16_t>(k));
                x = x + k * WidthFactor * vy;
                y = y - k * WidthFactor * vx;
            }
            n = static_cast<uint16_t>(n - k);
        }
        n = static_cast<uint16_t>(n - 1);
    }
}

}  // namespace

void QuakeEffect(double x, double y, double vx, double vy, uint16_t n, uint8_t newColour,
                 uint8_t targetColour, ImpactBoxRecord& box) {
    ClearImpactBox(box);
    double s = std::sqrt(vx * vx + vy * vy);
    if (s == 0) {
        // A shot at rest has no direction of its own: it cracks straight
        // down, the way gravity would have taken it.
        vx = 0;
        vy = CrackStep;
    } else {
        vx = CrackStep * vx / s;
        vy = CrackStep * vy / s;
    }
    // Half the width to the right of the direction of travel, so the first
    // strokes are centred on the impact.
    x = x - n * WidthFactor * vy / 2;
    y = y + n * WidthFactor * vx / 2;
    CrackJob job{newColour, targetColour, box};
    QuakeCrack(job, x, y, vx, vy, n);
    box.BoxLeft = static_cast<int16_t>(std::max<int>(box.BoxLeft, FieldLeft));
    box.BoxRight = static_cast<int16_t>(std::min<int>(box.BoxRight, FieldRight));
    box.BoxBottom = static_cast<int16_t>(std::min<int>(box.BoxBottom, FieldBottom));
}

void QuakeShake(uint8_t p, const ImpactBoxRecord& box) {
    for (uint8_t i = 1; i <= PlayerCount; ++i) {
        PlayerRecord& tank = Players[i];
        if (IsDestroyed(i) || HasQuakeProtection(i)) continue;
        if (tank.X < box.BoxLeft || tank.X > box.BoxRight || tank.Y > box.BoxBottom) continue;
        if (i != p) ShotDamage = static_cast<int16_t>(ShotDamage + (tank.Men - tank.Men / 2));
        tank.Men = static_cast<int16_t>(tank.Men / 2);
        CapPower(tank);
        DrawTank(i, 1, PoseStanding);
        if (tank.Men == 0) DestroyTank(i);
    }
}
