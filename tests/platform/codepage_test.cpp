// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 against Unicode: the glyphs, the round trips and what
// cannot be shown.
#include <gtest/gtest.h>

#include <set>

#include "platform/codepage.h"

using namespace platform;

TEST(Codepage, KnownGlyphs) {
    struct Case {
        int byte;
        uint32_t codePoint;
    };
    for (Case c : {Case{0x01, 0x263A}, Case{0x18, 0x2191}, Case{0x1B, 0x2190}, Case{0x20, 0x20},
                   Case{'A', 'A'}, Case{0x7F, 0x2302}, Case{0x80, 0x00C7}, Case{0x81, 0x00FC},
                   Case{0x84, 0x00E4}, Case{0x8E, 0x00C4}, Case{0x94, 0x00F6}, Case{0x99, 0x00D6},
                   Case{0x9A, 0x00DC}, Case{0x9E, 0x20A7}, Case{0xAE, 0x00AB}, Case{0xAF, 0x00BB},
                   Case{0xB3, 0x2502}, Case{0xC5, 0x253C}, Case{0xDB, 0x2588}, Case{0xDF, 0x2580},
                   Case{0xE1, 0x00DF}, Case{0xE3, 0x03C0}, Case{0xF8, 0x00B0}, Case{0xFA, 0x00B7},
                   Case{0xFE, 0x25A0}, Case{0xFF, 0x00A0}}) {
        EXPECT_EQ(UnicodeFromCp437(static_cast<uint8_t>(c.byte)), c.codePoint) << c.byte;
    }
}

// Two bytes sharing a code point would leave the set below 256 entries, and the way back could
// return only one of them.
TEST(Codepage, EveryByteHasItsOwnCodePointAndComesBack) {
    std::set<uint32_t> seen;
    for (int b = 0; b < 256; ++b) {
        uint32_t cp = UnicodeFromCp437(static_cast<uint8_t>(b));
        seen.insert(cp);
        EXPECT_EQ(Cp437FromUnicode(cp), b) << b;
    }
    EXPECT_EQ(seen.size(), 256u);
}

TEST(Codepage, Utf8RoundTripOfEveryPrintableByte) {
    std::string bytes;
    // The loop starts at 32 because the bytes below stay control bytes in a text instead of
    // turning into their glyphs.
    for (int b = 32; b < 256; ++b) bytes += static_cast<char>(b);
    std::string utf8 = Utf8FromCp437(bytes);
    EXPECT_EQ(Cp437FromUtf8(utf8), bytes);
    // Byte 0xDB becomes three bytes of UTF-8 and 0x81 becomes two, so lengths differ between the
    // two forms.
    EXPECT_EQ(Utf8FromCp437("K\xDB\x81"), "K\u2588\u00FC");
    EXPECT_EQ(Utf8FromCp437("\n\r"), "\n\r");  // control bytes stay
    // Utf8Glyph gives the picture even for a control byte: 3 is the heart.
    EXPECT_EQ(Utf8Glyph(3), "\u2665");
}

TEST(Codepage, WhatCannotBeShownIsLeftOut) {
    EXPECT_EQ(Cp437FromUnicode(0x20AC), -1);  // euro sign
    EXPECT_EQ(Cp437FromUtf8("5\u20AC!"), "5!");
    EXPECT_EQ(Cp437FromUtf8("a\xC3"), "a");           // cut sequence
    // C0 AF would spell 0x2F in two bytes where one is enough, so both are dropped. The literal is
    // split because b is a hex digit and would otherwise join the escape.
    EXPECT_EQ(Cp437FromUtf8("a\xC0\xAF" "b"), "ab");  // overlong slash
    EXPECT_EQ(Cp437FromUtf8("\xFF" "c"), "c");
    EXPECT_EQ(Cp437FromUtf8("\xF0\x9F\x98\x80"), "");  // emoji
    // This mapping goes one way: 0xE1 turns back into U+00DF, so a beta does not survive the round
    // trip.
    EXPECT_EQ(Cp437FromUnicode(0x03B2), 0xE1);         // beta shows as the sharp s
}
