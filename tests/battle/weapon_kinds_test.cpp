// SPDX-License-Identifier: GPL-2.0-or-later
// One real shot of every weapon kind on a small fixed landscape, and what it
// leaves behind on the screen and in the records.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/fire_shot.h"
#include "core/state.h"
#include "field/tanks.h"
#include "firing_fixture.h"
#include "platform/devices.h"
#include "platform/random.h"
#include "platform/screen.h"

using namespace firingtest;

namespace {

// Player 1 at column 100 fires flat with power 100 and lands on the flat
// ground some 40 columns to the right; player 2 stands where each test puts
// it.
class WeaponKindTest : public FiringTest {
protected:
    void SetUp() override {
        FiringTest::SetUp();
        PlaceTank(1, 100);
        PlaceTank(2, 560);
    }
    void MoveTarget(int x, int y = TankRow) {
        DrawTank(2, 0, PoseStanding);
        Players[2].X = static_cast<int16_t>(x);
        Players[2].Y = static_cast<int16_t>(y);
        DrawTank(2, 1, PoseStanding);
    }
    void Fire() {
        int p = 1;
        FireShot(p);
        next_ = p;
    }
    // What the shooter earned is 50 per point of strength player 2 lost.
    void ExpectPaidForTheTarget() {
        int lost = 100 - Players[2].Men;
        EXPECT_EQ(Players[1].Points, 50 * lost);
        EXPECT_EQ(Players[1].Money, 50 * lost);
    }
    static int GroundPixels() { return CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, Ground); }
    // Power 0: player 1's shot drops from 15 columns right of the tank down
    // a shaft to the bottom. The tank stands on a pillar high enough for the
    // shot to come to rest below row 475.5, so its blast cuts the white line.
    Landing SinkIntoShaft() {
        Players[1].Power = 0;
        Paint(110, FlatSurface, 120, FieldBottom, Sky);
        Landing at{};
        for (int top = 300; top >= 150 && at.y <= FieldBottom; top -= 5) {
            DrawTank(1, 0, PoseStanding);
            RaiseGround(91, 109, top);
            Players[1].Y = static_cast<int16_t>(top - 1);
            DrawTank(1, 1, PoseStanding);
            at = ForeseeLanding(1);
        }
        return at;
    }
    int next_ = 0;
};

TEST_F(WeaponKindTest, HandGrenadeLeavesASmallCrater) {
    Landing at = ForeseeLanding(1);
    int before = GroundPixels();
    Fire();
    EXPECT_EQ(Pixel(at.x, at.y + 4), Sky);
    EXPECT_EQ(Pixel(at.x, at.y + 5), Ground);
    EXPECT_LE(before - GroundPixels(), 30);
    EXPECT_EQ(Players[1].Ammo[1], 19);
    EXPECT_EQ(next_, 2);
}

TEST_F(WeaponKindTest, KiloTonNukeCratersAndHurtsATankNearBy) {
    Arm(1, 2, 10);
    Landing first = ForeseeLanding(1);
    MoveTarget(first.x + 32);
    Landing at = ForeseeLanding(1);
    Fire();
    // A crater of radius 30 under the landing point.
    EXPECT_EQ(Pixel(at.x, at.y + 29), Sky);
    EXPECT_EQ(Pixel(at.x - 25, at.y + 10), Sky);
    EXPECT_EQ(Pixel(at.x, at.y + 32), Ground);
    EXPECT_GT(Players[2].Men, 0);
    EXPECT_LT(Players[2].Men, 100);
    ExpectPaidForTheTarget();
    EXPECT_EQ(Players[1].Ammo[2], 9);
    EXPECT_EQ(CountColour(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1, White), 632);
}

