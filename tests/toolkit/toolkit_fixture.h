// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh headless machine with the toolkit started, for the toolkit's tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "support/screen_reading.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace toolkittest {

// Starts the headless backend with `script`, then the toolkit and the
// graphics with the program's colour scheme.
inline void StartToolkit(const std::string& script = "", const std::string& clock = "12:00:00",
                         const std::string& speakerLog = "") {
    testsupport::StartHeadless(script, clock, speakerLog);
    ToolkitInit();
    ASSERT_TRUE(StartGraphics(ProgramColourScheme));
}

using testsupport::CountColour;
using testsupport::Pixel;

// The picture a rectangle of the screen should show, painted layer by layer
// (later layers cover earlier ones) from the font's glyph bits and plain
// horizontal lines, then compared with the screen pixel by pixel.
struct ExpectedPicture {
    int x1, y1, x2, y2;
    std::vector<int> pixels;

    ExpectedPicture(int left, int top, int right, int bottom, int ground)
        : x1(left), y1(top), x2(right), y2(bottom),
          pixels(static_cast<size_t>((right - left + 1) * (bottom - top + 1)), ground) {}

    void Put(int x, int y, int colour) {
        if (x < x1 || x > x2 || y < y1 || y > y2) return;
        pixels[static_cast<size_t>((y - y1) * (x2 - x1 + 1) + (x - x1))] = colour;
    }
    // Text in the 8 x 8 font at `size`, upper left corner at (x, y).
    void Text(int x, int y, const std::string& text, int size, int colour) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(text[i]));
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    if (!(rows[row] & (0x80 >> column))) continue;
                    for (int dy = 0; dy < size; ++dy) {
                        for (int dx = 0; dx < size; ++dx) {
                            Put(x + (8 * static_cast<int>(i) + column) * size + dx, y + row * size + dy, colour);
                        }
                    }
                }
            }
        }
    }
    void HLine(int xa, int xb, int y, int colour) {
        for (int x = xa; x <= xb; ++x) Put(x, y, colour);
    }
    void Box(int xa, int ya, int xb, int yb, int colour) {
        for (int y = ya; y <= yb; ++y) HLine(xa, xb, y, colour);
    }
};

// Every pixel of the picture's rectangle as painted; reports the number of
// differing pixels and the first few of them.
inline void ExpectPicture(const ExpectedPicture& picture) {
    int wrong = 0;
    std::ostringstream first;
    for (int y = picture.y1; y <= picture.y2; ++y) {
        for (int x = picture.x1; x <= picture.x2; ++x) {
            int want = picture.pixels[static_cast<size_t>((y - picture.y1) * (picture.x2 - picture.x1 + 1) +
                                                          (x - picture.x1))];
            int got = Pixel(x, y);
            if (got == want) continue;
            if (++wrong <= 5) first << " (" << x << "," << y << ") is " << got << " not " << want << ";";
        }
    }
    EXPECT_EQ(wrong, 0) << "differing pixels:" << first.str();
}

}  // namespace toolkittest
