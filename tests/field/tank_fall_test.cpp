// SPDX-License-Identifier: GPL-2.0-or-later
// Tanks whose ground is gone: what stays, what slides off an edge, falling
// damage and who is credited with it, parachutes, quake marks, and the
// landing at the start of a game.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/battle_screen.h"
#include "field/tank_fall.h"
#include "field/tanks.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "support/speaker_log.h"
#include "toolkit/timing.h"

namespace {

constexpr int TankX = 200;
constexpr int TankY = 300;

void Floor(int row) { battletest::PaintGround(FieldLeft, row, FieldRight, FieldBottom); }

// On the battlefield (the information bar shows the name in the same colour).
int PixelsOfPlayer(uint8_t p) { return battletest::CountColour(0, 59, 639, 479, p); }

using SpeakerEvent = testsupport::SpeakerLogEntry;
using testsupport::ReadSpeakerLog;

// The frequencies sounded, in order, without the silences.
std::vector<unsigned> Tones(const std::vector<SpeakerEvent>& events) {
    std::vector<unsigned> tones;
    for (const SpeakerEvent& e : events) {
        if (e.hz != 0) tones.push_back(static_cast<unsigned>(e.hz));
    }
    return tones;
}

// from, from + step, ... up to the last value short of `to`.
void AddRun(std::vector<unsigned>& tones, int from, int to, int step) {
    for (int f = from; step > 0 ? f < to : f > to; f += step) tones.push_back(static_cast<unsigned>(f));
}

// Milliseconds of `units` units of BusyWait.
long long BusyMilliseconds(int units) { return std::llround(units * BusyUnitMicroseconds / 1000); }

}  // namespace

TEST_F(BattleTest, TankWithItsCentreSupportedStaysAndIsNotRedrawn) {
    battletest::SetUpPlayer(1, TankX, TankY);
    // Only a narrow pillar under the middle of the hull.
    battletest::PaintGround(TankX - 1, TankY + 1, TankX + 1, FieldBottom);
    DropTank(1, PoseStanding, 2);
    EXPECT_EQ(Players[1].X, TankX);
    EXPECT_EQ(Players[1].Y, TankY);
    EXPECT_EQ(Players[1].Men, 100);
    EXPECT_EQ(PixelsOfPlayer(1), 0);  // nothing drawn
}

// In an empty sky a slide stops where the outermost probe would leave the
// field: at X 13 going left and at X 626 going right, and no column earlier.
TEST_F(BattleTest, EmptySkyStopsASlideNineColumnsInsideTheFieldEdges) {
    EXPECT_TRUE(BlockedLeft(13, TankY));
    EXPECT_FALSE(BlockedLeft(14, TankY));
    EXPECT_TRUE(BlockedRight(626, TankY));
    EXPECT_FALSE(BlockedRight(625, TankY));
}

TEST_F(BattleTest, TankOnACliffEdgeSlidesOffAndFallsUntilItsCentreRests) {
    battletest::SetUpPlayer(1, TankX, TankY);
    battletest::PaintGround(FieldLeft, TankY + 1, TankX - 4, FieldBottom);  // the cliff
    Floor(400);
    DrawTank(1, 1, PoseStanding);
    DropTank(1, PoseStanding, 0);
    // One step away from the cliff, then straight down to the floor.
    EXPECT_EQ(Players[1].X, TankX + 1);
    EXPECT_EQ(Players[1].Y, 399);
    EXPECT_EQ(Players[1].Men, 100 - 99 / 2);
    EXPECT_EQ(platform::GetPixel(TankX + 1, 399), 1);
    EXPECT_EQ(battletest::CountColour(0, 59, 639, 385, 1), 0);  // nothing left on the way
}

struct CreditCase {
    uint8_t shooter;
    int16_t credit;
};

void PrintTo(const CreditCase& c, std::ostream* os) { *os << "shooter " << int(c.shooter); }

