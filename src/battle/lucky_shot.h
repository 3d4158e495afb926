// SPDX-License-Identifier: GPL-2.0-or-later
// A shot good enough for the table of lucky shots: its place in the table,
// the table shown, and the shooter's name brought up in a flash of colour.
#pragma once

#include <cstdint>

// Enters player p's shot of value s into the table of lucky shots and shows
// it; the caller has checked that s beats the lowest entry.
void EnterLuckyShot(int p, int32_t s);
// The place 1..10 a shot of value s takes: directly below the last entry
// whose score is at least s (11 when it beats none).
int LuckyShotPlace(int32_t s);
