// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/screen.h"
#include "weapons/explosions.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

class BlastTest : public WeaponsTest {};

TEST_F(BlastTest, BlastLeavesACraterOfTheFullRadiusAndItsBox) {
    struct Case {
        int16_t rx, ry, radius;
        int32_t speedFactor;
        int16_t left, right, bottom;
    };
    const Case cases[] = {
        {320, 300, 4, 0, 316, 324, 304},
        {320, 300, 30, 30, 290, 350, 330},
        {320, 300, 100, 30, 220, 420, 400},
        {320, 300, 100, 0, 220, 420, 400},   // a speed factor of 0 divides by 1
        {320, 450, 100, 1, 220, 420, 475},   // the box stops at the bottom row
        {10, 300, 30, 30, -20, 40, 330},     // the box is not clamped here
    };
    for (const Case& c : cases) {
        platform::ResetScreen();
        RaiseGround(FieldLeft, FieldRight, 150);
        SpeedFactor = c.speedFactor;
        ImpactBoxRecord box = PlainBlast(c.rx, c.ry, c.radius);
        EXPECT_EQ(box.BoxLeft, c.left);
        EXPECT_EQ(box.BoxRight, c.right);
        EXPECT_EQ(box.BoxBottom, c.bottom);
        EXPECT_EQ(CountColour(0, 0, 639, 479, BlastColour), 0) << "the red is gone";
        EXPECT_EQ(Pixel(c.rx, c.ry), Sky);
        EXPECT_EQ(Pixel(c.rx, c.ry - c.radius), Sky);
        EXPECT_EQ(Pixel(c.rx, c.ry - c.radius - 1), Ground);
        if (c.rx + c.radius + 1 <= FieldRight) {
            EXPECT_EQ(Pixel(c.rx + c.radius, c.ry), Sky);
            EXPECT_EQ(Pixel(c.rx + c.radius + 1, c.ry), Ground);
        }
    }
}

// The growing discs paint over the white bottom line and the crater, whose
// columns are clamped the same way, does not take all of it back: the firing
// routine redraws the line after every impact.
TEST_F(BlastTest, BlastBelowTheFieldPaintsOverTheBottomLine) {
    Paint(FieldLeft, 476, FieldRight, 476, 15);
    SpeedFactor = 30;
    PlainBlast(320, 478, 4);
    EXPECT_NE(Pixel(320, 476), 15);
    EXPECT_NE(Pixel(316, 476), 15);
    EXPECT_EQ(Pixel(315, 476), 15);
    EXPECT_EQ(Pixel(325, 476), 15);
    EXPECT_EQ(Pixel(320, 473), Sky);
}

// The blast grows with a rising tone of 2r + 200 Hz per disc: a pixel of
// radius per step while r is below the speed factor, then r div the speed
// factor (a speed factor of 0 divides by 1). Small blasts wait a frame per
// disc, big ones are paced one frame per disc.
TEST_F(BlastTest, BlastGrowsByTheSpeedFactorWithARisingTone) {
    struct Case {
        int16_t radius;
        int32_t speedFactor;
        std::vector<int> radii;
    };
    const Case cases[] = {
        {4, 30, {0, 1, 2, 3, 4}},
        {100, 0, {0, 1, 2, 4, 8, 16, 32, 64}},
        {100, 1, {0, 1, 2, 4, 8, 16, 32, 64}},
        {30, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 30}},
        {100, 30, {}},  // 0..60 by 1, 62..90 by 2, 93..99 by 3: filled below
    };
    for (Case c : cases) {
        if (c.radii.empty()) {
            for (int r = 0; r <= 60; ++r) c.radii.push_back(r);
            for (int r = 62; r <= 90; r += 2) c.radii.push_back(r);
            for (int r : {93, 96, 99}) c.radii.push_back(r);
        }
        std::string log = testsupport::FreshFolder("blast-tone") + "/speaker.log";
        testsupport::StartHeadless();
        SoundFx = 1;
        SpeedFactor = c.speedFactor;
        int discs = 0;
        WatchingBackend* watcher = WatchDevices(log);
        // Every disc is preceded by one retrace wait or one pause of a frame.
        auto frame = [&] { ++discs; };
        watcher->onRetrace = frame;
        watcher->onSleep = [&](int64_t us) {
            if (us >= 16000 && us <= 17000) frame();
        };
        PlainBlast(320, 300, c.radius);
        watcher->onRetrace = nullptr;
        watcher->onSleep = nullptr;
        EXPECT_EQ(discs, static_cast<int>(c.radii.size())) << "R " << c.radius << " speed " << c.speedFactor;
        platform::ResetDevices();  // closes the log
        std::vector<int> expected;
        for (int r : c.radii) expected.push_back(2 * r + 200);
        expected.push_back(0);
        EXPECT_EQ(LoggedTones(log), expected) << "R " << c.radius << " speed " << c.speedFactor;
    }
}

