// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <regex>

#include "run_boomvale.h"

namespace {

const std::string Block = "\xe2\x96\x88";  // U+2588 in UTF-8

// The text without the terminal's colour escapes.
std::string WithoutColours(const std::string& out) {
    return std::regex_replace(out, std::regex("\x1b\\[[0-9;]*m"), "");
}

// The script holds back every key for `waitMs` of virtual time; then it is
// used up, which closes the window while the options page waits for a key.
// The game ends the way its last match ends and writes the farewell. The
// program's own time until then (drawing, the speed measurement) stays below
// a second, so a clock that starts on a full minute gives whole minutes.
// With `terminalColumns` above 0 the farewell goes to a terminal that wide,
// else into a pipe.
std::string FarewellAfter(const std::string& clock, long waitMs, int terminalColumns = 0) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait " + std::to_string(waitMs) + "\n", clock);
    options.terminalColumns = terminalColumns;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

TEST(FarewellEndToEndTest, TellsTheTimePlayed) {
    struct Case {
        const char* name;
        const char* clock;
        long waitMs;
        const char* typed;
    } cases[] = {
        {"over midnight", "23:50:00", 20 * 60 * 1000,
         "You played 20 minutes BoomVale V2.07\n\rNice game, isn't it ?"},
        {"the tomorrow line", "22:30:00", 100 * 60 * 1000,
         "Oooops, it is already \"tomorrow\" !You played 1 hour, 40 minutes BoomVale V2.07\n\r"
         "It seems to me that you like it."},
        {"exactly one hour", "12:00:00", 60 * 60 * 1000,
         "You played 1 hour, BoomVale V2.07\n\rIt seems to me that you like it."},
        {"a few seconds", "09:15:00", 4000, "You played  4 seconds BoomVale V2.07\n\rNot your game ?"},
        {"hours, minutes and seconds", "08:00:00", (3 * 3600 + 2 * 60 + 5) * 1000,
         "You played 3 hours,  2 minutes and  5 seconds BoomVale V2.07\n\r"
         "Well, you could have done your homework, washed the dishes, cleaned the windows, \n\r"
         "made your flat looking like the polished chrome of a Harley Davidson \n\r"
         ". . . and in between  60 times have pleased your wife (husband ?) !\n\r\n\r"
         "But boy, you chose the right thing."},
    };
    for (const Case& c : cases) {
        std::string expected = std::string("\r\n") + c.typed + "\r\n";
        // Into a pipe the text comes plain, without blocks or colours.
        EXPECT_EQ(FarewellAfter(c.clock, c.waitMs), expected) << c.name;
        // On terminals the blocks are struck and stepped back over; the
        // 81 characters of the long line reach the last column of an 80
        // column terminal, where no block may stay behind.
        for (int columns : {80, 100}) {
            std::string out = WithoutColours(FarewellAfter(c.clock, c.waitMs, columns));
            EXPECT_EQ(e2e::WithoutTypewriterBlocks(out), expected) << c.name << ", " << columns;
        }
    }
}

TEST(FarewellEndToEndTest, EveryPrintableCharacterIsStruckOverABlockOnATerminal) {
    std::string out = WithoutColours(FarewellAfter("12:00:00", 0, 80));
    EXPECT_EQ(out.substr(0, 12), "\r\n" + Block + "\bY" + Block + "\bo");
    EXPECT_NE(out.find("7\n\r" + Block + "\bN"), std::string::npos) << "line ends are written without a block";
}

TEST(FarewellEndToEndTest, TheLastColumnOfTheTerminalGetsNoBlock) {
    // "You played  4 seconds BoomVale V2.07": the "V" of the version stands
    // in column 32 of a 32 column terminal, the "2" after it wraps.
    std::string out = WithoutColours(FarewellAfter("09:15:00", 4000, 32));
    EXPECT_NE(out.find(Block + "\be" + Block + "\b V" + Block + "\b2"), std::string::npos) << out;
}

TEST(FarewellEndToEndTest, APipeGetsThePlainTextAtTheTypewritersPace) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 4000\n", "09:15:00");
    options.environment["BOOMVALE_SPEAKER_LOG"] = folder + "-output/speaker.log";
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\r\nYou played  4 seconds BoomVale V2.07\n\rNot your game ?\r\n");
    // A click for every printable character, as on the terminal.
    std::string log = e2e::ReadFile(folder + "-output/speaker.log");
    size_t clicks = 0;
    for (size_t at = log.find(" 200\n"); at != std::string::npos; at = log.find(" 200\n", at + 1)) ++clicks;
    EXPECT_EQ(clicks, std::string("You played  4 seconds BoomVale V2.07Not your game ?").size());
}

TEST(FarewellEndToEndTest, TheDemonstrationSaysOnlyALineEnd) {
    // The demonstration plays until a key; one in a battle, after the tanks
    // have landed and the title notice is gone, ends it. The key comes again
    // every two seconds, as a landing drops the keys pressed meanwhile.
    std::string folder = e2e::FreshTestFolder();
    std::string script = "wait 10000\n";
    for (int i = 0; i < 10; ++i) script += "key Esc\nwait 2000\n";
    e2e::RunOptions options = e2e::Headless(folder, script, "12:00:00");
    options.arguments = {"D"};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\r\n\r\n");
}

}  // namespace
