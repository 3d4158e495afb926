// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "field/tanks.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "weapons/earthquake.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

class EarthquakeTest : public WeaponsTest {
protected:
    // A fresh field (same clock as every test start) with ground from row 150.
    void FreshField() {
        testsupport::StartHeadless();
        ResetGameState();
        SoundFx = 0;
        PlayerCount = 2;
        for (int k = 1; k <= MaxPlayers; ++k) TurnOrder[k] = static_cast<uint8_t>(k);
        RaiseGround(FieldLeft, FieldRight, 150);
    }

    std::vector<uint8_t> CrackFrom(double x, double y, double vx, double vy, uint16_t n,
                                   ImpactBoxRecord& box) {
        FreshField();
        QuakeEffect(x, y, vx, vy, n, 0, Ground, box);
        return ScreenBytes();
    }
};

bool BoxIsEmpty(const ImpactBoxRecord& box) {
    return box.BoxLeft == FieldRight && box.BoxRight == FieldLeft && box.BoxBottom == FieldTop;
}

TEST_F(EarthquakeTest, PowerZeroCracksNothing) {
    RaiseGround(FieldLeft, FieldRight, 150);
    auto before = ScreenBytes();
    ImpactBoxRecord box{1, 2, 3};
    QuakeEffect(320, 200, 1.0, 1.0, 0, 0, Ground, box);
    EXPECT_TRUE(BoxIsEmpty(box));
    EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
}

// The forks wander off to both sides (they repeat the crack's own random
// numbers when they start within its hundredth), but the crack itself starts
// with a level stroke centred on the impact and runs down from it.
TEST_F(EarthquakeTest, ShotFallingStraightDownCracksStraightDown) {
    ImpactBoxRecord box;
    CrackFrom(320, 200, 0.0, 1.0, 2000, box);
    // Nothing above the impact.
    EXPECT_EQ(CountColour(FieldLeft, 150, FieldRight, 199, Sky), 0);
    // The first strokes, seven pixels long and two thick, centred on the
    // impact (from x 316.5 less a hair to 323.5 less a hair, on row 200.7).
    EXPECT_EQ(CountColour(316, 201, 324, 202, Sky), 18);
    EXPECT_EQ(Pixel(315, 201), Ground);
    EXPECT_EQ(Pixel(325, 201), Ground);
    // The deepest cut lies under the impact.
    int deepest = FieldBottom;
    while (deepest > 200 && CountColour(FieldLeft, deepest, FieldRight, deepest, Sky) == 0) --deepest;
    EXPECT_GT(deepest, 330);
    int column = FieldLeft;
    while (Pixel(column, deepest) != Sky) ++column;
    EXPECT_NEAR(column, 320, 15);
    EXPECT_LE(box.BoxLeft, 316);
    EXPECT_GE(box.BoxRight, 324);
    EXPECT_EQ(box.BoxBottom, deepest);
}

TEST_F(EarthquakeTest, ShotAtRestCracksStraightDownToo) {
    ImpactBoxRecord down, still;
    auto a = CrackFrom(320, 200, 0.0, 1.0, 3000, down);
    auto b = CrackFrom(320, 200, 0.0, 0.0, 3000, still);
    EXPECT_EQ(CountDifferences(a, b), 0);
    EXPECT_EQ(down.BoxLeft, still.BoxLeft);
    EXPECT_EQ(down.BoxBottom, still.BoxBottom);
}

TEST_F(EarthquakeTest, CrackStartedAtTheSameHundredthRepeatsItself) {
    ImpactBoxRecord first, second;
    auto a = CrackFrom(200, 250, 1.0, 0.3, 20000, first);
    auto b = CrackFrom(200, 250, 1.0, 0.3, 20000, second);
    EXPECT_GT(CountColour(FieldLeft, 150, FieldRight, FieldBottom, Sky), 500);
    EXPECT_EQ(CountDifferences(a, b), 0);
    EXPECT_EQ(first.BoxRight, second.BoxRight);
}

// The generator restarts from the time of day in hundredths for the crack and
// for every fork: a short crack started a millisecond later within the same
// hundredth cuts exactly the same pixels, one started in the next hundredth
// wanders and forks differently.
TEST_F(EarthquakeTest, CrackIsSeededFromTheHundredthItStartsIn) {
    auto crackAfter = [this](int64_t microseconds, ImpactBoxRecord& box) {
        FreshField();  // the clock starts on a hundredth
        platform::SleepMicroseconds(microseconds);
        // 80 steps of 75 us: the whole crack runs within the first hundredth.
        QuakeEffect(320, 160, 1.0, 0.6, 80, 0, Ground, box);
        return ScreenBytes();
    };
    ImpactBoxRecord first, later, next;
    auto a = crackAfter(0, first);
    EXPECT_GT(CountColour(FieldLeft, 150, FieldRight, FieldBottom, Sky), 40);
    auto b = crackAfter(1000, later);
    auto c = crackAfter(10000, next);
    EXPECT_EQ(CountDifferences(a, b), 0);
    EXPECT_EQ(first.BoxBottom, later.BoxBottom);
    EXPECT_GT(CountDifferences(a, c), 0);
}

