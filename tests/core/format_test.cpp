// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/format.h"

namespace {

// Pins down the text helpers: numbers and flags to padded text, small string edits, and the
// lenient parser that reads a number back out of a menu line. Most tests run a table of inputs
// against exact strings or values, with the edge cases among them. The parser gets the closest
// look, because it must end with a value from 0 to 2147483647 whatever bytes it is given.
TEST(FormatIntTest, RightAlignsAndNeverCutsTheNumber) {
    // Width is a minimum, so 12345 in width 3 keeps its five digits. The smallest value is written
    // as a subtraction because 2147483648 does not fit in an int before the minus is applied.
    struct Case {
        int32_t value;
        uint8_t width;
        const char* text;
    } cases[] = {
        {7, 2, " 7"},        {-5, 3, " -5"},   {12345, 3, "12345"},
        {0, 0, "0"},         {0, 1, "0"},      {100000, 5, "100000"},
        {-2147483647 - 1, 5, "-2147483648"},   {10, 5, "   10"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatInt(c.value, c.width), c.text) << c.value;
}

TEST(FormatRealTest, RoundsHalvesAwayFromZeroAndPads) {
    // 0.125 and 2.5 are exact in binary, so they are true halves; rounding to even would give 0.12
    // and 2. A value that rounds to zero loses its minus sign, as -0.001 shows.
    struct Case {
        double value;
        uint8_t width, decimals;
        const char* text;
    } cases[] = {
        {3.14159, 6, 2, "  3.14"}, {0.125, 0, 2, "0.13"},      {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},        {10.0, 5, 1, " 10.0"},      {-0.001, 5, 2, " 0.00"},
        {123456.0, 3, 1, "123456.0"}, {99.95, 0, 1, "100.0"},  {1e300, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::string text = FormatReal(c.value, c.width, c.decimals);
        // A null text marks the value too long to spell out. The two leading digits are enough to
        // rule out exponent notation.
        if (c.text)
            EXPECT_EQ(text, c.text) << c.value;
        else
            EXPECT_EQ(text.substr(0, 2), "10") << "a huge value is written in full";
    }
}

TEST(FlagTextTest, FourCharactersRightAligned) {
    EXPECT_EQ(YesNoText(0), "  No");
    EXPECT_EQ(YesNoText(1), " Yes");
    EXPECT_EQ(YesNoText(255), " Yes");
    EXPECT_EQ(NoRndYesText(0), "  No");
    EXPECT_EQ(NoRndYesText(1), " RND");
    EXPECT_EQ(NoRndYesText(2), " Yes");
}

TEST(SmallTextTest, RepeatCharPluralSAndDigitCount) {
    EXPECT_EQ(RepeatChar('.', 0), "");
    EXPECT_EQ(RepeatChar('.', 3), "...");
    EXPECT_EQ(RepeatChar('-', 255), std::string(255, '-'));
    EXPECT_EQ(PluralS(0), "s");
    EXPECT_EQ(PluralS(1), "");
    EXPECT_EQ(PluralS(2), "s");
    EXPECT_EQ(PluralS(-1), "s");
    // Zero still takes one digit, and 65535 is the largest value the 16-bit type can hold.
    const std::pair<uint16_t, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {999, 3}, {1000, 4}, {65535, 5}};
    for (auto [n, count] : digits) EXPECT_EQ(DigitCount(n), count) << n;
}

TEST(UpperTextTest, CapitalsOnlyForAToZAndAtMostEightyCharacters) {
    EXPECT_EQ(UpperText("Show Trace              Yes"), "SHOW TRACE              YES");
    // The bytes 254 and 0x84 lie outside a to z and must pass through unchanged. The hex escape
    // ends before the z, which is not a hex digit.
    std::string computer = std::string(1, static_cast<char>(254)) + "Poly\x84z";
    EXPECT_EQ(UpperText(computer), std::string(1, static_cast<char>(254)) + "POLY\x84Z");
    EXPECT_EQ(UpperText(std::string(100, 'a')), std::string(80, 'A'));
}

TEST(DeleteCharTest, RemovesOneCharacterCountingFromOne) {
    EXPECT_EQ(DeleteChar("abc", 1), "bc");
    EXPECT_EQ(DeleteChar("abc", 3), "ab");
    // Positions outside the text, 0 and length + 1 here, leave it as it was.
    EXPECT_EQ(DeleteChar("abc", 0), "abc");
    EXPECT_EQ(DeleteChar("abc", 4), "abc");
    EXPECT_EQ(DeleteChar("", 1), "");
}

TEST(ParseNumberTest, RemovesWhatStopsTheConversionOneCharacterAtATime) {
    // For "1a2" the conversion stops at the a, which is removed, and the retry on "12" succeeds.
    // Digits on both sides of a removed character therefore join up, and "0x10" becomes "010",
    // which is 10. A minus does not survive into the result: "F-7" gives 7.
    struct Case {
        std::string text;
        int32_t value;
    } cases[] = {
        {"Games per Match          10", 10},
        {"F25", 25},
        {"F-7", 7},
        {"F", 0},
        {"no digits at all", 0},
        {"1a2", 12},
        {"Fx12y3", 123},
        {"12 ", 12},      // the trailing blank is removed
        {"   42", 42},    // leading blanks are skipped
        {"-0", 0},
        {"--5", 5},
        {"- 5", 5},
        {"$1F", 1},       // decimal only: no hexadecimal form
        {"0x10", 10},
        {"Money from Start : $      250", 250},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

// Where the text ends before a digit came, the failing position lies past the
// end; these must still end, with 0.
TEST(ParseNumberTest, EndsForTextsThatRunOutBeforeADigit) {
    for (const char* text : {"F-", "-", "+", " ", "      ", "", "+-", "ab -"})
        EXPECT_EQ(ParseNumber(text), 0) << '"' << text << '"';
}

TEST(ParseNumberTest, SaturatesBeyondThirtyTwoBitsAndNeverGoesNegative) {
    EXPECT_EQ(ParseNumber("2147483647"), 2147483647);
    // Too large a number is clamped rather than shortened; dropping its last digit as if it had
    // stopped the conversion would give 214748364.
    EXPECT_EQ(ParseNumber("2147483648"), 2147483647);
    EXPECT_EQ(ParseNumber("99999999999999999999999999"), 2147483647);
    EXPECT_EQ(ParseNumber("F99999999999"), 2147483647);
    EXPECT_EQ(ParseNumber("-2147483647"), 2147483647);
    // The magnitude of this value is one more than a signed 32-bit integer can hold, so it is
    // clamped as well.
    EXPECT_EQ(ParseNumber("-2147483648"), 2147483647);
    EXPECT_EQ(ParseNumber("-99999999999"), 2147483647);
}

TEST(ParseNumberTest, ReadsOnlyTheFirstEightyCharacters) {
    // The 5 is character 80 here and is read; in the next check it is character 81 and is ignored.
    EXPECT_EQ(ParseNumber(std::string(79, 'a') + "5"), 5);
    EXPECT_EQ(ParseNumber(std::string(80, 'a') + "5"), 0);
    EXPECT_EQ(ParseNumber(std::string(300, '7')), 2147483647);
}

TEST(ParseNumberTest, AnyBytesGiveAValueInRange) {
    // The fixed seed repeats the same texts on each run with the same library, so a failure can be
    // reproduced. Lengths up to 120 also go past the 80 characters that are read.
    std::mt19937 generator(4711);
    std::uniform_int_distribution<int> length(0, 120), byte(0, 255), small(0, 3);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int n = length(generator);
        for (int i = 0; i < n; ++i) {
            // Mostly digits, signs and blanks, so many texts nearly convert.
            const char common[] = {'-', '+', ' ', '9'};
            // About one character in four is an arbitrary byte, zero included. The second draw is
            // independent of the first, so index 0, the minus, can still be chosen.
            text.push_back(small(generator) == 0 ? static_cast<char>(byte(generator))
                                                 : common[small(generator)]);
        }
        EXPECT_GE(ParseNumber(text), 0);
    }
}

}  // namespace
