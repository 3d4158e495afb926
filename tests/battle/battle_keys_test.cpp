// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of a battle: a human player's aiming keys, the pages everybody
// can call up, and the question to leave the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_payout.h"
#include "battle/round_fixture.h"

namespace {

using roundtest::AfterSetUp;
using roundtest::PassWithInput;
using roundtest::SetUpRound;
using roundtest::StartRound;

// One key press with the barrel angle in degrees and the power before and after it. A case states
// both values even when the key touches only one, so a key that disturbs the other value fails
// too.
struct AimCase {
    const char* key;
    int16_t angle, power;                  // before
    int16_t expectedAngle, expectedPower;  // after
};

class AimKeyTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimKeyTest, TheKeyTurnsTheBarrelOrSetsThePower) {
    const AimCase& c = GetParam();
    StartRound(AfterSetUp + "key " + c.key + "\n");
    BattleTurn turn = SetUpRound();
    PlayerRecord& player = Players[turn.ActivePlayer];
    // Men has to be set before SetPower and the key press, because a tank's power is limited to
    // ten times its men. 60 men give the 600 that Home, and PgUp from 550, are expected to stop
    // at.
    player.Men = 60;
    SetAngle(c.angle, false);
    SetPower(c.power, false);
    PassWithInput(turn);
    EXPECT_EQ(player.Angle, c.expectedAngle);
    EXPECT_EQ(player.Power, c.expectedPower);
    EXPECT_EQ(player.Ammo[1], 20) << "nothing was fired";
}

INSTANTIATE_TEST_SUITE_P(
    HumanKeys, AimKeyTest,
    ::testing::Values(AimCase{"Up", 45, 300, 45, 301}, AimCase{"Down", 45, 300, 45, 299},
                      AimCase{"Down", 45, 0, 45, 0}, AimCase{"Left", 45, 300, 46, 300},
                      AimCase{"Left", 180, 300, 0, 300}, AimCase{"Right", 45, 300, 44, 300},
                      AimCase{"Right", 0, 300, 180, 300}, AimCase{"PgUp", 45, 300, 45, 400},
                      AimCase{"PgUp", 45, 550, 45, 600}, AimCase{"PgDn", 45, 300, 45, 200},
                      AimCase{"PgDn", 45, 50, 45, 0}, AimCase{"Home", 45, 10, 45, 600},
                      AimCase{"End", 45, 10, 45, 250}, AimCase{"Ins", 45, 300, 90, 300},
                      AimCase{"Ins", 150, 300, 180, 300}, AimCase{"Del", 45, 300, 0, 300},
                      AimCase{"Del", 100, 300, 55, 300}, AimCase{"I", 30, 300, 150, 300},
                      AimCase{"i", 90, 300, 90, 300}, AimCase{"W", 30, 300, 45, 300},
                      AimCase{"w", 90, 300, 45, 300}, AimCase{"W", 91, 300, 135, 300},
                      AimCase{"x", 91, 300, 91, 300}));

struct WeaponCase {
    const char* key;
    uint8_t from;
    uint8_t expected;
};

class WeaponKeyTest : public ::testing::TestWithParam<WeaponCase> {};

// The player holds weapons 1, 4 and 9 only.
TEST_P(WeaponKeyTest, TabStepsThroughTheWeaponsHeld) {
    // Weapon 1 needs no line here, since a round starts with 20 shots of it. Weapons 4 and 9 leave
    // gaps on purpose, so a plain step to the next number would fail.
    const WeaponCase& c = GetParam();
    StartRound(AfterSetUp + "key " + c.key + "\n");
    BattleTurn turn = SetUpRound();
    PlayerRecord& player = Players[turn.ActivePlayer];
    player.Ammo[4] = 1;
    player.Ammo[9] = 2;
    player.Weapon = c.from;
    PassWithInput(turn);
    EXPECT_EQ(player.Weapon, c.expected);
}

// Both directions run through the whole circle of three: Tab goes 1, 4, 9 and back to 1, ShiftTab
// the other way, with 1 wrapping to 9.
INSTANTIATE_TEST_SUITE_P(HumanKeys, WeaponKeyTest,
                         ::testing::Values(WeaponCase{"Tab", 1, 4}, WeaponCase{"Tab", 4, 9},
                                           WeaponCase{"Tab", 9, 1}, WeaponCase{"ShiftTab", 9, 4},
                                           WeaponCase{"ShiftTab", 4, 1}, WeaponCase{"ShiftTab", 1, 9}));

