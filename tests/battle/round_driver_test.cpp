// SPDX-License-Identifier: GPL-2.0-or-later
// A game's set-up, the end of a game, the demonstration's way out, and the
// turn loop resting while a human thinks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_payout.h"
#include "battle/round_fixture.h"

namespace {

using roundtest::AfterSetUp;
using roundtest::SetUpRound;
using roundtest::StartRound;

// Both checks rest on the drawn order being a permutation. `count` distinct numbers with smallest
// 1 and largest `count` can only be 1 to `count`, each held once. The order is drawn inside
// `SetUpRound`, so the expected starter has to be looked up afterwards and not fixed in advance.
TEST(SetUp, TheTurnOrderHoldsEveryPlayerOnceAndTheLeftmostArmedTankBegins) {
    for (int count = 2; count <= MaxPlayers; ++count) {
        // Each size starts from a new fixture, because `StartRound` gives every player 20 units of
        // weapon 1 again. The next loop then takes them from all but two.
        StartRound("", count);
        // Only players 2 and the last hold a weapon.
        for (int p = 1; p <= count; ++p) Players[p].Ammo[1] = (p == 2 || p == count) ? 5 : 0;
        BattleTurn turn = SetUpRound();
        std::set<int> seen;
        for (int k = 1; k <= count; ++k) seen.insert(TurnOrder[k]);
        EXPECT_EQ(static_cast<int>(seen.size()), count);
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), count);
        // The search ends because the order holds player 2. With two players both conditions name
        // player 2, so `first` is 1 or 2 depending on where that tank stands; player 1 is unarmed
        // and must be skipped even when leftmost.
        int first = 1;
        while (TurnOrder[first] != 2 && TurnOrder[first] != count) ++first;
        EXPECT_EQ(TurnPosition, first) << count << " players";
        EXPECT_EQ(turn.ActivePlayer, TurnOrder[first]);
        EXPECT_EQ(TanksAlive, count);
        EXPECT_EQ(AttemptNumber, 1);
    }
}

// Values that differ from the expected ones are planted before the set-up, so a pass shows that
// the set-up itself writes them. `BattleErrorRate`, for example, starts at 1 and must end at the
// 37.5 of `ErrorRate`.
TEST(SetUp, TheGameStartsFresh) {
    StartRound("");
    ErrorRate = 37.5;
    BattleErrorRate = 1;
    AttemptNumber = 9;
    TanksAlive = 0;
    SpeedFactor = 0;
    BattleTurn turn = SetUpRound();
    EXPECT_EQ(BattleErrorRate, 37.5);
    EXPECT_EQ(AttemptNumber, 1);
    EXPECT_EQ(TanksAlive, 2);
    EXPECT_EQ(SpeedFactor, NominalSpeedFactor);
    EXPECT_FALSE(turn.LeaveGame);
    EXPECT_EQ(PlayerPanelShown, 1) << "the first player's panel is up";
    struct Expected {
        int colour, red, green, blue;
    };
    for (Expected e : {Expected{11, 16, 51, 63}, Expected{15, 63, 63, 63}, Expected{14, 0, 0, 32}}) {
        platform::ColourRegister reg = platform::GetColourRegister(e.colour);
        EXPECT_EQ(reg.red, e.red) << "colour " << e.colour;
        EXPECT_EQ(reg.green, e.green) << "colour " << e.colour;
        EXPECT_EQ(reg.blue, e.blue) << "colour " << e.colour;
    }
    for (int p = 1; p <= 2; ++p) {
        EXPECT_GT(Players[p].Y, 87) << "the tanks have landed";
        // A tank is drawn in the colour with its player's number, so the pixel at its own position
        // must read 1 or 2. This ties the stored landing position to what the screen shows.
        EXPECT_EQ(platform::GetPixel(Players[p].X, Players[p].Y), p);
    }
}

