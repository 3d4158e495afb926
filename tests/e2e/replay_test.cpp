// SPDX-License-Identifier: GPL-2.0-or-later
// Recorded games replayed by the program itself: what the terminal said and
// which data folder the game entered are recorded answers, so a replay
// elsewhere writes what the game wrote, and only where the replay runs.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_boomvale.h"

namespace {

namespace fs = std::filesystem;

// A replay, headless, in `folder` of a recording `path`.
e2e::RunOptions Replay(const std::string& folder, const std::string& path) {
    // Built from empty options instead of e2e::Headless, because a replay needs no script: its
    // input comes from the recording.
    e2e::RunOptions options;
    options.environment["BOOMVALE_DRIVER"] = "headless";
    options.environment["BOOMVALE_REPLAY"] = path;
    options.currentFolder = folder;
    return options;
}

}  // namespace

// Each width is played and replayed in turn. The replay is given no terminal width, so it can
// match the game's output only by using the recorded one.
TEST(ReplayEndToEndTest, TheFarewellIsLaidOutForTheRecordedTerminal) {
    // The farewell ends its line only where the terminal is wider than the
    // text; a replay into a pipe writes what the narrow terminal got.
    std::string folder = e2e::FreshTestFolder();
    // One width on either side of the farewell's length, so that both layouts are covered.
    for (int columns : {30, 200}) {
        std::string recording = folder + "/game-" + std::to_string(columns) + ".bvr";
        e2e::RunOptions options = e2e::Headless(folder, "wait 1000\n");
        options.terminalColumns = columns;
        options.environment["BOOMVALE_RECORD"] = recording;
        e2e::RunResult played = e2e::RunBoomvale(folder, options);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        // The replay gets a folder of its own, apart from the one the game was played in.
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
    // The five Enter keys take the game past its options, which leaves a settings file to compare.
    e2e::RunOptions options =
        e2e::Headless(folder, "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n");
    options.arguments = {"--data-folder"};
    options.currentFolder = folder + "/play";
    options.environment["HOME"] = folder + "/home";
    options.environment["XDG_DATA_HOME"] = folder + "/data";
    options.environment["BOOMVALE_RECORD"] = folder + "/game.bvr";
    e2e::RunResult played = e2e::RunBoomvale(folder, options);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // The program adds its own "boomvale" folder below XDG_DATA_HOME. The contents are the
    // yardstick for the replay, so they must not be empty.
    std::string saved = e2e::ReadFile(folder + "/data/boomvale/Boomvale.ini");
    ASSERT_FALSE(saved.empty());

    // Another player, another home: nothing is made there.
    fs::create_directories(folder + "/replay");
    fs::create_directories(folder + "/other-home");
    e2e::RunOptions again = Replay(folder + "/replay", folder + "/game.bvr");
    again.environment["HOME"] = folder + "/other-home";
    // Unlike other-home, this folder is not made beforehand: its mere existence afterwards would
    // show that the replay had entered a data folder.
    again.environment["XDG_DATA_HOME"] = folder + "/other-data";
    e2e::RunResult replayed = e2e::RunBoomvale(folder, again);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    // The game wrote its settings in the data folder, while the replay writes the same bytes in
    // its current folder.
    EXPECT_EQ(e2e::ReadFile(folder + "/replay/Boomvale.ini"), saved);
    EXPECT_FALSE(fs::exists(folder + "/other-data"));
    EXPECT_TRUE(fs::is_empty(folder + "/other-home"));
}

TEST(ReplayEndToEndTest, ARecordingThatCannotBeCreatedIsOneLineAndExitTwo) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 1000\n");
    // The parent folder is missing, so creating the file fails whatever rights the user has.
    options.environment["BOOMVALE_RECORD"] = folder + "/no-such-folder/game.bvr";
    e2e::RunResult played = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(played.exitCode, 2);
    EXPECT_EQ(played.err, "boomvale: cannot write the recording \"" + folder +
                              "/no-such-folder/game.bvr\": No such file or directory\n");
}

