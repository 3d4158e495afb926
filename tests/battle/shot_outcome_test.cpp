// SPDX-License-Identifier: GPL-2.0-or-later
// What a shot leaves behind besides its crater: the lost shot, the weapon
// used up and the selection moved on, the white flag, and the turn handed on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/fire_shot.h"
#include "battle/next_turn.h"
#include "core/state.h"
#include "core/zone_ids.h"
#include "field/tanks.h"
#include "firing_fixture.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"

using namespace firingtest;

namespace {

// Player 1 at column 600 fires flat at full power: with the walls off the
// shot leaves through the right edge. A block of ground floats over a gap
// and player 2 hangs in the air: a settling would bring both down.
class LostShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = FreshSpeakerLog();
        StartFiringField(log_);
        SoundFx = 1;
        PlaceTank(1, 600, TankRow, 0, 1000);
        Paint(300, 200, 320, 210, Ground);
        for (int x = 300; x <= 320; ++x) SurfaceY[x] = 200;
        PlaceTank(2, 200, 300);
        ImpactBox = {FieldLeft, FieldRight, FieldBottom};
    }
    std::string log_;
};

TEST_F(LostShotTest, BeepsErasesItsTraceCostsAUnitAndSettlesNothing) {
    int p = 1;
    FireShot(p);
    platform::ResetDevices();  // closes the speaker log
    EXPECT_EQ(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, White), 0);
    EXPECT_EQ(CountColour(300, 200, 320, 210, Ground), 21 * 11);
    EXPECT_EQ(SurfaceY[310], 200);
    EXPECT_EQ(Players[2].Y, 300);
    EXPECT_EQ(Pixel(200, 300), 2);
    EXPECT_EQ(Players[1].Ammo[1], 19);
    EXPECT_EQ(Players[1].Points, 0);
    EXPECT_EQ(Players[1].Money, 0);
    EXPECT_EQ(p, 2);

    // The falling sweep at the launch, 1000 Hz down to 408 in steps of 8 and
    // silence, then the 200 Hz beep of 0.3 s.
    std::vector<testsupport::SpeakerLogEntry> tones = testsupport::ReadSpeakerLog(log_);
    ASSERT_GE(tones.size(), 76u);
    for (size_t i = 0; i < 75; ++i) EXPECT_EQ(tones[i].hz, 1000 - 8 * static_cast<int>(i)) << i;
    EXPECT_EQ(tones[75].hz, 0);
    size_t beep = 0;
    while (beep < tones.size() && tones[beep].hz != 200) ++beep;
    ASSERT_LT(beep + 1, tones.size());
    EXPECT_EQ(tones[beep - 1].hz, 0);
    EXPECT_EQ(tones[beep + 1].hz, 0);
    EXPECT_GE(tones[beep + 1].ms - tones[beep].ms, 300);
    EXPECT_LT(tones[beep + 1].ms - tones[beep].ms, 320);
}

TEST_F(LostShotTest, WithoutTheTraceNothingWhiteIsLeftEither) {
    ShowTrace = 0;
    int p = 1;
    FireShot(p);
    EXPECT_EQ(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, White), 0);
    EXPECT_EQ(CountColour(FieldLeft, FieldTop, FieldRight, FieldBottom, 14), 0);
}

// How many pixels of player 2's colour around (x, y) no longer have it.
int TankPixelsLost(const std::vector<uint8_t>& before, int x, int y) {
    const platform::Screen& screen = platform::TheScreen();
    int lost = 0;
    for (int row = y - 15; row <= y; ++row) {
        for (int col = x - 10; col <= x + 10; ++col) {
            size_t at = static_cast<size_t>(row) * platform::ScreenWidth + static_cast<size_t>(col);
            if (before[at] == 2 && screen.pixels[row][col] != 2) ++lost;
        }
    }
    return lost;
}

TEST_F(FiringTest, ALostShotThatGrazedATankLeavesItWhole) {
    // Player 1 fires at 10 degrees with full power: the shot still rises as
    // it leaves through the right edge. Player 2 stands on a pillar near
    // that edge, at the height where the shot's block paints over a pixel
    // of the tank's top without its leading corner touching the tank.
    PlaceTank(1, 100, TankRow, 10, 1000);
    platform::Screen& screen = platform::TheScreen();
    std::vector<uint8_t> clean;
    bool grazed = false;
    int x = 615, y = 0;
    for (int top = 350; top >= 250 && !grazed; --top) {
        RaiseGround(600, 630, top);
        PlaceTank(2, x, top - 1);
        y = top - 1;
        clean.assign(&screen.pixels[0][0], &screen.pixels[0][0] + sizeof screen.pixels);
        ShotFlight flight = LaunchShot(1);
        FlyShot(flight, true);
        grazed = !ShotIsOnField(flight) && TankPixelsLost(clean, x, y) > 0;
        std::memcpy(&screen.pixels[0][0], clean.data(), clean.size());
        if (!grazed) DrawTank(2, 0, PoseStanding);
    }
    ASSERT_TRUE(grazed);
    int p = 1;
    FireShot(p);
    EXPECT_EQ(TankPixelsLost(clean, x, y), 0);
    EXPECT_EQ(Players[2].Men, 100);
}

