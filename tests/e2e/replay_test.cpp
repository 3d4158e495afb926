// Recorded games replayed by the program itself: what the terminal said and
// which data folder the game entered are recorded answers, so a replay
// elsewhere writes what the game wrote, and only where the replay runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_boomvale.h"

namespace {

namespace fs = std::filesystem;

// A replay, headless, in `folder` of a recording `path`.
e2e::RunOptions Replay(const std::string& folder, const std::string& path) {
    e2e::RunOptions options;
    options.environment["BOOMVALE_DRIVER"] = "headless";
    options.environment["BOOMVALE_REPLAY"] = path;
    options.currentFolder = folder;
    return options;
}

}  // namespace

TEST(ReplayEndToEndTest, TheFarewellIsLaidOutForTheRecordedTerminal) {
    // The farewell ends its line only where the terminal is wider than the
    // text; a replay into a pipe writes what the narrow terminal got.
    std::string folder = e2e::FreshTestFolder();
    for (int columns : {30, 200}) {
        std::string recording = folder + "/game-" + std::to_string(columns) + ".bvr";
        e2e::RunOptions options = e2e::Headless(folder, "wait 1000\n");
        options.terminalColumns = columns;
        options.environment["BOOMVALE_RECORD"] = recording;
        e2e::RunResult played = e2e::RunBoomvale(folder, options);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        std::string elsewhere = folder + "/replay-" + std::to_string(columns);
        fs::create_directories(elsewhere);
        e2e::RunResult replayed = e2e::RunBoomvale(folder, Replay(elsewhere, recording));
        EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(replayed.out, played.out) << columns << " columns";
    }
}

TEST(ReplayEndToEndTest, AReplayOfAGameInItsDataFolderWritesOnlyWhereItRuns) {
    std::string folder = e2e::FreshTestFolder();
    fs::create_directories(folder + "/play");
    fs::create_directories(folder + "/home");
    e2e::RunOptions options =
        e2e::Headless(folder, "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n");
    options.arguments = {"--data-folder"};
    options.currentFolder = folder + "/play";
    options.environment["HOME"] = folder + "/home";
    options.environment["XDG_DATA_HOME"] = folder + "/data";
    options.environment["BOOMVALE_RECORD"] = folder + "/game.bvr";
    e2e::RunResult played = e2e::RunBoomvale(folder, options);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::string saved = e2e::ReadFile(folder + "/data/boomvale/Boomvale.ini");
    ASSERT_FALSE(saved.empty());

    // Another player, another home: nothing is made there.
    fs::create_directories(folder + "/replay");
    fs::create_directories(folder + "/other-home");
    e2e::RunOptions again = Replay(folder + "/replay", folder + "/game.bvr");
    again.environment["HOME"] = folder + "/other-home";
    again.environment["XDG_DATA_HOME"] = folder + "/other-data";
    e2e::RunResult replayed = e2e::RunBoomvale(folder, again);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(e2e::ReadFile(folder + "/replay/Boomvale.ini"), saved);
    EXPECT_FALSE(fs::exists(folder + "/other-data"));
    EXPECT_TRUE(fs::is_empty(folder + "/other-home"));
}

TEST(ReplayEndToEndTest, ARecordingThatCannotBeCreatedIsOneLineAndExitTwo) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 1000\n");
    options.environment["BOOMVALE_RECORD"] = folder + "/no-such-folder/game.bvr";
    e2e::RunResult played = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(played.exitCode, 2);
    EXPECT_EQ(played.err, "boomvale: cannot write the recording \"" + folder +
                              "/no-such-folder/game.bvr\": No such file or directory\n");
}
