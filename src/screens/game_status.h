// SPDX-License-Identifier: GPL-2.0-or-later
// The battle's game status on the top bar (space bar).
#pragma once

#include <cstdint>

// Draws game, attempt, error rate and every tank's strength over the top bar.
void ShowGameStatus(uint8_t attempt, double errorRate);