class FallDamage : public BattleTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(FallDamage, ThirtyNineRowsFromFullStrengthLeave81) {
    battletest::SetUpPlayer(1, TankX, TankY);
    Floor(TankY + 40);
    DrawTank(1, 1, PoseStanding);
    ShotDamage = 0;
    int32_t start = ClockHundredths();
    DropTank(1, PoseStanding, GetParam().shooter);
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    EXPECT_EQ(Players[1].Y, TankY + 39);
    EXPECT_EQ(Players[1].Men, 81);  // 39 div 2 = 19 points lost
    EXPECT_EQ(Players[1].Power, 810);
    EXPECT_EQ(ShotDamage, GetParam().credit);
    // The standing fall is paced row by row, so it can be seen.
    EXPECT_GE(elapsed, 7);
    EXPECT_LE(elapsed, 12);
}

// No shooter, the tank's own shot, another player's shot.
INSTANTIATE_TEST_SUITE_P(Shooters, FallDamage,
                         ::testing::Values(CreditCase{0, 0}, CreditCase{1, 0}, CreditCase{2, 19}));

TEST_F(BattleTest, FallOfTwiceTheStrengthDestroysTheTank) {
    battletest::SetUpPlayer(1, TankX, TankY);
    Players[1].Men = 10;
    PlayerCount = 2;
    TanksAlive = 2;
    Floor(TankY + 40);
    DrawTank(1, 1, PoseStanding);
    ShotDamage = 0;
    DropTank(1, PoseStanding, 2);
    EXPECT_EQ(Players[1].Men, 0);
    EXPECT_EQ(TanksAlive, 1);
    EXPECT_EQ(Players[1].Y, TankY + 39);  // the slide ends on the ground, black
    EXPECT_EQ(ShotDamage, 10);
    EXPECT_EQ(PixelsOfPlayer(1), 0);
    platform::ColourRegister colour = platform::GetColourRegister(1);
    EXPECT_EQ(colour.red, StandardPalette.Red[1]);
}

TEST_F(BattleTest, ParachuteTakesNoDamageAndCreditsNobody) {
    PlayerCount = 2;
    battletest::SetUpPlayer(1, TankX, TankY);
    battletest::SetUpPlayer(2, 500, 399);
    Players[1].Ammo[ItemParachute] = 1;
    Floor(400);
    DrawTank(1, 1, PoseStanding);
    DrawTank(2, 1, PoseStanding);
    ShotDamage = 0;
    SettleTanks(1, 2);
    EXPECT_EQ(Players[1].Y, 399);
    EXPECT_EQ(Players[1].Men, 100);
    EXPECT_EQ(ShotDamage, 0);
    EXPECT_EQ(Players[1].Ammo[ItemParachute], 1);  // falling does not use it up
    // Standing again: barrel at 45 degrees, no canopy.
    EXPECT_EQ(platform::GetPixel(TankX + 7, 399 - 12), 1);
    EXPECT_EQ(battletest::CountColour(TankX - 10, 399 - 22, TankX + 10, 399 - 16, 1), 0);
    EXPECT_EQ(battletest::CountColour(0, 0, 639, 370, 1), 0);
}

TEST_F(BattleTest, QuakeProtectedTankFallsWithoutItsMarksHoldingItUp) {
    battletest::SetUpPlayer(1, TankX, TankY, 90);
    Players[1].Ammo[ItemQuakeProtection] = 2;
    Floor(TankY + 40);
    DrawTank(1, 1, PoseStanding);  // the marks hang in the air under the tank
    DropTank(1, PoseStanding, 0);
    EXPECT_EQ(Players[1].Y, TankY + 39);
    EXPECT_EQ(Players[1].Ammo[ItemQuakeProtection], 2);
    EXPECT_EQ(platform::GetPixel(TankX, TankY + 3), 0);            // old mark erased
    EXPECT_EQ(platform::GetPixel(TankX, TankY + 39 + 3), 1);       // new mark in the ground
    EXPECT_EQ(battletest::CountColour(0, 0, 639, TankY + 20, 1), 0);
}

