// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "battle/fire_shot.h"
#include "battle/next_turn.h"
#include "core/state.h"
#include "field/tanks.h"
#include "firing_fixture.h"
#include "platform/screen.h"

using namespace firingtest;

namespace {

// A HandGrenade from player 1 at column 100 lands in the open, far from
// player 2 at column 500.
class PlainShotTest : public FiringTest {
protected:
    void SetUp() override {
        FiringTest::SetUp();
        PlaceTank(1, 100);
        PlaceTank(2, 500);
    }
};

TEST_F(PlainShotTest, LeavesACraterUsesOneUnitAndPassesTheTurn) {
    Landing at = ForeseeLanding(1);
    ASSERT_GT(at.x, 120);
    ASSERT_LT(at.x, 200);
    ShotDamage = 300;  // left over from an earlier shot: this one starts at 0
    int p = 1;
    FireShot(p);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(TurnPosition, 2);
    // A crater of radius 4 under the landing point; ground just beyond it.
    EXPECT_EQ(Pixel(at.x, at.y + 3), Sky);
    EXPECT_EQ(Pixel(at.x, at.y + 6), Ground);
    EXPECT_EQ(Pixel(at.x + 6, FlatSurface), Ground);
    // The trace is gone and the bottom line is whole.
    EXPECT_EQ(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, White), 0);
    EXPECT_EQ(CountColour(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1, White), 632);
    EXPECT_EQ(Players[1].Ammo[1], 19);
    EXPECT_EQ(Players[1].Points, 0);
    EXPECT_EQ(Players[1].Money, 0);
    EXPECT_EQ(Players[2].Men, 100);
    EXPECT_EQ(ImpactBox.BoxLeft, at.x - 4);
    EXPECT_EQ(ImpactBox.BoxRight, at.x + 4);
    EXPECT_EQ(ImpactBox.BoxBottom, at.y + 4);
    // The next player's bar is up and the speed measured afresh.
    EXPECT_EQ(SpeedFactor, 30);
    EXPECT_TRUE(PlayerPanelShown);
}

TEST_F(PlainShotTest, AShotThatLeavesOneTankReturnsTheShooterWithoutMeasuringSpeed) {
    // Power 0: the shot drops from the launch point at column 115 onto the
    // turret of player 2 at column 120.
    DrawTank(2, 0, PoseStanding);
    PlaceTank(2, 120);
    Players[1].Power = 0;
    Players[2].Men = 1;
    int p = 1;
    FireShot(p);
    EXPECT_EQ(Players[2].Men, 0);
    EXPECT_EQ(TanksAlive, 1);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(TurnPosition, 1);
    EXPECT_EQ(SpeedFactor, 25);
    EXPECT_EQ(Players[1].Points, 50);
}

TEST_F(PlainShotTest, DestroyingOnlyOnesOwnTankEarnsNothing) {
    // Power 0 at 90 degrees: a 5 kT Nuke drops back onto its own barrel.
    Players[1].Angle = 90;
    Players[1].Power = 0;
    Arm(1, 2, 5);
    Players[1].Points = 700;
    Players[1].Money = 900;
    DrawTank(1, 1, PoseStanding);
    int p = 1;
    FireShot(p);
    EXPECT_EQ(Players[1].Men, 0);
    EXPECT_EQ(Players[2].Men, 100);
    // The destroyed tank is not drawn again, not even to show its white flag.
    EXPECT_EQ(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, 1), 0);
    EXPECT_EQ(ShotDamage, 0);
    EXPECT_EQ(Players[1].Points, 700);
    EXPECT_EQ(Players[1].Money, 900);
    EXPECT_EQ(ScoreTable[10].Score, 1000);
    EXPECT_EQ(p, 1);
}

TEST_F(PlainShotTest, TanksAreRedrawnOnlyForThePlayersOfThisGame) {
    // A record left from a match with more players, its tank never drawn.
    Players[3].Men = 100;
    Players[3].X = 300;
    Players[3].Y = TankRow;
    int p = 1;
    FireShot(p);
    EXPECT_EQ(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, 3), 0);
    EXPECT_GT(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, 2), 20);
}

// The shot drops from the launch point at column 115 onto the turret of
// player 2 at column 120, whose strength is what the shot can take.
class LuckyThresholdTest : public FiringTest,
                           public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(LuckyThresholdTest, OnlyAValueAboveTheLowestEntryGetsIn) {
    auto [men, enters] = GetParam();
    PlaceTank(1, 100, TankRow, 0, 0);
    PlaceTank(2, 120);
    Players[2].Men = static_cast<int16_t>(men);
    int p = 1;
    FireShot(p);
    EXPECT_EQ(Players[2].Men, 0);
    EXPECT_EQ(Players[1].Points, 50 * men);
    EXPECT_EQ(Players[1].Money, 50 * men);
    if (enters) {
        EXPECT_EQ(ScoreTable[10].Score, 50 * men);
        EXPECT_EQ(ScoreTable[10].Name, "Player 1");
        EXPECT_EQ(ScoreTable[9].Score, 2000);
    } else {
        EXPECT_EQ(ScoreTable[10].Score, 1000);
        EXPECT_EQ(ScoreTable[10].Name, "Tank10");
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultTable, LuckyThresholdTest,
                         ::testing::Values(std::make_pair(21, true), std::make_pair(20, false)));

TEST_F(FiringTest, NineTanksDestroyedAtOnceMake45000InThirtyTwoBits) {
    // The shooter stands on a pillar and drops a 5 MT Nuke onto the middle
    // of nine tanks side by side, all within its killing reach.
    PlayerCount = 10;
    TanksAlive = 10;
    RaiseGround(30, 60, 150);
    PlaceTank(10, 45, 149, 0, 0);
    Arm(10, 3);
    int middle = 45 + 15;
    Landing at{};
    for (int k = 0; k < 9; ++k) PlaceTank(static_cast<uint8_t>(k + 1), middle + 150 + 19 * (k - 4));
    // Tanks 1..9 stand right of the pillar; the shot is pushed along by
    // power until it drops onto the middle one.
    for (int16_t power = 0; power <= 300; ++power) {
        Players[10].Power = power;
        at = ForeseeLanding(10);
        if (std::abs(at.x - Players[5].X) <= 2 && at.y < TankRow - 4) break;
    }
    ASSERT_LE(std::abs(at.x - Players[5].X), 2);
    TurnPosition = 10;
    int p = 10;
    FireShot(p);
    for (int q = 1; q <= 9; ++q) EXPECT_EQ(Players[q].Men, 0) << q;
    EXPECT_EQ(ShotDamage, 900);
    EXPECT_EQ(Players[10].Points, 45000);
    EXPECT_EQ(Players[10].Money, 45000);
    EXPECT_EQ(ScoreTable[1].Score, 45000);
    EXPECT_EQ(ScoreTable[1].Name, "Player 10");
    EXPECT_EQ(ScoreTable[2].Score, 10000);
    EXPECT_EQ(ScoreTable[10].Score, 2000);
}

}  // namespace
