// SPDX-License-Identifier: GPL-2.0-or-later
// The window's icon: the game's own tank.
#pragma once

#include <cstdint>
#include <vector>

// Side of the icon in pixels: the tank's 20 x 20 corner of the screen, each
// pixel doubled.
constexpr int TankIconSize = 40;

// Draws player 1's tank on the blank screen, reads it back as an icon
// (TankIconSize squared ARGB values, the sky transparent) and wipes it again,
// leaving the screen, the palette and the player as they were.
std::vector<uint32_t> DrawTankIcon();
// Gives the window the tank icon; done once the palette is set.
void ShowTankIcon();
