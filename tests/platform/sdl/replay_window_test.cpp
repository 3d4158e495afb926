// SPDX-License-Identifier: GPL-2.0-or-later
// A recorded game replayed in the real window: the title tells the replay,
// its speed and its pause, and the viewer's keys steer it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/run_boomvale.h"
#include "virtual_display.h"

namespace {

using desktoptest::VirtualDisplay;

size_t LinesIn(const std::string& path) {
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// A window with `title` shows up (the title is a pattern: its brackets and
// dots are escaped here).
bool TitleShows(const VirtualDisplay& display, const std::string& title) {
    std::string pattern;
    for (char c : title) {
        if (c == '(' || c == ')' || c == '.') pattern += '\\';
        pattern += c;
    }
    return !desktoptest::FindWindow(display, pattern).empty();
}

}  // namespace

TEST(ReplayWindowTest, TheViewerPausesSpeedsUpSlowsDownAndStops) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    std::string folder = e2e::FreshTestFolder();
    std::filesystem::copy_file(std::string(BOOMVALE_SOURCE_DIR) + "/tests/scripts/two-humans.ini",
                               folder + "/Boomvale.ini");
    // A battle of two humans, recorded headless: a shot, a lucky shot, the end.
    std::ifstream script(std::string(BOOMVALE_SOURCE_DIR) + "/tests/scripts/battle.script");
    std::ostringstream text;
    text << script.rdbuf();
    e2e::RunOptions record = e2e::Headless(folder, text.str());
    record.arguments = {"M", "--record", folder + "/game.bvr"};
    ASSERT_EQ(e2e::RunBoomvale(folder, record).exitCode, 0);

    VirtualDisplay display(1024, 768);
    ASSERT_TRUE(display.Running());
    e2e::RunOptions options;
    options.environment = desktoptest::WindowEnvironment(display);
    options.environment["BOOMVALE_SCALE"] = "1";
    options.environment["BOOMVALE_PRESENT_LOG"] = folder + "/present.log";
    options.arguments = {"--replay", folder + "/game.bvr"};
    int pid = e2e::StartBoomvale(folder, options);
    ASSERT_TRUE(TitleShows(display, "Replay - game.bvr - BoomVale"));
    std::string window = desktoptest::FindWindow(display, "Replay - game\\.bvr - BoomVale");

    ASSERT_TRUE(desktoptest::PressKeys(display, window, "space"));
    EXPECT_TRUE(TitleShows(display, "Replay (paused) - game.bvr - BoomVale"));
    // Paused, the picture stands: no frame is shown.
    size_t framesPaused = LinesIn(folder + "/present.log");
    usleep(1500000);
    EXPECT_EQ(LinesIn(folder + "/present.log"), framesPaused);
    // One frame at a time, then on at four times the pace, down to a quarter.
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "period period space Right plus"));
    EXPECT_TRUE(TitleShows(display, "Replay (x4) - game.bvr - BoomVale"));
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "minus Left Left Left Left"));
    EXPECT_TRUE(TitleShows(display, "Replay (x1/4) - game.bvr - BoomVale"));
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "Escape"));
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the replay was stopped at call"), std::string::npos) << run.err;
}
