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

namespace {

// Every code the game can print: ASCII, the arrows, guillemets, block, degree,
// the small square that marks a computer player, and the accented letters a
// typed name may hold.
std::vector<int> PrintableCodes() {
    std::vector<int> codes;
    auto range = [&](int from, int to) {
        for (int c = from; c <= to; ++c) codes.push_back(c);
    };
    range(32, 126);
    range(24, 27);
    range(128, 154);
    range(160, 168);
    for (int c : {174, 175, 219, 225, 248, 254}) codes.push_back(c);
    return codes;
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
        if (code == '_' || code == 219) continue;
        EXPECT_FALSE(ColumnUsed(platform::GlyphRows(static_cast<uint8_t>(code)), 7))
            << "code " << code;
    }
}

TEST(Font, CodesOutsideTheSetAreBlank) {
    for (int code : {0, 1, 23, 127, 155, 176, 200, 255}) {
        EXPECT_FALSE(platform::GlyphIsDrawn(static_cast<uint8_t>(code))) << "code " << code;
        const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(code));
        for (int r = 0; r < 8; ++r) EXPECT_EQ(rows[r], 0) << "code " << code;
    }
}

// Not a check of looks (a person judges those) but the sheet must render and
// be written; its path is printed for whoever wants to open it.
TEST(Font, SheetOfTheWholeFontIsWritten) {
    DrawFontSheet();
    std::string path = testsupport::FreshFolder("font-sheet") + "/font.png";
    std::string error;
    ASSERT_TRUE(platform::WriteSnapshot(path, error)) << error;
    std::printf("font sheet: %s\n", path.c_str());
    platform::ResetScreen();
}

}  // namespace
