// SPDX-License-Identifier: GPL-2.0-or-later
// Bevelled frames, filled boxes and the text box the screens are built of.
#pragma once

#include <cstdint>
#include <string>

// A frame one pixel wide, raised or sunken, in the scheme's bevel colours.
void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken);
// A frame two pixels wide, raised or sunken.
void DrawThickBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken);
// A solid rectangle in `colour`, the mouse cursor hidden meanwhile.
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// Text at size 1 on a black strip as wide as the text, for changing numbers.
void TextInBox(int16_t x, int16_t y, const std::string& text, uint8_t colour);
// The whole screen in `colour`, which becomes the background colour.
void ClearScreen(uint8_t colour);
// The small credit mark, two circles, with its corner at (x, y).
void DrawCreditMark(int16_t x, int16_t y, uint8_t colour);