TEST_F(WeaponKindTest, MegaTonNukeDigsToTheBottomAndEndsTheGame) {
    Arm(1, 3);
    Players[1].Ammo[1] = 5;
    Players[1].Power = 200;
    Players[1].Angle = 45;
    DrawTank(1, 1, PoseStanding);
    Landing first = ForeseeLanding(1);
    ASSERT_GT(first.x, 300);
    MoveTarget(first.x + 40);
    Landing at = ForeseeLanding(1);
    Fire();
    // The crater reaches the bottom row; the white line below stays whole.
    EXPECT_EQ(CountColour(at.x - 20, FlatSurface, at.x + 20, FieldBottom, Ground), 0);
    EXPECT_EQ(Pixel(at.x - 95, FlatSurface + 5), Sky);
    EXPECT_EQ(Pixel(at.x - 105, FlatSurface), Ground);
    EXPECT_EQ(CountColour(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1, White), 632);
    EXPECT_EQ(Players[2].Men, 0);
    EXPECT_EQ(Players[1].Men, 100);
    EXPECT_EQ(TanksAlive, 1);
    EXPECT_EQ(next_, 1);
    ExpectPaidForTheTarget();
    // 5000 equals entry 6 of the table and goes below it.
    EXPECT_EQ(ScoreTable[7].Score, 5000);
    EXPECT_EQ(ScoreTable[7].Name, "Player 1");
    EXPECT_EQ(ScoreTable[6].Name, "Tank 6");
    EXPECT_EQ(ScoreTable[8].Name, "Tank 7");
    // The last unit is gone; the HandGrenades are selected again.
    EXPECT_EQ(Players[1].Weapon, 1);
}

TEST_F(WeaponKindTest, EarthquakeCracksTheGroundAndShakesATankInItsReach) {
    Arm(1, 4);
    Landing first = ForeseeLanding(1);
    MoveTarget(first.x + 60);  // beyond the blast's reach
    Landing at = ForeseeLanding(1);
    int before = GroundPixels();
    Fire();
    // Far more ground is gone than the flash crater of radius 30 holds.
    EXPECT_GT(before - GroundPixels(), 2500);
    EXPECT_LE(ImpactBox.BoxLeft, at.x - 30);
    EXPECT_GE(ImpactBox.BoxRight, at.x + 30);
    // Halved by the shaking (and maybe more by a fall).
    EXPECT_LE(Players[2].Men, 50);
    ExpectPaidForTheTarget();
    EXPECT_EQ(Players[1].Ammo[4], 0);
    EXPECT_EQ(Players[1].Weapon, 4);  // nothing else held: the flag
    EXPECT_TRUE(OutOfWeapons(1));
}

TEST_F(WeaponKindTest, PingPongRookClearsAShaftToTheBottom) {
    Arm(1, 5, 5);
    Landing at = ForeseeLanding(1);
    Fire();
    std::vector<int> cleared;
    for (int x = FieldLeft; x <= FieldRight; ++x) {
        if (CountColour(x, FlatSurface, x, FieldBottom, Ground) == 0) cleared.push_back(x);
    }
    // One shaft of 21 columns, to the right of the landing (the shot moved
    // right), settled to the bottom row.
    ASSERT_EQ(cleared.size(), 21u);
    EXPECT_EQ(cleared.back() - cleared.front(), 20);
    EXPECT_GT(cleared.front(), at.x - 10);
    EXPECT_EQ(SurfaceY[cleared.front() + 10], FieldBottom);
    EXPECT_EQ(CountColour(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1, White), 632);
    EXPECT_EQ(Players[1].Ammo[5], 4);
}

// The four fractal weapons: a channel of ground cut along the curve, mostly
// to the side the shot moved to; the ground above it settles into it.
struct ChannelCase {
    uint8_t weapon;
    int atLeast;  // ground pixels cut, beyond the small crater
};

