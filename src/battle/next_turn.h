// SPDX-License-Identifier: GPL-2.0-or-later
// After a shot: one unit of the weapon used up, the selection moved on, and
// the search for the next player who can still fire.
#pragma once

#include <cstdint>

// Takes one unit of weapon w from player p; when it was the last of that
// weapon the selection moves on to the next weapon p holds, and when p holds
// none at all the rising sweep sounds. A living tank is drawn again (with the
// white flag once the last weapon is gone).
void UseWeaponUnit(uint8_t p, uint8_t w);
// Walks the turn order on from TurnPosition to the next player who is alive
// and armed; every wrap past the last position halves BattleErrorRate and
// counts AttemptNumber up. False, with nothing changed, when nobody
// qualifies within one round.
bool ChooseNextPlayer(uint8_t& q);
