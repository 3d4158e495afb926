// SPDX-License-Identifier: GPL-2.0-or-later
// The pointer over the real window on a virtual display: a pointer moved to
// a window pixel puts the game's cursor on the screen pixel beneath it (with
// BOOMVALE_GRAB=0), and a held pointer moves the cursor as far as the hand
// moved it on the picture, at scales 1, 2 and 3 and in full screen with
// black borders. The cursor is found in a picture of the window.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_boomvale.h"
#include "virtual_display.h"

namespace {

using desktoptest::Geometry;
using desktoptest::VirtualDisplay;

struct Point {
    int x = -1, y = -1;
};

// A picture of the window as RGB bytes, read from ImageMagick's PPM.
struct Shot {
    int width = 0, height = 0;
    std::string rgb;
    bool Black(int x, int y) const { return Value(x, y) == 0; }
    bool White(int x, int y) const { return Value(x, y) == 0xFFFFFF; }
    int Value(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return (static_cast<uint8_t>(rgb[at]) << 16) | (static_cast<uint8_t>(rgb[at + 1]) << 8) |
               static_cast<uint8_t>(rgb[at + 2]);
    }
};

Shot TakeShot(const VirtualDisplay& display, const std::string& window, const std::string& path) {
    desktoptest::OnDisplay(display, "import -window " + window + " -depth 8 " + path);
    std::string bytes = e2e::ReadFile(path);
    Shot shot;
    std::istringstream header(bytes);
    std::string magic;
    int maxValue = 0;
    header >> magic >> shot.width >> shot.height >> maxValue;
    if (magic != "P6" || maxValue != 255) return Shot{};
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    shot.rgb = bytes.substr(start);
    if (shot.rgb.size() < static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3) return Shot{};
    return shot;
}

// The tip of the game's arrow cursor, in screen pixels, for a picture at
// `scale` whose top left corner is at (left, top) of the window: the
// arrow's first rows are B / BB / BWB / BWWB (black outline, white inside).
Point FindCursor(const Shot& shot, int left, int top, int scale) {
    auto black = [&](int x, int y) { return shot.Black(left + x * scale, top + y * scale); };
    auto white = [&](int x, int y) { return shot.White(left + x * scale, top + y * scale); };
    for (int y = 0; y < 480 - 4; ++y)
        for (int x = 0; x < 640 - 4; ++x)
            if (black(x, y) && black(x, y + 1) && black(x + 1, y + 1) && black(x, y + 2) &&
                white(x + 1, y + 2) && black(x + 2, y + 2) && white(x + 1, y + 3) && white(x + 2, y + 3) &&
                black(x + 3, y + 3))
                return {x, y};
    return {};
}

// Polls the window's picture until the cursor stands at `expected` (or, for
// an expected point of -1, anywhere), or 10 s passed; where it was found last.
Point WaitForCursor(const VirtualDisplay& display, const std::string& window, const std::string& path,
                    int left, int top, int scale, Point expected) {
    Point found;
    for (int poll = 0; poll < 50; ++poll) {
        found = FindCursor(TakeShot(display, window, path), left, top, scale);
        if (expected.x < 0 ? found.x >= 0 : found.x == expected.x && found.y == expected.y) break;
        usleep(200000);
    }
    return found;
}

struct PointerCase {
    const char* what;
    int screenWidth, screenHeight;
    bool windowManager;
    std::map<std::string, std::string> settings;
    int scale, left, top;  // the picture in the window
};

TEST(RealPointerTest, TheCursorStandsUnderThePointerAndKeepsPaceWithTheHand) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(true);
    // ImageMagick's import takes the pictures of the window.
    if (std::system("command -v import >/dev/null 2>&1") != 0) {
        if (desktoptest::Required()) FAIL() << "no import (imagemagick) (BOOMVALE_DESKTOP_TESTS=required)";
        GTEST_SKIP() << "real-window test skipped: no import (imagemagick)";
    }
    const PointerCase cases[] = {
        {"scale 1", 1280, 1024, false, {{"BOOMVALE_SCALE", "1"}}, 1, 0, 0},
        {"scale 2", 1920, 1080, false, {{"BOOMVALE_SCALE", "2"}}, 2, 0, 0},
        {"scale 3", 2000, 1500, false, {{"BOOMVALE_SCALE", "3"}}, 3, 0, 0},
        {"full screen with borders", 1920, 1080, true, {{"BOOMVALE_FULLSCREEN", "1"}}, 2, 320, 60},
    };
    for (const PointerCase& c : cases) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (held ? ", pointer held" : ", BOOMVALE_GRAB=0"));
            VirtualDisplay display(c.screenWidth, c.screenHeight, c.windowManager);
            ASSERT_TRUE(display.Running());
            std::string folder = e2e::FreshTestFolder();
            e2e::RunOptions options;
            options.environment = desktoptest::WindowEnvironment(display);
            for (const auto& [name, value] : c.settings) options.environment[name] = value;
            if (!held) options.environment["BOOMVALE_GRAB"] = "0";
            int pid = e2e::StartBoomvale(folder, options);
            std::string window = desktoptest::FindWindow(display, "BoomVale");
            ASSERT_FALSE(window.empty());
            Geometry g = desktoptest::WaitForSize(display, window, c.windowManager ? c.screenWidth : 640 * c.scale,
                                                  c.windowManager ? c.screenHeight : 480 * c.scale);
            ASSERT_EQ(g.width, c.windowManager ? c.screenWidth : 640 * c.scale);
            ASSERT_TRUE(desktoptest::PressKeys(display, window, ""));  // the focus
            std::string shot = folder + "-output/window.ppm";
            if (!held) {
                // The point of the setup screen where "Flight SoundFX" is.
                for (Point target : {Point{200, 105}, Point{131, 157}}) {
                    int wx = c.left + target.x * c.scale + c.scale / 2, wy = c.top + target.y * c.scale;
                    desktoptest::OnDisplay(display, "xdotool mousemove --window " + window + " " +
                                                        std::to_string(wx) + " " + std::to_string(wy));
                    Point found = WaitForCursor(display, window, shot, c.left, c.top, c.scale, target);
                    EXPECT_EQ(found.x, target.x) << "window pixel " << wx << "," << wy;
                    EXPECT_EQ(found.y, target.y) << "window pixel " << wx << "," << wy;
                }
            } else {
                Point start = WaitForCursor(display, window, shot, c.left, c.top, c.scale, Point{});
                ASSERT_GE(start.x, 0) << "no cursor on the window";
                // The hand moves 60 window pixels left and 30 up (the cursor
                // starts on the bottom button).
                desktoptest::OnDisplay(display, "xdotool mousemove_relative -- -60 -30");
                Point moved = WaitForCursor(display, window, shot, c.left, c.top, c.scale,
                                            Point{start.x - 60 / c.scale, start.y - 30 / c.scale});
                EXPECT_EQ(start.x - moved.x, 60 / c.scale);
                EXPECT_EQ(start.y - moved.y, 30 / c.scale);
            }
            kill(pid, SIGINT);
            e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }
    }
}

