// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_screen.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/font.h"
#include "platform/screen.h"

namespace platform {

namespace {

// A character cell: the 8 x 8 glyphs doubled in height, as tall as the
// VGA's text font; 25 rows of 16 pixels, centred in the 480 rows.
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
constexpr int TopMargin = (ScreenHeight - TextScreenRows * CellHeight) / 2;

// The sixteen text colours of the PC (6-bit levels).
constexpr ColourRegister TextColours[ColourCount] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

}  // namespace

void DrawTextScreen() {
    for (int i = 0; i < ColourCount; ++i) {
        SetPaletteEntry(i, i);
        SetColourRegister(i, TextColours[i].red, TextColours[i].green, TextColours[i].blue);
    }
    Screen& screen = TheScreen();
    for (auto& line : screen.pixels)
        for (uint8_t& pixel : line) pixel = 0;
    for (int row = 1; row <= TextScreenRows; ++row) {
        const TextCell* cells = ConsoleTextRow(row);
        for (int column = 0; column < TextScreenColumns; ++column) {
            const uint8_t* glyph = GlyphRows(cells[column].character);
            int left = column * CellWidth, top = TopMargin + (row - 1) * CellHeight;
            for (int y = 0; y < CellHeight; ++y)
                for (int x = 0; x < CellWidth; ++x)
                    if (glyph[y / 2] & (0x80 >> x))
                        screen.pixels[top + y][left + x] = static_cast<uint8_t>(cells[column].colour & 15);
        }
    }
}

}  // namespace platform
