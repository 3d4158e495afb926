// SPDX-License-Identifier: GPL-2.0-or-later
// The font: sound text art, every glyph the game prints, and a sheet of the
// whole font written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fixture.h"
#include "support/pictures.h"

namespace {

// Every code the game can print: the arrows 24..27 and everything from the
// blank to 254. A name may hold any code a key yields from 32 up (the window
// types every character code page 437 has, from the pound sign to the Greek
// letters and the box drawing); 255 is ignored in names.
std::vector<int> PrintableCodes() {
    std::vector<int> codes;
    auto range = [&](int from, int to) {
        for (int c = from; c <= to; ++c) codes.push_back(c);
    };
    range(24, 27);
    range(32, 254);
    return codes;
}

// Box drawing, shades and blocks fill their cell to its edges so neighbours
// join.
bool JoinsItsNeighbours(int code) {
    return code == '_' || (code >= 176 && code <= 223);
}

bool ColumnUsed(const uint8_t* rows, int column) {
    for (int r = 0; r < 8; ++r)
        if (rows[r] & (0x80 >> column)) return true;
    return false;
}

// Draws every code 0..255 in a 16 x 16 grid at size 1 and again at size 2.
void DrawFontSheet() {
    platform::ResetScreen();
    platform::SetColourRegister(0, 4, 8, 20);
    platform::SetColourRegister(15, 63, 63, 63);
    platform::SetColourRegister(7, 20, 24, 36);
    for (int code = 0; code < 256; ++code) {
        int column = code % 16, row = code / 16;
        platform::SetFillColour(7);
        platform::FillBar(8 + column * 12 - 1, 8 + row * 12 - 1, 8 + column * 12 + 8, 8 + row * 12 + 8);
        platform::SetDrawColour(15);
        platform::SetTextSize(1);
        platform::DrawText(8 + column * 12, 8 + row * 12, std::string(1, static_cast<char>(code)));
    }
    platform::SetTextSize(1);
    platform::DrawText(220, 10, "The quick brown fox jumps over");
    platform::DrawText(220, 20, "the lazy dog. 0123456789 (ok?)");
    platform::DrawText(220, 30, "Sphinx of black quartz, judge");
    platform::DrawText(220, 40, "my vow! [Wind: 12] {a|b} @ #$%&*");
    platform::DrawText(220, 50, std::string("Fran\x87oise M\x81ller Jos\x82 Pe\xa4" "a \xaeOK\xaf 90\xf8 \xfe" "Bot"));
    platform::DrawText(220, 60, std::string("\x8e\x8f\x90\x92\x99\x9a\xa5 \x91 \xa6\xa7 \xa8Qu\xe9? Stra\xe1" "e"));
    platform::DrawText(220, 70, std::string("\x18\x19\x1a\x1b \xdb\xdb ~`^_'\"\\/;:,.<>=+-"));
    platform::SetTextSize(2);
    for (int line = 0; line < 12; ++line) {
        std::string text;
        for (int i = 0; i < 19; ++i) {
            int code = 24 + line * 19 + i;
            text += static_cast<char>(code);
        }
        platform::DrawText(8, 210 + line * 22, text);
    }
    platform::DrawText(330, 210, "Angle: 45");
    platform::DrawText(330, 232, "Power: 1000");
    platform::DrawText(330, 254, "Game Over!");
}

TEST(Font, TextArtReadsWithoutFaults) { EXPECT_EQ(platform::FontArtFaults(), 0); }

TEST(Font, EveryPrintableCodeIsDrawn) {
    for (int code : PrintableCodes())
        EXPECT_TRUE(platform::GlyphIsDrawn(static_cast<uint8_t>(code))) << "code " << code;
}

TEST(Font, OnlySpaceIsEmptyAndNoTwoGlyphsAreAlike) {
    std::set<std::vector<uint8_t>> seen;
    for (int code : PrintableCodes()) {
        const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(code));
        std::vector<uint8_t> bits(rows, rows + 8);
        bool empty = std::all_of(bits.begin(), bits.end(), [](uint8_t b) { return b == 0; });
        EXPECT_EQ(empty, code == ' ') << "code " << code;
        EXPECT_TRUE(seen.insert(bits).second) << "code " << code << " repeats another glyph";
    }
}

// Column 7 stays clear so letters side by side never touch; only the glyphs
// meant to join their neighbours (underscore, full block) use it.
TEST(Font, LettersLeaveTheRightColumnClear) {
    for (int code : PrintableCodes()) {
        if (JoinsItsNeighbours(code)) continue;
        EXPECT_FALSE(ColumnUsed(platform::GlyphRows(static_cast<uint8_t>(code)), 7))
            << "code " << code;
    }
}

// Each box-drawing glyph leaves its cell exactly where its arms go: a single
// arm as one line through the middle (column or row 3), a double arm as two
// lines beside it (2 and 4), so a frame of these characters closes.
TEST(Font, BoxDrawingArmsMeetTheCellEdges) {
    struct Box {
        int code;
        int up, down, left, right;  // 0 none, 1 single, 2 double
    };
    const Box boxes[] = {
        {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0},
        {183, 0, 2, 1, 0}, {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0},
        {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0}, {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0},
        {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1}, {194, 0, 1, 1, 1},
        {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
        {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2},
        {203, 0, 2, 2, 2}, {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2},
        {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1}, {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1},
        {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2}, {214, 0, 2, 0, 1},
        {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
    };
    auto lit = [](const uint8_t* rows, int x, int y) { return (rows[y] & (0x80 >> x)) != 0; };
    // The pixels along one edge (0 top, 7 bottom, or a column) that an arm sets.
    auto edge = [&](const uint8_t* rows, bool vertical, int at) {
        std::vector<int> set;
        for (int i = 0; i < 8; ++i)
            if (vertical ? lit(rows, i, at) : lit(rows, at, i)) set.push_back(i);
        return set;
    };
    auto expected = [](int arm) {
        return arm == 0 ? std::vector<int>{} : arm == 1 ? std::vector<int>{3} : std::vector<int>{2, 4};
    };
    for (const Box& b : boxes) {
        const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(b.code));
        SCOPED_TRACE(::testing::Message() << "code " << b.code);
        EXPECT_EQ(edge(rows, true, 0), expected(b.up));
        EXPECT_EQ(edge(rows, true, 7), expected(b.down));
        EXPECT_EQ(edge(rows, false, 0), expected(b.left));
        EXPECT_EQ(edge(rows, false, 7), expected(b.right));
    }
}

TEST(Font, CodesOutsideTheSetAreBlank) {
    for (int code : {0, 1, 2, 13, 23, 28, 31, 255}) {
        EXPECT_FALSE(platform::GlyphIsDrawn(static_cast<uint8_t>(code))) << "code " << code;
        const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(code));
        for (int r = 0; r < 8; ++r) EXPECT_EQ(rows[r], 0) << "code " << code;
    }
}

// A person judges the looks; the hash keeps them from changing unnoticed.
// The sheet is written and its path printed for whoever wants to open it.
TEST(Font, SheetOfTheWholeFontIsWritten) {
    DrawFontSheet();
    testsupport::ExpectScreenPicture("font-sheet", 0xabf6188a29bc1c1aULL);
    std::string path = testsupport::FreshFolder("font-sheet") + "/font.png";
    std::string error;
    ASSERT_TRUE(platform::WriteSnapshot(path, error)) << error;
    std::printf("font sheet: %s\n", path.c_str());
    platform::ResetScreen();
}

}  // namespace
