// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh headless machine for the screens: toolkit and graphics started,
// the game's defaults set, a folder of the test's own as current directory
// (the setup screen writes its settings file there), and helpers that read
// texts and menus off the screen bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
#include "support/screen_reading.h"
#include "support/speaker_log.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu.h"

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
        return testsupport::SpeakerWords(SpeakerLogPath());
    }
    // Milliseconds and event, for the lengths of tones.
    std::vector<std::pair<long long, std::string>> SpeakerTimeline() {
        platform::ResetDevices();
        std::vector<std::pair<long long, std::string>> events;
        for (const auto& entry : testsupport::ReadSpeakerLog(SpeakerLogPath())) {
            events.emplace_back(entry.ms, entry.what);
        }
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

using testsupport::CountColour;
using testsupport::Pixel;
using testsupport::TextMismatches;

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
