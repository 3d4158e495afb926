// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "run_boomvale.h"

namespace {

// Checks that a question mark among the arguments makes the program print its syntax, exit with 0
// and leave the game folder as it was, whether that folder starts empty or holds a score file.
const char* const UsageText =
    "\n\rSyntax :   BoomVale < D | Fx | M | ? >"
    "\n\r           D....................Demomode"
    "\n\r           Fx....Computer error rate x %"
    "\n\r           M...............disable mouse"
    "\n\r           ?......................Syntax"
    "\n\r\n\r";

TEST(UsageTest, TheQuestionMarkPrintsTheUsageTextAndEndsBeforeTheGame) {
    // The question mark is tried alone, ahead of other switches, and last as the first letter of a
    // longer word.
    const std::vector<std::string> commandLines[] = {
        {"?"},
        {"?", "D", "F25", "M"},
        {"demo", "f3", "mouse", "?help"},
    };
    for (const auto& arguments : commandLines) {
        std::string folder = e2e::FreshTestFolder();
        // A script that would start a match, were the game started.
        e2e::RunOptions options = e2e::Headless(folder, "key Enter\nkey Enter\ntext Ann\nkey Enter\n");
        options.arguments = arguments;
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Compared byte for byte, so the unusual line starts, \n before \r, count too.
        EXPECT_EQ(run.out, UsageText);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(e2e::FolderEntries(folder).empty()) << "no score file, no settings file";
    }
}

TEST(UsageTest, AnUnchangedScoreFileIsNotRewrittenWithTheUsageText) {
    std::string folder = e2e::FreshTestFolder();
    std::string odd(220, 'x');  // loads (ten records and more) but differs from any save
    e2e::WriteFile(folder + "/Boomvale.sco", odd);
    e2e::RunOptions options = e2e::Headless(folder, "");
    options.arguments = {"?"};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, UsageText);
    // A save would replace these bytes with different ones, so equality shows that none took
    // place.
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), odd);
}

}  // namespace