TEST(RecordEndToEndTest, ARecordingNeverOverwritesAFileUnlessAsked) {
    std::string folder = e2e::FreshTestFolder();
    std::string path = folder + "/game.bvr";
    e2e::WriteFile(path, "a letter, not a game");
    struct Case {
        std::vector<std::string> arguments;
        const char* variable;
    };
    // The recording is named once by the option with a full path and once by the variable with a
    // relative one. Both mean the same existing file and must be refused alike.
    for (const Case& c : {Case{{"--record", path}, ""}, Case{{}, "game.bvr"}}) {
        e2e::RunOptions options = e2e::Headless(folder, "wait 1000\n");
        options.arguments = c.arguments;
        options.environment["BOOMVALE_RECORD"] = c.variable;
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, 2) << c.variable;
        EXPECT_NE(run.err.find("the file exists already, and nothing is overwritten"), std::string::npos)
            << run.err;
        // Checked after each refusal: the file must not even have been emptied.
        EXPECT_EQ(e2e::ReadFile(path), "a letter, not a game");
    }
    e2e::RunOptions over = e2e::Headless(folder, "wait 1000\n");
    over.arguments = {"--record-over", path};
    ASSERT_EQ(e2e::RunBoomvale(folder, over).exitCode, 0);
    e2e::RunOptions replay = Replay(folder, "");
    replay.arguments = {"--replay", path};
    // Replaying the file proves that --record-over put a whole recording in place of the letter.
    e2e::RunResult replayed = e2e::RunBoomvale(folder, replay);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
}

// A game in the window is recorded without being asked, below XDG_STATE_HOME. --no-record, the
// value "off" or a file chosen by the player each leave that folder without a recording.
TEST(RecordEndToEndTest, EveryGameInTheWindowIsKeptUnlessRefused) {
    struct Case {
        std::vector<std::string> arguments;
        const char* variable;
        size_t kept;
    };
    const Case cases[] = {
        {{}, "", 1},
        {{"--no-record"}, "", 0},
        {{}, "off", 0},
        {{"--record", "chosen.bvr"}, "", 0},  // the game goes where the player said
    };
    for (const Case& c : cases) {
        std::string folder = e2e::FreshTestFolder();
        // Headless is not used, since the automatic recording belongs to games in the window.
        // SDL's dummy drivers let that window open without a display.
        e2e::RunOptions options;
        options.arguments = c.arguments;
        options.environment["SDL_VIDEODRIVER"] = "dummy";
        options.environment["SDL_AUDIODRIVER"] = "dummy";
        options.environment["XDG_STATE_HOME"] = folder + "/state";
        options.environment["BOOMVALE_RECORD"] = c.variable;
        int pid = e2e::StartBoomvale(folder, options);
        // The signal must find its handler installed; otherwise it would kill the program before
        // the game could be ended in order.
        ASSERT_TRUE(e2e::WaitForSignalHandler(pid, SIGTERM));
        kill(pid, SIGTERM);
        e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string keptFolder = folder + "/state/boomvale/recordings";
        std::vector<std::string> kept;
        // The folder need not exist when nothing was kept, and its absence counts as no
        // recordings.
        if (fs::exists(keptFolder)) kept = e2e::FolderEntries(keptFolder);
        EXPECT_EQ(kept.size(), c.kept) << c.variable << " " << kept.size();
        // A recording ended by a signal must still be complete enough to replay, here headless
        // although it was played in the window.
        if (kept.size() == 1) {
            e2e::RunResult replayed =
                e2e::RunBoomvale(folder, Replay(folder, keptFolder + "/" + kept[0]));
            EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
        }
    }
}

