// SPDX-License-Identifier: GPL-2.0-or-later
// Shared pieces of the battle's panels: their colours and text writing.
#pragma once

#include <cstdint>
#include <string>

constexpr uint8_t PanelNumberColour = 14;   // numbers, icons and the dial
constexpr uint8_t PanelWeaponColour = 15;   // weapon names
constexpr uint8_t PanelWarningColour = 12;  // the walls mark and the ban sign

// Text in the 8 x 8 font at (x, y) in `colour`, at text size `size`; the
// size goes back to 1 afterwards.
void WritePanelText(int x, int y, const std::string& text, uint8_t colour, int size = 1);
