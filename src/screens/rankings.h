// SPDX-License-Identifier: GPL-2.0-or-later
// The rankings after every game of a match.
#pragma once

#include <cstdint>

#include "core/range_array.h"
#include "core/state.h"

// Player numbers 1..PlayerCount in ranking order.
using RankList = RangeArray<uint8_t, 1, MaxPlayers>;
// Fills `rank`: more wins first, then more points; players equal in both
// keep ascending numbers.
void RankPlayers(RankList& rank);
// Shows the rankings of the match so far; before the last game, waits for a
// key (Esc ends the match) or five seconds.
void ShowRankings();