TEST_F(BattleTest, OpeningLandsEveryTankAndSwingsItsBarrelUp) {
    PlayerCount = 3;
    battletest::SetUpPlayer(1, 100, 87, 45);
    battletest::SetUpPlayer(2, 300, 87, 0);
    battletest::SetUpPlayer(3, 500, 87, 90);
    Players[3].Ammo[1] = 0;  // out of weapons: the flag instead of a barrel
    Floor(300);
    for (uint8_t p = 1; p <= 3; ++p) DrawTank(p, 1, PoseHanging);
    SettleTanks(0, 0);
    for (uint8_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(Players[p].Y, 299) << int(p);
        EXPECT_EQ(Players[p].Men, 100) << int(p);
        // Canopies are gone.
        EXPECT_EQ(battletest::CountColour(Players[p].X - 10, 299 - 22, Players[p].X + 10, 299 - 16, p), 0);
    }
    EXPECT_EQ(platform::GetPixel(100 + 7, 299 - 12), 1);  // 45 degrees
    EXPECT_EQ(platform::GetPixel(300 + 10, 299 - 5), 2);  // 0 degrees, no swing
    EXPECT_EQ(platform::GetPixel(500, 299 - 9), 3);       // the flag's pole
    EXPECT_EQ(platform::GetPixel(500, 299 - 13), 15);     // its cloth, hanging in calm air
    EXPECT_EQ(battletest::CountColour(0, 0, 639, 270, 1), 0);
}

TEST(DestroyTankSequence, FadesWithRisingAndFallingTonesThenASweep) {
    std::string log = testsupport::FreshFolder("battle-destroy-tones") + "/speaker.log";
    battletest::StartBattleScreen(log);
    SoundFx = 1;
    PlayerCount = 2;
    TanksAlive = 2;
    battletest::SetUpPlayer(1, TankX, TankY);
    Players[1].Men = 0;
    DestroyTank(1);
    platform::CloseGraphics();
    std::vector<SpeakerEvent> events = ReadSpeakerLog(log);

    // 300 to 600 Hz rising, the same falling, then the sweep from 900 Hz down.
    std::vector<unsigned> expected;
    AddRun(expected, 300, 620, 20);
    AddRun(expected, 600, 280, -20);
    AddRun(expected, 900, 200, -2);
    EXPECT_EQ(Tones(events), expected);
    // Every tone of the rise and the fall is followed by a silence.
    for (size_t i = 0; i < 32; ++i) {
        ASSERT_LT(2 * i + 1, events.size());
        EXPECT_EQ(events[2 * i + 1].hz, 0) << "after tone " << i;
    }
    // The pause of 100 units between rise and fall; the fade of 16 x 50 units
    // into the sky colour between the last tone of the fall and the sweep.
    EXPECT_LE(std::llabs(events[32].ms - events[31].ms - BusyMilliseconds(100)), 1);
    size_t sweep = 0;
    while (events[sweep].hz != 900) ++sweep;
    EXPECT_LE(std::llabs(events[sweep].ms - events[62].ms - BusyMilliseconds(800)), 1);

    EXPECT_EQ(TanksAlive, 1);
    EXPECT_EQ(PixelsOfPlayer(1), 0);
    platform::ColourRegister colour = platform::GetColourRegister(1);
    EXPECT_EQ(colour.red, StandardPalette.Red[1]);
    EXPECT_EQ(colour.green, StandardPalette.Green[1]);
    EXPECT_EQ(colour.blue, StandardPalette.Blue[1]);
}