TEST_F(LostShotTest, TheFlightToneStopsWithTheFlightAndNoBeepWithoutSoundEffects) {
    SoundFx = 0;
    FlightSoundFx = 1;
    int p = 1;
    FireShot(p);
    platform::ResetDevices();
    std::vector<int> tones = testsupport::SpeakerTones(log_);
    ASSERT_GE(tones.size(), 2u);
    EXPECT_NE(tones[0], 0);  // the flight's tone
    EXPECT_EQ(tones.back(), 0);
    for (int hz : tones) EXPECT_NE(hz, 200);
}

// With sound effects off (and the flight's tone off) a whole shot leaves the
// speaker silent: no sweep at the launch, no flash, no beep of a lost shot,
// no rising sweep for the last weapon.
class SilentShotTest : public InOwnFolder, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(SilentShotTest, NotOneTone) {
    std::string log = FreshSpeakerLog();
    StartFiringField(log);
    uint8_t weapon = GetParam();
    // The grenade leaves through the right edge; the others strike.
    PlaceTank(1, weapon == 1 ? 600 : 100, TankRow, 0, weapon == 1 ? 1000 : 100);
    PlaceTank(2, 300);
    Arm(1, weapon);
    int p = 1;
    FireShot(p);
    platform::ResetDevices();
    EXPECT_TRUE(OutOfWeapons(1));
    for (int hz : testsupport::SpeakerTones(log)) EXPECT_EQ(hz, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, SilentShotTest, ::testing::Values(uint8_t{1}, uint8_t{4}, uint8_t{5}, uint8_t{8}));

// The flash that opens every special weapon sweeps down from 400 Hz to 101
// in steps of 1; the plain blasts have no flash.
class FlashSweepTest : public ::testing::TestWithParam<std::pair<uint8_t, bool>> {};

TEST_P(FlashSweepTest, OnlyTheSpecialWeaponsFlash) {
    auto [weapon, flashes] = GetParam();
    std::string log = FreshSpeakerLog();
    StartFiringField(log);
    SoundFx = 1;
    PlaceTank(1, 100);
    PlaceTank(2, 500);
    Arm(1, weapon, 2);
    int p = 1;
    FireShot(p);
    platform::ResetDevices();
    std::vector<int> tones = testsupport::SpeakerTones(log);
    size_t sweep = 0;
    while (sweep + 1 < tones.size() && !(tones[sweep] == 400 && tones[sweep + 1] == 399)) ++sweep;
    ASSERT_EQ(sweep + 1 < tones.size(), flashes);
    if (!flashes) return;
    ASSERT_GT(tones.size(), sweep + 300);
    for (size_t i = 0; i < 300; ++i) EXPECT_EQ(tones[sweep + i], 400 - static_cast<int>(i)) << i;
    EXPECT_EQ(tones[sweep + 300], 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, FlashSweepTest,
                         ::testing::Values(std::make_pair(uint8_t{1}, false), std::make_pair(uint8_t{2}, false),
                                           std::make_pair(uint8_t{8}, true), std::make_pair(uint8_t{10}, true)));

// Weapon w was the last unit of its kind; the selection moves on to the
// next weapon held, in the order 1..10 and round again.
class SelectionTest : public FiringTest,
                      public ::testing::WithParamInterface<std::tuple<int, std::vector<int>, int>> {};

TEST_P(SelectionTest, TheLastUnitMovesTheSelectionToTheNextWeaponHeld) {
    auto [fired, held, expected] = GetParam();
    PlaceTank(1, 100);
    Arm(1, static_cast<uint8_t>(fired));
    for (int w : held) Players[1].Ammo[w] = 2;
    UseWeaponUnit(1, static_cast<uint8_t>(fired));
    EXPECT_EQ(Players[1].Ammo[fired], 0);
    EXPECT_EQ(Players[1].Weapon, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wraps, SelectionTest,
    ::testing::Values(std::make_tuple(10, std::vector<int>{1}, 1), std::make_tuple(10, std::vector<int>{3, 7}, 3),
                      std::make_tuple(4, std::vector<int>{2, 5}, 5), std::make_tuple(9, std::vector<int>{8}, 8),
                      // Defensive items are never selected.
                      std::make_tuple(2, std::vector<int>{11, 12, 13, 1}, 1)));

TEST_F(FiringTest, AShotWithTheLastUnitSelectsTheNextWeapon) {
    PlaceTank(1, 100);
    PlaceTank(2, 500);
    Arm(1, 10);
    Players[1].Ammo[3] = 1;
    int p = 1;
    FireShot(p);
    EXPECT_EQ(Players[1].Ammo[10], 0);
    EXPECT_EQ(Players[1].Weapon, 3);
}

// The last weapon of all: a rising sweep, the selection stays, and the tank
// shows the white flag, blowing with the wind, instead of its barrel.
TEST(LastWeaponTest, SweepsUpKeepsTheSelectionAndShowsTheFlag) {
    std::string log = FreshSpeakerLog();
    StartFiringField(log);
    SoundFx = 1;
    Wind = 5;
    PlaceTank(1, 100);
    PlaceTank(2, 500);
    Arm(1, 6);
    int p = 1;
    FireShot(p);
    platform::ResetDevices();
    EXPECT_EQ(Players[1].Weapon, 6);
    EXPECT_TRUE(OutOfWeapons(1));
    EXPECT_EQ(p, 2);
    // The cloth: three white strokes right of the pole; the barrel is gone.
    EXPECT_EQ(CountColour(101, TankRow - 13, 106, TankRow - 10, White), 18);
    EXPECT_EQ(Pixel(100, TankRow - 11), 1);
    EXPECT_EQ(Pixel(108, TankRow - 5), Sky);
    // The sweep 800, 810, ..., 1490 Hz closes the tones of the shot.
    std::vector<testsupport::SpeakerLogEntry> tones = testsupport::ReadSpeakerLog(log);
    ASSERT_GE(tones.size(), 71u);
    size_t start = tones.size() - 71;
    for (int i = 0; i < 70; ++i) EXPECT_EQ(tones[start + static_cast<size_t>(i)].hz, 800 + 10 * i) << i;
    EXPECT_EQ(tones.back().hz, 0);
}

// Four players in turn order 1..4. Who comes after the shooter at position
// `from`, when some are destroyed or unarmed, and how many wraps it took.
struct TurnCase {
    int from;
    std::vector<int> destroyed;
    std::vector<int> unarmed;
    int next;
    int wraps;
};

class NextTurnTest : public FiringTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(NextTurnTest, SkipsTheDestroyedAndTheUnarmedAndCountsEachWrap) {
    const TurnCase& c = GetParam();
    PlayerCount = 4;
    TanksAlive = 4;
    for (int q = 1; q <= 4; ++q) PlaceTank(static_cast<uint8_t>(q), 100 * q);
    for (int q : c.destroyed) Players[q].Men = 0;
    for (int q : c.unarmed) Players[q].Ammo[1] = 0;
    TurnPosition = static_cast<uint8_t>(c.from);
    AttemptNumber = 3;
    BattleErrorRate = 8.0;
    uint8_t q = 0;
    ASSERT_TRUE(ChooseNextPlayer(q));
    EXPECT_EQ(q, c.next);
    EXPECT_EQ(TurnPosition, c.next);
    EXPECT_EQ(AttemptNumber, 3 + c.wraps);
    EXPECT_DOUBLE_EQ(BattleErrorRate, c.wraps ? 4.0 : 8.0);
}

INSTANTIATE_TEST_SUITE_P(
    Order, NextTurnTest,
    ::testing::Values(TurnCase{1, {}, {}, 2, 0}, TurnCase{4, {}, {}, 1, 1},
                      TurnCase{1, {2}, {3}, 4, 0},
                      // The wrap happens while skipping.
                      TurnCase{3, {4}, {}, 1, 1}, TurnCase{2, {3}, {4, 1}, 2, 1},
                      // Only the shooter is left who can fire.
                      TurnCase{2, {1, 3}, {4}, 2, 1}));

TEST_F(FiringTest, APositionPastTheLastPlayerWrapsInsteadOfReadingBeyond) {
    PlayerCount = 3;
    for (int q = 1; q <= 3; ++q) PlaceTank(static_cast<uint8_t>(q), 100 * q);
    TurnOrder[1] = 3;
    TurnOrder[3] = 1;
    TurnPosition = 7;  // out of step with PlayerCount: positions 4..7 hold nobody
    uint8_t q = 0;
    ASSERT_TRUE(ChooseNextPlayer(q));
    EXPECT_EQ(TurnPosition, 1);
    EXPECT_EQ(q, 3);
}

TEST_F(FiringTest, NobodyToChooseChangesNothing) {
    // A turn order that names only unarmed players (the records say so,
    // whatever the other players hold).
    PlayerCount = 2;
    PlaceTank(1, 100);
    PlaceTank(2, 300);
    TurnOrder[1] = 2;
    TurnOrder[2] = 2;
    Players[2].Ammo[1] = 0;
    TurnPosition = 1;
    AttemptNumber = 5;
    BattleErrorRate = 2.0;
    uint8_t q = 9;
    EXPECT_FALSE(ChooseNextPlayer(q));
    EXPECT_EQ(q, 9);
    EXPECT_EQ(TurnPosition, 1);
    EXPECT_EQ(AttemptNumber, 5);
    EXPECT_DOUBLE_EQ(BattleErrorRate, 2.0);
}

TEST_F(FiringTest, WhenNobodyIsLeftWhoCanFireTheShooterStaysAndNothingIsMeasured) {
    // Player 1 fires his last grenade into the open; player 2 holds nothing.
    PlaceTank(1, 100);
    PlaceTank(2, 500);
    Arm(1, 1, 1);
    Arm(2, 1, 0);
    PlayerPanelShown = 0;
    int p = 1;
    FireShot(p);
    EXPECT_EQ(TanksAlive, 2);
    EXPECT_TRUE(NobodyCanFire());
    EXPECT_EQ(p, 1);
    EXPECT_EQ(TurnPosition, 1);
    EXPECT_EQ(AttemptNumber, 1);
    EXPECT_DOUBLE_EQ(BattleErrorRate, 10.0);
    EXPECT_EQ(SpeedFactor, 25);
    EXPECT_FALSE(PlayerPanelShown);
}

TEST_F(FiringTest, AShotPassesTheTurnAcrossTheWrapWithTheBarOfTheNextPlayer) {
    PlayerCount = 3;
    TanksAlive = 3;
    PlaceTank(1, 100);
    PlaceTank(2, 300);
    PlaceTank(3, 500);
    Players[1].Ammo[1] = 0;
    TurnOrder[1] = 1;
    TurnOrder[2] = 2;
    TurnOrder[3] = 3;
    TurnPosition = 3;
    int p = 3;
    PlayerPanelShown = 0;
    FireShot(p);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(TurnPosition, 2);
    EXPECT_EQ(AttemptNumber, 2);
    EXPECT_DOUBLE_EQ(BattleErrorRate, 5.0);
    EXPECT_TRUE(PlayerPanelShown);
    // The name box shows the next player's name in its colour.
    EXPECT_GT(CountColour(10, 11, 250, 26, 2), 50);
    EXPECT_EQ(CountColour(10, 11, 250, 26, 3), 0);
}

// The mouse control panel for the next player: only for a human who wants
// it, and never while the mouse is switched off.
struct PanelCase {
    uint8_t wanted, human, disabled;
    bool shown;
};

class NextPanelTest : public FiringTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(NextPanelTest, ShowsTheMousePanelOnlyWhenWantedHumanAndMouseOn) {
    const PanelCase& c = GetParam();
    PlaceTank(1, 100);
    PlaceTank(2, 500);
    MousePanelWanted = c.wanted;
    MouseDisabled = c.disabled;
    Players[2].Human = c.human;
    MousePanelShown = 1;
    MouseCursor(CursorOn);  // the shooter's own panel and cursor
    ASSERT_TRUE(MouseActive);
    int p = 1;
    FireShot(p);
    ASSERT_EQ(p, 2);
    EXPECT_EQ(MousePanelShown != 0, c.shown);
    // The panel's fire button is a zone only while the panel is up.
    EXPECT_EQ(HotZones[ZoneFire].Active, c.shown);
    EXPECT_EQ(MouseActive, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextPanelTest,
                         ::testing::Values(PanelCase{1, 1, 0, true}, PanelCase{1, 1, 1, false},
                                           PanelCase{0, 1, 0, false}, PanelCase{1, 0, 0, false}));

TEST_F(FiringTest, APanelUsersLuckyShotLeavesNoCursorForTheComputerNext) {
    // Player 1 uses the mouse panel and drops a grenade onto player 3 at
    // column 120 (a lucky shot of 5000); a computer player 2 comes next.
    PlayerCount = 3;
    TanksAlive = 3;
    PlaceTank(1, 100, TankRow, 0, 0);
    PlaceTank(2, 500);
    PlaceTank(3, 120);
    Players[2].Human = 0;
    MousePanelWanted = 1;
    MousePanelShown = 1;
    MouseCursor(CursorOn);
    ASSERT_TRUE(MouseActive);
    int p = 1;
    FireShot(p);
    ASSERT_EQ(ScoreTable[7].Name, "Player 1");
    ASSERT_EQ(p, 2);
    EXPECT_FALSE(MousePanelShown);
    EXPECT_FALSE(MouseActive);
}

}  // namespace
