// SPDX-License-Identifier: GPL-2.0-or-later
// The short waits of the information screens and the top bar they draw on.
#pragma once

#include <cstdint>

// Waits until `hundredths` have passed, a key is pending or a mouse button
// is down, polling the clock with short sleeps; 0 returns at once.
void WaitForKeyOrClick(int32_t hundredths);
// Reads every pending key through ReadKeyCode and drops it.
void ReadPendingKeys();
// Clears the top bar of the battle, inside its frame, for an overlay.
void ClearTopBar();
