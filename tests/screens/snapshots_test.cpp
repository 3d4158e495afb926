// SPDX-License-Identifier: GPL-2.0-or-later
// Every page and overlay drawn once and written as a PNG picture into the
// build tree's test-files/screens-snapshots folder, for a look by eye; the test
// checks each picture's hash, so a changed pixel or colour fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "screens/dialogs_questions.h"
#include "screens/game_status.h"
#include "screens/help_page.h"
#include "screens/lucky_shots.h"
#include "screens/rankings.h"
#include "screens/setup_options.h"
#include "screens/title_notice.h"
#include "screens_fixture.h"
#include "toolkit/panels.h"

using namespace screenstest;

namespace {

using Snapshots = ScreensTest;

// Puts a page's state and key script in place, lets the page draw, then compares the screen with a
// stored hash. Most pictures are taken once the page has returned or thrown; the setup pages are
// snapped by their own script while they run, so SetupPages checks and copies those files itself.
// State set before a page draws can show in its picture, and so belongs to what the hash fixes.
std::filesystem::path SnapshotFolder() {
    return std::filesystem::path(testsupport::TestFolderRoot()) / "screens-snapshots";
}

// The battle's colours of the top bar and a frame around it.
void BattleTopBar() {
    // Components run from 0 to 63, so 63, 63, 63 is full white. StartBattleScreen sets the same
    // three registers.
    platform::SetColourRegister(11, 16, 51, 63);
    platform::SetColourRegister(15, 63, 63, 63);
    platform::SetColourRegister(14, 0, 0, 32);
    DrawThickBevel(0, 0, 639, 58, false);
}

TEST_F(Snapshots, SetupPages) {
    // In a value menu Esc moves the highlight to the way out and Enter takes it, so that pair
    // follows each value snap.
    Start(Keys({"Up", "Up"}) + "snap options\n" + GoToOption(7) + Keys({"Enter", "Up"}) +
          "snap value-money\n" + Keys({"Esc", "Enter"}) + GoToOption(6) + Keys({"Enter"}) +
          "snap value-error\n" + Keys({"Esc", "Enter", "End", "Enter"}) + Keys({"Enter"}) +
          "text Alice\n" + Keys({"Enter", "Down"}) + "snap names-human\n" + Keys({"Enter"}) +
          "snap names-computer\n" + Keys({"Enter"}) + "snap names-done\n");
    PlayerCount = 3;
    // The script runs out before the setup is finished, hence the throw. The snap lines write
    // their files during this call, so the checks must follow it.
    EXPECT_THROW(RunSetup(), platform::QuitRequested);
    // The script's snapshots land in the test's folder; keep them with the others.
    std::filesystem::create_directories(SnapshotFolder());
    const struct {
        const char* name;
        uint64_t hash;
    } pictures[] = {{"options", 0x694a4178f4e442ffULL},
                    {"value-money", 0x930f7a214b272f8cULL},
                    {"value-error", 0x6223837d7c545f2bULL},
                    {"names-human", 0x6f2848dd89d36289ULL},
                    {"names-computer", 0x4d18efbf6826db78ULL}};
    for (const auto& picture : pictures) {
        std::string file = std::string(picture.name) + ".png";
        // A missing file ends the test here, before copy_file would throw on it.
        ASSERT_TRUE(FileExists(file)) << picture.name;
        testsupport::ExpectPngPicture(folder_ + "/" + file, picture.hash);
        // Without overwrite_existing the copy left by an earlier run would make this one throw.
        std::filesystem::copy_file(std::filesystem::path(folder_) / file, SnapshotFolder() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(Snapshots, NamesPageOfTenPlayers) {
    std::string script = Keys({"Enter"});
    for (int i = 1; i <= 10; ++i) {
        // Players 3, 6 and 9 take the second branch, without typed text; the others get names from
        // Player 1111 to Player 11110.
        script += i % 3 ? Keys({"Enter"}) + "text Player " + std::to_string(i * 1111) + "\n" + Keys({"Enter"})
                        : Keys({"Down", "Enter", "End", "Enter"});
    }
    Start(script);
    PlayerCount = 10;
    RunSetup();
    Snapshot("names-ten", 0x8e904eed286d993bULL);
    // Every row keeps its number in the player's colour after its marker is gone.
    EXPECT_EQ(TextMismatches(60, 35 * 10 + 55, " 10", 10, 2), 0);
    // Row n is read at y = 35 * n + 55, so 90 here and 405 for row 10.
    EXPECT_EQ(TextMismatches(60, 35 * 1 + 55, "  1", 1, 2), 0);
}

TEST_F(Snapshots, RankingsAndNewMatch) {
    PlayerCount = 4;
    // A hex escape swallows every hex digit after it; it ends at \xFE only because R is not one.
    const char* names[] = {"Alice", "\xFERook", "Bob", "Carla the Great"};
    for (int i = 1; i <= 4; ++i) {
        Players[i].Name = names[i - 1];
        // Gives 1, 2, 0, 1 wins: players 1 and 4 tie, with 12345 and 49380 points.
        Players[i].Wins = static_cast<uint8_t>(i % 3);
        Players[i].Points = 12345 * i;
    }
    GameNumber = 2;
    GamesPerMatch = 10;
    ShowRankings();
    Snapshot("rankings", 0x1b06e22b76dd5ca5ULL);
    Start(Keys({"Down"}));
    GameNumber = 10;
    for (int i = 1; i <= 4; ++i) Players[i].Name = names[i - 1];
    PlayerCount = 4;
    GamesPerMatch = 10;
    ShowRankings();
    EXPECT_THROW(AskNewMatch(), platform::QuitRequested);
    Snapshot("new-match", 0x868153635069182eULL);
    EXPECT_FALSE(ScreenBlank());
}

TEST_F(Snapshots, Overlays) {
    BattleTopBar();
    ShowHelpPage();
    Snapshot("help", 0x68045b5ae9242bf6ULL);
    PlayerCount = 7;
    const char* names[] = {"Alice", "Bob", "\xFEVexor", "Dora", "Ed", "Flo", "Gus"};
    for (int k = 1; k <= 7; ++k) {
        Players[k].Name = names[k - 1];
        // Gives 87, 74, 0, 48, 35, 22 and 9, so only player 3 has none left.
        Players[k].Men = static_cast<int16_t>(k == 3 ? 0 : 100 - 13 * k);
        TurnOrder[k] = static_cast<uint8_t>(8 - k);
    }
    GameNumber = 4;
    ShowGameStatus(3, 1.25);
    Snapshot("status", 0x555a070ce7a1c6a0ULL);
    ShowLuckyShots(0);
    Snapshot("lucky", 0xf7f3e002275e27b7ULL);
    ShowTitleNotice();
    Snapshot("title", 0xb0a27659e1a4607aULL);
    Start(Keys({"Up"}));
    BattleTopBar();
    EXPECT_THROW(AskQuitGame(), platform::QuitRequested);
    Snapshot("quit", 0xbbdcae92ee8b78f5ULL);
    EXPECT_FALSE(ScreenBlank());
}

}  // namespace
