// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "weapons/explosions.h"
#include "weapons/tunnels.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

// Tests of BounceEffect on flat ground with its surface at row 300. The effect erases pixels to
// sky and reports its extent in the box, so the tests judge the tunnel by counting the colours
// left on the screen.
class BouncerTest : public WeaponsTest {
protected:
    // The base set-up must run first: it restarts the devices and resets the game state that the
    // lines after it adjust.
    void SetUp() override {
        WeaponsTest::SetUp();
        SpeedFactor = 30;
        RaiseGround(FieldLeft, FieldRight, 300);
        Paint(0, 0, 639, 62, 11);  // the information bar
    }

    // Columns whose ground from row 300 down to 474 is all gone.
    static int ClearedColumns() {
        int n = 0;
        // The comparison adds 1 for a column with no ground pixel left. A slanting channel leaves
        // ground above or below itself in a column, so only a vertical shaft counts.
        for (int x = FieldLeft; x <= FieldRight; ++x) n += CountColour(x, 300, x, 474, Ground) == 0;
        return n;
    }
};

TEST_F(BouncerTest, ClearsAChannelToTheBottomAndAShaftBackUp) {
    ImpactBoxRecord box;
    BounceEffect(320, 300, 0.6, 1.5, box);
    EXPECT_GE(box.BoxBottom, FieldBottom);
    EXPECT_GE(box.BoxLeft, 305);
    EXPECT_LE(box.BoxLeft, 312);
    // The eraser is 21 pixels wide; its shaft reaches up to the surface.
    EXPECT_EQ(ClearedColumns(), 21);
    // Both ends are included, so BoxRight - 20 to BoxRight is 21 columns: the shaft forms the
    // right edge of the box because the shot travels right.
    EXPECT_EQ(CountColour(box.BoxRight - 20, 300, box.BoxRight, 474, Ground), 0);
    // Along the way a slanting channel, 21 pixels wide in every row: row 350
    // crosses it and the shaft.
    EXPECT_EQ(CountColour(FieldLeft, 350, box.BoxRight - 21, 350, Sky), 21);
    // At this row channel and shaft do not overlap yet: 21 + 21 = 42.
    EXPECT_EQ(CountColour(FieldLeft, 350, FieldRight, 350, Sky), 42);
    EXPECT_EQ(CountColour(0, 0, 639, 62, 11), 640 * 63);
}

TEST_F(BouncerTest, WallsOffLetItRiseOverTheInformationBar) {
    WallsThisRound = 0;
    ImpactBoxRecord box;
    BounceEffect(320, 300, 0.0, -3.0, box);
    // The bar starts as 640 x 63 = 40320 pixels of colour 11, and more than 100 of them must be
    // erased by the climb.
    EXPECT_LT(CountColour(0, 0, 639, 62, 11), 640 * 63 - 100);
    // With no sideways speed it falls back through the columns it rose in, so there is still one
    // shaft.
    EXPECT_EQ(ClearedColumns(), 21);
}

TEST_F(BouncerTest, WallsOnTurnItAtRow64AndAtBothSides) {
    WallsThisRound = 1;
    ImpactBoxRecord box;
    BounceEffect(320, 300, 0.0, -3.0, box);
    EXPECT_EQ(CountColour(0, 0, 639, 62, 11), 640 * 63);
    EXPECT_EQ(ClearedColumns(), 21);

    // Off the right wall: it comes down 21 pixels wide inside the field.
    RaiseGround(FieldLeft, FieldRight, 300);
    // Raising the ground again has filled the first shaft, so the 21 columns counted next belong
    // to this run alone.
    BounceEffect(600, 300, 3.0, 3.0, box);
    EXPECT_EQ(ClearedColumns(), 21);
    EXPECT_LE(box.BoxRight, FieldRight);
    EXPECT_GE(box.BoxLeft, FieldLeft);
}

