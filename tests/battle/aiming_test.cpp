#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/aim_arc.h"
#include "battle/aim_straight.h"
#include "battle/aim_tools.h"
#include "computer_field.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "weapons/shot_flight.h"

using namespace computertest;

namespace {

class AimingTest : public ComputerTest {
protected:
    void SetUp() override {
        ComputerTest::SetUp();
        PlaceTank(1, 200, 400);
        PlaceTank(2, 500, 400);
        Players[1].Ammo[2] = 10;
        Players[1].Ammo[3] = 1;
    }
};

TEST_F(AimingTest, AimErrorOfZeroIsExactlyOne) {
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(AimError(0), 1.0);
}

TEST_F(AimingTest, AimErrorSpreadsEvenlyOverItsRange) {
    for (double e : {1.0, 10.0, 30.0}) {
        double low = 2, high = 0;
        int above = 0;
        for (int i = 0; i < 2000; ++i) {
            const double f = AimError(e);
            ASSERT_GE(f, 1 - e / 100);
            ASSERT_LT(f, 1 + e / 100);
            low = std::min(low, f);
            high = std::max(high, f);
            above += f > 1;
        }
        EXPECT_LT(low, 1 - 0.9 * e / 100) << e;
        EXPECT_GT(high, 1 + 0.9 * e / 100) << e;
        EXPECT_NEAR(above, 1000, 150) << e;
    }
}

// With the error factor exactly 1: D = |10 - 11| = 1, S = 12, power
// round(333.3333 x sqrt(0.0011 / 12)) = round(3.19) = 3.
TEST_F(AimingTest, ArcAtALevelTargetTenColumnsAway) {
    struct Case {
        int targetX, angle;
    };
    for (const Case& c : {Case{210, 45}, Case{190, 135}}) {
        PlaceTank(2, c.targetX, 400);
        AimArc(1, 2);
        EXPECT_EQ(Players[1].Power, 3) << c.targetX;
        EXPECT_EQ(Players[1].Angle, c.angle) << c.targetX;
        EXPECT_EQ(Players[1].Weapon, 2) << c.targetX;
    }
}

// D = 9 at 20 columns; S = 9 + (Y[t] - Y[p] + 11) is 0 for a target 20 rows
// higher: no arc reaches it, so the big nuke goes at full power.
TEST_F(AimingTest, ArcAtATargetTooHighTakesItemThreeAtFullPower) {
    Players[1].Men = 60;
    PlaceTank(2, 220, 380);
    AimArc(1, 2);
    EXPECT_EQ(Players[1].Weapon, 3);
    EXPECT_EQ(Players[1].Power, 600);
    PlaceTank(2, 220, 381);  // S = 1: an arc again
    AimArc(1, 2);
    EXPECT_EQ(Players[1].Weapon, 2);
    EXPECT_LT(Players[1].Power, 600);
}

// D = 11, S = 22: round(333.3333 x sqrt(0.0011 x 121 / 22)) = round(25.93).
TEST_F(AimingTest, ArcAtItsOwnTankGoesUpLeftWithLittlePower) {
    AimArc(1, 1);
    EXPECT_EQ(Players[1].Angle, 135);
    EXPECT_EQ(Players[1].Power, 26);
    BattleErrorRate = 10;
    for (int i = 0; i < 50; ++i) {
        AimArc(1, 1);
        EXPECT_EQ(Players[1].Angle, 135);
        EXPECT_GE(Players[1].Power, 22);
        EXPECT_LE(Players[1].Power, 30);
    }
}

// The arc's formula mirrors the flight: the shot, flown for real, comes down
// on the aim point 5 rows above the target (ground laid there on the right).
TEST_F(AimingTest, ArcShotComesDownOnTheAimPoint) {
    struct Case {
        int targetX, targetY;
    };
    const Case cases[] = {{450, 300}, {620, 300}, {300, 400}, {450, 400},
                          {620, 400}, {300, 460}, {450, 460}, {620, 460}};
    for (const Case& c : cases) {
        PlaceTank(2, c.targetX, c.targetY);
        AimArc(1, 2);
        ASSERT_EQ(Players[1].Weapon, 2);
        platform::ResetScreen();
        platform::SetFillColour(13);
        platform::FillBar(c.targetX - 20, c.targetY - 5, FieldRight, FieldBottom);
        ShotFlight flight = LaunchShot(1);
        FlyShot(flight, false);
        EXPECT_NEAR(flight.ShotX, c.targetX, 4) << c.targetX << ", " << c.targetY;
        EXPECT_NEAR(flight.ShotY, c.targetY - 5, 2) << c.targetX << ", " << c.targetY;
    }
}

// D = 289, H = 475 - 400 + 16 = 91: round(333.3333 x 289 x sqrt(0.0011 / 380))
// = round(163.90) = 164. The Ping Pong Rook's spread is half the rate.
TEST_F(AimingTest, PingPongComesDownToTheBottomRowAtTheTarget) {
    Players[1].Ammo[5] = 5;
    BattleErrorRate = 0;
    AimPingPong(1, 2);
    EXPECT_EQ(Players[1].Power, 164);
    EXPECT_EQ(Players[1].Angle, 45);
    EXPECT_EQ(Players[1].Weapon, 5);
    BattleErrorRate = 10;
    std::set<int> powers;
    for (int i = 0; i < 200; ++i) {
        AimPingPong(1, 2);
        powers.insert(Players[1].Power);
    }
    // Distances 289 x [0.95, 1.05) give powers 158 to 170.
    EXPECT_GE(*powers.begin(), 158);
    EXPECT_LE(*powers.rbegin(), 170);
    EXPECT_GT(powers.size(), 5u);
}

TEST_F(AimingTest, StraightShotAnglesAlongTheLineOfSight) {
    struct Case {
        int targetX, targetY, angle;
    };
    const Case cases[] = {
        {500, 400, 0},   {100, 400, 180}, {300, 300, 45}, {100, 300, 135},
        {200, 300, 90},  {260, 340, 45},  {140, 340, 135},
        // 3 rows lower: atan(-3/100) rounds to -2, which the barrel clamps.
        {300, 403, 0},   {100, 403, 180},
    };
    for (const Case& c : cases) {
        PlaceTank(2, c.targetX, c.targetY);
        AimStraight(1, 2);
        EXPECT_EQ(Players[1].Angle, c.angle) << c.targetX << ", " << c.targetY;
        EXPECT_EQ(Players[1].Power, 1000);
    }
}

TEST_F(AimingTest, StraightShotTakesTheBigNukeWithoutAClearLine) {
    AimStraight(1, 2);
    EXPECT_EQ(Players[1].Weapon, 2);
    SetSurface(300, 310, 350);
    AimStraight(1, 2);
    EXPECT_EQ(Players[1].Weapon, 3);
}

// The mirror image of a tank at row 400 in the top edge is row -274; from
// 300 columns off, atan(674 / 400) is 59.3 degrees.
TEST_F(AimingTest, BankShotAimsAtTheMirrorImageInTheTopEdge) {
    WallsThisRound = 1;
    struct Case {
        int shooterX, targetX, angle;
    };
    const Case cases[] = {{100, 500, 59}, {500, 100, 121}, {300, 300, 90}};
    for (const Case& c : cases) {
        PlaceTank(1, c.shooterX, 400);
        Players[1].Ammo[2] = 10;
        PlaceTank(2, c.targetX, 400);
        AimBankShot(1, 2);
        EXPECT_EQ(Players[1].Angle, c.angle) << c.shooterX << " -> " << c.targetX;
        EXPECT_EQ(Players[1].Power, 1000);
        EXPECT_EQ(Players[1].Weapon, 2);
    }
}

// From the chosen weapon downwards, after item 1 item 10, to the first held.
TEST_F(AimingTest, WeaponStepsDownToTheNextHeld) {
    struct Case {
        std::vector<int> held;
        int weapon;
    };
    const Case cases[] = {
        {{1, 2}, 2}, {{1}, 1}, {{10}, 10}, {{4, 7}, 7}, {{3, 9}, 9}, {{3}, 3}, {{1, 5, 6}, 1},
    };
    for (const Case& c : cases) {
        for (int w = 1; w <= ItemCount; ++w) Players[1].Ammo[w] = 0;
        for (int w : c.held) Players[1].Ammo[w] = 1;
        AimArc(1, 2);
        EXPECT_EQ(Players[1].Weapon, c.weapon) << "first held " << c.held.front();
        AimStraight(1, 2);
        EXPECT_EQ(Players[1].Weapon, c.weapon) << "straight, first held " << c.held.front();
        AimBankShot(1, 2);
        EXPECT_EQ(Players[1].Weapon, c.weapon) << "bank, first held " << c.held.front();
    }
}

TEST_F(AimingTest, NoPowerAboveTenTimesMen) {
    BattleErrorRate = 10;
    for (int men : {1, 7, 50}) {
        for (int targetX : {4, 100, 635}) {
            for (int targetY : {100, 460}) {
                PlaceTank(1, 300, 450, men);
                Players[1].Ammo[2] = 1;
                Players[1].Ammo[5] = 1;
                PlaceTank(2, targetX, targetY);
                for (auto aim : {AimPingPong, AimArc, AimStraight, AimBankShot}) {
                    aim(1, 2);
                    EXPECT_LE(Players[1].Power, 10 * men) << men << ", " << targetX << ", " << targetY;
                    EXPECT_GE(Players[1].Power, 0);
                }
            }
        }
    }
}

// The barrel is erased at its old angle and drawn at the new one.
TEST_F(AimingTest, TheBarrelTurnsOnTheScreen) {
    DrawBarrel(1, 1, 360);
    EXPECT_EQ(platform::GetPixel(200, 385), 1);  // tip of the upright barrel
    AimStraight(1, 2);
    EXPECT_EQ(platform::GetPixel(200, 385), 0);
    EXPECT_EQ(platform::GetPixel(210, 395), 1);  // tip of the flat barrel
}

}  // namespace
