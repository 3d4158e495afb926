// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics start, palette, bevels, strips, the credit mark, Max and Min.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/state.h"
#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "support/fake_backends.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/panels.h"
#include "toolkit/timing.h"
#include "toolkit_fixture.h"

using toolkittest::CountColour;
using toolkittest::ExpectedPicture;
using toolkittest::ExpectPicture;
using toolkittest::Pixel;

namespace {

// Calls the toolkit's drawing functions and reads pixels, palette entries and colour registers
// back from the emulated screen. The tests on GraphicsTest begin with the toolkit started and
// graphics on, and several rely on untouched pixels being 0. ExpectFrame walks a frame's edges and
// takes each expected colour from ExpectedFrameColour, which the bevel tests share. The failure
// test does its own set-up instead, since it needs a backend that refuses to open while graphics
// are still off.
constexpr int Light = ProgramColourScheme.BevelLight;
constexpr int Dark = ProgramColourScheme.BevelDark;

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { toolkittest::StartToolkit(); }
};

// The colour every pixel of the one-pixel frame (x1, y1)-(x2, y2) should
// have: the upper-left colour on the left and top edges except the corners
// (x2, y1) and (x1, y2), which end in the lower-right colour.
int ExpectedFrameColour(int x, int y, int x1, int y1, int x2, int y2, int upperLeft, int lowerRight) {
    bool onLeftOrTop = (x == x1 || y == y1);
    // For the frame (10, 20)-(30, 25) these are (30, 20) and (10, 25): both touch the left or top
    // edge, yet take the lower-right colour.
    bool lateCorner = (x == x2 && y == y1) || (x == x1 && y == y2);
    if (onLeftOrTop && !lateCorner) return upperLeft;
    return lowerRight;
}

// Walks the two horizontal edges, then the two vertical ones; the corners are checked twice, with
// the same expectation.
void ExpectFrame(int x1, int y1, int x2, int y2, int upperLeft, int lowerRight) {
    for (int x = x1; x <= x2; ++x) {
        for (int y : {y1, y2}) {
            EXPECT_EQ(Pixel(x, y), ExpectedFrameColour(x, y, x1, y1, x2, y2, upperLeft, lowerRight))
                << "at " << x << "," << y;
        }
    }
    for (int y = y1; y <= y2; ++y) {
        for (int x : {x1, x2}) {
            EXPECT_EQ(Pixel(x, y), ExpectedFrameColour(x, y, x1, y1, x2, y2, upperLeft, lowerRight))
                << "at " << x << "," << y;
        }
    }
}

TEST_F(GraphicsTest, StartMapsEveryIndexToItsRegisterAndBlacksOutTheBackground) {
    const platform::Screen& screen = platform::TheScreen();
    // Starts at 1 because entry 0 follows the background colour and is checked by itself.
    for (int i = 1; i < 16; ++i) EXPECT_EQ(screen.paletteEntry[i], i);
    // Pixel value 0 shows the background colour.
    EXPECT_EQ(screen.paletteEntry[0], 11);
    platform::ColourRegister background = platform::GetColourRegister(11);
    EXPECT_EQ(background.red, 0);
    EXPECT_EQ(background.green, 0);
    EXPECT_EQ(background.blue, 0);
    EXPECT_TRUE(GraphicsStarted);
    EXPECT_EQ(ColourScheme.Background, 11);
    EXPECT_EQ(ColourScheme.SelText, 6);
}

TEST_F(GraphicsTest, SecondStartChangesNeitherPaletteNorSchemeNorScreen) {
    // Moves the state away from what a start leaves behind: register 11 is no longer black and one
    // pixel is set, so a start that ran in full again would have something to alter.
    SetStandardPalette();
    platform::PutPixel(5, 5, 9);
    // None of these values is 11 or 14, so a scheme taken over by the second start would fail the
    // last two checks.
    ColourSchemeRecord other = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto before = std::make_unique<platform::Screen>(platform::TheScreen());
    EXPECT_TRUE(StartGraphics(other));
    EXPECT_EQ(std::memcmp(before.get(), &platform::TheScreen(), sizeof(platform::Screen)), 0);
    EXPECT_EQ(ColourScheme.Background, 11);
    EXPECT_EQ(ColourScheme.BevelDark, 14);
}

