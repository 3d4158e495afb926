// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/aim_arc.h"

#include <cmath>

#include "battle/aim_tools.h"
#include "core/state.h"
#include "field/tanks.h"
#include "weapons/shot_flight.h"

namespace {

// Launched at 45 degrees with speed v, a shot has dropped g x^2 / v^2 - x
// below its launch height after x pixels; to have dropped by h at the
// distance d it needs v = sqrt(g d^2 / (d + h)). `fall` is d + h, positive.
double ArcSpeed(double d, double fall) { return std::sqrt(Gravity * (d * d) / fall); }

// The horizontal distance from the launch point to player t, with its error.
double ArcDistance(int p, int t, double spread) {
    const int ahead = std::abs(Players[t].X - Players[p].X) - ArcLaunchAhead;
    return std::abs(ahead * AimError(spread));
}

int ArcAngle(int p, int t) { return Players[t].X > Players[p].X ? AngleUpRight : AngleUpLeft; }

}  // namespace

void AimPingPong(int p, int t) {
    const double d = ArcDistance(p, t, BattleErrorRate / 2);
    TurnBarrel(p, ArcAngle(p, t));
    // The drop from the launch point to the bottom row of the field.
    const int drop = FieldBottom - (Players[p].Y - ArcLaunchHeight);
    Players[p].Power = PowerForSpeed(p, ArcSpeed(d, drop + d));
    Players[p].Weapon = ItemPingPongRook;
}

void AimArc(int p, int t) {
    const double d = ArcDistance(p, t, BattleErrorRate + 1);
    // d plus the drop from the launch point to the aim point.
    const double fall = d + ((Players[t].Y - ArcAimHeight) - (Players[p].Y - ArcLaunchHeight));
    TurnBarrel(p, ArcAngle(p, t));
    PlayerRecord& tank = Players[p];
    if (fall > 0) {
        tank.Power = PowerForSpeed(p, ArcSpeed(d, fall));
        tank.Weapon = ItemSmallNuke;
    } else {
        // No 45-degree arc reaches a target standing this high.
        tank.Power = static_cast<int16_t>(MaxPower(p));
        tank.Weapon = ItemBigNuke;
    }
    StepDownWeapon(p);
}
