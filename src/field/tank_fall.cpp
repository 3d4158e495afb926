// SPDX-License-Identifier: GPL-2.0-or-later
// Tanks that lost their ground: the support probes that read the screen, the
// fall of one tank with its falling damage, and the settling pass over all
// tanks with the opening animation at the start of a game.
#include "field/tank_fall.h"

#include "field/tanks.h"

#include <algorithm>

#include "core/state.h"
#include "field/panels.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

// A standing fall was paced by the drawing speed alone; each row now waits
// this long so that the fall stays visible in the window.
constexpr int64_t StandingFallRowMicroseconds = 2000;
// The outermost support probe stands this many columns beside the tank's X,
// so a tank this close to an edge of the field slides no further.
constexpr int ProbeReach = 9;

// Anything that is not sky carries a tank: ground, other tanks, drawings.
bool Solid(int x, int y) { return platform::GetPixel(x, y) != 0; }

bool AnySolidInRow(int x1, int x2, int y) {
    for (int x = x1; x <= x2; ++x) {
        if (Solid(x, y)) return true;
    }
    return false;
}

// Below the battlefield lies its frame; a tank never falls past the floor,
// even on a screen where the frame is missing.
bool OnFloor(const PlayerRecord& tank) { return tank.Y >= FieldBottom; }

// One row down: erase, move, take the damage of a standing fall.
void FallOneRow(uint8_t p, uint8_t pose, int step, int16_t startY, int16_t startMen) {
    PlayerRecord& tank = Players[p];
    DrawTank(p, 0, pose);
    tank.Y = static_cast<int16_t>(tank.Y + 1);
    if (pose == PoseStanding) {
        // One point of strength per two rows fallen.
        tank.Men = static_cast<int16_t>(std::max(0, startMen - (tank.Y - startY) / 2));
        CapPower(tank);
        PaceAnimation(StandingFallRowMicroseconds);
    }
    tank.X = static_cast<int16_t>(tank.X + step);
}

}  // namespace

bool BlockedLeft(int16_t x, int16_t y) {
    return Solid(x - 6, y + 1) || Solid(x - 7, y + 1) || Solid(x - 8, y) || Solid(x - 9, y - 1) ||
           x <= FieldLeft + ProbeReach;
}

bool BlockedRight(int16_t x, int16_t y) {
    return Solid(x + 6, y + 1) || Solid(x + 7, y + 1) || Solid(x + 8, y) || Solid(x + 9, y - 1) ||
           x >= FieldRight - ProbeReach;
}

bool SupportedUnderHull(int16_t x, int16_t y) { return AnySolidInRow(x - 6, x + 6, y + 1); }

bool SupportedUnderCentre(int16_t x, int16_t y) { return AnySolidInRow(x - 2, x + 2, y + 1); }

void DropTank(uint8_t p, uint8_t pose, uint8_t shooter) {
    PlayerRecord& tank = Players[p];
    if (IsDestroyed(p) || SupportedUnderCentre(tank.X, tank.Y)) return;

    // The tank is erased together with its quake marks before the marks are
    // hidden for the fall: marks left behind under the tank would hold it up
    // after one row.
    int16_t quakeProtection = tank.Ammo[ItemQuakeProtection];
    DrawTank(p, 0, pose);
    tank.Ammo[ItemQuakeProtection] = 0;
    DrawTank(p, 1, pose);
    const int16_t startY = tank.Y;
    const int16_t startMen = tank.Men;

    // Sliding fall: a tank slides down a slope, away from the side where the
    // ground is, until its hull rests or it is wedged.
    for (;;) {
        int step = BlockedLeft(tank.X, tank.Y) ? 1 : (BlockedRight(tank.X, tank.Y) ? -1 : 0);
        FallOneRow(p, pose, step, startY, startMen);
        DrawTank(p, 1, pose);
        if (SupportedUnderHull(tank.X, tank.Y)) break;
        if (BlockedLeft(tank.X, tank.Y) && BlockedRight(tank.X, tank.Y)) break;
        if (OnFloor(tank)) break;
    }
    if (tank.Men == 0) DestroyTank(p);

    // Straight fall: a tank resting on an edge of its hull drops until
    // ground lies under its middle.
    while (!SupportedUnderCentre(tank.X, tank.Y) && tank.Men > 0 && !OnFloor(tank)) {
        FallOneRow(p, pose, 0, startY, startMen);
        if (tank.Men == 0) {
            DestroyTank(p);
        } else {
            DrawTank(p, 1, pose);
        }
    }

    // Damage from a fall counts for the player whose shot caused it, but not
    // for a player who undermined his own tank.
    if (shooter != 0 && shooter != p) {
        ShotDamage = static_cast<int16_t>(ShotDamage + std::max(0, startMen - tank.Men));
    }
    DrawTank(p, 0, pose);
    tank.Ammo[ItemQuakeProtection] = quakeProtection;
    if (tank.Men > 0) DrawTank(p, 1, pose);
}

namespace {

// The tank comes down, loses its parachute and swings its barrel up from
// the right to the player's angle.
void OpeningAnimation(uint8_t p) {
    PlayerRecord& tank = Players[p];
    if (SoundFx) SoundSweep(400, 700, 10);
    DrawTank(p, 1, PoseHanging);
    DrawParachute(p, 0);
    WaitHundredths(50);
    DrawBarrel(p, 1, 0);
    if (OutOfWeapons(p)) {
        if (SoundFx) SoundSweep(800, 1500, 10);
    } else {
        for (int j = 1; j <= tank.Angle; ++j) {
            if (SoundFx) Sound(static_cast<unsigned>(100 + 5 * j));
            if (!DemoMode && !platform::KeyWaiting() && !MouseButtonDown()) WaitRetrace();
            DrawBarrel(p, 0, static_cast<int16_t>(j - 1));
            DrawBarrel(p, 1, static_cast<int16_t>(j));
        }
    }
    NoSound();
}

}  // namespace

void SettleTanks(uint8_t afterShot, uint8_t shooter) {
    for (int k = 1; k <= PlayerCount; ++k) {
        uint8_t p = TurnOrder[k];
        if (afterShot == 0) ShowInfoBar(p);
        if (IsDestroyed(p)) continue;
        if (HasParachute(p)) {
            DrawTank(p, 0, PoseStanding);
            DropTank(p, PoseHanging, 0);
            if (afterShot == 1) {
                DrawTank(p, 0, PoseHanging);
                DrawTank(p, 1, PoseStanding);
            }
        } else {
            DropTank(p, afterShot, shooter);
        }
        if (afterShot == 0) OpeningAnimation(p);
    }
    // Keys pressed to hurry the opening are not commands of the first turn.
    if (afterShot == 0) DiscardKeys();
}
