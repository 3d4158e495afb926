// The text console: bytes of code page 437 reach stdout as UTF-8, control
// bytes as they are, and the cursor's column and row are kept.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/console.h"
#include "support/fixture.h"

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
