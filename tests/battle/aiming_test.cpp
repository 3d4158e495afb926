// SPDX-License-Identifier: GPL-2.0-or-later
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

// The power is the launch speed times 333.3333. Where that lands just below
// a half, the exact inverse of the power scale would round up: D = 45 and
// S = D + H = 176 give a speed of exactly 45 / 400, and 333.3333 x 45 / 400
// is 37.4999963, so the power is 37, not 38 (likewise 7, not 8, for D = 9).
TEST_F(AimingTest, PowerIsTheSpeedTimes333Point3333) {
    struct Case {
        bool pingPong;
        int shooterY, targetX, targetY, power, angle;
    };
    const Case cases[] = {
        {false, 300, 256, 420, 37, 45}, {false, 300, 144, 420, 37, 135},
        {false, 300, 220, 456, 7, 45},  {true, 360, 256, 300, 37, 45},
        {true, 360, 144, 300, 37, 135}, {true, 324, 220, 100, 7, 45},
    };
    BattleErrorRate = 0;  // no error for the Ping Pong Rook
    for (const Case& c : cases) {
        PlaceTank(1, 200, c.shooterY);
        Players[1].Ammo[2] = 1;
        Players[1].Ammo[5] = 1;
        PlaceTank(2, c.targetX, c.targetY);
        if (c.pingPong) {
            AimPingPong(1, 2);
        } else {
            BattleErrorRate = NoError;
            AimArc(1, 2);
            BattleErrorRate = 0;
        }
        EXPECT_EQ(Players[1].Power, c.power) << c.pingPong << " -> " << c.targetX << ", " << c.targetY;
        EXPECT_EQ(Players[1].Angle, c.angle) << c.pingPong << " -> " << c.targetX;
    }
}

// With an error rate of 0 the Ping Pong Rook aims without error, while the
// arc and the straight shot still carry AimError(1), up to 1 percent of the
// distance: at D = 289 the arc's power is 184.46 without error and spreads
// over 183.51 to 185.42 (184 or 185); the straight shot at 305 rows over 300
// columns is 45.47 degrees and turns 45 or 46, at 300 rows exactly 45 and
// stays there (45 +- 0.29).
TEST_F(AimingTest, RateZeroLeavesOnePercentErrorButNoneForThePingPong) {
    BattleErrorRate = 0;
    Players[1].Ammo[5] = 1;
    std::set<int> pingPong, arc, straight, diagonal;
    for (int i = 0; i < 200; ++i) {
        PlaceTank(2, 500, 400);
        AimPingPong(1, 2);
        pingPong.insert(Players[1].Power);
        AimArc(1, 2);
        arc.insert(Players[1].Power);
        PlaceTank(2, 500, 95);
        AimStraight(1, 2);
        straight.insert(Players[1].Angle);
        PlaceTank(2, 500, 100);
        AimStraight(1, 2);
        diagonal.insert(Players[1].Angle);
    }
    EXPECT_EQ(pingPong, std::set<int>{164});
    EXPECT_EQ(arc, (std::set<int>{184, 185}));
    EXPECT_EQ(straight, (std::set<int>{45, 46}));
    EXPECT_EQ(diagonal, std::set<int>{45});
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
                    // The straight shots always go at full power, and so does
                    // every arc of a tank with 1 man (its formula asks more).
                    if (men == 1 || aim == AimStraight || aim == AimBankShot) {
                        EXPECT_EQ(Players[1].Power, 10 * men) << men << ", " << targetX << ", " << targetY;
                    }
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
