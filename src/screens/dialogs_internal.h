// The pieces of the dialogs, shared by their files and open to the tests.
#pragma once

#include <cstdint>

#include "core/range_array.h"
#include "core/state.h"
#include "toolkit/menu.h"

extern const MenuList NewMatchMenu;
extern const MenuList QuitMenu;

// Player numbers 1..PlayerCount in ranking order: more wins first, then
// more points; players equal in both keep ascending numbers.
using RankList = RangeArray<uint8_t, 1, MaxPlayers>;
void RankPlayers(RankList& rank);

// Waits until `hundredths` have passed, a key is pending or a mouse button
// is down, polling the clock with short sleeps; 0 returns at once.
void WaitForKeyOrClick(int32_t hundredths);
// Reads every pending key through ReadKeyCode and drops it.
void ReadPendingKeys();
// The overlays draw on the top bar of the battle, inside its frame.
void ClearTopBar();
