// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/aim_straight.h"

#include <cmath>

#include "battle/aim_tools.h"
#include "battle/clear_shot.h"
#include "core/state.h"
#include "field/tanks.h"

namespace {

// The horizontal distance to player t, signed, with its error.
double StraightDistance(int p, int t) {
    return (Players[t].X - Players[p].X) * AimError(BattleErrorRate + 1);
}

void FireFullPower(int p, int weapon) {
    Players[p].Power = static_cast<int16_t>(MaxPower(p));
    Players[p].Weapon = static_cast<uint8_t>(weapon);
    StepDownWeapon(p);
}

}  // namespace

void AimStraight(int p, int t) {
    const double d = StraightDistance(p, t);
    const int rise = Players[p].Y - Players[t].Y;  // how far t stands above p
    int angle = AngleUp;
    if (d > 0) angle = RoundDegrees(std::atan(rise / d));
    if (d < 0) angle = AngleLeft - RoundDegrees(std::atan(-rise / d));
    TurnBarrel(p, angle);
    FireFullPower(p, ClearShot(p, t) ? ItemSmallNuke : ItemBigNuke);
}

void AimBankShot(int p, int t) {
    const double d = StraightDistance(p, t);
    // How far p stands below the mirror image of t in the top edge (row 63).
    const int rise = Players[t].Y + Players[p].Y - 2 * FieldTop;
    int angle = AngleUp;
    if (d != 0) {
        angle = Players[t].X > Players[p].X ? RoundDegrees(std::atan(rise / d))
                                            : AngleLeft - RoundDegrees(std::atan(rise / -d));
    }
    TurnBarrel(p, angle);
    FireFullPower(p, ItemSmallNuke);
}
