// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse control panel that takes the place of the name box for a player
// who steers with the mouse.
#pragma once

#include <cstdint>

// Where the mouse panel shows the power.
constexpr int16_t MousePowerX = 97;
constexpr int16_t MousePowerY = 30;
// The centre of the mouse panel's angle dial, where its needle turns.
constexpr int DialCentreX = 190;
constexpr int DialCentreY = 47;

// Draws player p's mouse panel, registers its hot zones 11..19 and switches
// the mouse cursor on inside the top panel.
void ShowMousePanel(uint8_t p);
