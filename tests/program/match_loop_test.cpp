// SPDX-License-Identifier: GPL-2.0-or-later
// The match loop driven through the real setup screen, rankings and question
// for a new match on the headless machine: when games are skipped, when a
// match ends early, and when the loop starts again or ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/state.h"
#include "platform/devices.h"
#include "program/match_loop.h"
#include "support/file_test_support.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace {

class MatchLoopTest : public FileFolderTest {
protected:
    // A machine with graphics running `script`; two human players named A
    // and B, the mouse switched off so no cursor glides take time.
    void Start(const std::string& script) {
        testsupport::StartHeadless(script);
        ToolkitInit();
        ASSERT_TRUE(StartGraphics(ProgramColourScheme));
        SetStandardPalette();
        ResetGameState();
        MouseDisabled = 1;
        Players[1].Name = "A";
        Players[2].Name = "B";
        // No game of this test has been played while it still reads 99.
        GameNumber = 99;
    }
};

// "Go for it !" is highlighted when the options page opens; each player then
// answers human and keeps the name.
const char* const StartMatch = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
// Each game holds a battle of the two humans: once the tanks have landed and
// the title notice is gone, Esc and the answer "I think so." end it. Only
// the last of the keys that wait together counts in a battle, hence the pause.
const char* const LeaveBattle = "wait 30000\nkey Esc\nwait 100\nkey Up\nkey Enter\n";
// The question for a new match: the highlight starts on yes.
const char* const AnswerNo = "key Down\nkey Enter\n";
const char* const AnswerYes = "key Enter\n";

TEST_F(MatchLoopTest, AMatchWithoutGamesGoesFromTheSetupToTheQuestion) {
    Start(std::string(StartMatch) + AnswerNo);
    GamesPerMatch = 0;
    RunMatches();
    EXPECT_EQ(GameNumber, 99) << "no game, no rankings";
    EXPECT_FALSE(platform::KeyWaiting()) << "the question read the answer";
}

TEST_F(MatchLoopTest, AGameInWhichNobodyHoldsAWeaponHasNoBattle) {
    // Two computer players without money and with parachutes only: the shop
    // sells them nothing, and each game goes from the shop to the rankings.
    Start("wait 20000\n");
    GamesPerMatch = 2;
    for (int p = 1; p <= 2; ++p) {
        PlayerRecord& player = Players[p];
        player.Human = 0;
        player.Men = 100;
        for (int16_t& units : player.Ammo) units = 0;
        player.Ammo[ItemParachute] = 3;
        player.Money = 0;
        player.Points = 70;
        player.Wins = 1;
    }
    PlayMatchGames();
    EXPECT_EQ(GameNumber, 2);
    for (int p = 1; p <= 2; ++p) {
        const PlayerRecord& player = Players[p];
        EXPECT_EQ(player.Ammo[ItemParachute], 3) << "no game's end used one up";
        EXPECT_EQ(player.Points, 70);
        EXPECT_EQ(player.Wins, 1);
        EXPECT_EQ(player.Money, 0);
    }
}

TEST_F(MatchLoopTest, EscOnTheRankingsEndsTheMatchAfterThatGame) {
    // The rankings of game 1 wait five seconds for a key; Esc comes after three.
    Start(std::string(StartMatch) + LeaveBattle + "wait 3000\nkey Esc\n" + AnswerNo);
    GamesPerMatch = 3;
    RunMatches();
    EXPECT_EQ(GameNumber, 1) << "games 2 and 3 are not started";
    EXPECT_EQ(QuitMatch, 1);
    EXPECT_FALSE(platform::KeyWaiting());
}

TEST_F(MatchLoopTest, EveryGameOfAMatchIsPlayedUntilTheLast) {
    // Each rankings screen but the last waits five seconds for a key, within
    // the wait before the next battle is left.
    Start(std::string(StartMatch) + LeaveBattle + LeaveBattle + LeaveBattle + AnswerNo);
    GamesPerMatch = 3;
    RunMatches();
    EXPECT_EQ(GameNumber, 3);
    EXPECT_EQ(QuitMatch, 0);
    EXPECT_FALSE(platform::KeyWaiting());
}

TEST_F(MatchLoopTest, YesStartsAgainAtTheSetupScreenWhichClearsTheEarlierEsc) {
    // Match 1: Esc on the options page, then yes. Match 2 plays its one game
    // (the Esc of match 1 must not skip it), then no.
    Start(std::string("key Esc\n") + AnswerYes + StartMatch + LeaveBattle + AnswerNo);
    GamesPerMatch = 1;
    RunMatches();
    EXPECT_EQ(GameNumber, 1);
    EXPECT_EQ(QuitMatch, 0);
    EXPECT_FALSE(platform::KeyWaiting()) << "the second setup and question read their keys";
}

TEST_F(MatchLoopTest, TheDemonstrationEndsWhenAKeyAsksToQuit) {
    // The demonstration answers the question for a new match itself; only
    // leaving the loop at a quit request ends it. Run apart, so a loop that
    // never ends fails by the alarm instead of hanging the tests.
    EXPECT_EXIT(
        {
            alarm(10);
            // The key comes about when the tanks have landed and the title
            // notice of the first game is gone; it comes again every two
            // seconds, since the tanks' landing at the start of every game,
            // the title notice and a lucky shot's table all drop the keys
            // pressed while they last.
            std::string script = "wait 10000\n";
            for (int i = 0; i < 10; ++i) script += "key Esc\nwait 2000\n";
            Start(script);
            DemoMode = 1;
            GamesPerMatch = 50;
            RunMatches();
            bool ended = QuitMatch == 1 && GameNumber >= 1 && GameNumber < 50;
            std::_Exit(ended ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