// Repeated set-ups on one machine check values that are drawn at random, so the test uses limits
// and not exact results. `SetUpRound` is called again without `StartRound`, which shows that each
// set-up draws anew.
TEST(SetUp, WallsAndWindAreDrawnForEachGame) {
    StartRound("");
    std::set<int> walls;
    int gentle = 0;
    const int games = 40;
    for (int game = 0; game < games; ++game) {
        ReflectingWalls = 1;
        SetUpRound();
        walls.insert(WallsThisRound);
        EXPECT_LE(std::abs(Wind), 1000);
        gentle += std::abs(Wind) < 300;
    }
    EXPECT_EQ(walls, (std::set<int>{0, 1})) << "random walls come and go";
    // |1000 w^5| < 300 for |w| < 0.786: about four games in five.
    EXPECT_GE(gentle, games * 6 / 10);
    // At least 24 of the 40 winds must be gentle, where about 31 are expected, and at least one
    // must reach 300. A wind stuck at zero would therefore fail here.
    EXPECT_LT(gentle, games);
    // Settings 0 and 2 leave nothing to chance: walls are off for 0 and on for 2, so one set-up
    // each is enough.
    for (int setting : {0, 2}) {
        ReflectingWalls = static_cast<uint8_t>(setting);
        SetUpRound();
        EXPECT_EQ(WallsThisRound, setting == 2 ? 1 : 0);
    }
}

struct PanelCase {
    uint8_t wanted, human, disabled, shown;
};

class MousePanelAtStartTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(MousePanelAtStartTest, ThePanelIsShownToAHumanWhoWantsItWhileTheMouseIsOn) {
    const PanelCase& c = GetParam();
    StartRound("");
    // Both players get the same kind, because who begins depends on the drawn order and the panel
    // belongs to whoever that is.
    for (int p = 1; p <= 2; ++p) Players[p].Human = c.human;
    MousePanelWanted = c.wanted;
    MouseDisabled = c.disabled;
    SetUpRound();
    EXPECT_EQ(MousePanelShown, c.shown);
    EXPECT_EQ(MouseActive, c.shown == 1) << "the cursor goes with the panel";
}

// The first case meets all three conditions; each of the others breaks exactly one, so no
// condition can be dropped unnoticed.
INSTANTIATE_TEST_SUITE_P(SetUp, MousePanelAtStartTest,
                         ::testing::Values(PanelCase{1, 1, 0, 1}, PanelCase{0, 1, 0, 0}, PanelCase{1, 0, 0, 0},
                                           PanelCase{1, 1, 1, 0}));

TEST(SetUp, AButtonStillHeldIsReleasedBeforeTheFirstTurn) {
    // The button that left the shop is still down while the tanks land; the
    // game waits for its release, so it does not fire the first shot.
    StartRound("press left\nwait 60000\nrelease left\nwait 300000\n");
    BattleTurn turn = SetUpRound();
    EXPECT_FALSE(MouseButtonDown());
    EXPECT_GE(roundtest::Milliseconds(), 60000);
    // The starter is kept before the pass, since a shot would hand the turn on and change
    // `ActivePlayer`.
    int first = turn.ActivePlayer;
    PlayTurnPass(turn);
    EXPECT_EQ(turn.PassKey, KeyNone);
    EXPECT_EQ(Players[first].Ammo[1], 20) << "no shot";
}

TEST(SetUp, AButtonHeldWithAKeyWaitingIsStillWaitedOut) {
    // The tanks have landed when the key comes; it waits for the first
    // turn, and the set-up lets the two seconds to the release pass.
    StartRound("press left\nwait 20000\nkey x\nwait 2000\nrelease left\nwait 300000\n");
    // `turn` is declared outside the macro so that the set-up's result can be assigned within
    // `EXPECT_NO_THROW`. The release comes at 20000 + 2000 = 22000 virtual milliseconds, the least
    // the clock may show afterwards.
    BattleTurn turn{};
    EXPECT_NO_THROW(turn = SetUpRound()) << "the wait for the release spun";
    EXPECT_FALSE(MouseButtonDown());
    EXPECT_GE(roundtest::Milliseconds(), 22000);
    EXPECT_EQ(platform::KeysPending(), 1) << "the key is left for the turn";
}

TEST(SetUp, TheTitleNoticeOnlyInTheFirstGame) {
    for (int game : {1, 2}) {
        StartRound("");
        GameNumber = static_cast<uint8_t>(game);
        // `StartRound` installs a new watcher with no colour to watch and sets `GameNumber` to 2,
        // so both settings must follow it. The watcher looks only when the program sleeps, and
        // keeps the highest count from a single look.
        roundtest::watcher->watchedColour = 12;  // the title's shadow
        SetUpRound();
        if (game == 1) {
            EXPECT_GT(roundtest::watcher->mostWatched, 100);
        } else {
            EXPECT_EQ(roundtest::watcher->mostWatched, 0);
        }
    }
}

// One state of the game and whether it counts as over. `what` becomes the test's name, so it must
// be unique and made of letters, digits and underscores.
struct EndCase {
    const char* what;
    bool leave;
    int alive;
    int attempt;
    bool armed;
    bool over;
};

class EndConditionTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndConditionTest, TheGameEndsWhenItShould) {
    const EndCase& c = GetParam();
    StartRound("", 3);
    BattleTurn turn{};
    turn.ActivePlayer = 1;
    turn.LeaveGame = c.leave;
    TanksAlive = static_cast<uint8_t>(c.alive);
    AttemptNumber = static_cast<uint8_t>(c.attempt);
    // `StartRound` hands out weapon 1 alone, so clearing that slot disarms all three. The
    // parachutes given to player 2 must not keep the game going.
    if (!c.armed) {
        for (int p = 1; p <= 3; ++p) Players[p].Ammo[1] = 0;
        Players[2].Ammo[ItemParachute] = 3;  // not a weapon
    }
    EXPECT_EQ(BattleIsOver(turn), c.over);
}

// The cases sit on both sides of each limit: attempt 20 against 21, and two tanks left against
// one. Each case that ends the game departs from the running one in a single deciding condition.
INSTANTIATE_TEST_SUITE_P(
    EndOfAGame, EndConditionTest,
    ::testing::Values(EndCase{"going_on", false, 3, 1, true, false},
                      EndCase{"attempt_20_goes_on", false, 3, 20, true, false},
                      EndCase{"after_attempt_20", false, 3, 21, true, true},
                      EndCase{"two_left", false, 2, 5, true, false},
                      EndCase{"one_left", false, 1, 5, true, true},
                      EndCase{"none_left", false, 0, 5, true, true},
                      EndCase{"nobody_armed", false, 3, 5, false, true},
                      EndCase{"left_on_request", true, 3, 5, true, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

// Each Enter fires one player's only grenade, and the game then ends because nobody holds a
// weapon. The checks afterwards see the state `RunBattle` leaves for the next game, with men and
// power restored but the ammunition still spent.
TEST(EndOfAGame, ABattleOfTwoHumansWithOneShotEachEndsWhenBothHaveFired) {
    StartRound(AfterSetUp + "key Enter\nwait 60000\nkey Enter\nwait 60000\n");
    for (int p = 1; p <= 2; ++p) {
        Players[p].Ammo[1] = 1;
        Players[p].Power = 0;  // a shot that falls back on its own tank's barrel
        Players[p].Angle = 90;
    }
    RunBattle();
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(Players[p].Ammo[1], 0) << "player " << p;
        EXPECT_EQ(Players[p].Men, 100) << "repaired for the next game";
        EXPECT_EQ(Players[p].Power, PresetPower) << "a power of 0 is replaced";
    }
}

TEST(EndOfAGame, TwoSurvivorsOfTenFireInAttempt20AndThenShareTheFallensBonus) {
    StartRound(AfterSetUp + "key Enter\nwait 1000\nkey Enter\nwait 60000\n", 10);
    BattleTurn turn = SetUpRound();
    // The outermost tanks are left and fire off the field, away from all.
    int left = TurnOrder[1];
    // The last position matters: the turn order wraps after this tank's shot, and that wrap raises
    // `AttemptNumber` from 20 to 21. The first shot goes from position 1 to 10 without a wrap.
    int right = TurnOrder[10];
    for (int k = 2; k <= 9; ++k) Players[TurnOrder[k]].Men = 0;
    // Setting `Men` to 0 by hand does not lower the count of living tanks, so it is set to match.
    TanksAlive = 2;
    AttemptNumber = 20;
    // The set-up draws the wind, so it is cleared afterwards. Without wind or walls, the shots at
    // 150 and 30 degrees leave by the left and right edges.
    Wind = 0;
    WallsThisRound = 0;
    // `SetAngle` and `SetPower` name no player, so the turn must be with the intended tank before
    // they are called.
    ASSERT_EQ(turn.ActivePlayer, left);
    SetAngle(150, false);
    SetPower(1000, false);
    platform::WaitForInput();
    PlayTurnPass(turn);
    ASSERT_EQ(turn.ActivePlayer, right) << "the destroyed tanks are passed over";
    EXPECT_EQ(AttemptNumber, 20);
    EXPECT_FALSE(BattleIsOver(turn)) << "attempt 20 is played to its end";
    SetAngle(30, false);
    SetPower(1000, false);
    platform::WaitForInput();
    PlayTurnPass(turn);
    EXPECT_EQ(AttemptNumber, 21);
    EXPECT_TRUE(BattleIsOver(turn)) << "no attempt 21";
    // A hit would change the number of survivors and with it the payout, so this is settled before
    // `PayOutGame` runs.
    ASSERT_EQ(TanksAlive, 2) << "the shots left the field";
    PayOutGame();
    for (int p = 1; p <= 10; ++p) {
        bool survivor = p == left || p == right;
        EXPECT_EQ(Players[p].Points, survivor ? 4000 : 0) << "player " << p;
        EXPECT_EQ(Players[p].Money, survivor ? 4000 : 0) << "player " << p;
        EXPECT_EQ(Players[p].Wins, 0) << "player " << p;
        EXPECT_EQ(Players[p].Ammo[1], survivor ? 19 : 20) << "player " << p;
    }
}

class DemonstrationKeyTest : public ::testing::TestWithParam<const char*> {};

// Any key, also one that would show a page or ask the question, only ends
// the game and the match: no page, no question, no shot.
TEST_P(DemonstrationKeyTest, AnyKeyEndsTheGameAndTheMatchBeforeTheComputerFires) {
    StartRound(AfterSetUp + "key " + GetParam() + "\n");
    DemoMode = 1;
    for (int p = 1; p <= 2; ++p) Players[p].Human = 0;
    BattleTurn turn = SetUpRound();
    // This lets the script's long wait pass so that the key is already there when the pass begins.
    // The clock is read only afterwards, which keeps that wait out of the 50 milliseconds.
    platform::WaitForInput();
    std::vector<uint8_t> infoBar = roundtest::TopRows();
    int64_t start = roundtest::Milliseconds();
    PlayTurnPass(turn);
    EXPECT_LT(roundtest::Milliseconds() - start, 50) << "no page was shown";
    EXPECT_EQ(roundtest::TopRows(), infoBar) << "the top bar was left alone";
    EXPECT_TRUE(turn.LeaveGame);
    EXPECT_EQ(QuitMatch, 1);
    EXPECT_TRUE(BattleIsOver(turn));
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(Players[p].Ammo[1], 20) << "nobody fired";
}

INSTANTIATE_TEST_SUITE_P(Demonstration, DemonstrationKeyTest,
                         ::testing::Values("x", "Esc", "F1", "Space", "1", "A", "L", "Enter"));

TEST(Demonstration, AClickEndsItUnlessTheMouseIsOff) {
    for (int disabled : {0, 1}) {
        // The first round sets `QuitMatch` to 1, so the second needs the fresh state from
        // `StartRound` to show that an ignored click leaves it at 0.
        StartRound(AfterSetUp + "click 320 240 left\n");
        DemoMode = 1;
        MouseDisabled = static_cast<uint8_t>(disabled);
        for (int p = 1; p <= 2; ++p) Players[p].Human = 0;
        BattleTurn turn = SetUpRound();
        platform::WaitForInput();
        PlayTurnPass(turn);
        EXPECT_EQ(turn.LeaveGame, disabled == 0);
        EXPECT_EQ(QuitMatch, disabled == 0 ? 1 : 0);
    }
}

TEST(Demonstration, AComputerPlayerFiresOncePerPass) {
    StartRound("");
    DemoMode = 1;
    for (int p = 1; p <= 2; ++p) Players[p].Human = 0;
    BattleTurn turn = SetUpRound();
    int first = turn.ActivePlayer;
    PlayTurnPass(turn);
    int16_t held = 0;
    // All weapons are added up because the computer may choose its own. The player began with 20
    // units in total, so one shot leaves 19.
    for (int w = 1; w <= WeaponCount; ++w) held = static_cast<int16_t>(held + Players[first].Ammo[w]);
    EXPECT_EQ(held, 19);
    EXPECT_FALSE(turn.LeaveGame);
}

// The battle runs in a child process. If the loop spins, the alarm's signal kills the child after
// 20 real seconds, which is not an exit with code 0. A loop that does finish must also have polled
// fewer than 100000 times and waited for input at least once, or the child exits with 3.
TEST(Idle, TheTurnLoopSleepsWhileAHumanThinks) {
    // A human thinks for five virtual minutes, then leaves the game. A loop
    // that polls without waiting never lets the virtual time pass, so it is
    // run apart and stopped by an alarm.
    EXPECT_EXIT(
        {
            alarm(20);
            StartRound(AfterSetUp + "wait 300000\nkey Esc\nwait 100\nkey Up\nkey Enter\n");
            long pumpsBefore = 0;
            RunBattle();
            bool calm = roundtest::watcher->pumps - pumpsBefore < 100000 && roundtest::watcher->idles > 0;
            std::_Exit(calm ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
