// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_boomvale.h"

namespace {

namespace fs = std::filesystem;

// Through the setup screen with its defaults into a match: the settings file
// is written then, the score file at the end.
const char* const MatchScript = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
// Compared as a whole vector with the entries of a folder, so order counts and an extra file fails
// a test just as a missing one does.
const std::vector<std::string> GameFiles = {"Boomvale.ini", "Boomvale.sco"};
// Any user id but 0 would serve, since the test that uses it runs as the superuser. chown takes
// the bare number and needs no account by that id.
constexpr uid_t NobodyId = 65534;

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a folder
// with st_mode 040700 gives 0700. If stat fails, the check is recorded but the function goes on
// and returns 0 from the zeroed struct.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A run from the empty folder `folder`/play, with the home and the XDG data
// home in `folder` too.
e2e::RunOptions RunFrom(const std::string& folder, const std::vector<std::string>& arguments,
                        bool withDataHome) {
    // Folders that exist already are left as they are, so a test can call this twice for one
    // folder and keep its contents. `folder`/data is deliberately not made here: one test checks
    // that it stays absent, and another puts a plain file in its place.
    fs::create_directories(folder + "/play");
    fs::create_directories(folder + "/home");
    e2e::RunOptions options = e2e::Headless(folder, MatchScript);
    options.arguments = arguments;
    options.currentFolder = folder + "/play";
    options.environment["HOME"] = folder + "/home";
    options.environment["XDG_DATA_HOME"] = withDataHome ? folder + "/data" : "";
    return options;
}

// The data home is set but the switch is not given, so the absence of `folder`/data shows that the
// variable alone does not move the files.
TEST(DataFolderEndToEndTest, FromATerminalTheFilesStayInTheCurrentFolder) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunResult run = e2e::RunBoomvale(folder, RunFrom(folder, {}, true));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::FolderEntries(folder + "/play"), GameFiles);
    EXPECT_FALSE(fs::exists(folder + "/data"));
    EXPECT_TRUE(e2e::FolderEntries(folder + "/home").empty());
}

TEST(DataFolderEndToEndTest, FromTheMenuTheFilesGoToAPrivateDataFolderAndNowhereElse) {
    struct Case {
        bool withDataHome;
        const char* dataFolder;  // inside the test's folder
    } cases[] = {
        {true, "/data/boomvale"},
        {false, "/home/.local/share/boomvale"},
    };
    for (const Case& c : cases) {
        // Each case needs its own empty start, because the file count at the end of the loop takes
        // in everything below the searched folder.
        std::string folder = e2e::FreshTestFolder();
        e2e::RunResult run = e2e::RunBoomvale(folder, RunFrom(folder, {"--data-folder"}, c.withDataHome));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(e2e::FolderEntries(folder + c.dataFolder), GameFiles) << c.dataFolder;
        // Owner only: one bit for the group or for others, or a sticky bit, would make the value
        // differ.
        EXPECT_EQ(ModeOf(folder + c.dataFolder), 0700u);
        EXPECT_TRUE(e2e::FolderEntries(folder + "/play").empty());
        // Nothing beside the data folder: the home holds only its parents.
        size_t files = 0;
        // Parent folders are walked through but not counted. In the second case .local, share and
        // boomvale are skipped and the two game files give 2. If the searched folder was never
        // made, the iterator throws and the test fails.
        for (const auto& entry : fs::recursive_directory_iterator(folder + (c.withDataHome ? "/data" : "/home")))
            if (!entry.is_directory()) ++files;
        EXPECT_EQ(files, GameFiles.size());
    }
}

TEST(DataFolderEndToEndTest, TheDataFolderKeepsTheFilesFromOneStartToTheNext) {
    std::string folder = e2e::FreshTestFolder();
    fs::create_directories(folder + "/data/boomvale");
    // Written unlike the program's own layout, with another first line and a single space before
    // the value, so that a rewrite of the file cannot go unnoticed.
    std::string settings = "kept\r\n\r\nSoundFX No\r\n";
    e2e::WriteFile(folder + "/data/boomvale/Boomvale.ini", settings);
    e2e::RunOptions options = RunFrom(folder, {"--data-folder"}, true);
    options.arguments.push_back("?");  // only read the files: the usage text writes none
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Byte for byte the same, so this start did not write the file; the next run therefore still
    // loads the hand-written text.
    EXPECT_EQ(e2e::ReadFile(folder + "/data/boomvale/Boomvale.ini"), settings);
    // A match started from the setup screen writes back the loaded settings.
    run = e2e::RunBoomvale(folder, RunFrom(folder, {"--data-folder"}, true));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The padded form does not occur in the text put there above, so finding it proves a write,
    // and the "No" proves that the value was loaded first.
    EXPECT_NE(e2e::ReadFile(folder + "/data/boomvale/Boomvale.ini").find("SoundFX                  No"),
              std::string::npos);
}

TEST(DataFolderEndToEndTest, AFolderThatCannotBeUsedIsNamedAndTheGamePlaysWithoutFiles) {
    std::string folder = e2e::FreshTestFolder();
    // A file where the data home should be: the folder cannot be made.
    e2e::WriteFile(folder + "/data", "");
    // Making boomvale below a plain file fails with ENOTDIR, whose text ends the reason in the
    // message expected below, even for the superuser.
    e2e::RunResult run = e2e::RunBoomvale(folder, RunFrom(folder, {"--data-folder"}, true));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "boomvale: cannot use the data folder: cannot create " + folder +
                           "/data/boomvale: Not a directory; playing on the defaults, and nothing is saved\n");
    EXPECT_NE(run.out.find("BoomVale V2.07"), std::string::npos) << "the farewell after a match";
    // The current folder must not become a substitute when the data folder fails.
    EXPECT_TRUE(e2e::FolderEntries(folder + "/play").empty());
    EXPECT_TRUE(e2e::FolderEntries(folder + "/home").empty());
    EXPECT_EQ(e2e::ReadFile(folder + "/data"), "");
}

TEST(DataFolderEndToEndTest, ADataFolderOfAnotherUserIsNeitherReadNorWritten) {
    // The skip returns from the test at once, so nothing below runs without the right to chown.
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
    std::string folder = e2e::FreshTestFolder();
    fs::create_directories(folder + "/data/boomvale");
    // 200 bytes are a full table of ten records of 20 bytes; a short file would be turned down for
    // its size and not for the folder's owner.
    std::string score(200, 'x');  // would load, and differs from any save
    e2e::WriteFile(folder + "/data/boomvale/Boomvale.sco", score);
    // Only the folder changes hands, not the file in it. The superuser could still read and write
    // there, so nothing but the program's own look at the owner keeps the file unchanged. ASSERT,
    // because the rest means nothing if this fails.
    ASSERT_EQ(chown((folder + "/data/boomvale").c_str(), NobodyId, NobodyId), 0);
    e2e::RunResult run = e2e::RunBoomvale(folder, RunFrom(folder, {"--data-folder"}, true));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "boomvale: cannot use the data folder: " + folder +
                           "/data/boomvale belongs to another user; playing on the defaults, and nothing is saved\n");
    EXPECT_EQ(e2e::FolderEntries(folder + "/data/boomvale"), std::vector<std::string>{"Boomvale.sco"});
    EXPECT_EQ(e2e::ReadFile(folder + "/data/boomvale/Boomvale.sco"), score);
    EXPECT_TRUE(e2e::FolderEntries(folder + "/play").empty());
}

}  // namespace
