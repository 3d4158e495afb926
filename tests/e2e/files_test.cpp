// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture_text.h"
#include "run_boomvale.h"
#include "support/pictures.h"

namespace {

std::string Record(const std::string& name, uint32_t score) {
    std::string record(20, '\0');
    record[0] = static_cast<char>(name.size());
    record.replace(1, name.size(), name);
    for (size_t i = 0; i < 4; ++i) record[16 + i] = static_cast<char>((score >> (8 * i)) & 0xFF);
    return record;
}

std::string DefaultScoreFile() {
    std::string bytes;
    for (int i = 1; i <= 9; ++i) bytes += Record("Tank " + std::to_string(i), static_cast<uint32_t>(11000 - 1000 * i));
    return bytes + Record("Tank10", 1000);
}

// On the options page: SoundFX off, then "Go for it !". On the names page:
// player 1 a human named Alice, player 2 the first computer personality.
const char* const SetupScript =
    "key Home\n"
    "key Enter\n"
    "key End\n"
    "key Enter\n"
    "key Enter\n"
    "text Alice\n"
    "key Enter\n"
    "key Down\n"
    "key Enter\n"
    "key Enter\n";

TEST(FilesEndToEndTest, TheSetupWritesTheSettingsFileByteForByte) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, SetupScript));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.ini"),
              "BoomVale - Initialization File\r\n"
              "\r\n"
              "SoundFX                  No\r\n"
              "Flight SoundFX           No\r\n"
              "Reflecting Walls        RND\r\n"
              "Show Trace              Yes\r\n"
              "Money from Start : $     0\r\n"
              "Games per Match          10\r\n"
              "Number of Players         2\r\n"
              "\r\n"
              "Players :\r\n"
              "\r\n"
              "Alice\r\n"
              "\xfe" "Obliterant\r\n");
    EXPECT_EQ(e2e::FolderEntries(folder), (std::vector<std::string>{"Boomvale.ini", "Boomvale.sco"}));
}

TEST(FilesEndToEndTest, ASettingsFileIsReadAndWrittenBackInItsOwnLayout) {
    std::string folder = e2e::FreshTestFolder();
    e2e::WriteFile(folder + "/Boomvale.ini",
                   "anything\n\nsound: ja\nflight: 1\nwalls: no\ntrace: no\n"
                   "Money from Start : $  -250000\nGames: 3\nPlayers: 3\n\n\n\n"
                   "Bob\nA name longer than fifteen\n\xfe" "Rook\n");
    // Go for it; Bob and the long name stay humans with their names, Rook a
    // computer player.
    std::string script = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, script));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.ini"),
              "BoomVale - Initialization File\r\n"
              "\r\n"
              "SoundFX                 Yes\r\n"
              "Flight SoundFX          Yes\r\n"
              "Reflecting Walls         No\r\n"
              "Show Trace               No\r\n"
              "Money from Start : $ 100000\r\n"
              "Games per Match           3\r\n"
              "Number of Players         3\r\n"
              "\r\n"
              "Players :\r\n"
              "\r\n"
              "Bob\r\n"
              "A name longer t\r\n"
              "\xfe" "Rook\r\n");
}

TEST(FilesEndToEndTest, LeavingTheOptionsPageWritesNoSettingsFile) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, "key Esc\nkey Down\nkey Enter\n"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"Boomvale.sco"});
}

TEST(FilesEndToEndTest, ARunWithoutLuckyShotsSavesTheDefaultTable) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, SetupScript));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), DefaultScoreFile());
}

TEST(FilesEndToEndTest, TheLoadedTableIsSavedAgainWhenTheWindowCloses) {
    std::string folder = e2e::FreshTestFolder();
    // Unsorted, a computer personality, 65535 and a negative score, and
    // twenty more bytes that the save drops.
    std::string table = Record("\xfe" "Vexor", 65535) + Record("Low", 5) + Record("Minus", 0xFFFFFFF6u);
    for (int i = 4; i <= 10; ++i) table += Record("Entry" + std::to_string(i), 100u * static_cast<uint32_t>(i));
    e2e::WriteFile(folder + "/Boomvale.sco", table + std::string(20, '\x7f'));
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, "wait 100\n"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), table);
}

TEST(FilesEndToEndTest, AMatchOf255GamesEnds) {
    std::string folder = e2e::FreshTestFolder();
    e2e::WriteFile(folder + "/Boomvale.ini",
                   "\r\n\r\n\r\n\r\n\r\n\r\n\r\nGames per Match 255\r\nNumber of Players 2\r\n\r\n\r\n\r\nA\r\nB\r\n");
    // Go for it, two humans keeping their names; then every game's battle,
    // left after 30 seconds with Esc and "I think so." (the rankings of the
    // game before wait their five seconds within that time); then the
    // question for a new match, where the script is used up.
    // A second after the last battle the screen shows the rankings after the
    // last game, under the question.
    std::string script = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    for (int game = 1; game <= 255; ++game) script += "wait 30000\nkey Esc\nwait 100\nkey Up\nkey Enter\n";
    script += "wait 1000\nsnap last\n";
    e2e::RunOptions options = e2e::Headless(folder, script);
    options.environment["BOOMVALE_SNAPSHOTS"] = folder;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0;
    std::vector<uint32_t> last = testsupport::ReadPng(folder + "/last.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_EQ(e2e::TextDifference(last, 50, 20, "Rankings after 255 of 255 Games", 1, 2), "");
    // 255 battles of 30.1 seconds each: 7675.5 seconds and the setup.
    EXPECT_NE(e2e::WithoutTypewriterBlocks(run.out).find("You played 2 hours,  7 minutes"),
              std::string::npos)
        << e2e::WithoutTypewriterBlocks(run.out);
}

}  // namespace
