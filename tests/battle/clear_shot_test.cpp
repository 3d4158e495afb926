// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "battle/clear_shot.h"
#include "computer_field.h"

using namespace computertest;

namespace {

// The field of the fixture: flat ground whose top is row 401, tanks
// standing on it at row 400.
class ClearShotTest : public ComputerTest {};

TEST_F(ClearShotTest, FlatGroundIsClearBothWays) {
    PlaceTank(1, 100, 400);
    PlaceTank(2, 500, 400);
    EXPECT_TRUE(ClearShot(1, 2));
    EXPECT_TRUE(ClearShot(2, 1));
}

TEST_F(ClearShotTest, AHillBetweenBlocksBothWays) {
    PlaceTank(1, 100, 400);
    PlaceTank(2, 500, 400);
    SetSurface(300, 310, 350);
    EXPECT_FALSE(ClearShot(1, 2));
    EXPECT_FALSE(ClearShot(2, 1));
}

// The level line runs 5 rows above the tanks, at row 395: ground whose top
// is that row blocks, ground one row lower does not.
TEST_F(ClearShotTest, TheLineIsLiftedByFiveRows) {
    PlaceTank(1, 100, 400);
    PlaceTank(2, 500, 400);
    struct Case {
        int column, top;
        bool clear;
    };
    const Case cases[] = {
        {300, 395, false}, {300, 396, true}, {101, 395, false}, {101, 396, true},
        {499, 395, false}, {499, 396, true},
    };
    for (const Case& c : cases) {
        SetSurface(FieldLeft, FieldRight, 401);
        SurfaceY[c.column] = static_cast<int16_t>(c.top);
        EXPECT_EQ(ClearShot(1, 2), c.clear) << "column " << c.column << " top " << c.top;
        EXPECT_EQ(ClearShot(2, 1), c.clear) << "back, column " << c.column << " top " << c.top;
    }
}

// The shooter's own column is tested at its reference row, not the lifted
// line; the target's column on the lifted line, but reaching it is enough.
TEST_F(ClearShotTest, OwnColumnUnliftedTargetColumnAlwaysReached) {
    PlaceTank(1, 100, 400);
    PlaceTank(2, 500, 400);
    struct Case {
        int column, top;
        bool clear;
    };
    const Case cases[] = {
        {100, 401, true}, {100, 400, false}, {100, 398, false}, {100, 396, false},
        {500, 395, true}, {500, 300, true},
    };
    for (const Case& c : cases) {
        SetSurface(FieldLeft, FieldRight, 401);
        SurfaceY[c.column] = static_cast<int16_t>(c.top);
        EXPECT_EQ(ClearShot(1, 2), c.clear) << "column " << c.column << " top " << c.top;
    }
}

TEST_F(ClearShotTest, ATargetFiveRowsLowerIsOutOfSight) {
    PlaceTank(1, 100, 400);
    struct Case {
        int y;
        bool clear;
    };
    const Case cases[] = {{405, false}, {404, true}, {450, false}, {300, true}};
    for (const Case& c : cases) {
        PlaceTank(2, 500, c.y);
        EXPECT_EQ(ClearShot(1, 2), c.clear) << "target row " << c.y;
    }
}

// Up a slope of 1 across a hill at column 200: the lifted line passes row
// 295 there, rightwards and leftwards alike.
TEST_F(ClearShotTest, UpASlopeAcrossAHill) {
    struct Case {
        int shooterX, targetX, top;
        bool clear;
    };
    const Case cases[] = {
        {100, 300, 296, true}, {100, 300, 295, false},
        {300, 100, 296, true}, {300, 100, 295, false},
    };
    for (const Case& c : cases) {
        PlaceTank(1, c.shooterX, 400);
        PlaceTank(2, c.targetX, 200);
        SetSurface(FieldLeft, FieldRight, 401);
        SurfaceY[200] = static_cast<int16_t>(c.top);
        EXPECT_EQ(ClearShot(1, 2), c.clear) << c.shooterX << " -> " << c.targetX << " top " << c.top;
    }
}

// A slope of -1/2 puts the line at half rows; halves round away from zero,
// so one column right of the shooter the line is at row 394, not 395.
TEST_F(ClearShotTest, HalfRowsRoundAwayFromZero) {
    PlaceTank(1, 100, 400);
    PlaceTank(2, 104, 398);
    SurfaceY[101] = 395;
    EXPECT_TRUE(ClearShot(1, 2));
    SurfaceY[101] = 394;
    EXPECT_FALSE(ClearShot(1, 2));
    SurfaceY[101] = 401;
    SurfaceY[103] = 394;  // the line at row 395 - 2 = 393 there
    EXPECT_TRUE(ClearShot(1, 2));
    SurfaceY[103] = 393;
    EXPECT_FALSE(ClearShot(1, 2));
}

// Sharing a column, the walk stops where it starts, on the target's column.
TEST_F(ClearShotTest, SameColumnIsAlwaysClear) {
    PlaceTank(1, 200, 400);
    PlaceTank(2, 200, 300);
    EXPECT_TRUE(ClearShot(1, 2));
    SurfaceY[200] = 250;
    EXPECT_TRUE(ClearShot(1, 2));
    PlaceTank(2, 200, 405);
    EXPECT_FALSE(ClearShot(1, 2));
}

TEST_F(ClearShotTest, NeverAtItselfOrWithADestroyedTank) {
    PlaceTank(1, 100, 400);
    PlaceTank(2, 500, 400);
    EXPECT_FALSE(ClearShot(1, 1));
    Players[2].Men = 0;
    EXPECT_FALSE(ClearShot(1, 2));
    EXPECT_FALSE(ClearShot(2, 1));
}

}  // namespace
