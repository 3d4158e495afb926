// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/computer_turn.h"

#include "battle/aim_arc.h"
#include "battle/aim_tools.h"
#include "battle/standard_strategy.h"
#include "battle/turn_walk.h"
#include "core/personalities.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/random.h"
#include "toolkit/graphics.h"
#include "weapons/explosions.h"

namespace {

// A random shot turns the barrel to any of its angles.
constexpr int RandomAngles = AngleLeft + 1;

// Walks the weapons from the current one (after 10 comes 1) and stops on one
// held when `stop` says so; then a random angle and power.
template <typename StopDraw>
void FireAtRandom(int p, StopDraw stop) {
    PlayerRecord& tank = Players[p];
    while (LacksItem(p, tank.Weapon) || !stop()) {
        tank.Weapon = static_cast<uint8_t>(tank.Weapon % WeaponCount + 1);
    }
    WaitRetrace();
    TurnBarrel(p, platform::Random(RandomAngles));
    // At most half of full power.
    tank.Power = static_cast<int16_t>(platform::Random(MaxPower(p) / 2 + 1));
}

void MarkPosition(int k) { MarkTarget(TurnOrder[k]); }

// With a Ping Pong Rook: bounce it at the highest tank. Without: lob at a
// tank a short random walk to the right (maybe its own), aiming three times
// worse than usual.
void PlayRook(int p) {
    if (!LacksItem(p, ItemPingPongRook)) {
        const int q = HighestTarget(p);
        AimPingPong(p, q);
        MarkTarget(static_cast<uint8_t>(q));
        return;
    }
    int k = TurnPosition;
    while (PrevAlivePosition(TurnPosition) != k && platform::Random(10) < 7) {
        k = NextAlivePosition(k);
    }
    BattleErrorRate = BattleErrorRate * 3;
    AimArc(p, TurnOrder[k]);
    BattleErrorRate = BattleErrorRate / 3;
    MarkPosition(k);
}

// Lobs at the leader half of the time, else at a tank a random walk to the
// right, never past the player's left neighbour.
void PlayParabolo(int p) {
    int k = TurnPosition;
    if (platform::Random(10) % 2 == 1) {
        k = LeaderPosition(TurnPosition);
    } else {
        do {
            k = NextAlivePosition(k);
        } while (k != PrevAlivePosition(TurnPosition) && platform::Random(10) < 8);
    }
    AimArc(p, TurnOrder[k]);
    MarkPosition(k);
}

}  // namespace

void ComputerTurn(int p) {
    platform::Randomize();
    // The whole name, mark included: any other name, a typed one too,
    // plays the standard strategy.
    switch (PersonalityOf(Players[p].Name)) {
    case PersonalityPudge:
        FireAtRandom(p, [] { return platform::Random(10) >= 8; });
        break;
    case PersonalityVexor:
        FireAtRandom(p, [] { return platform::Random(10) % 2 == 0; });
        break;
    case PersonalityRook:
        PlayRook(p);
        break;
    case PersonalityParabolo:
        PlayParabolo(p);
        break;
    default:
        PlayStandardStrategy(p);
        break;
    }
}
