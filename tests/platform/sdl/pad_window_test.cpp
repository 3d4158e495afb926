// SPDX-License-Identifier: GPL-2.0-or-later
// A pad alone plays in the real window: SDL's virtual pad starts a match of
// two human players, keeps the names shown, leaves both shops and fires the
// first shot, which (every entry of the seeded table of lucky shots scoring
// -1) enters the table the game saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/run_boomvale.h"
#include "support/pad_window.h"
#include "virtual_display.h"

namespace {

using testsupport::VirtualPad;

// Two human players, Alice and Bob, with money to spend.
const char TwoHumans[] =
    "BoomVale - Initialization File\r\n\r\nSoundFX                    Yes\r\n"
    "Flight SoundFX             Yes\r\nReflecting Walls           No\r\n"
    "Show Trace                 Yes\r\nMoney from Start : $ 30000\r\n"
    "Games per Match            2\r\nNumber of Players          2\r\n\r\n"
    "Players :\r\n\r\nAlice\r\nBob\r\n";

// Ten entries of a length byte, 15 bytes of name and a score of -1 (signed
// 32-bit little-endian), below the value of any shot.
std::string SeededLuckyShots() {
    std::string table;
    for (int i = 0; i < 10; ++i) {
        std::string name = "Seed " + std::to_string(i);
        table += static_cast<char>(name.size());
        table += name;
        table.append(15 - name.size(), '\0');
        table.append(4, '\xff');
    }
    return table;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Polls for `path` for up to `seconds`.
bool WaitForFile(const std::string& path, int seconds) {
    for (int poll = 0; poll < seconds * 20; ++poll) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Polls the table of lucky shots for either player's name for up to `seconds`.
bool WaitForPlayerEntry(const std::string& path, int seconds) {
    for (int poll = 0; poll < seconds * 10; ++poll) {
        std::string table = e2e::ReadFile(path);
        if (table.find("Alice") != std::string::npos || table.find("Bob") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// What a player does with the pad alone, once the window has the focus
// (SDL hears a pad only while one of its windows has it).
void PlayFirstShot(VirtualPad& pad, const std::string& go) {
    if (!WaitForFile(go, 60)) return;
    // The setup screen: go, both players human, both names as shown.
    for (int i = 0; i < 5; ++i) pad.Tap(SDL_CONTROLLER_BUTTON_A);
    // Each player's shop: leave it (east is Esc) and confirm twice.
    for (int player = 0; player < 2; ++player) {
        pad.Tap(SDL_CONTROLLER_BUTTON_B, 150, 500);
        pad.Tap(SDL_CONTROLLER_BUTTON_A, 150, 500);
        pad.Tap(SDL_CONTROLLER_BUTTON_A, 150, 500);
    }
    // The tanks land; then the d-pad turns the barrel and south fires.
    SDL_Delay(12000);
    pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 300);
    pad.Tap(SDL_CONTROLLER_BUTTON_A);
}

TEST(PadWindowTest, APadAlonePlaysAShotThatEntersTheLuckyShots) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(true);
    desktoptest::VirtualDisplay display(1024, 768, true);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    WriteFile(folder + "/Boomvale.ini", TwoHumans);
    WriteFile(folder + "/Boomvale.sco", SeededLuckyShots());
    std::string go = folder + "/focused";
    testsupport::PadWindowOptions options;
    options.folder = folder;
    options.environment = desktoptest::WindowEnvironment(display);
    options.drive = [go](VirtualPad& pad) { PlayFirstShot(pad, go); };
    int pid = testsupport::StartGameWithPad(options);
    ASSERT_GT(pid, 0);
    std::string window = desktoptest::FindWindow(display, "BoomVale");
    ASSERT_FALSE(window.empty()) << "no window titled BoomVale";
    ASSERT_TRUE(desktoptest::PressKeys(display, window, ""));
    WriteFile(go, "");
    bool entered = WaitForPlayerEntry(folder + "/Boomvale.sco", 60);
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(entered) << "no player's shot in the table of lucky shots";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The seeded entries were read, not replaced by a fresh table.
    EXPECT_NE(e2e::ReadFile(folder + "/Boomvale.sco").find("Seed 8"), std::string::npos);
}

}  // namespace
