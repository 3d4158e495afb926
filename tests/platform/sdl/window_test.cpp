// SPDX-License-Identifier: GPL-2.0-or-later
// The real window through SDL's X11 driver on a virtual display: the scale
// it opens at, full screen by setting and by Alt+Enter, and the clean failure
// without any display.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/run_boomvale.h"
#include "virtual_display.h"

namespace {

using desktoptest::Geometry;
using desktoptest::VirtualDisplay;

// Starts the game in a window on `display`, with `extra` in its environment
// (as the user nobody, when asked and started by the superuser).
int StartInWindow(const std::string& folder, const VirtualDisplay& display,
                  std::map<std::string, std::string> extra = {}, bool withoutPrivileges = false) {
    e2e::RunOptions options;
    options.withoutPrivileges = withoutPrivileges;
    options.environment = desktoptest::WindowEnvironment(display);
    for (const auto& [name, value] : extra) options.environment[name] = value;
    return e2e::StartBoomvale(folder, options);
}

// Ends the game the player's way (Ctrl+C) and checks that it ended well.
e2e::RunResult EndGame(const std::string& folder, int pid) {
    EXPECT_TRUE(e2e::WaitForSignalHandler(pid, SIGINT));
    kill(pid, SIGINT);
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 0) << "stderr: " << run.err << "\nstdout: " << run.out;
    return run;
}

struct ScaleCase {
    int screenWidth, screenHeight;
    std::map<std::string, std::string> settings;
    int width, height;  // the window expected
};

TEST(RealWindowTest, OpensAtTheLargestWholeScaleThatFitsOrAtTheOneAskedFor) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    const ScaleCase cases[] = {
        {1280, 1024, {}, 1280, 960},
        {1920, 1080, {}, 1280, 960},
        {800, 600, {}, 640, 480},
        // Without a window manager there is no frame: three times fits
        // exactly, once the window knows it has no decorations.
        {1920, 1440, {}, 1920, 1440},
        {2560, 1600, {}, 1920, 1440},
        {1280, 1024, {{"BOOMVALE_SCALE", "1"}}, 640, 480},
        // A scale that does not fit gives way to the largest that does.
        {1920, 1080, {{"BOOMVALE_SCALE", "3"}}, 1280, 960},
        {1920, 1440, {{"BOOMVALE_SCALE", "3"}}, 1920, 1440},
        {1280, 1024, {{"BOOMVALE_SCALE", "9"}}, 1280, 960},  // out of range: ignored
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) +
                     (c.settings.empty() ? "" : " " + c.settings.begin()->first + "=" +
                                                    c.settings.begin()->second));
        VirtualDisplay display(c.screenWidth, c.screenHeight);
        ASSERT_TRUE(display.Running());
        std::string folder = e2e::FreshTestFolder();
        int pid = StartInWindow(folder, display, c.settings);
        std::string window = desktoptest::FindWindow(display, "BoomVale");
        ASSERT_FALSE(window.empty()) << "no window titled BoomVale";
        Geometry g = desktoptest::WaitForSize(display, window, c.width, c.height);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        e2e::RunResult run = EndGame(folder, pid);
        // One line says when the scale asked for was not taken.
        bool smaller = c.settings.count("BOOMVALE_SCALE") && c.settings.at("BOOMVALE_SCALE") != "9" &&
                       std::stoi(c.settings.at("BOOMVALE_SCALE")) * 640 > c.width;
        EXPECT_EQ(run.err.find("BOOMVALE_SCALE=3 does not fit") != std::string::npos, smaller) << run.err;
    }
}

// Full screen is the window manager's to give: these run with one.
TEST(RealWindowTest, StartsInFullScreenWhenAskedTo) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(true);
    VirtualDisplay display(1920, 1080, true);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    int pid = StartInWindow(folder, display, {{"BOOMVALE_FULLSCREEN", "1"}});
    std::string window = desktoptest::FindWindow(display, "BoomVale");
    ASSERT_FALSE(window.empty());
    Geometry full = desktoptest::WaitForSize(display, window, 1920, 1080);
    EXPECT_EQ(full.width, 1920);
    EXPECT_EQ(full.height, 1080);
    EndGame(folder, pid);
}

TEST(RealWindowTest, AltEnterSwitchesToFullScreenAndBack) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(true);
    VirtualDisplay display(1920, 1080, true);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    int pid = StartInWindow(folder, display);
    std::string window = desktoptest::FindWindow(display, "BoomVale");
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(desktoptest::WaitForSize(display, window, 1280, 960).width, 1280);
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "alt+Return"));
    Geometry full = desktoptest::WaitForSize(display, window, 1920, 1080);
    EXPECT_EQ(full.width, 1920);
    EXPECT_EQ(full.height, 1080);
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "alt+Return"));
    Geometry back = desktoptest::WaitForSize(display, window, 1280, 960);
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 960);
    EndGame(folder, pid);
}

