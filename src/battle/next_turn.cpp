// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/next_turn.h"

#include "core/state.h"
#include "field/tanks.h"
#include "toolkit/sound.h"

void UseWeaponUnit(uint8_t p, uint8_t w) {
    PlayerRecord& player = Players[p];
    player.Ammo[w] = static_cast<int16_t>(player.Ammo[w] - 1);
    if (OutOfWeapons(p)) {
        if (SoundFx) SoundSweep(800, 1500, 10);
    } else {
        while (player.Ammo[player.Weapon] == 0) {
            player.Weapon = static_cast<uint8_t>(player.Weapon % WeaponCount + 1);
        }
    }
    if (player.Men > 0) DrawTank(p, 1, PoseStanding);
}

// The search works on copies and commits only when it finds somebody, and it
// never looks at more than PlayerCount positions: a position at or past the
// last one wraps to 1, so the walk stays inside 1..PlayerCount.
bool ChooseNextPlayer(uint8_t& q) {
    int position = TurnPosition;
    int attempt = AttemptNumber;
    double errorRate = BattleErrorRate;
    for (int looked = 0; looked < PlayerCount; ++looked) {
        if (position >= PlayerCount) {
            position = 1;
            errorRate = errorRate / 2;
            ++attempt;
        } else {
            ++position;
        }
        uint8_t candidate = TurnOrder[position];
        if (!OutOfWeapons(candidate) && !IsDestroyed(candidate)) {
            TurnPosition = static_cast<uint8_t>(position);
            AttemptNumber = static_cast<uint8_t>(attempt);
            BattleErrorRate = errorRate;
            q = candidate;
            return true;
        }
    }
    return false;
}