class FractalKindTest : public WeaponKindTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(FractalKindTest, CutsAChannelOfItsLengthTowardsTheShotsSide) {
    const ChannelCase& c = GetParam();
    Arm(1, c.weapon);
    Landing at = ForeseeLanding(1);
    std::vector<int16_t> surfaceBefore(SurfaceY.begin(), SurfaceY.end());
    int before = GroundPixels();
    Fire();
    EXPECT_GT(before - GroundPixels(), c.atLeast);
    int loweredRight = 0, loweredLeft = 0;
    for (int x = FieldLeft; x <= FieldRight; ++x) {
        bool lowered = SurfaceY[x] > surfaceBefore[static_cast<size_t>(x - FieldLeft)];
        if (x > at.x + 10) loweredRight += lowered;
        if (x < at.x - 10) loweredLeft += lowered;
    }
    EXPECT_GT(loweredRight, 3 * loweredLeft);
    EXPECT_GT(loweredRight, 50);
    // Tanks are never cut, but a tank over the channel falls.
    ExpectPaidForTheTarget();
    EXPECT_EQ(Players[1].Ammo[c.weapon], 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, FractalKindTest,
                         ::testing::Values(ChannelCase{6, 1000}, ChannelCase{7, 2000}, ChannelCase{8, 1000},
                                           ChannelCase{9, 2000}));

// Ground pixels of each column x, at index x.
std::vector<int> GroundByColumn() {
    std::vector<int> ground(FieldRight + 1, 0);
    for (int x = FieldLeft; x <= FieldRight; ++x) ground[static_cast<size_t>(x)] = CountColour(x, FieldTop, x, FieldBottom, Ground);
    return ground;
}

// The shot strikes moving left: after a bounce off the right wall, or with
// no speed at all (power 0). The effect follows the velocity the shot has
// at that moment, not the one it was launched with; launched to the right,
// the fractals would cut their channels into the wall's side, and the
// caveman would find no ground to dig to the right.
struct LeftwardCase {
    uint8_t weapon;
    bool bounce;  // fired right at the wall; else dropped with power 0
};

class LeftwardStrikeTest : public WeaponKindTest, public ::testing::WithParamInterface<LeftwardCase> {};

TEST_P(LeftwardStrikeTest, TheEffectGoesToTheLeft) {
    const LeftwardCase& c = GetParam();
    DrawTank(1, 0, PoseStanding);
    DrawTank(2, 0, PoseStanding);
    PlaceTank(2, 60);
    PlaceTank(1, c.bounce ? 560 : 400);
    Arm(1, c.weapon);
    // The caveman needs ground to dig into at the row it strikes: it walks
    // left through the air to the right face of a hill.
    if (c.weapon == 10) RaiseGround(440, 530, 300);
    Landing at{};
    if (c.bounce) {
        WallsThisRound = 1;
        for (int16_t power = 300; power <= 1000; power += 10) {
            Players[1].Power = power;
            at = ForeseeLanding(1);
            if (at.vx < 0 && at.x < 600) break;
        }
        ASSERT_LT(at.vx, 0);
        ASSERT_LT(at.x, 600);
        ASSERT_GT(LaunchShot(1).ShotVX, 0);  // launched to the right
    } else {
        Players[1].Power = 0;
        at = ForeseeLanding(1);
        ASSERT_EQ(at.vx, 0);
    }
    std::vector<int> before = GroundByColumn();
    Fire();
    std::vector<int> after = GroundByColumn();
    int lostLeft = 0, lostRight = 0;
    for (int x = FieldLeft; x <= FieldRight; ++x) {
        int lost = before[static_cast<size_t>(x)] - after[static_cast<size_t>(x)];
        if (x < at.x - 10) lostLeft += lost;
        if (x > at.x + 10) lostRight += lost;
    }
    EXPECT_GT(lostLeft, 2000) << "landed at " << at.x << ", " << at.y;
    EXPECT_GT(lostLeft, 3 * lostRight) << "landed at " << at.x << ", " << at.y;
}

INSTANTIATE_TEST_SUITE_P(Weapons, LeftwardStrikeTest,
                         ::testing::Values(LeftwardCase{6, true}, LeftwardCase{8, true}, LeftwardCase{10, true},
                                           LeftwardCase{8, false}));

TEST_F(WeaponKindTest, JuliaCutsTheSameChannelEveryTime) {
    Arm(1, 8);
    Fire();
    std::vector<uint8_t> first(&platform::TheScreen().pixels[0][0],
                               &platform::TheScreen().pixels[0][0] + sizeof platform::TheScreen().pixels);
    StartFiringField();
    PlaceTank(1, 100);
    PlaceTank(2, 560);
    Arm(1, 8);
    platform::SeedRandom(12345);
    Fire();
    std::vector<uint8_t> second(&platform::TheScreen().pixels[0][0],
                                &platform::TheScreen().pixels[0][0] + sizeof platform::TheScreen().pixels);
    EXPECT_TRUE(first == second);
}

TEST_F(WeaponKindTest, CaptainCavemanHollowsTheHillAndItsRoofFallsWithTheTank) {
    Arm(1, 10);
    Landing first = ForeseeLanding(1);
    int hillLeft = first.x + 20, hillRight = first.x + 120;
    RaiseGround(hillLeft, hillRight, 300);
    MoveTarget(hillLeft + 50, 299);
    Landing at = ForeseeLanding(1);
    ASSERT_EQ(at.x, first.x);
    Fire();
    // The cave ran from 9 rows under the hill's top down to the landing
    // row; the nine-row roof has come down onto the cave's floor.
    for (int x = hillLeft; x <= hillRight; x += 10) {
        EXPECT_EQ(SurfaceY[x], at.y - 8) << x;
        EXPECT_EQ(CountColour(x, at.y - 8, x, FieldBottom, Ground), FieldBottom - at.y + 9) << x;
    }
    EXPECT_EQ(ImpactBox.BoxLeft, std::min(hillLeft, at.x - 5));
    EXPECT_EQ(ImpactBox.BoxRight, hillRight + 1);
    // The tank on the roof came down with it and took falling damage.
    EXPECT_EQ(Players[2].Y, at.y - 9);
    EXPECT_LT(Players[2].Men, 100);
    ExpectPaidForTheTarget();
}

TEST_F(WeaponKindTest, AShotThatSinksThroughAShaftLeavesTheBottomLineWhole) {
    Landing at = SinkIntoShaft();
    ASSERT_GT(at.y, FieldBottom);
    ASSERT_EQ(at.x, 115);
    Fire();
    EXPECT_EQ(CountColour(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1, White), 632);
}

// An earthquake fired with power 0 cracks nothing: its box is the flash
// crater alone, radius 30 around the impact, kept inside the field.
struct CraterBoxCase {
    int x;          // the shooter's column
    int16_t angle;  // 0 drops the shot 15 columns right of it, 180 left
    bool shaft;     // down a shaft to below the bottom row
    int16_t left, right, bottom;
};

class CraterBoxTest : public WeaponKindTest, public ::testing::WithParamInterface<CraterBoxCase> {};

TEST_P(CraterBoxTest, TheBoxIsTheFlashCraterWithinTheField) {
    const CraterBoxCase& c = GetParam();
    DrawTank(1, 0, PoseStanding);
    PlaceTank(1, c.x, TankRow, c.angle, 0);
    Arm(1, 4);
    Landing at = c.shaft ? SinkIntoShaft() : ForeseeLanding(1);
    if (c.shaft) {
        ASSERT_GT(at.y, FieldBottom);
    }
    Fire();
    EXPECT_EQ(ImpactBox.BoxLeft, c.left);
    EXPECT_EQ(ImpactBox.BoxRight, c.right);
    EXPECT_EQ(ImpactBox.BoxBottom, c.bottom);
    for (int x = FieldLeft; x <= FieldRight; ++x) EXPECT_LE(SurfaceY[x], FieldBottom) << x;
}

INSTANTIATE_TEST_SUITE_P(Places, CraterBoxTest,
                         ::testing::Values(CraterBoxCase{100, 0, false, 85, 145, 429},
                                           CraterBoxCase{30, 180, false, 4, 45, 429},
                                           CraterBoxCase{610, 0, false, 595, 635, 429},
                                           CraterBoxCase{100, 0, true, 85, 145, 475}));

TEST_F(WeaponKindTest, AnEarthquakeWithoutPowerShakesNobody) {
    // Player 2 stands on a pillar within the crater's columns, above the
    // impact and out of the blast's reach. Only a tank in the box of the
    // crack (empty here) is shaken, not one in the crater's.
    Players[1].Power = 0;
    Arm(1, 4);
    Landing at = ForeseeLanding(1);
    ASSERT_EQ(at.x, 115);
    DrawTank(2, 0, PoseStanding);
    RaiseGround(146, 170, 340);
    PlaceTank(2, 145, 339);
    Fire();
    EXPECT_EQ(Players[2].Men, 100);
    EXPECT_EQ(Players[2].Y, 339);
    EXPECT_EQ(Players[1].Points, 0);
}

}  // namespace