// The flash: colour 12 is made sky before the disc is drawn, then runs up to
// white and back in 32 steps with a retrace after each, and the crater is cut
// after one more retrace.
TEST_F(BlastTest, FlashRampsColour12FromSkyToWhiteAndBack) {
    RaiseGround(FieldLeft, FieldRight, 200);
    struct Seen {
        int red, green, blue, discPixels;
    };
    std::vector<Seen> seen;
    WatchingBackend* watcher = WatchDevices();
    watcher->onRetrace = [&] {
        platform::ColourRegister c = platform::GetColourRegister(12);
        seen.push_back({c.red, c.green, c.blue, CountColour(0, 0, 639, 479, 12)});
    };
    SpecialFlash(320, 300, 30);
    watcher->onRetrace = nullptr;
    ASSERT_EQ(seen.size(), 34u);
    EXPECT_EQ(seen[0].discPixels, 0);  // the first wait comes before everything
    for (int step = 0; step < 32; ++step) {
        int i = step < 16 ? step : 31 - step;
        const Seen& s = seen[static_cast<size_t>(1 + step)];
        EXPECT_EQ(s.red, 16 + static_cast<int>(std::lround(47.0 * i / 15))) << step;
        EXPECT_EQ(s.green, 51 + static_cast<int>(std::lround(12.0 * i / 15))) << step;
        EXPECT_EQ(s.blue, 63) << step;
        EXPECT_GT(s.discPixels, 2800) << step;  // the whole disc of radius 30
    }
    EXPECT_EQ(seen[16].red, 63);
    EXPECT_EQ(seen[16].green, 63);
    EXPECT_EQ(seen[33].red, 16);  // back at the sky, the disc still there
    EXPECT_EQ(seen[33].discPixels, seen[32].discPixels);
}

TEST_F(BlastTest, FlashLeavesACraterAndRestoresTheBlastColour) {
    RaiseGround(FieldLeft, FieldRight, 200);
    StandardPalette.Red[12] = 63;
    StandardPalette.Green[12] = 0;
    StandardPalette.Blue[12] = 0;
    SoundFx = 1;
    SpecialFlash(320, 300, 30);
    platform::ColourRegister c = platform::GetColourRegister(12);
    EXPECT_EQ(c.red, 63);
    EXPECT_EQ(c.green, 0);
    EXPECT_EQ(c.blue, 0);
    EXPECT_EQ(CountColour(0, 0, 639, 479, BlastColour), 0);
    EXPECT_EQ(Pixel(320, 300), Sky);
    EXPECT_EQ(Pixel(320, 270), Sky);
    EXPECT_EQ(Pixel(320, 269), Ground);
}

class BlastDamageTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        PlaceTank(1, 100, 300);  // the shooter, far away
        PlaceTank(2, 400, 300);
        TanksAlive = 2;
    }
};