TEST_F(GraphicsTest, StandardPaletteSetsTableAndRegisters) {
    struct Rgb {
        int r, g, b;
    };
    const Rgb expected[16] = {{0, 0, 0},   {63, 0, 0},  {0, 0, 43},  {63, 63, 0},
                              {0, 36, 16}, {36, 16, 12}, {63, 63, 63}, {44, 0, 55},
                              {63, 28, 0}, {35, 54, 0}, {59, 0, 47}, {10, 20, 63},
                              {63, 0, 0},  {0, 63, 0},  {0, 0, 0},   {48, 48, 48}};
    // Spoils the register and the table at index 13 first, to show that both are written anew: the
    // register must go from 1, 2, 3 to 0, 63, 0 and the table's green from 7 to 63.
    platform::SetColourRegister(13, 1, 2, 3);
    StandardPalette.Green[13] = 7;
    SetStandardPalette();
    for (int i = 0; i < 16; ++i) {
        platform::ColourRegister reg = platform::GetColourRegister(i);
        EXPECT_EQ(reg.red, expected[i].r) << i;
        EXPECT_EQ(reg.green, expected[i].g) << i;
        EXPECT_EQ(reg.blue, expected[i].b) << i;
        EXPECT_EQ(StandardPalette.Red[i], expected[i].r) << i;
        EXPECT_EQ(StandardPalette.Green[i], expected[i].g) << i;
        EXPECT_EQ(StandardPalette.Blue[i], expected[i].b) << i;
    }
}

TEST_F(GraphicsTest, RaisedAndSunkenBevelsExchangeTheEdgeColours) {
    DrawBevel(10, 20, 30, 25, false);
    ExpectFrame(10, 20, 30, 25, Light, Dark);
    // Drawn over the raised bevel without clearing, so each edge pixel has to be overwritten for
    // the frame to match.
    DrawBevel(10, 20, 30, 25, true);
    ExpectFrame(10, 20, 30, 25, Dark, Light);
    // The inside stays untouched.
    EXPECT_EQ(CountColour(11, 21, 29, 24, 0), 19 * 4);
}

TEST_F(GraphicsTest, ThickBevelIsFourNestedFrames) {
    DrawThickBevel(100, 100, 140, 130, true);
    // The innermost frame, i = 3, is (103, 103)-(137, 127), which makes (104, 104) the first pixel
    // inside; (99, 100) lies just left of the outermost one.
    for (int i = 0; i < 4; ++i) ExpectFrame(100 + i, 100 + i, 140 - i, 130 - i, Dark, Light);
    EXPECT_EQ(Pixel(104, 104), 0);
    EXPECT_EQ(Pixel(99, 100), 0);
}

TEST_F(GraphicsTest, FillBoxFillsBothCornersAndNothingBeyond) {
    FillBox(50, 60, 52, 61, 9);
    // The counted area is one pixel larger on each side than the box, so 3 * 2 = 6 also rules out
    // spilling over the edge.
    EXPECT_EQ(CountColour(49, 59, 53, 62, 9), 6);
    EXPECT_EQ(Pixel(50, 60), 9);
    EXPECT_EQ(Pixel(52, 61), 9);
}

TEST_F(GraphicsTest, TextInBoxClearsAStripAndDrawsTheText) {
    FillBox(0, 0, 200, 50, 5);
    TextInBox(20, 10, "AB", 12);
    // The strip is 8n + 1 pixels wide and seven rows high.
    int stripPixels = 17 * 7;
    EXPECT_EQ(CountColour(20, 10, 36, 16, 5), 0);
    EXPECT_GT(CountColour(20, 10, 36, 16, 12), 0);
    // Colours 0 and 12 together must account for all 119 pixels, which leaves no room for a third
    // colour.
    EXPECT_EQ(CountColour(20, 10, 36, 16, 0) + CountColour(20, 10, 36, 16, 12), stripPixels);
    // Around the strip the old colour stays, apart from the letters' eighth row.
    for (int y = 9; y <= 17; ++y) {
        EXPECT_EQ(Pixel(19, y), 5);
        EXPECT_EQ(Pixel(37, y), 5);
    }
    // Row 9 can be checked across its full width, whereas row 17 is checked only beside the strip,
    // since letter pixels may stand in it.
    for (int x = 19; x <= 37; ++x) EXPECT_EQ(Pixel(x, 9), 5);
}

TEST_F(GraphicsTest, TextInBoxPictureIsPixelExact) {
    FillBox(0, 0, 200, 50, 5);
    TextInBox(20, 10, "AB", 12);
    // The strip (20, 10)-(36, 16) in colour 0, the letters from (20, 10) on,
    // their eighth row on the old colour below the strip.
    ExpectedPicture around(17, 7, 40, 20, 5);
    around.Box(20, 10, 36, 16, 0);
    around.Text(20, 10, "AB", 1, 12);
    ExpectPicture(around);
}

TEST_F(GraphicsTest, TextInBoxWithEmptyTextClearsOnePixelColumn) {
    FillBox(0, 0, 100, 50, 5);
    TextInBox(40, 20, "", 12);
    // With n = 0 the strip is 8 * 0 + 1 = 1 pixel wide and seven rows high.
    EXPECT_EQ(CountColour(0, 0, 100, 50, 0), 7);
    for (int y = 20; y <= 26; ++y) EXPECT_EQ(Pixel(40, y), 0);
    EXPECT_EQ(CountColour(0, 0, 100, 50, 12), 0);
}

