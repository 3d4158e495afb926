// SPDX-License-Identifier: GPL-2.0-or-later
// The shop screen: its fixed frame with the stock list, and the parts that
// show the player whose turn it is.
#pragma once

#include <cstdint>
#include <string>

// Where the start bar lies, and the point the cursor glides to on it.
constexpr int16_t StartBarX1 = 10;
constexpr int16_t StartBarY1 = 450;
constexpr int16_t StartBarX2 = 630;
constexpr int16_t StartBarY2 = 473;
constexpr int16_t StartBarMiddleX = 320;
constexpr int16_t StartBarMiddleY = 465;

// The whole screen without a player: frames, stock list, hot zones, the hint.
void DrawShopScreen();
// The stock line of item w: its unit, its name and dots to a fixed width.
std::string StockLineText(int w);
// The start bar's text for player p, centred by leading blanks.
std::string StartBarText(int p);
// The money line of player p with the games still to go in the match.
std::string MoneyLineText(int p);
// The start bar pressed in (the focus is on it) or standing out.
void DrawStartBar(bool sunken);
// Start bar, money line, status panel and both menus of player p.
void DrawShopPlayer(int p);
