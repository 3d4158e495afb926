// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the screen's bytes back in tests: single pixels, colour counts and
// texts in the 8 x 8 font.
#pragma once

#include <string>

namespace testsupport {

// The colour index at (x, y); 0 outside the screen.
int Pixel(int x, int y);

// How many pixels of `colour` the rectangle (both corners included) holds.
int CountColour(int x1, int y1, int x2, int y2, int colour);

// How many letter pixels of `text`, drawn at (x, y) in text size `size`, do
// not show `colour` on the screen: 0 when the text stands there in full.
int TextMismatches(int x, int y, const std::string& text, int colour, int size = 1);

// Empty when the screen shows exactly `text` in `colour` at (x, y): the
// letter pixels in that colour and no other pixel of the text's cells in it.
// Otherwise a description of the first difference.
std::string TextDifference(int x, int y, const std::string& text, int colour, int size = 1);

}  // namespace testsupport
