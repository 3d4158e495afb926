// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "weapons/explosions.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

class DiscTest : public WeaponsTest {};

TEST_F(DiscTest, DiscOfRadiusZeroIsOnePixel) {
    FillDisc(300, 200, 0, 12);
    EXPECT_EQ(Pixel(300, 200), 12);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 12), 1);
}

// The pixels of colour 12 in the 7 x 7 square around (cx, cy), one string
// per row, '#' for 12.
std::vector<std::string> Around(int cx, int cy) {
    std::vector<std::string> rows;
    for (int y = cy - 3; y <= cy + 3; ++y) {
        std::string row;
        for (int x = cx - 3; x <= cx + 3; ++x) row += Pixel(x, y) == 12 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Small discs and rings worked out by hand from the angle steps: radius 1
// takes only the angle 0 (a plus sign); radius 2 the angles 0 and 0.5,
// giving (2, 0), (0, 2), (2, 1) and (1, 2); radius 3 the angles 0, 1/3 and
// 2/3, giving (3, 0), (0, 3), (3, 1), (1, 3) and twice (2, 2).
TEST_F(DiscTest, SmallDiscsAndRingsHaveTheirExactPixels) {
    struct Case {
        int r;
        bool ring, xorMode;
        std::vector<std::string> picture;  // rows cy - 3 .. cy + 3, columns cx - 3 .. cx + 3
    };
    const Case cases[] = {
        {1, false, false, {".......", ".......", "...#...", "..###..", "...#...", ".......", "......."}},
        {2, false, false, {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
        {3, false, false, {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}},
        {2, true, false, {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."}},
        {3, true, false, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        // In XOR mode every point that comes up twice is toggled back: the
        // points on the axes (their column is cx + 0 and cx - 0, or their
        // top and bottom are one row), and (2, 2) of radius 3.
        {1, true, true, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {2, true, true, {".......", "..#.#..", ".#...#.", ".......", ".#...#.", "..#.#..", "......."}},
        {3, true, true, {"..#.#..", ".......", "#.....#", ".......", "#.....#", ".......", "..#.#.."}},
    };
    for (const Case& c : cases) {
        platform::ResetScreen();
        platform::SetWriteMode(c.xorMode ? platform::WriteXor : platform::WriteCopy);
        if (c.ring) {
            DrawRing(300, 200, static_cast<int16_t>(c.r), 12);
        } else {
            FillDisc(300, 200, static_cast<int16_t>(c.r), 12);
        }
        platform::SetWriteMode(platform::WriteCopy);
        EXPECT_EQ(Around(300, 200), c.picture) << "r " << c.r << (c.ring ? " ring" : " disc")
                                      << (c.xorMode ? " xor" : "");
        EXPECT_EQ(CountColour(0, 0, 639, 479, 12), CountColour(297, 197, 303, 203, 12));
    }
}

TEST_F(DiscTest, DiscNearTheLeftEdgeDrawsOnlyTheFieldColumns) {
    FillDisc(10, 200, 30, 12);
    EXPECT_EQ(CountColour(0, 0, 3, 479, 12), 0);
    EXPECT_EQ(CountColour(41, 0, 639, 479, 12), 0);
    EXPECT_EQ(Pixel(4, 200), 12);
    EXPECT_EQ(Pixel(40, 200), 12);
    // The centre column runs from cy - r to cy + r, both ends included.
    EXPECT_EQ(CountColour(10, 0, 10, 479, 12), 61);
    EXPECT_EQ(Pixel(10, 170), 12);
    EXPECT_EQ(Pixel(10, 230), 12);
}

TEST_F(DiscTest, DiscIsCutAtTheTopOfTheField) {
    Paint(0, 0, 639, 62, 11);  // the information bar
    FillDisc(320, 70, 20, 12);
    EXPECT_EQ(CountColour(0, 0, 639, 62, 11), 640 * 63);
    EXPECT_EQ(Pixel(320, 63), 12);
    EXPECT_EQ(Pixel(320, 90), 12);
}

// The columns of a disc centred below the field are clamped to row 475: the
// middle ones run from the disc's upper edge down to row 475, the outer ones,
// which lie wholly below it, from row 475 down to their upper edge, over the
// white bottom line.
TEST_F(DiscTest, DiscCentredBelowTheFieldPaintsItsOuterColumnsOverTheBottomLine) {
    Paint(FieldLeft, 476, FieldRight, 476, 15);
    FillDisc(320, 500, 30, 12);
    for (int x = 290; x <= 350; ++x) EXPECT_EQ(Pixel(x, 475), 12) << x;
    EXPECT_EQ(CountColour(0, 63, 289, 479, 12), 0);
    EXPECT_EQ(CountColour(351, 63, 639, 479, 12), 0);
    // The middle column: from the disc's upper edge (row 470) to row 475.
    EXPECT_EQ(CountColour(320, 0, 320, 479, 12), 6);
    EXPECT_EQ(Pixel(320, 476), 15);
    // The outermost columns: from row 475 down to row 500, cut by the screen.
    EXPECT_EQ(CountColour(290, 475, 290, 479, 12), 5);
    EXPECT_EQ(CountColour(350, 475, 350, 479, 12), 5);
    // A disc far below the screen paints rows 475 to 479 of all its columns.
    platform::ResetScreen();
    FillDisc(320, 30000, 30, 12);
    EXPECT_EQ(CountColour(290, 475, 350, 479, 12), 61 * 5);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 12), 61 * 5);
}

TEST_F(DiscTest, RingStaysInTheFieldColumnsAndFlattensOntoTheEdgeRows) {
    DrawRing(10, 200, 30, 12);
    EXPECT_EQ(CountColour(0, 0, 3, 479, 12), 0);
    EXPECT_EQ(CountColour(41, 0, 639, 479, 12), 0);
    EXPECT_EQ(Pixel(40, 200), 12);
    EXPECT_EQ(Pixel(10, 170), 12);
    EXPECT_EQ(Pixel(10, 200), Sky);  // an outline, not a disc

    platform::ResetScreen();
    DrawRing(320, 70, 20, 12);
    EXPECT_EQ(CountColour(0, 0, 639, 62, 12), 0);
    EXPECT_GT(CountColour(305, 63, 335, 63, 12), 10);  // the top flattened onto row 63

    platform::ResetScreen();
    DrawRing(320, 470, 20, 12);
    EXPECT_EQ(CountColour(0, 476, 639, 479, 12), 0);
    EXPECT_GT(CountColour(305, 475, 335, 475, 12), 10);
}

TEST_F(DiscTest, RingDrawnTwiceInXorModeLeavesTheScreenAsItWas) {
    RaiseGround(FieldLeft, FieldRight, 300);
    auto before = ScreenBytes();
    platform::SetWriteMode(platform::WriteXor);
    DrawRing(320, 310, 40, 12);
    EXPECT_GT(CountDifferences(before, ScreenBytes()), 100);
    DrawRing(320, 310, 40, 12);
    platform::SetWriteMode(platform::WriteCopy);
    EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
}

TEST_F(DiscTest, TargetRingShrinksByTheSpeedFactorsDivisor) {
    struct Case {
        int32_t speedFactor;
        std::vector<int> radii;
    };
    const Case cases[] = {
        {0, {50, 34, 23, 16, 11, 8, 6, 4, 3, 2, 1}},
        // The divisor wraps to 0 in eight bits: the ring shows once.
        {2525, {50, 0}},
        {5090, {50, 0}},
        // The nominal speed factor: d = 6.
        {30, {50, 42, 35, 30, 25, 21, 18, 15, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        uint8_t d = TargetRingDivisor(c.speedFactor);
        EXPECT_GE(d, 1);
        std::vector<int> radii{50};
        for (uint8_t n = 50; n > 1;) {
            n = NextTargetRing(n, d);
            radii.push_back(n);
        }
        EXPECT_EQ(radii, c.radii) << "speed factor " << c.speedFactor;
    }
}

// Each ring is on the screen, centred on the tank, while the animation
// pauses; the pauses add up to about half a second.
TEST_F(DiscTest, TargetRingShowsEachRingAroundTheTankInTurn) {
    struct Case {
        int32_t speedFactor;
        std::vector<int> radii;
    };
    const Case cases[] = {
        {0, {50, 34, 23, 16, 11, 8, 6, 4, 3, 2}},
        {30, {50, 42, 35, 30, 25, 21, 18, 15, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {2525, {50}},
    };
    for (const Case& c : cases) {
        // At every pause: the outermost column of colour 12 less the centre.
        std::vector<int> radii;
        int64_t slept = 0;
        WatchingBackend* watcher = WatchDevices();
        watcher->onSleep = [&](int64_t us) {
            int right = -1;
            for (int x = 0; x < platform::ScreenWidth; ++x)
                if (CountColour(x, 0, x, platform::ScreenHeight - 1, 12) > 0) right = x;
            radii.push_back(right - 320);
            slept += us;
        };
        platform::ResetScreen();
        PlaceTank(2, 320, 300);
        SpeedFactor = c.speedFactor;
        MarkTarget(2);
        watcher->onSleep = nullptr;
        EXPECT_EQ(radii, c.radii) << "speed factor " << c.speedFactor;
        EXPECT_NEAR(static_cast<double>(slept), 500000, 100) << "speed factor " << c.speedFactor;
        EXPECT_EQ(CountColour(0, 0, 639, 479, 12), 0);
    }
}

TEST_F(DiscTest, TargetRingLeavesTheScreenAndTheWriteModeAsTheyWere) {
    RaiseGround(FieldLeft, FieldRight, 300);
    PlaceTank(2, 100, 299);
    Paint(90, 292, 110, 299, 2);
    auto before = ScreenBytes();
    for (int32_t speed : {0, 30, 2525}) {
        SpeedFactor = speed;
        MarkTarget(2);
        EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
        EXPECT_EQ(platform::TheScreen().writeMode, platform::WriteCopy);
    }
}

}  // namespace
