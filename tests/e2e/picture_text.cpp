// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_text.h"

#include "core/state.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"

namespace e2e {

namespace {

// The presented colour of a colour index under the standard palette.
uint32_t StandardColour(uint8_t colour) {
    // Widens a six-bit palette level to eight bits by repeating its top bits below: 63 becomes 252
    // + 3 = 255, and 42 becomes 168 + 2 = 170.
    auto level = [](int v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
    return 0xFF000000u | level(StandardPalette.Red[colour]) << 16 | level(StandardPalette.Green[colour]) << 8 |
           level(StandardPalette.Blue[colour]);
}

}  // namespace

std::string TextDifference(const std::vector<uint32_t>& picture, int x, int y, const std::string& text,
                           uint8_t colour, int size) {
    testsupport::StartHeadless();
    SetStandardPalette();
    // Colour 1 merely marks the letter pixels in process; the colour expected in the picture is
    // worked out separately.
    platform::SetDrawColour(1);
    platform::SetTextSize(size);
    platform::DrawText(x, y, text);
    uint32_t ink = StandardColour(colour);
    int cell = 8 * size;
    for (int row = y; row < y + cell; ++row) {
        for (int col = x; col < x + cell * static_cast<int>(text.size()); ++col) {
            bool letter = platform::GetPixel(col, row) == 1;
            // Rows are 640 pixels wide, so (10, 2) is entry 1290. The text must lie wholly inside
            // the picture, because the index is not checked.
            bool inked = picture[static_cast<size_t>(row * 640 + col)] == ink;
            if (letter != inked) {
                return "\"" + text + "\": pixel (" + std::to_string(col) + ", " + std::to_string(row) + ") " +
                       (letter ? "lacks the ink" : "has the ink");
            }
        }
    }
    return "";
}

}  // namespace e2e
