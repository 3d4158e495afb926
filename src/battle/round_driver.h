// SPDX-License-Identifier: GPL-2.0-or-later
// One game of a match: the battlefield's set-up, the turns of humans and
// computer players, and the pay-out at the end.
#pragma once

#include "battle/battle_turn.h"

// Plays one game from the new landscape to the survivors' pay-out.
void RunBattle();
// Prepares a game: turn order, wind, walls, colours, landscape, tanks and
// the first player's panel.
void SetUpBattle(BattleTurn& turn);
// One pass of the turn loop: the keys and the mouse, then the human's
// action or the computer player's shot.
void PlayTurnPass(BattleTurn& turn);
// The game ends on request, with one tank or none left, after attempt 20,
// or when nobody can fire any more.
bool BattleIsOver(const BattleTurn& turn);
