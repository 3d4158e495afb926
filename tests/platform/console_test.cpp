// SPDX-License-Identifier: GPL-2.0-or-later
// The text console: bytes of code page 437 reach stdout as UTF-8, control
// bytes as they are, and the cursor's column and row are kept.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/screen.h"
#include "platform/text_screen.h"
#include "support/fixture.h"
#include "support/screen_reading.h"

using namespace platform;

namespace {

std::string Captured(void (*write)()) {
    testing::internal::CaptureStdout();
    write();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(HeadlessTest, ConsoleTranslatesCp437AndKeepsControlBytes) {
    std::string out = Captured([] {
        ConsoleWriteText("Hi \xDB\x08" "A\n\r\x81\xFE\x01");
        ConsoleWrite(0);
    });
    EXPECT_EQ(out, "Hi \u2588\bA\n\r\u00FC\u25A0\u263A ");
}

TEST_F(HeadlessTest, ConsoleColoursAreNotWrittenIntoAPipe) {
    std::string out = Captured([] {
        ConsoleSetColour(14);
        ConsoleWriteText("x");
        ConsoleSetColour(7);
    });
    EXPECT_EQ(out, "x");
}

TEST_F(HeadlessTest, ConsoleKeepsColumnAndRow) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConsoleColumn(), 1);
    EXPECT_EQ(ConsoleRow(), 1);
    ConsoleWriteText("abc");
    EXPECT_EQ(ConsoleColumn(), 4);
    ConsoleWriteText("\n");
    EXPECT_EQ(ConsoleColumn(), 4);  // line feed keeps the column
    EXPECT_EQ(ConsoleRow(), 2);
    ConsoleWriteText("\r");
    EXPECT_EQ(ConsoleColumn(), 1);
    ConsoleWriteText("\b");
    EXPECT_EQ(ConsoleColumn(), 1);  // not left of column 1
    ConsoleWriteText(std::string(80, '-'));
    EXPECT_EQ(ConsoleColumn(), 1);  // wrapped after column 80
    EXPECT_EQ(ConsoleRow(), 3);
    for (int i = 0; i < 40; ++i) ConsoleWriteText("\n");
    EXPECT_EQ(ConsoleRow(), 25);  // the screen scrolls below row 25
    testing::internal::GetCapturedStdout();
}

TEST_F(HeadlessTest, ConsoleSetColumnMovesBackWithBackspaces) {
    std::string out = Captured([] {
        ConsoleWriteText("Hello");
        ConsoleSetColumn(3);
        ConsoleWriteText("y");
    });
    EXPECT_EQ(out, "Hello\b\b\by");
    EXPECT_EQ(ConsoleColumn(), 4);
}

TEST(ConsoleDeath, WriteErrorEndsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/full", "w", stdout)) std::_Exit(0);
            ConsoleWriteText("lost?");
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "cannot write to the text screen");
}

TEST_F(HeadlessTest, ConsoleKeepsThePcsTextScreenForAWindowToShow) {
    testing::internal::CaptureStdout();
    ConsoleSetColour(14);
    ConsoleWriteText("ab\r\n");
    ConsoleSetColour(7);
    ConsoleWriteText("c\bd");
    std::string wide(85, 'w');  // past the 80 columns: the rest goes to the next row
    ConsoleWriteText("\r\n" + wide);
    testing::internal::GetCapturedStdout();
    const TextCell* first = ConsoleTextRow(1);
    EXPECT_EQ(first[0].character, 'a');
    EXPECT_EQ(first[1].character, 'b');
    EXPECT_EQ(first[1].colour, 14);
    EXPECT_EQ(first[2].character, 0);
    EXPECT_EQ(ConsoleTextRow(2)[0].character, 'd');
    EXPECT_EQ(ConsoleTextRow(2)[0].colour, 7);
    EXPECT_EQ(ConsoleTextRow(3)[79].character, 'w');
    EXPECT_EQ(ConsoleTextRow(4)[4].character, 'w');
    EXPECT_EQ(ConsoleTextRow(4)[5].character, 0);

    // The screen is drawn as the PC's: 8 x 16 cells, 25 rows centred.
    DrawTextScreen();
    EXPECT_EQ(GetPixel(0, 0), 0);
    EXPECT_EQ(testsupport::CountColour(0, 0, 639, 39, 14), 0);  // row 1 starts at y 40
    EXPECT_GT(testsupport::CountColour(0, 40, 15, 55, 14), 20);
    EXPECT_GT(testsupport::CountColour(0, 56, 7, 71, 7), 10);   // the d of row 2
    EXPECT_EQ(GetColourRegister(14).blue, 21);

    // A line feed on the last row scrolls the text up.
    testing::internal::CaptureStdout();
    uint64_t before = ConsoleTextVersion();
    for (int i = 0; i < 30; ++i) ConsoleWriteText("\r\n");
    testing::internal::GetCapturedStdout();
    EXPECT_GT(ConsoleTextVersion(), before);
    EXPECT_EQ(ConsoleTextRow(1)[0].character, 0);
}
