// A fresh headless machine for the screens: toolkit and graphics started,
// the game's defaults set, a folder of the test's own as current directory
// (the setup screen writes its settings file there), and helpers that read
// texts and menus off the screen bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/devices.h"
#include "platform/font.h"
#include "platform/input_state.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fixture.h"
#include "support/pictures.h"
#include "toolkit/graphics.h"
#include "toolkit/input.h"
#include "toolkit/menu.h"
#include "toolkit/timing.h"

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFolder_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("screens-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        folder_ = testsupport::FreshFolder(name);
        std::filesystem::current_path(folder_);
        Start("");
    }
    void TearDown() override { std::filesystem::current_path(oldFolder_); }

    // A new machine running `script`; the speaker log goes to speaker.log.
    void Start(const std::string& script, const std::string& clock = "12:00:00") {
        testsupport::StartHeadless(script, clock, SpeakerLogPath());
        ToolkitInit();
        ASSERT_TRUE(StartGraphics(ProgramColourScheme));
        SetStandardPalette();
        ResetGameState();
    }

    std::string SpeakerLogPath() const { return folder_ + "/speaker.log"; }
    // The speaker's events as "frequency" or "off", in order; ends the machine.
    std::vector<std::string> SpeakerEvents() {
        platform::ResetDevices();
        std::ifstream in(SpeakerLogPath());
        std::vector<std::string> events;
        long long ms;
        std::string what;
        while (in >> ms >> what) events.push_back(what);
        return events;
    }
    // Milliseconds and event, for the lengths of tones.
    std::vector<std::pair<long long, std::string>> SpeakerTimeline() {
        platform::ResetDevices();
        std::ifstream in(SpeakerLogPath());
        std::vector<std::pair<long long, std::string>> events;
        long long ms;
        std::string what;
        while (in >> ms >> what) events.emplace_back(ms, what);
        return events;
    }

    bool FileExists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::path(folder_) / name);
    }

    // Checks the picture's hash and writes the presented screen into the
    // build tree's screens-snapshots folder for a look.
    void Snapshot(const std::string& name, uint64_t hash) {
        testsupport::ExpectScreenPicture(name, hash);
        std::filesystem::path dir = std::filesystem::path(testsupport::TestFolderRoot()) / "screens-snapshots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(platform::WriteSnapshot((dir / (name + ".png")).string(), error)) << error;
    }

    std::filesystem::path oldFolder_;
    std::string folder_;
};

namespace screenstest {

inline int Pixel(int x, int y) { return platform::GetPixel(x, y); }

// How many letter pixels of `text`, drawn at (x, y) in text size `size`, do
// not show `colour` on the screen: 0 when the text stands there in full.
inline int TextMismatches(int x, int y, const std::string& text, int colour, int size = 1) {
    int bad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(text[i]));
        for (int r = 0; r < 8; ++r) {
            for (int b = 0; b < 8; ++b) {
                if (!(rows[r] & (0x80 >> b))) continue;
                for (int dy = 0; dy < size; ++dy) {
                    for (int dx = 0; dx < size; ++dx) {
                        int px = x + static_cast<int>(i) * 8 * size + b * size + dx;
                        int py = y + r * size + dy;
                        bad += Pixel(px, py) != colour;
                    }
                }
            }
        }
    }
    return bad;
}

// How many pixels of `colour` the rectangle (both corners included) holds.
inline int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
    }
    return n;
}

inline bool ScreenBlank() {
    return CountColour(0, 0, platform::ScreenWidth - 1, platform::ScreenHeight - 1, 0) ==
           platform::ScreenWidth * platform::ScreenHeight;
}

inline int ItemTop(const MenuList& menu, int item) {
    return item < menu.Count ? menu.ItemY + (item - 1) * menu.ItemPitch : menu.LastItemY;
}

// A click at (x, y) as script lines. The wait lets the cursor finish its
// glide to the highlighted item first: a click during the glide would land
// where the glide has taken the cursor.
inline std::string ClickAt(int x, int y) {
    return "wait 300\nclick " + std::to_string(x) + " " + std::to_string(y) + " left\n";
}

// A click on the middle of a menu item.
inline std::string ClickOn(const MenuList& menu, int item) {
    return ClickAt(menu.ItemX + menu.ItemW / 2, ItemTop(menu, item) + menu.ItemH / 2);
}

// Script lines, one "key NAME" each.
inline std::string Keys(std::initializer_list<const char*> names) {
    std::string script;
    for (const char* name : names) script += std::string("key ") + name + "\n";
    return script;
}

inline std::string Repeat(const std::string& lines, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += lines;
    return script;
}

// The options page: from the start highlight on "Go for it !" to option k.
inline std::string GoToOption(int k) { return Keys({"Home"}) + Repeat(Keys({"Down"}), k - 1); }

}  // namespace screenstest
