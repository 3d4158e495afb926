// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/standard_strategy.h"

#include <algorithm>

#include "battle/aim_straight.h"
#include "battle/aim_tools.h"
#include "battle/clear_shot.h"
#include "battle/turn_walk.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "weapons/explosions.h"

namespace {

// Neighbours rising more than this many rows in all on one side make the
// player lay its barrel flat towards them and dig or shake.
constexpr uint16_t TowerHeight = 500;
// Weapons that work through a hill: the earthquake, the chain reactions,
// the Julia sets and the caveman.
constexpr int TunnelWeapons[] = {4, 6, 7, 8, 9, 10};
// The blind lob flies with at least this power.
constexpr int LeastLobPower = 50;

bool HoldsTunnelWeapon(int p) {
    return std::any_of(std::begin(TunnelWeapons), std::end(TunnelWeapons),
                       [p](int w) { return !LacksItem(p, w); });
}

// Full power, the barrel flat towards the higher side, the best special
// weapon held.
void LayBarrelFlat(int p, uint16_t right, uint16_t left) {
    PlayerRecord& tank = Players[p];
    tank.Power = static_cast<int16_t>(MaxPower(p));
    TurnBarrel(p, right > left ? AngleRight : AngleLeft);
    tank.Weapon = WeaponCount;
    while (LacksItem(p, tank.Weapon)) tank.Weapon = static_cast<uint8_t>(tank.Weapon - 1);
}

// The position of a tank in clear sight, searched from a random living
// position onwards and testing that start last; 0 when none is.
int FindClearLine(int p) {
    int i;
    do {
        i = platform::Random(PlayerCount) + 1;
    } while (IsDestroyed(TurnOrder[i]));
    int j = i;
    do {
        j = NextAlivePosition(j);
    } while (j != i && !ClearShot(p, TurnOrder[j]));
    return ClearShot(p, TurnOrder[j]) ? j : 0;
}

// A lob at 45 degrees with a random power, mostly towards the middle of the
// turn order: tanks on the right tend to fire left.
void LobBlind(int p) {
    PlayerRecord& tank = Players[p];
    tank.Weapon = ItemSmallNuke;
    StepDownWeapon(p);
    WaitRetrace();
    const bool left = TurnPosition > platform::Random(PlayerCount) + 1;
    TurnBarrel(p, left ? AngleUpLeft : AngleUpRight);
    const int room = tank.Angle == AngleUpRight ? (platform::ScreenWidth - tank.X) / 2 : tank.X / 2;
    const int power = platform::Random(std::min(room, MaxPower(p)));
    tank.Power = static_cast<int16_t>(std::min(MaxPower(p), std::max(LeastLobPower, power)));
}

}  // namespace

void PlayStandardStrategy(int p) {
    const uint16_t right = HeightAboveRight(TurnPosition);
    const uint16_t left = HeightAboveLeft(TurnPosition);
    if ((right > TowerHeight || left > TowerHeight) && HoldsTunnelWeapon(p)) {
        LayBarrelFlat(p, right, left);
        return;
    }
    const int j = FindClearLine(p);
    if (j != 0) {
        AimStraight(p, TurnOrder[j]);
        MarkTarget(TurnOrder[j]);
    } else if (WallsThisRound) {
        const int q = TurnOrder[LeaderPosition(TurnPosition)];
        AimBankShot(p, q);
        MarkTarget(static_cast<uint8_t>(q));
    } else {
        LobBlind(p);
    }
}
