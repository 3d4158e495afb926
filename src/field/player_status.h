// SPDX-License-Identifier: GPL-2.0-or-later
// The status panel of one player over the top bar.
#pragma once

#include <cstdint>

// Draws player p's name, men, wins, points, money, defensive items and the
// counts of the ten weapons over the information bar.
void ShowPlayerStatus(uint8_t p);
