// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_boomvale.h"

namespace {

// Runs the program with long options and compares the exit code and the printed text exactly.
// UsageLines is shared: it opens the text of --help and is all that the old ? switch prints, so
// each test adds the closing line ends itself. MatchScript goes along with every run, so that a
// game started by mistake would have input to play with and show up in the output or in the
// folder.
const char* const UsageLines =
    "\n\rSyntax :   BoomVale < D | Fx | M | ? >"
    "\n\r           D....................Demomode"
    "\n\r           Fx....Computer error rate x %"
    "\n\r           M...............disable mouse"
    "\n\r           ?......................Syntax";

// A script that would start a match, were the game started.
const char* const MatchScript = "key Enter\nkey Enter\ntext Ann\nkey Enter\n";

// When several options that print are given, the first one decides: --version before --help prints
// the version alone. Old switches around them, even ?, change nothing.
TEST(LongOptionsTest, HelpAndVersionPrintTheirTextAndTouchNoFile) {
    const std::string help = std::string(UsageLines) +
                             "\n\r           --help.................Syntax"
                             "\n\r           --version.............Version"
                             "\n\r           --data-folder....XDG data dir"
                             "\n\r           --record FILE.....Record game"
                             "\n\r           --record-over FILE..Overwrite"
                             "\n\r           --replay FILE.....Replay game"
                             "\n\r           --no-record......Keep no game"
                             "\n\r           --resume [FILE]...Resume game"
                             "\n\r\n\r";
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--help"}, help},
        {{"D", "F5", "--help", "?"}, help},
        {{"--version"}, "BoomVale 2.07\n"},
        {{"--data-folder", "--version", "--help"}, "BoomVale 2.07\n"},
        {{"-h"}, help},
        {{"M", "-?"}, help},
        {{"-V", "-h"}, "BoomVale 2.07\n"},
    };
    for (const Case& c : cases) {
        std::string folder = e2e::FreshTestFolder();
        // A score file too short to load would stop the game at start; the
        // long options never read it.
        e2e::WriteFile(folder + "/Boomvale.sco", "short");
        e2e::RunOptions options = e2e::Headless(folder, MatchScript);
        options.arguments = c.arguments;
        // Points into the test folder, so that a data folder made for --data-folder would appear
        // in the listing below.
        options.environment["XDG_DATA_HOME"] = folder + "/data";
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, 0) << c.arguments[0];
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"Boomvale.sco"});
    }
}

TEST(LongOptionsTest, AnUnknownLongOptionIsNamedInOneLineWithExitCodeTwo) {
    // Names must match exactly: capitals, an added "=yes" and invented names are all unknown.
    for (const char* option : {"--bogus", "--HELP", "--help=yes", "--demo"}) {
        std::string folder = e2e::FreshTestFolder();
        e2e::RunOptions options = e2e::Headless(folder, MatchScript);
        // The unknown option stands between a valid switch and --help. The error must win,
        // although help alone would have succeeded.
        options.arguments = {"D", option, "--help"};
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("boomvale: unknown option \"") + option +
                               "\" (boomvale --help lists the options)\n");
        // Not even a score file is made, so the arguments are judged before the game starts.
        EXPECT_TRUE(e2e::FolderEntries(folder).empty());
    }
}

TEST(LongOptionsTest, AfterTwoDashesEveryArgumentIsAnOldSwitch) {
    // "--bogus" after "--" is no option; "?" still prints the old usage text.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, MatchScript);
    // Were "--bogus" still taken for an option, the run would end with code 2 and an empty stdout.
    options.arguments = {"--", "--bogus", "?"};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The old text has its five lines and none of the long options that --help adds.
    EXPECT_EQ(run.out, std::string(UsageLines) + "\n\r\n\r");
}

}  // namespace