TEST_F(BouncerTest, EndingBeyondTheSideWithWallsOffLeavesAOneColumnShaft) {
    WallsThisRound = 0;
    ImpactBoxRecord box;
    BounceEffect(630, 300, 3.0, 3.0, box);
    EXPECT_EQ(ClearedColumns(), 1);
    EXPECT_EQ(CountColour(FieldRight, 300, FieldRight, 474, Ground), 0);
    EXPECT_EQ(box.BoxRight, FieldRight);
}

class CavemanTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        RaiseGround(FieldLeft, FieldRight, 300);
    }
};

// The flat surface is at row 300, so a nine-row roof would reach row 308, below the start row 305,
// and leaves nothing to dig.
TEST_F(CavemanTest, OpenGroundWithoutAHillDigsNothing) {
    FillDisc(320, 305, 5, 0);  // the flash crater
    auto before = ScreenBytes();
    for (double vx : {1.0, -1.0}) {
        ImpactBoxRecord box;
        CavemanEffect(320, 305, vx, box);
        EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
        EXPECT_EQ(box.BoxLeft, box.BoxRight);  // a single column
        // The walk finds no hill and ends one column past the edge it was heading for; both box
        // sides hold that column.
        EXPECT_EQ(box.BoxLeft, vx > 0 ? FieldRight + 1 : FieldLeft - 1);
        EXPECT_EQ(box.BoxBottom, 306);
    }
}

TEST_F(CavemanTest, DigsACaveUnderTheHillBelowANineRowRoof) {
    RaiseGround(330, 399, 250);
    struct Case {
        int16_t rx;
        double vx;
        int16_t left, right;
    };
    const Case cases[] = {
        {320, 1.0, 330, 400},   // walks right, stops at the column it cannot dig
        {320, 0.0, 330, 400},   // no horizontal speed: to the right as well
        {410, -1.0, 329, 399},  // walks left
    };
    for (const Case& c : cases) {
        platform::ResetScreen();
        RaiseGround(FieldLeft, FieldRight, 300);
        // The hill comes after the flat ground because RaiseGround also sets SurfaceY; the other
        // way round its columns would record 300 instead of 250.
        RaiseGround(330, 399, 250);
        FillDisc(c.rx, 305, 5, 0);
        ImpactBoxRecord box;
        CavemanEffect(c.rx, 305, c.vx, box);
        // The box runs from the first column dug to the column where the walk stopped, which is
        // itself not dug: 400 going right, 329 going left.
        EXPECT_EQ(box.BoxLeft, c.left);
        EXPECT_EQ(box.BoxRight, c.right);
        EXPECT_EQ(box.BoxBottom, 306);
        EXPECT_EQ(CountColour(330, 250, 399, 258, Ground), 70 * 9) << "the roof";
        // Rows 259 to 305 are 47 rows; with 9 of roof and 170 of floor they make up the hill's 226
        // rows, 250 to 475.
        EXPECT_EQ(CountColour(330, 259, 399, 305, Sky), 70 * 47) << "the cave";
        EXPECT_EQ(CountColour(330, 306, 399, 475, Ground), 70 * 170) << "the floor";
        EXPECT_EQ(CountColour(329, 300, 329, 475, Ground), 176);
        EXPECT_EQ(CountColour(400, 300, 400, 475, Ground), 176);
    }
}

TEST_F(CavemanTest, WalkingOffTheFieldStopsOneColumnBeyondIt) {
    RaiseGround(500, FieldRight, 250);
    RaiseGround(FieldLeft, 100, 250);
    ImpactBoxRecord box;
    CavemanEffect(490, 305, 2.0, box);
    EXPECT_EQ(box.BoxLeft, 500);
    EXPECT_EQ(box.BoxRight, FieldRight + 1);
    EXPECT_EQ(CountColour(500, 259, FieldRight, 305, Ground), 0);
    CavemanEffect(110, 305, -2.0, box);
    EXPECT_EQ(box.BoxLeft, FieldLeft - 1);
    EXPECT_EQ(box.BoxRight, 100);
    EXPECT_EQ(CountColour(FieldLeft, 259, 100, 305, Ground), 0);
    EXPECT_EQ(CountColour(0, 0, 3, 479, Sky), 4 * 480);
}

}  // namespace
