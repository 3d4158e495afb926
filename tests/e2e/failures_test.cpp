// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "run_boomvale.h"
#include "toolkit/graphics.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FailuresEndToEndTest, AShortScoreFileEndsTheProgramAtStartWithAMessage) {
    std::string folder = e2e::FreshTestFolder();
    // A full table has 200 bytes; 57 make two records of 20 and 17 bytes of a third.
    std::string shortFile(57, 'S');
    e2e::WriteFile(folder + "/Boomvale.sco", shortFile);
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, "key Enter\n"));
    EXPECT_NE(run.exitCode, 0);
    // The check above would let -1 through as well, which here marks a run that did not end by
    // itself.
    EXPECT_NE(run.exitCode, -1) << "it ends by itself";
    EXPECT_TRUE(Contains(run.err, "Boomvale.sco")) << run.err;
    EXPECT_TRUE(Contains(run.err, "57 bytes")) << run.err;
    EXPECT_EQ(run.out, "") << "no graphics, no farewell";
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), shortFile);
    EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"Boomvale.sco"});
}

TEST(FailuresEndToEndTest, AFailedGraphicsStartSaysSoAndEndsWithAFailure) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options;
    // Set without the headless options, so that the program really starts SDL's video, which fails
    // on a driver name it does not know.
    options.environment = {{"SDL_VIDEODRIVER", "nosuchdriver"}};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "it ends by itself";
    // The text comes from the program's own header, so a new wording there needs no change here;
    // the line end is checked literally.
    EXPECT_EQ(run.out, std::string(GraphicsFailureMessage) + "\n\r");
    EXPECT_TRUE(e2e::FolderEntries(folder).empty()) << "no score file written";
}

TEST(FailuresEndToEndTest, AnUnreadableScriptLineIsNamed) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, "key Enter\nkey NoSuchKey\n"));
    // The first line of the script is valid, yet the run leaves neither output nor files: it ends
    // before a farewell or a save.
    EXPECT_EQ(run.exitCode, 2);
    // The file, the line's number, what is wrong and the line itself.
    EXPECT_EQ(run.err, "boomvale: " + folder + "-output/script.txt:2: no such key: \"key NoSuchKey\"\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(e2e::FolderEntries(folder).empty());
}

TEST(FailuresEndToEndTest, AFullDiskAtTheEndKeepsTheOldScoreFileAndReportsIt) {
    std::string folder = e2e::FreshTestFolder();
    std::string old(200, '\0');
    // Each turn swaps four bytes for four, so the length stays 200. For i = 3, bytes 60 to 63
    // become the length byte 3 and "Old", and the other 16 bytes of that record stay zero.
    for (size_t i = 0; i < 10; ++i) old.replace(20 * i, 4, "\x03" "Old");
    e2e::WriteFile(folder + "/Boomvale.sco", old);
    e2e::RunOptions options = e2e::Headless(folder, "wait 100\n");
    options.fileSizeLimit = 150;  // the new file cannot grow to 200 bytes
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "it ends by itself";
    EXPECT_TRUE(Contains(run.err, "Boomvale.sco")) << run.err;
    // Holds only if a save leaves the old file alone until the new one is complete; emptying it
    // first and then writing would lose the table here.
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), old);
    EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"Boomvale.sco"}) << "no temporary file left";
}

TEST(FailuresEndToEndTest, AFolderThatCannotBeWrittenToStillPlays) {
    // The superuser may write anywhere but in /proc.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options =
        e2e::Headless(folder, "key Enter\nkey Enter\nkey Enter\nkey Down\nkey Enter\nkey Enter\n");
    // `folder` still serves for the script and the output; only the place where the game would
    // save is moved.
    options.currentFolder = "/proc";
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // One line at the start says that nothing is kept, and nothing more.
    EXPECT_EQ(run.err.rfind("boomvale: cannot save in /proc (", 0), 0u) << run.err;
    EXPECT_TRUE(Contains(run.err, "); playing on, but the settings and the lucky shots are not kept\n")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Blocks struck between the characters would split the version text, so they are taken out
    // before the search.
    EXPECT_TRUE(Contains(e2e::WithoutTypewriterBlocks(run.out), "BoomVale V2.07"));
}

TEST(FailuresEndToEndTest, ARemovedCurrentFolderStillPlays) {
    // Nothing can be opened or created in a folder that is gone, whoever runs
    // the program: the defaults stay and saving is skipped, as one line says.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "key Enter\nkey Enter\ntext Ann\nkey Enter\n"
                                                    "key Enter\nkey Enter\nkey Down\nkey Enter\n");
    options.currentFolder = folder + "/gone";
    // The folder has to exist for the program to be started in it; the option set next has it
    // removed.
    std::filesystem::create_directory(options.currentFolder);
    options.removeCurrentFolder = true;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The message names no path, unlike the one for /proc, and the reason is the system's text for
    // ENOENT.
    EXPECT_EQ(run.err, "boomvale: cannot save in the current folder (No such file or directory); playing on, "
                       "but the settings and the lucky shots are not kept\n");
    EXPECT_TRUE(Contains(e2e::WithoutTypewriterBlocks(run.out), "BoomVale V2.07"));
    // Also shows that "gone" itself has disappeared and that no file landed in its parent instead.
    EXPECT_TRUE(e2e::FolderEntries(folder).empty());
}

TEST(FailuresEndToEndTest, AWriteErrorOnTheTextScreenEndsWithAMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool scoreFileSaved;  // the farewell comes after the save
    } cases[] = {
        {"the usage text", {"?"}, false},
        {"the farewell", {}, true},
    };
    for (const Case& c : cases) {
        std::string folder = e2e::FreshTestFolder();
        e2e::RunOptions options = e2e::Headless(folder, "wait 100\n");
        options.arguments = c.arguments;
        // On Linux this device opens normally but fails each write with ENOSPC, so the error
        // arises only when text is written out.
        options.outputPath = "/dev/full";
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_NE(run.exitCode, -1) << c.name << ": it ends by itself";
        EXPECT_TRUE(Contains(run.err, "text screen")) << c.name << ": " << run.err;
        // The usage text ends the run before any save, so 0 bytes are expected; the farewell fails
        // only after the table of 200 bytes is on disk.
        EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), c.scoreFileSaved ? 200u : 0u) << c.name;
    }
}

}  // namespace

namespace {

// Ctrl+C in the terminal ends the game in a real (here: SDL's dummy) window
// the way its last match ends: the lucky shots saved, the farewell written.
TEST(QuitEndToEndTest, CtrlCSavesTheTableAndSaysFarewell) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options;
    // The dummy drivers need no screen or sound device, while the game still takes its ordinary
    // path through SDL without a script.
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    int pid = e2e::StartBoomvale(folder, options);
    // Must stop the test here: kill with 0 or -1 would signal the test's own process group or
    // every process it may reach.
    ASSERT_GT(pid, 0);
    // Until the handler is installed, SIGINT has its default action and would kill the program
    // with no save and no farewell.
    bool ready = e2e::WaitForSignalHandler(pid, SIGINT);
    kill(pid, SIGINT);
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    // Checked only after the program has been finished, because an ASSERT returns from the test at
    // once and would leave the process uncollected.
    ASSERT_TRUE(ready) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(e2e::WithoutTypewriterBlocks(run.out).find("BoomVale V2.07\n\r"), std::string::npos) << run.out;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u);
}

}  // namespace
