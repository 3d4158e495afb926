// SPDX-License-Identifier: GPL-2.0-or-later
// The end of a game: the survivors share 1000 points and dollars for every
// fallen tank; every tank is repaired and uses up one game's protection.
#include "battle/battle_payout.h"

#include "core/state.h"
#include "toolkit/graphics.h"

namespace {

constexpr int32_t BonusPerFallenTank = 1000;
constexpr int16_t FullStrength = 100;

// The bonus is worked out only for a tank still standing, so TanksAlive is at
// least 1 there: when the last two tanks fall to one shot nobody is paid and
// nothing is divided by zero.
void PaySurvivor(PlayerRecord& player) {
    int32_t bonus = ((PlayerCount - TanksAlive) * BonusPerFallenTank) / TanksAlive;
    player.Money += bonus;
    player.Points += bonus;
    if (TanksAlive == 1) player.Wins = static_cast<uint8_t>(player.Wins + 1);
}

// Full strength again, one game of each defensive item used up, and a power
// for the first shot of the next game.
void RepairTank(PlayerRecord& player) {
    player.Men = FullStrength;
    for (int item = ItemParachute; item <= ItemShield; ++item) {
        player.Ammo[item] = static_cast<int16_t>(Max(0, player.Ammo[item] - 1));
    }
    if (player.Power == 0) player.Power = PresetPower;
}

}  // namespace

void PayOutGame() {
    SetStandardPalette();
    for (int p = 1; p <= PlayerCount; ++p) {
        if (!IsDestroyed(p)) PaySurvivor(Players[p]);
        RepairTank(Players[p]);
    }
}
