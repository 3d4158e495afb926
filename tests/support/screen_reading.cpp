// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/screen_reading.h"

#include <cstdint>
#include <sstream>

#include "platform/font.h"
#include "platform/screen.h"

namespace testsupport {

// Reads the emulated screen back and compares it with what a test expects. Pixel passes one read
// through, CountColour sums it over a rectangle, and TextMismatches checks just the set bits of
// each glyph. TextDifference also looks at the gaps between them, by drawing the text itself on
// the shared screen and putting the old screen back afterwards.
int Pixel(int x, int y) { return platform::GetPixel(x, y); }

int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) count += Pixel(x, y) == colour;
    }
    return count;
}

int TextMismatches(int x, int y, const std::string& text, int colour, int size) {
    int bad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(text[i]));
        for (int r = 0; r < 8; ++r) {
            for (int b = 0; b < 8; ++b) {
                // Bit 0x80 is the leftmost column, so b counts from the left; clear bits are
                // skipped and may show any colour.
                if (!(rows[r] & (0x80 >> b))) continue;
                for (int dy = 0; dy < size; ++dy) {
                    for (int dx = 0; dx < size; ++dx) {
                        int px = x + static_cast<int>(i) * 8 * size + b * size + dx;
                        int py = y + r * size + dy;
                        // With x = 20 and size 2, column 3 of the second letter covers 20 + 16 + 6
                        // = 42 and 43.
                        bad += Pixel(px, py) != colour;
                    }
                }
            }
        }
    }
    return bad;
}

std::string TextDifference(int x, int y, const std::string& text, int colour, int size) {
    platform::Screen& screen = platform::TheScreen();
    // A full copy, taken before the drawing below overwrites the cells under test.
    platform::Screen saved = screen;
    int width = 8 * size * static_cast<int>(text.size());
    int height = 8 * size;
    // Render the expected letters on a cleared copy of the cells.
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) platform::PutPixel(col, row, 0);
    }
    // Colour 1 is just a marker on the cells cleared to 0, so the comparison works for whatever
    // colour is asked for.
    platform::SetDrawColour(1);
    platform::SetTextSize(size);
    platform::DrawText(x, y, text);
    std::string difference;
    for (int row = y; row < y + height && difference.empty(); ++row) {
        for (int col = x; col < x + width; ++col) {
            bool letter = platform::GetPixel(col, row) == 1;
            bool shown = saved.pixels[row][col] == colour;
            if (letter != shown) {
                std::ostringstream out;
                out << "text \"" << text << "\" at (" << x << ", " << y << "): pixel (" << col
                    << ", " << row << ") is " << int(saved.pixels[row][col]) << ", expected "
                    << (letter ? "" : "not ") << colour;
                difference = out.str();
                break;
            }
        }
    }
    screen = saved;
    return difference;
}

}  // namespace testsupport
