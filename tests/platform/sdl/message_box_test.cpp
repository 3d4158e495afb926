// SPDX-License-Identifier: GPL-2.0-or-later
// Started away from a terminal (as from the desktop's menu), the game shows
// what stops it at its start in a message box on the display, waits for the
// player to close it, and then ends as from a terminal.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "run_boomvale.h"
#include "virtual_display.h"

namespace {

using desktoptest::VirtualDisplay;

// The id of the top-level window titled BoomVale, polled for up to 30 s.
// (SDL names its message box in a form that xdotool's search misses.)
std::string FindBox(const VirtualDisplay& display) {
    for (int poll = 0; poll < 300; ++poll) {
        std::string tree = desktoptest::OnDisplay(display, "xwininfo -root -children");
        size_t title = tree.find(" \"BoomVale\"");
        if (title != std::string::npos) {
            size_t start = tree.rfind("0x", title);
            return tree.substr(start, title - start);
        }
        usleep(100000);
    }
    return "";
}

TEST(MessageBoxTest, ADamagedScoreFileIsShownInABoxUntilItIsClosed) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1024, 768);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    e2e::WriteFile(folder + "/Boomvale.sco", "short");
    e2e::RunOptions options;
    options.environment = desktoptest::WindowEnvironment(display);
    // Its standard error goes to a file, as a menu's goes to a log.
    int pid = e2e::StartBoomvale(folder, options);
    std::string box = FindBox(display);
    ASSERT_FALSE(box.empty()) << "no message box titled BoomVale";
    // The game waits for the player: the box is there, the program too.
    EXPECT_EQ(kill(pid, 0), 0);
    // Its OK button takes Return (no window manager here to pass the focus).
    desktoptest::OnDisplay(display, "xdotool windowfocus " + box + " key Return");
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("boomvale: Boomvale.sco is damaged"), std::string::npos) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), "short") << "the file is left as it was";
}

}  // namespace