// The pointer's place on the display, from xdotool.
Point PointerLocation(const VirtualDisplay& display) {
    std::istringstream lines(desktoptest::OnDisplay(display, "xdotool getmouselocation --shell"));
    Point p;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("X=", 0) == 0) p.x = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0) p.y = std::atoi(line.c_str() + 2);
    }
    return p;
}

TEST(RealPointerTest, AFreePointerGoesWhereTheGameMovesTheCursor) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    if (std::system("command -v import >/dev/null 2>&1") != 0) {
        if (desktoptest::Required()) FAIL() << "no import (imagemagick) (BOOMVALE_DESKTOP_TESTS=required)";
        GTEST_SKIP() << "real-window test skipped: no import (imagemagick)";
    }
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options;
    options.environment = desktoptest::WindowEnvironment(display);
    options.environment["BOOMVALE_SCALE"] = "2";
    options.environment["BOOMVALE_GRAB"] = "0";
    int pid = e2e::StartBoomvale(folder, options);
    std::string window = desktoptest::FindWindow(display, "BoomVale");
    ASSERT_FALSE(window.empty());
    Geometry g = desktoptest::WaitForSize(display, window, 1280, 960);
    ASSERT_TRUE(desktoptest::PressKeys(display, window, ""));
    std::string shot = folder + "-output/window.ppm";
    Point target{200, 105};
    desktoptest::OnDisplay(display, "xdotool mousemove --window " + window + " 401 210");
    ASSERT_EQ(WaitForCursor(display, window, shot, 0, 0, 2, target).x, target.x);
    // The game glides its cursor to the item the keys chose; the pointer,
    // untouched, goes along.
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "Up Return"));
    Point cursor;
    Point pointer;
    for (int poll = 0; poll < 50; ++poll) {
        usleep(200000);
        cursor = FindCursor(TakeShot(display, window, shot), 0, 0, 2);
        pointer = PointerLocation(display);
        if (cursor.x >= 0 && (cursor.x != target.x || cursor.y != target.y) &&
            (pointer.x - g.x) / 2 == cursor.x && (pointer.y - g.y) / 2 == cursor.y)
            break;
    }
    EXPECT_TRUE(cursor.x != target.x || cursor.y != target.y) << "the cursor did not move";
    EXPECT_EQ((pointer.x - g.x) / 2, cursor.x);
    EXPECT_EQ((pointer.y - g.y) / 2, cursor.y);
    kill(pid, SIGINT);
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