// The speaker while a key acts: 300 Hz for a weapon change, the I and W
// sweeps with no angle tone after them, the tone of the requested angle or
// power for the single steps; nothing but the silencing without SoundFx.
struct ToneCase {
    const char* key;
    int16_t angle, power;
    std::vector<int> tones;  // what the speaker plays; 0 is off
};

class KeyToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(KeyToneTest, TheKeySoundsItsTone) {
    // Each case runs twice, with sound effects and without. The round is started afresh for the
    // second run, because the first has used up the scripted key and changed the angle, power or
    // weapon.
    const ToneCase& c = GetParam();
    for (int fx : {1, 0}) {
        StartRound(AfterSetUp + "key " + c.key + "\n");
        BattleTurn turn = SetUpRound();
        PlayerRecord& player = Players[turn.ActivePlayer];
        player.Men = 60;
        // A second weapon gives Tab and ShiftTab something to change to.
        player.Ammo[4] = 1;
        SetAngle(c.angle, false);
        SetPower(c.power, false);
        SoundFx = static_cast<uint8_t>(fx);
        platform::WaitForInput();
        // Clearing comes after the wait and right before the pass, so that only tones caused by
        // the key are compared.
        roundtest::watcher->tones.clear();
        PlayTurnPass(turn);
        std::vector<int> heard = roundtest::TonesHeard();
        if (fx == 1) {
            EXPECT_EQ(heard, c.tones) << c.key;
        } else {
            EXPECT_TRUE(heard.empty()) << c.key << " without SoundFx";
        }
    }
}

// Power tones are the requested power plus 100, taken before the limit: PgUp from 550 asks for 650
// and sounds 750, though the power ends at 600. PgDn from 50 asks for -50 and sounds 50. Angle
// tones are 500 less the distance from upright: 46 degrees gives 456, 99 gives 491. Ins from 150
// sounds 410, the tone of 180, so the angle is limited first. The key serves as the test's name,
// so each key may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    HumanKeys, KeyToneTest,
    ::testing::Values(ToneCase{"Tab", 45, 300, {300, 0}}, ToneCase{"ShiftTab", 45, 300, {300, 0}},
                      ToneCase{"I", 30, 300, roundtest::SweepTones(300, 600, 10)},
                      ToneCase{"W", 30, 300, roundtest::SweepTones(600, 300, 5)},
                      ToneCase{"Up", 45, 300, {401, 0}}, ToneCase{"Down", 45, 300, {399, 0}},
                      ToneCase{"PgUp", 45, 550, {750, 0}}, ToneCase{"PgDn", 45, 50, {50, 0}},
                      ToneCase{"Home", 45, 300, {700, 0}}, ToneCase{"End", 45, 300, {350, 0}},
                      ToneCase{"Left", 45, 300, {456, 0}}, ToneCase{"Right", 100, 300, {491, 0}},
                      ToneCase{"Ins", 150, 300, {410, 0}}, ToneCase{"Del", 100, 300, {465, 0}},
                      ToneCase{"x", 45, 300, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.key); });

TEST(HumanKeys, EnterFires) {
    StartRound(AfterSetUp + "key Enter\n");
    BattleTurn turn = SetUpRound();
    // Copied before the pass, because firing moves ActivePlayer on to the next player.
    int shooter = turn.ActivePlayer;
    PassWithInput(turn);
    EXPECT_EQ(Players[shooter].Ammo[1], 19);
    EXPECT_NE(turn.ActivePlayer, shooter) << "the turn went on";
}

TEST(HumanKeys, OnlyTheLastOfTheWaitingKeysCounts) {
    // All four keys are waiting when the pass reads its input. Left alone acts and turns the
    // preset 45 to 46; the two Ups leave no trace in the power.
    StartRound(AfterSetUp + "key Enter\nkey Up\nkey Up\nkey Left\n");
    BattleTurn turn = SetUpRound();
    PlayerRecord& player = Players[turn.ActivePlayer];
    PassWithInput(turn);
    EXPECT_EQ(player.Ammo[1], 20) << "Enter was not the last key";
    EXPECT_EQ(player.Power, PresetPower);
    EXPECT_EQ(player.Angle, 46);
}

// A key that shows a page keeps the game going for the page's time; one
// that does nothing takes no time at all.
struct PageCase {
    const char* key;
    int players;
    int32_t pageMilliseconds;  // 0: the key does nothing
};

class PageKeyTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageKeyTest, APageStaysUntilItsTimeIsUp) {
    const PageCase& c = GetParam();
    StartRound(AfterSetUp + "key " + c.key + "\n", c.players);
    BattleTurn turn = SetUpRound();
    // Waiting here keeps the time until the key arrives out of the measurement below.
    platform::WaitForInput();
    std::vector<uint8_t> infoBar = roundtest::TopRows();
    int64_t start = roundtest::Milliseconds();
    PlayTurnPass(turn);
    int64_t took = roundtest::Milliseconds() - start;
    if (c.pageMilliseconds == 0) {
        EXPECT_LT(took, 50);
    } else {
        EXPECT_GT(took, c.pageMilliseconds);
        EXPECT_LT(took, c.pageMilliseconds + 100);
    }
    EXPECT_EQ(roundtest::TopRows(), infoBar)
        << "the player's panel is back as it was";
    EXPECT_EQ(PlayerPanelShown, 1);
    EXPECT_FALSE(turn.LeaveGame);
}

// A digit works only if that many tanks are in the game: 3 does nothing with two players, 9 needs
// nine, and 0 stands for the tenth.
INSTANTIATE_TEST_SUITE_P(
    KeysForEverybody, PageKeyTest,
    ::testing::Values(PageCase{"F1", 2, 10000}, PageCase{"Space", 2, 5000}, PageCase{"1", 2, 5000},
                      PageCase{"2", 2, 5000}, PageCase{"3", 2, 0}, PageCase{"9", 8, 0},
                      PageCase{"9", 9, 5000}, PageCase{"0", 9, 0}, PageCase{"0", 10, 5000},
                      PageCase{"a", 2, 2000}, PageCase{"L", 2, 2000}, PageCase{"F10", 2, 0}));

TEST(KeysForEverybody, AKeyEndsThePageAndIsDropped) {
    // The help page would stay for 10000 ms by itself; the Up after 3000 ms must cut it short.
    StartRound(AfterSetUp + "key F1\nwait 3000\nkey Up\n");
    BattleTurn turn = SetUpRound();
    platform::WaitForInput();
    int64_t start = roundtest::Milliseconds();
    PlayTurnPass(turn);
    int64_t took = roundtest::Milliseconds() - start;
    EXPECT_GT(took, 3000);
    EXPECT_LT(took, 3100);
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(Players[turn.ActivePlayer].Power, PresetPower) << "the key only ended the page";
}

TEST(KeysForEverybody, TheDigitsCountTanksFromTheLeft) {
    StartRound(AfterSetUp + "key 1\n", 3);
    BattleTurn turn = SetUpRound();
    // The active player's tank second from the left, another one leftmost.
    int active = turn.ActivePlayer;
    // Another player than the active one in every case: 1 gives 2, 2 gives 3, 3 gives 1. The
    // numbers 1 to 3 add up to 6, so 6 less these two is the remaining player.
    int leftmost = active % 3 + 1;
    TurnOrder[1] = static_cast<uint8_t>(leftmost);
    TurnOrder[2] = static_cast<uint8_t>(active);
    TurnOrder[3] = static_cast<uint8_t>(6 - active - leftmost);
    // Has to agree with the slot the active player was given in TurnOrder.
    TurnPosition = 2;
    roundtest::watcher->watchedColour = leftmost;
    // The bar may already hold pixels of this colour, so the page has to exceed this count
    // clearly.
    int before = roundtest::TopBarPixels(leftmost);
    PassWithInput(turn);
    EXPECT_GT(roundtest::watcher->mostWatched, before + 50) << "the page of the leftmost tank's player";
}

TEST(KeysForEverybody, F1DuringAComputerTurnShowsTheHelpAndTheComputerFiresAfterwards) {
    StartRound(AfterSetUp + "key F1\n");
    // Both players become computers, so it does not matter who has the first turn.
    for (int p = 1; p <= 2; ++p) Players[p].Human = 0;
    BattleTurn turn = SetUpRound();
    int computer = turn.ActivePlayer;
    roundtest::watcher->watchedColour = 12;  // the help page's title
    platform::WaitForInput();
    int64_t start = roundtest::Milliseconds();
    PlayTurnPass(turn);
    EXPECT_GT(roundtest::Milliseconds() - start, 10000) << "the help page had its time";
    EXPECT_GT(roundtest::watcher->mostWatched, 100) << "the help page was shown";
    int16_t held = 0;
    // The computer may pick any weapon, so the shot is found in the sum over all of them: 20
    // before, 19 after.
    for (int w = 1; w <= WeaponCount; ++w) held = static_cast<int16_t>(held + Players[computer].Ammo[w]);
    EXPECT_EQ(held, 19) << "the computer fired in the same pass";
}

class PageCursorTest : public ::testing::TestWithParam<const char*> {};