TEST(OpeningTones, SweepThenOneToneADegreeOrTheFlagsSweep) {
    std::string log = testsupport::FreshFolder("battle-opening-tones") + "/speaker.log";
    battletest::StartBattleScreen(log);
    SoundFx = 1;
    PlayerCount = 3;
    battletest::SetUpPlayer(1, 100, 87, 12);
    battletest::SetUpPlayer(2, 300, 87, 0);   // no swing, no tone
    battletest::SetUpPlayer(3, 500, 87, 90);
    Players[3].Ammo[1] = 0;  // out of weapons: the flag's sweep instead of a swing
    Floor(300);
    for (uint8_t p = 1; p <= 3; ++p) DrawTank(p, 1, PoseHanging);
    SettleTanks(0, 0);
    platform::CloseGraphics();

    std::vector<unsigned> expected;
    AddRun(expected, 400, 700, 10);
    AddRun(expected, 105, 161, 5);  // 100 + 5j for j = 1..12
    AddRun(expected, 400, 700, 10);
    AddRun(expected, 400, 700, 10);
    AddRun(expected, 800, 1500, 10);
    EXPECT_EQ(Tones(ReadSpeakerLog(log)), expected);
    EXPECT_EQ(platform::GetPixel(100 + 10, 299 - 5 - 2), 1);  // the barrel at 12 degrees
}

TEST_F(BattleTest, FallEndsOnTheBottomRowWithOrWithoutTheLineBelow) {
    for (bool line : {true, false}) {
        platform::ClearDevice();
        if (line) {
            platform::SetDrawColour(15);
            platform::DrawLine(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1);
        }
        battletest::SetUpPlayer(1, TankX, 400);
        DrawTank(1, 1, PoseStanding);
        DropTank(1, PoseStanding, 0);
        EXPECT_EQ(Players[1].Y, FieldBottom) << line;
        EXPECT_EQ(Players[1].Men, 100 - 75 / 2) << line;
        EXPECT_EQ(platform::GetPixel(TankX, FieldBottom), 1) << line;
    }
}

TEST_F(BattleTest, ParachuteDescentTakesOneFrameARow) {
    battletest::SetUpPlayer(1, TankX, 240);
    Floor(301);
    DrawTank(1, 1, PoseHanging);
    int32_t start = ClockHundredths();
    DropTank(1, PoseHanging, 0);
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    EXPECT_EQ(Players[1].Y, 300);
    // 60 rows at 60 frames a second (and the redraws before and after).
    EXPECT_GE(elapsed, 100);
    EXPECT_LE(elapsed, 106);
}

TEST_F(BattleTest, OpeningSwingWaitsAFrameADegreeExceptInDemonstrations) {
    struct Case {
        uint8_t demo;
        int32_t minimum, maximum;  // hundredths
    };
    // Half a second after the parachute is gone, then 90 degrees of swing.
    for (Case c : {Case{0, 200, 206}, Case{1, 50, 56}}) {
        platform::ClearDevice();
        DemoMode = c.demo;
        PlayerCount = 1;
        battletest::SetUpPlayer(1, TankX, 299, 90);
        Floor(300);
        int32_t start = ClockHundredths();
        SettleTanks(0, 0);
        int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
        EXPECT_GE(elapsed, c.minimum) << int(c.demo);
        EXPECT_LE(elapsed, c.maximum) << int(c.demo);
        EXPECT_EQ(platform::GetPixel(TankX, 299 - 15), 1) << int(c.demo);  // straight up
    }
}

TEST_F(BattleTest, TheOpeningDropsTheKeysPressedDuringItAFallAfterAShotKeepsThem) {
    // A key waiting hurries the parachute down; only the landing at the start
    // of a game then drops it, so it is no command of the first turn.
    for (int afterShot : {0, 1}) {
        platform::ClearDevice();
        PlayerCount = 1;
        battletest::SetUpPlayer(1, TankX, 240);
        Players[1].Ammo[ItemParachute] = 1;
        Floor(301);
        DrawTank(1, 1, afterShot == 1 ? PoseStanding : PoseHanging);
        platform::PushKey('x', 0x2D);
        int32_t start = ClockHundredths();
        SettleTanks(static_cast<uint8_t>(afterShot), 0);
        EXPECT_EQ(Players[1].Y, 300) << afterShot;
        if (afterShot == 1) {
            EXPECT_LT(ElapsedHundredths(start, ClockHundredths()), 10) << "the key hurried the descent";
        }
        EXPECT_EQ(platform::KeyWaiting(), afterShot == 1) << afterShot;
    }
}