TEST(ResumeEndToEndTest, AGameEndedHalfwayAndResumedEndsAsTheWholeGame) {
    // The battle of two humans, played whole, and played in two halves: the
    // first recorded and ended where the script runs out (as a closed
    // window ends it), the second resumed from that recording.
    std::string scripts = std::string(BOOMVALE_SOURCE_DIR) + "/tests/scripts/";
    std::string battle;
    // Drops empty lines and comments, so that each remaining line is one command and counting
    // newlines counts commands.
    for (std::string line : [&] {
             std::vector<std::string> lines;
             std::istringstream in(e2e::ReadFile(scripts + "battle.script"));
             for (std::string l; std::getline(in, l);)
                 if (!l.empty() && l[0] != '#') lines.push_back(l);
             return lines;
         }())
        battle += line + "\n";
    // Halfway through the turning of the barrel.
    size_t half = 0;
    // Each round moves to the start of the next line, so after 30 rounds `half` is where the 31st
    // command begins. The script needs at least 30 lines: past the last newline, find returns npos
    // and adding 1 leads back to 0.
    for (int i = 0; i < 30; ++i) half = battle.find('\n', half) + 1;
    // The cut falls between two commands. Both halves get an extra wait at the cut, and the
    // results must match the whole game in spite of it.
    std::string first = battle.substr(0, half) + "wait 1000\n";
    std::string second = "wait 1000\n" + battle.substr(half);
    std::string settings = e2e::ReadFile(scripts + "two-humans.ini");

    std::string folder = e2e::FreshTestFolder();
    // Both games start from the same settings in separate folders, so neither can see the other's
    // score file or pictures.
    for (const char* part : {"whole", "halves"}) {
        fs::create_directories(folder + "/" + part);
        e2e::WriteFile(folder + "/" + part + "/Boomvale.ini", settings);
    }
    e2e::RunOptions whole = e2e::Headless(folder, battle);
    whole.currentFolder = folder + "/whole";
    whole.arguments = {"M"};
    whole.environment["BOOMVALE_SNAPSHOTS"] = folder + "/whole";
    ASSERT_EQ(e2e::RunBoomvale(folder, whole).exitCode, 0);

    e2e::RunOptions half1 = e2e::Headless(folder, first);
    half1.currentFolder = folder + "/halves";
    half1.arguments = {"M", "--record", folder + "/halves/game.bvr"};
    half1.environment["BOOMVALE_SNAPSHOTS"] = folder + "/halves";
    ASSERT_EQ(e2e::RunBoomvale(folder, half1).exitCode, 0);
    e2e::RunOptions half2 = e2e::Headless(folder, second);
    half2.currentFolder = folder + "/halves";
    // Neither M nor the commands of the first half are given again; what they did has to come from
    // the recording. The new recording goes to another file, since the old one is being read.
    half2.arguments = {"--resume", folder + "/halves/game.bvr", "--record", folder + "/halves/whole.bvr"};
    half2.environment["BOOMVALE_SNAPSHOTS"] = folder + "/halves";
    e2e::RunResult resumed = e2e::RunBoomvale(folder, half2);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    // The score file and three pictures must be equal byte for byte. The check for emptiness keeps
    // two missing files from passing as equal.
    for (const char* file : {"Boomvale.sco", "aimed.png", "lucky.png", "rankings.png"}) {
        std::string expected = e2e::ReadFile(folder + "/whole/" + file);
        EXPECT_FALSE(expected.empty()) << file;
        EXPECT_EQ(e2e::ReadFile(folder + "/halves/" + file), expected) << file;
    }
    // The resumed game's recording holds the whole game.
    fs::create_directories(folder + "/replay");
    // Replayed in a third folder. The last picture can be right only if the recording holds both
    // the first half and the part played after the resume.
    e2e::RunResult replayed = e2e::RunBoomvale(folder, Replay(folder + "/replay", folder + "/halves/whole.bvr"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/replay/rankings.png"), e2e::ReadFile(folder + "/whole/rankings.png"));

    // A game that ended as its players chose cannot be resumed.
    e2e::RunOptions ended = e2e::Headless(folder, "key Esc\nwait 500\nkey Down\nkey Enter\n");
    ended.currentFolder = folder + "/halves";
    ended.arguments = {"--record", folder + "/halves/ended.bvr"};
    ASSERT_EQ(e2e::RunBoomvale(folder, ended).exitCode, 0);
    e2e::RunOptions again = e2e::Headless(folder, "");
    again.currentFolder = folder + "/halves";
    again.arguments = {"--resume", folder + "/halves/ended.bvr"};
    e2e::RunResult refused = e2e::RunBoomvale(folder, again);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("ended as its players chose: there is nothing to resume"), std::string::npos)
        << refused.err;
}

TEST(ResumeEndToEndTest, AResumedGameSavesInTheDataFolderItsRecordingUsed) {
    std::string folder = e2e::FreshTestFolder();
    fs::create_directories(folder + "/first");
    fs::create_directories(folder + "/second");
    // Both runs share one XDG_DATA_HOME and differ in their current folder and arguments.
    auto run = [&](const std::string& where, std::vector<std::string> arguments) {
        e2e::RunOptions options = e2e::Headless(folder, "wait 500\n");
        options.currentFolder = folder + "/" + where;
        options.arguments = std::move(arguments);
        options.environment["XDG_DATA_HOME"] = folder + "/data";
        return e2e::RunBoomvale(folder, options);
    };
    ASSERT_EQ(run("first", {"--data-folder", "--record", folder + "/game.bvr"}).exitCode, 0);
    // Removes the first run's table, so that a file found there later must have been written by
    // the resumed game.
    fs::remove(folder + "/data/boomvale/Boomvale.sco");
    // --data-folder is not repeated and the current folder is a different one, so the choice of
    // folder can come only from the recording.
    e2e::RunResult resumed = run("second", {"--resume", folder + "/game.bvr"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_TRUE(fs::exists(folder + "/data/boomvale/Boomvale.sco"));
    EXPECT_FALSE(fs::exists(folder + "/second/Boomvale.sco"));
}
