// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games through the headless contract: two humans who aim, fire and
// destroy; a demonstration of ten computer players ended by a key; and the
// same script giving the same pictures and tones twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture_text.h"
#include "run_boomvale.h"
#include "support/pictures.h"

namespace {

// Two humans named A and B, one game.
const char* const TwoHumansOneGame =
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\nGames per Match 1\r\nNumber of Players 2\r\n\r\n\r\n\r\nA\r\nB\r\n";

// "Go for it !" and both players human; the tanks land. On the virtual clock
// from noon the landscape and the turn order are always the same: B, on the
// left, begins. B turns the barrel to 65 degrees (one key a pass: only the
// last waiting key counts), sets the power to 650 and fires; the grenade
// destroys A. The game is over, the rankings are shown and the question for
// a new match waits. The options page is left after half a second, so that
// the battle begins at the moment this landscape is made from.
std::string DestroyingScript() {
    std::string script = "wait 500\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nwait 30000\nsnap landed\n";
    for (int i = 0; i < 20; ++i) script += "key Left\nwait 10\n";
    for (int i = 0; i < 4; ++i) script += "key PgUp\nwait 10\n";
    script += "snap aimed\nkey Enter\nwait 20000\nsnap rankings\n";
    return script;
}

TEST(BattleEndToEndTest, TwoHumansAimFireAndDestroyAndTheRankingsShowTheWin) {
    std::string folder = e2e::FreshTestFolder();
    e2e::WriteFile(folder + "/Boomvale.ini", TwoHumansOneGame);
    e2e::RunOptions options = e2e::Headless(folder, DestroyingScript());
    options.arguments = {"M"};
    options.environment["BOOMVALE_SNAPSHOTS"] = folder;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0;
    std::vector<uint32_t> rankings = testsupport::ReadPng(folder + "/rankings.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    // Row 1: B (colour 2) with the win, 5000 for the shot and 1000 for the
    // fallen tank; row 2: A (colour 1) without.
    EXPECT_EQ(e2e::TextDifference(rankings, 77, 75, "B", 2), "");
    EXPECT_EQ(e2e::TextDifference(rankings, 400, 75, " 1 Win", 6), "");
    EXPECT_EQ(e2e::TextDifference(rankings, 480, 75, "  6000 Points", 6), "");
    EXPECT_EQ(e2e::TextDifference(rankings, 77, 95, "A", 1), "");
    EXPECT_EQ(e2e::TextDifference(rankings, 400, 95, " 0 Wins", 6), "");
    EXPECT_EQ(e2e::TextDifference(rankings, 480, 95, "     0 Points", 6), "");
    // The shot took all of A's 100 men: 5000, a lucky shot in the saved table.
    std::string scores = e2e::ReadFile(folder + "/Boomvale.sco");
    ASSERT_EQ(scores.size(), 200u);
    // Below the default entries of 6000 and 5000: the seventh record, the
    // name "B" and 5000 as a little-endian 32-bit number.
    std::string seventh = scores.substr(6 * 20, 20);
    EXPECT_EQ(seventh.substr(0, 2), std::string("\x01" "B"));
    EXPECT_EQ(seventh.substr(16, 4), std::string("\x88\x13\x00\x00", 4));
}

TEST(BattleEndToEndTest, ADemonstrationOfTenComputerPlayersEndsWithAKey) {
    // Five virtual minutes of battles, then a key. Should a key come while
    // a lucky shot is shown (which drops keys), the next one ends it.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options =
        e2e::Headless(folder, "wait 300000\nkey x\nwait 20000\nkey x\nwait 20000\nkey x\n");
    options.arguments = {"D"};
    options.environment["BOOMVALE_SPEAKER_LOG"] = folder + "/speaker.log";
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\r\n\r\n") << "the short farewell";
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << "the lucky shots are saved";
    std::string log = e2e::ReadFile(folder + "/speaker.log");
    ASSERT_FALSE(log.empty()) << "the battles made their sounds";
    size_t lastLine = log.rfind('\n', log.size() - 2);
    long lastMs = std::stol(log.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
    EXPECT_GT(lastMs, 300000) << "the battles went on until the key";
    EXPECT_LT(lastMs, 345000);
}

TEST(BattleEndToEndTest, TheSameScriptGivesTheSamePicturesAndTones) {
    std::string runs[2];
    for (std::string& folder : runs) {
        folder = e2e::FreshTestFolder();
        e2e::WriteFile(folder + "/Boomvale.ini", TwoHumansOneGame);
        e2e::RunOptions options = e2e::Headless(folder, DestroyingScript());
        options.environment["BOOMVALE_SNAPSHOTS"] = folder;
        options.environment["BOOMVALE_SPEAKER_LOG"] = folder + "/speaker.log";
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    for (const char* file : {"landed.png", "aimed.png", "rankings.png", "speaker.log", "Boomvale.sco"}) {
        std::string first = e2e::ReadFile(runs[0] + "/" + file);
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, e2e::ReadFile(runs[1] + "/" + file)) << file;
    }
}

}  // namespace