// With the mouse panel up, the cursor is off while a page covers the top bar
// and on again over the panel that comes back.
TEST_P(PageCursorTest, TheCursorIsOffWhileThePageIsUp) {
    StartRound(AfterSetUp + "key " + GetParam() + "\n");
    MousePanelWanted = 1;
    BattleTurn turn = SetUpRound();
    ASSERT_TRUE(MouseActive);
    platform::WaitForInput();
    int64_t start = roundtest::Milliseconds();
    roundtest::watcher->sleepsWithCursor = 0;
    PlayTurnPass(turn);
    // The shortest of these pages lasts 2000 ms. Without this check a key that showed no page
    // would also pass the cursor test.
    EXPECT_GT(roundtest::Milliseconds() - start, 2000) << "the page had its time";
    EXPECT_EQ(roundtest::watcher->sleepsWithCursor, 0);
    EXPECT_TRUE(MouseActive);
    EXPECT_EQ(MousePanelShown, 1);
}

INSTANTIATE_TEST_SUITE_P(KeysForEverybody, PageCursorTest, ::testing::Values("F1", "Space", "1", "2", "A", "L"));

TEST(KeysForEverybody, AComputerDoesNotFireInThePassInWhichTheGameWasLeft) {
    // The pause keeps Up and Enter out of the queue while Esc is read; if all were waiting
    // together, only the last would count. Up moves the answer from No to Yes and Enter confirms
    // it.
    StartRound(AfterSetUp + "key Esc\nwait 100\nkey Up\nkey Enter\n");
    for (int p = 1; p <= 2; ++p) Players[p].Human = 0;
    BattleTurn turn = SetUpRound();
    int computer = turn.ActivePlayer;
    PassWithInput(turn);
    EXPECT_TRUE(turn.LeaveGame);
    EXPECT_EQ(QuitMatch, 0);
    EXPECT_EQ(turn.ActivePlayer, computer);
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(Players[p].Ammo[1], 20) << "nobody fired";
}

TEST(KeysForEverybody, EscAnsweredNoRedrawsThePanelAndTheGameGoesOn) {
    // Enter without Up accepts the preselected answer, No.
    StartRound(AfterSetUp + "key Esc\nwait 100\nkey Enter\n");
    BattleTurn turn = SetUpRound();
    std::vector<uint8_t> infoBar = roundtest::TopRows();
    PassWithInput(turn);
    EXPECT_FALSE(turn.LeaveGame);
    EXPECT_FALSE(BattleIsOver(turn));
    EXPECT_EQ(roundtest::TopRows(), infoBar);
    EXPECT_EQ(Players[turn.ActivePlayer].Ammo[1], 20) << "the Enter answered the question";
}

TEST(KeysForEverybody, EscAnsweredYesEndsTheGame) {
    StartRound(AfterSetUp + "key Esc\nwait 100\nkey Up\nkey Enter\n");
    BattleTurn turn = SetUpRound();
    PassWithInput(turn);
    EXPECT_TRUE(turn.LeaveGame);
    EXPECT_TRUE(BattleIsOver(turn));
    EXPECT_EQ(QuitMatch, 0) << "only this game ends";
}

TEST(KeysForEverybody, EscOverAPageOnlyBringsThePanelBack) {
    // The script would confirm leaving if the question came up, so LeaveGame staying false shows
    // that it did not.
    StartRound(AfterSetUp + "key Esc\nwait 100\nkey Up\nkey Enter\n");
    BattleTurn turn = SetUpRound();
    PlayerPanelShown = 0;  // a page covers the panel
    PassWithInput(turn);
    EXPECT_FALSE(turn.LeaveGame) << "no question was asked";
    EXPECT_EQ(PlayerPanelShown, 1);
}

TEST(KeysForEverybody, AConfirmedEscPaysTheSurvivorsCountedAsTheyAre) {
    StartRound(AfterSetUp + "key Esc\nwait 100\nkey Up\nkey Enter\n", 3);
    BattleTurn turn = SetUpRound();
    // Picks a player other than the active one, whose turn has to take the Esc.
    int fallen = TurnOrder[3] == turn.ActivePlayer ? TurnOrder[2] : TurnOrder[3];
    Players[fallen].Men = 0;
    // Set by hand along with Men, since no shot was fired that would have counted the loss.
    TanksAlive = 2;
    PassWithInput(turn);
    ASSERT_TRUE(BattleIsOver(turn));
    PayOutGame();
    // The two survivors get 500 points each and the fallen player none; leaving early gives nobody
    // a win.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Players[p].Points, p == fallen ? 0 : 500) << "player " << p;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Players[p].Wins, 0) << "player " << p;
}

}  // namespace