// The impact lies straight above the middle of tank 2 (four rows above its
// reference point), so dist = height - 3.
TEST_F(BlastDamageTest, DamageFallsWithDistanceAndTheShieldDividesItBy80) {
    struct Case {
        int16_t radius;
        double height;  // of the impact above the tank's middle
        bool shield;
        int men, menAfter;
    };
    const Case cases[] = {
        {100, 10, true, 100, 86},   // dist 7: 100 div 7 = 14
        {100, 10, false, 100, 0},   // 8000 div 7, capped at the strength
        {30, 33, false, 100, 100},  // dist 30 = R: untouched
        {30, 32, false, 100, 18},   // dist 29: 2400 div 29 = 82
        {30, 32, true, 100, 99},    // 30 div 29 = 1
        {4, 6, false, 100, 0},      // HandGrenade, dist 3: 106
        {4, 7, false, 100, 100},    // dist 4 = R: untouched
        {4, 0, true, 50, 46},       // at the middle: dist is at least 1
        {4, 3.4, true, 10, 6},      // round(0.4) = 0, so dist 1
    };
    for (const Case& c : cases) {
        PlaceTank(2, 400, 300, c.men);
        Players[2].Ammo[ItemShield] = c.shield ? 1 : 0;
        ShotDamage = 0;
        TanksAlive = 2;
        ApplyBlastDamage(1, 400, 300 - 4 - c.height, c.radius);
        int expected = c.menAfter;
        EXPECT_EQ(Players[2].Men, expected) << "R " << c.radius << " height " << c.height;
        EXPECT_EQ(ShotDamage, c.men - expected);
        EXPECT_LE(Players[2].Power, 10 * Players[2].Men);
        EXPECT_EQ(TanksAlive, expected == 0 ? 1 : 2);
    }
}

TEST_F(BlastDamageTest, ShootersOwnLossIsNotCountedButOthersAre) {
    PlaceTank(1, 380, 300);
    PlaceTank(2, 420, 300);
    ApplyBlastDamage(1, 400, 296, 30);
    // Both at dist round(20 - 3) = 17: 2400 div 17 = 141, capped at 100.
    EXPECT_EQ(Players[1].Men, 0);
    EXPECT_EQ(Players[2].Men, 0);
    EXPECT_EQ(ShotDamage, 100);
    EXPECT_EQ(TanksAlive, 0);
}

// The tanks are treated in turn order, left to right on the field, and each
// one destroyed plays its destruction at once: the left one fades first.
TEST_F(BlastDamageTest, TwoTanksDestroyedFadeInTurnOrderTheLeftOneFirst) {
    TurnOrder[1] = 2;
    TurnOrder[2] = 1;
    PlaceTank(2, 380, 300);
    PlaceTank(1, 420, 300);
    platform::SetColourRegister(1, 63, 0, 0);
    platform::SetColourRegister(2, 0, 63, 0);
    SpeedFactor = 30;  // the fades pause
    std::vector<int> fading;  // the tank whose colour is grey, at each pause
    WatchingBackend* watcher = WatchDevices();
    watcher->onSleep = [&](int64_t) {
        for (int q : {1, 2}) {
            platform::ColourRegister c = platform::GetColourRegister(q);
            if (c.red == c.green && c.green == c.blue && c.red > 0 &&
                (fading.empty() || fading.back() != q)) fading.push_back(q);
        }
    };
    ApplyBlastDamage(1, 400, 296, 30);
    watcher->onSleep = nullptr;
    EXPECT_EQ(fading, (std::vector<int>{2, 1}));
    EXPECT_EQ(TanksAlive, 0);
}

TEST_F(BlastDamageTest, DestroyedTanksAreLeftAlone) {
    PlaceTank(2, 400, 300, 0);
    TanksAlive = 1;
    ApplyBlastDamage(1, 400, 290, 100);
    EXPECT_EQ(Players[2].Men, 0);
    EXPECT_EQ(TanksAlive, 1);
    EXPECT_EQ(ShotDamage, 0);
}

TEST_F(BlastDamageTest, PowerIsCutToTheNewStrength) {
    Players[2].Power = 900;
    ApplyBlastDamage(1, 400, 300 - 4 - 32, 30);
    EXPECT_EQ(Players[2].Men, 18);
    EXPECT_EQ(Players[2].Power, 180);
    // A power already below ten times the new strength stays.
    PlaceTank(2, 400, 300, 100);
    Players[2].Power = 50;
    ApplyBlastDamage(1, 400, 300 - 4 - 32, 30);
    EXPECT_EQ(Players[2].Power, 50);
}

}  // namespace
