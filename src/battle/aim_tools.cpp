// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/aim_tools.h"

#include "core/rounding.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/random.h"

namespace {

// Degrees per radian, to the precision the aiming tables were made with.
constexpr double DegreesPerRadian = 57.29578;
// Power per unit of launch speed: the flight's 1 / PowerScale to seven
// places. Kept as this literal: where the speed times it lies just below a
// half, the exact inverse would round the other way.
constexpr double PowerPerSpeed = 333.3333;

}  // namespace

double AimError(double e) { return (100 - e + 2 * e * platform::RandomReal()) / 100; }

void StepDownWeapon(int p) {
    PlayerRecord& tank = Players[p];
    while (LacksItem(p, tank.Weapon)) {
        tank.Weapon = tank.Weapon == 1 ? static_cast<uint8_t>(WeaponCount)
                                       : static_cast<uint8_t>(tank.Weapon - 1);
    }
}

void TurnBarrel(int p, int angle) {
    const auto player = static_cast<uint8_t>(p);
    DrawBarrel(player, 0, TankOwnAngle);
    Players[p].Angle = static_cast<int16_t>(angle);
    DrawBarrel(player, 1, TankOwnAngle);
}

int16_t PowerForSpeed(int p, double v) {
    // Compared before rounding, so a huge speed never reaches the conversion.
    const double power = PowerPerSpeed * v;
    if (power >= MaxPower(p)) return static_cast<int16_t>(MaxPower(p));
    return static_cast<int16_t>(RoundToInt(power));
}

int RoundDegrees(double radians) { return RoundToInt(radians * DegreesPerRadian); }
