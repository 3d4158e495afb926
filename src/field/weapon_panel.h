// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon row of the information bar.
#pragma once

#include <cstdint>

// Draws player p's weapon name (keyboard mode) and one box per weapon held,
// the selected one pressed in, registering the boxes as hot zones 1..10.
void ShowWeaponPanel(uint8_t p);