TEST_F(EarthquakeTest, CrackLeavingTheScreenDrawsNothingOutsideTheField) {
    struct Case {
        double x, y, vx, vy;
    };
    const Case cases[] = {
        {630, 300, 1.0, 0.0},     // off to the right
        {10, 300, -1.0, -0.2},    // off to the left and up
        {320, 460, 0.2, 1.0},     // off through the bottom
        {320, 160, 0.0, -1.0},    // up over the information bar
        {-5000, -3000, 1.0, 1.0}, // far outside from the start
    };
    for (const Case& c : cases) {
        FreshField();
        Paint(0, 0, 639, 62, 11);
        Paint(0, 0, 3, 479, 11);
        Paint(637, 0, 639, 479, 11);
        ImpactBoxRecord box;
        QuakeEffect(c.x, c.y, c.vx, c.vy, 20000, 0, Ground, box);
        EXPECT_EQ(CountColour(0, 0, 639, 62, 11), 640 * 63) << c.x << "," << c.y;
        EXPECT_EQ(CountColour(0, 0, 3, 479, 11), 4 * 480);
        EXPECT_EQ(CountColour(637, 0, 639, 479, 11), 3 * 480);
        if (!BoxIsEmpty(box)) {
            EXPECT_GE(box.BoxLeft, FieldLeft);
            EXPECT_LE(box.BoxRight, FieldRight);
            EXPECT_LE(box.BoxBottom, FieldBottom);
        }
    }
}

TEST_F(EarthquakeTest, ThinCracksWithNothingToShareStillEnd) {
    // Below n = 3 a fork would ask for a random number below 0: it gets 0.
    for (uint16_t n = 1; n <= 12; ++n) {
        FreshField();
        ImpactBoxRecord box;
        QuakeEffect(320, 200, 0.5, 0.5, n, 0, Ground, box);
        EXPECT_LE(CountColour(FieldLeft, 150, FieldRight, FieldBottom, Sky), 8 * n) << n;
    }
}

class QuakeShakeTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        PlayerCount = 4;
        TanksAlive = 4;
        RaiseGround(FieldLeft, FieldRight, 301);
    }
};

TEST_F(QuakeShakeTest, TanksOverTheCrackLoseHalfTheirStrength) {
    struct Tank {
        int x, y, men;
        bool protection;
        int menAfter;
    };
    const Tank tanks[4] = {
        {250, 300, 100, false, 50},  // the shooter: shaken, but not counted
        {300, 300, 3, false, 1},
        {350, 300, 100, true, 100},  // quake protection
        {420, 300, 80, false, 80},   // right of the box
    };
    for (int p = 1; p <= 4; ++p) {
        PlaceTank(static_cast<uint8_t>(p), tanks[p - 1].x, tanks[p - 1].y, tanks[p - 1].men);
        Players[p].Ammo[ItemQuakeProtection] = tanks[p - 1].protection ? 1 : 0;
    }
    ImpactBoxRecord box{240, 400, 300};
    QuakeShake(1, box);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(Players[p].Men, tanks[p - 1].menAfter) << p;
    EXPECT_EQ(ShotDamage, 3 - 1);
    EXPECT_EQ(Players[2].Power, 10);
    EXPECT_EQ(TanksAlive, 4);
}

TEST_F(QuakeShakeTest, OnlyTanksAboveTheBottomRowAndAliveAreShaken) {
    PlaceTank(1, 100, 300);
    PlaceTank(2, 300, 300, 1);   // shaken to 0: destroyed
    PlaceTank(3, 330, 301);      // below the box's bottom row
    PlaceTank(4, 360, 300, 0);   // already destroyed
    TanksAlive = 3;
    QuakeShake(1, ImpactBoxRecord{250, 400, 300});
    EXPECT_EQ(Players[2].Men, 0);
    EXPECT_EQ(TanksAlive, 2);
    EXPECT_EQ(ShotDamage, 1);
    EXPECT_EQ(Players[3].Men, 100);
    EXPECT_EQ(Players[4].Men, 0);
    EXPECT_EQ(Players[1].Men, 100);
}

TEST_F(QuakeShakeTest, ProtectedTankKeepsItsStrengthButTheGroundUnderItCracks) {
    PlayerCount = 3;
    PlaceTank(1, 100, 300);
    PlaceTank(2, 320, 300);
    PlaceTank(3, 340, 300);
    Players[2].Ammo[ItemQuakeProtection] = 1;
    DrawTank(2, 1, PoseStanding);
    DrawTank(3, 1, PoseStanding);
    int groundBefore = CountColour(300, 301, 360, FieldBottom, Ground);
    ImpactBoxRecord box;
    QuakeEffect(300, 310, 1.0, 0.05, 6000, 0, Ground, box);
    QuakeShake(1, box);
    EXPECT_LT(CountColour(300, 301, 360, FieldBottom, Ground), groundBefore - 100);
    EXPECT_LE(box.BoxLeft, 320);
    EXPECT_GE(box.BoxRight, 340);
    EXPECT_EQ(Players[2].Men, 100);
    EXPECT_EQ(Players[3].Men, 50);
    EXPECT_EQ(ShotDamage, 50);
}

}  // namespace