TEST_F(GraphicsTest, ClearScreenMakesTheColourTheBackground) {
    FillBox(0, 0, 639, 479, 7);
    ClearScreen(3);
    EXPECT_EQ(ColourScheme.Background, 3);
    // The pixels hold 0 and not 3: the new colour reaches the display through palette entry 0.
    EXPECT_EQ(CountColour(0, 0, 639, 479, 0), 640 * 480);
    // Pixel value 0 now shows colour 3.
    EXPECT_EQ(platform::TheScreen().paletteEntry[0], 3);
}

TEST_F(GraphicsTest, CreditMarkIsTwoCirclesWithTheInnerOneOpenOnTheRight) {
    FillBox(0, 0, 100, 100, 5);
    DrawCreditMark(40, 50, 12);
    // The centre lies three pixels right of and below the point passed in: 40 + 3 and 50 + 3.
    int cx = 43, cy = 53;
    // The outer circle of radius 4.
    EXPECT_EQ(Pixel(cx + 4, cy), 12);
    EXPECT_EQ(Pixel(cx - 4, cy), 12);
    EXPECT_EQ(Pixel(cx, cy - 4), 12);
    EXPECT_EQ(Pixel(cx, cy + 4), 12);
    // The inner circle of radius 2, cut open by a black stroke on its right.
    EXPECT_EQ(Pixel(cx - 2, cy), 12);
    EXPECT_EQ(Pixel(cx, cy - 2), 12);
    EXPECT_EQ(Pixel(cx, cy + 2), 12);
    // Column 45 is cx + 2, where the inner circle would have its rightmost pixel, and the rows run
    // from cy - 1 to cy + 1.
    for (int y = 52; y <= 54; ++y) EXPECT_EQ(Pixel(45, y), 0);
    // The centre and the ring between the circles keep the old colour.
    EXPECT_EQ(Pixel(cx, cy), 5);
    EXPECT_EQ(Pixel(cx + 3, cy), 5);
    EXPECT_EQ(Pixel(cx + 6, cy), 5);
    // Nothing beyond the outer circle's box (cx - 4 .. cx + 4) changes.
    EXPECT_EQ(CountColour(0, 0, 100, 100, 5) - CountColour(cx - 4, cy - 4, cx + 4, cy + 4, 5),
              101 * 101 - 81);
    // Equal counts for the whole area and the 9 x 9 box mean that no pixel of colour 12 lies
    // outside the box.
    EXPECT_EQ(CountColour(0, 0, 100, 100, 12), CountColour(cx - 4, cy - 4, cx + 4, cy + 4, 12));
}

TEST_F(GraphicsTest, WaitRetracePassesOneFrameEachCall) {
    int32_t start = ClockHundredths();
    for (int i = 0; i < 60; ++i) WaitRetrace();
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    // Sixty frames of the 60 Hz display are about one second.
    EXPECT_GE(elapsed, 95);
    EXPECT_LE(elapsed, 110);
}

TEST(MaxMin, CompareAsSignedIntegers) {
    struct Case {
        int32_t a, b, max, min;
    };
    // The pairs of -1 and 0 would fail under an unsigned comparison, and 100000 against 65535
    // under a 16-bit one, where 100000 is cut to 34464.
    const Case cases[] = {
        {-1, 0, 0, -1},
        {0, -1, 0, -1},
        {7, 7, 7, 7},
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
        {-5, -9, -5, -9},
        {100000, 65535, 100000, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Max(c.a, c.b), c.max) << c.a << " " << c.b;
        EXPECT_EQ(Min(c.a, c.b), c.min) << c.a << " " << c.b;
    }
}

// A backend whose window cannot open.
class BrokenBackend : public testsupport::ClockOnlyBackend {
public:
    bool Open(std::string& error) override {
        error = "no display";
        return false;
    }
};

// Uses no fixture, because GraphicsTest's set-up would already have started graphics.
TEST(GraphicsFailure, FailedStartWritesTheMessageAndChangesNothing) {
    testsupport::StartHeadless();
    ToolkitInit();
    // Replaces the headless backend before StartGraphics runs, so that the start meets the failing
    // Open.
    platform::InstallBackend(std::make_unique<BrokenBackend>());
    ColourSchemeRecord before = ColourScheme;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    bool started = StartGraphics(ProgramColourScheme);
    // Both captures end before the first check, so a failure message from the test framework is
    // not swallowed by them.
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_FALSE(GraphicsStarted);
    EXPECT_EQ(out, "Grafiktreiber EGAVGA.OBJ wurde nicht gefunden (evtl. Verzeichniswechsel)\n\r");
    // The backend's own error text goes to the error stream, apart from the German message on
    // standard output.
    EXPECT_EQ(err, "no display\n");
    EXPECT_EQ(std::memcmp(&before, &ColourScheme, sizeof before), 0);
}

}  // namespace
