// SPDX-License-Identifier: GPL-2.0-or-later
// The value menus of options 6 to 9: maximum, one step up, one step down,
// minimum and the way out, each change answered by a tone.
#pragma once

#include <cstdint>

#include "toolkit/menu.h"

// The item of the value menu that leaves it.
constexpr uint8_t ValueMenuWayOut = 5;

// The small menu of the option being changed.
extern MenuList ValueMenu;

// Lays out ValueMenu for option 6 to 9; other options leave it as it is.
void SetUpValueMenu(uint8_t option);
// Item 1 (maximum), 2 (up), 3 (down) or 4 (minimum) of the value menu.
void StepOptionValue(uint8_t option, uint8_t item);
// The tone, in Hz, that answers a change of the option's value.
unsigned ValueToneHz(uint8_t option);
// The value menu of option 6 to 9 until its way out is chosen; nothing for
// other options.
void RunValueMenu(uint8_t option);