// The X library parses its 5,700-line compose table at every start unless
// it may keep it compiled; for an ordinary player the game gives it a cache
// folder of its own, and the library fills it before the window shows.
TEST(RealWindowTest, AnOrdinaryPlayersComposeTableIsKeptCompiled) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    std::string home = folder + "-home";
    std::filesystem::create_directory(home);
    if (geteuid() == 0) {
        // The game runs as nobody: its folder and home are nobody's.
        constexpr uid_t Nobody = 65534;
        ASSERT_EQ(chown(folder.c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chown(home.c_str(), Nobody, Nobody), 0);
    }
    int pid = StartInWindow(folder, display,
                            {{"HOME", home}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""},
                             {"XDG_CACHE_HOME", ""}, {"XCOMPOSECACHE", ""}},
                            true);
    ASSERT_FALSE(desktoptest::FindWindow(display, "BoomVale").empty());
    std::string cache = home + "/.cache/boomvale";
    EXPECT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_FALSE(e2e::FolderEntries(cache).empty()) << "the X library kept no compose table in " << cache;
    EndGame(folder, pid);
    std::filesystem::remove_all(home);
}

TEST(RealWindowTest, WithoutADisplayTheGraphicsStartFails) {
    // Needs no virtual display: there is none on purpose.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options;
    options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                           {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Grafiktreiber EGAVGA.OBJ wurde nicht gefunden"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder + "/Boomvale.sco"));
}

// The X server dies under the window (killed, a logout, a crash), with and
// without a window manager, at a few moments of the first screen: the game
// ends as if the window had been closed, at once and without spinning, the
// lucky shots saved, the farewell written, one line saying what happened.
TEST(RealWindowTest, ALostDisplayEndsTheGameLikeAClosedWindow) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(true);
    for (bool windowManager : {false, true}) {
        for (int delayMs : {0, 150, 400}) {
            SCOPED_TRACE(std::string(windowManager ? "with" : "without") + " a window manager, killed after " +
                         std::to_string(delayMs) + " ms");
            VirtualDisplay display(1280, 1024, windowManager);
            ASSERT_TRUE(display.Running());
            std::string folder = e2e::FreshTestFolder();
            int pid = StartInWindow(folder, display);
            ASSERT_FALSE(desktoptest::FindWindow(display, "BoomVale").empty());
            ASSERT_TRUE(e2e::WaitForSignalHandler(pid, SIGINT));
            usleep(static_cast<useconds_t>(delayMs) * 1000);
            display.KillServer();
            e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_NE(run.err.find("was lost; the game ends"), std::string::npos) << run.err;
            EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << "the lucky shots are saved";
            EXPECT_NE(e2e::WithoutTypewriterBlocks(run.out).find("BoomVale V2.07"), std::string::npos) << run.out;
        }
    }
}

// A display that is named but not there: the message names it, instead of
// claiming that none is set.
TEST(RealWindowTest, ADisplayThatCannotBeOpenedIsNamed) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options;
    options.environment = {{"DISPLAY", ":187"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                           {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot open the display \":187\""), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("neither DISPLAY"), std::string::npos) << run.err;
}

}  // namespace

TEST(RealWindowTest, WithoutATerminalTheFarewellIsTypedInTheWindow) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1024, 768);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    // Its standard output is a file, as for a game started from the menu.
    int pid = StartInWindow(folder, display, {{"BOOMVALE_SCALE", "1"}});
    std::string window = desktoptest::FindWindow(display, "BoomVale");
    ASSERT_FALSE(window.empty());
    // Esc on the setup screen, and no new match: the farewell.
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "Escape"));
    usleep(500000);
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "Down Return"));
    ASSERT_TRUE(desktoptest::WaitForLine(folder + "-output/stdout", "You played"));
    // The window is still there, its letters in the PC's yellow (63, 63, 21).
    EXPECT_EQ(desktoptest::FindWindow(display, "BoomVale"), window);
    std::string yellow = desktoptest::OnDisplay(
        display, "import -window " + window + " -depth 8 txt:- | grep -c -i '#FFFF55'");
    EXPECT_GT(std::atoi(yellow.c_str()), 100) << yellow;
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Not your game ?"), std::string::npos) << run.out;
}
