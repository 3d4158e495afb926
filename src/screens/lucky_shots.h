// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the ten best shots on the top bar.
#pragma once

#include <cstdint>

// Shows the lucky shots on the top bar for `wait` times the hold, or until a
// key or a click.
void ShowLuckyShots(uint8_t wait);
