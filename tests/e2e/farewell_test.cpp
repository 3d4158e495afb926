#include <gtest/gtest.h>

#include "run_boomvale.h"

namespace {

// The script holds back every key for `waitMs` of virtual time; then it is
// used up, which closes the window while the options page waits for a key.
// The game ends the way its last match ends and writes the farewell. The
// program's own time until then (drawing, the speed measurement) stays below
// a second, so a clock that starts on a full minute gives whole minutes.
std::string FarewellAfter(const std::string& clock, long waitMs, const std::vector<std::string>& arguments = {}) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait " + std::to_string(waitMs) + "\n", clock);
    options.arguments = arguments;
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
         // This line is 81 characters long: the block struck in column 80
         // stays, as the cursor wrapped to the next row, where the comma lands.
         "Well, you could have done your homework, washed the dishes, cleaned the windows\xe2\x96\x88, \n\r"
         "made your flat looking like the polished chrome of a Harley Davidson \n\r"
         ". . . and in between  60 times have pleased your wife (husband ?) !\n\r\n\r"
         "But boy, you chose the right thing."},
    };
    for (const Case& c : cases) {
        std::string out = FarewellAfter(c.clock, c.waitMs);
        EXPECT_EQ(e2e::WithoutTypewriterBlocks(out), std::string("\r\n") + c.typed + "\r\n") << c.name;
    }
}

TEST(FarewellEndToEndTest, EveryPrintableCharacterIsStruckOverABlock) {
    std::string out = FarewellAfter("12:00:00", 0);
    EXPECT_EQ(out.substr(0, 12), "\r\n\xe2\x96\x88\bY\xe2\x96\x88\bo");
    EXPECT_NE(out.find("7\n\r\xe2\x96\x88\bN"), std::string::npos) << "line ends are written without a block";
}

TEST(FarewellEndToEndTest, TheDemonstrationSaysOnlyALineEnd) {
    // The demonstration plays until a key; one in the first battle, after
    // the tanks have landed and the title notice is gone, ends it.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 10000\nkey Esc\n", "12:00:00");
    options.arguments = {"D"};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\r\n\r\n");
}

}  // namespace
