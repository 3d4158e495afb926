// SPDX-License-Identifier: GPL-2.0-or-later
// What the turn loop of a battle remembers from one pass to the next: whose
// turn it is, whether the game is to end, the key of this pass and the state
// of a mouse button held down.
#pragma once

#include <cstdint>

#include "toolkit/keyboard.h"

// The repeat of a held button: the first click, the pause, the repeats.
constexpr uint8_t RepeatNone = 0;
constexpr uint8_t RepeatPausing = 1;
constexpr uint8_t RepeatRunning = 2;

struct BattleTurn {
    int ActivePlayer;       // TurnOrder[TurnPosition]; FireShot moves it on
    bool LeaveGame;         // Esc confirmed, or any key in a demonstration
    KeyCode PassKey;        // the key or click of this pass, KeyNone if none
    uint8_t ClickRepeat;    // RepeatNone, RepeatPausing or RepeatRunning
    int32_t LastClick;      // when a held button last clicked (hundredths)
};
