// SPDX-License-Identifier: GPL-2.0-or-later
// The project's own 8 x 8 bitmap font for code page 437, drawn as text art in
// font_glyphs.inc. Row 0 is the top row; bit 7 of a row byte is the leftmost
// pixel. Glyphs the font does not draw are blank.
#pragma once

#include <cstdint>

namespace platform {

// The eight row bytes of the glyph of `code`, top row first.
const uint8_t* GlyphRows(uint8_t code);
// The font has a picture for `code` (the others draw as a blank).
bool GlyphIsDrawn(uint8_t code);
// Blocks of the text art that could not be read (0 when the art is sound).
int FontArtFaults();

}  // namespace platform
