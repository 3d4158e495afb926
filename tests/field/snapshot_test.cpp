// SPDX-License-Identifier: GPL-2.0-or-later
// A battlefield as a player sees it, written as headless snapshots into the
// build tree's test-files/battle-snapshots folder: ten tanks after the opening (standing,
// one hanging, one with a shield, one with quake protection, one out of
// weapons with its flag, some weakened), the information bar in keyboard and
// in mouse mode, and the status panel. Each picture's hash is checked, so a
// changed pixel or colour fails.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/battle_screen.h"
#include "field/landscape.h"
#include "field/panels.h"
#include "field/player_status.h"
#include "field/tank_fall.h"
#include "field/tanks.h"
#include "platform/snapshot.h"
#include "support/pictures.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace {

void Snap(const std::string& folder, const std::string& name, uint64_t hash) {
    testsupport::ExpectScreenPicture("battle-" + name, hash);
    std::string error;
    std::string path = folder + "/" + name + ".png";
    ASSERT_TRUE(platform::WriteSnapshot(path, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

// A part of the presented image, enlarged `scale` times, for a closer look.
void SnapZoomed(const std::string& folder, const std::string& name, int x, int y, int w, int h,
                int scale) {
    std::vector<uint32_t> frame(platform::ScreenWidth * platform::ScreenHeight);
    platform::RenderPresented(frame.data());
    std::vector<uint32_t> zoomed(static_cast<size_t>(w * scale * h * scale));
    for (int row = 0; row < h * scale; ++row) {
        for (int col = 0; col < w * scale; ++col) {
            int sx = std::clamp(x + col / scale, 0, platform::ScreenWidth - 1);
            int sy = std::clamp(y + row / scale, 0, platform::ScreenHeight - 1);
            zoomed[static_cast<size_t>(row * w * scale + col)] =
                frame[static_cast<size_t>(sy * platform::ScreenWidth + sx)];
        }
    }
    std::string error;
    ASSERT_TRUE(platform::WritePng(folder + "/" + name + ".png", zoomed.data(), w * scale,
                                   h * scale, error))
        << error;
}

void SnapTanks(const std::string& folder, const std::string& name) {
    for (uint8_t p = 1; p <= 10; ++p) {
        SnapZoomed(folder, name + "-tank" + std::to_string(p), Players[p].X - 20,
                   Players[p].Y - 28, 40, 40, 6);
    }
}

void SetUpTenPlayers() {
    PlayerCount = 10;
    const char* names[10] = {"Alice", "Bob", "Carol", "Dave", "Eve",
                             "Frank", "Grace", "Heidi", "Ivan", "Judy"};
    for (uint8_t p = 1; p <= 10; ++p) {
        battletest::SetUpPlayer(p, 0, 0, static_cast<int16_t>(10 + 17 * p));
        Players[p].Name = names[p - 1];
        TurnOrder[p] = static_cast<uint8_t>(11 - p);
    }
    Players[2].Ammo[ItemShield] = 1;
    Players[3].Ammo[ItemQuakeProtection] = 1;
    Players[4].Ammo[1] = 0;  // out of weapons: the white flag
    Players[5].Ammo[ItemParachute] = 1;
    Players[6].Men = 35;   // weakened: a darker colour
    Players[7].Men = 70;
    Players[1].Points = 12500;
    Players[1].Wins = 3;
    Players[1].Money = 42000;
    Players[1].Weapon = 7;
    for (int w = 2; w <= 10; ++w) Players[1].Ammo[w] = static_cast<int16_t>(w % 4);
    Players[1].Ammo[7] = 2;
    Players[1].Ammo[ItemParachute] = 2;
    Players[1].Ammo[ItemShield] = 1;
    Players[1].Ammo[ItemQuakeProtection] = 1;
}

}  // namespace

TEST_F(BattleTest, SnapshotsOfTheBattlefield) {
    std::string folder = testsupport::FreshFolder("battle-snapshots");
    SetUpTenPlayers();
    Wind = -420;
    WallsThisRound = 1;
    DrawThickBevel(0, 59, 639, 479, true);
    GenerateLandscape();
    PlaceTanks();
    Snap(folder, "1-hanging", 0x43b4df263e666080ULL);
    SettleTanks(0, 0);
    // One tank still under its parachute, high above the ground.
    PlayerRecord& hanging = Players[5];
    DrawTank(5, 0, PoseStanding);
    hanging.Y = static_cast<int16_t>(hanging.Y - 80);
    DrawTank(5, 1, PoseHanging);
    // Weakened tanks show their dimmed colour when next drawn standing, as after a shot.
    DrawTank(6, 1, PoseStanding);
    DrawTank(7, 1, PoseStanding);
    TurnPosition = 10;  // player 1 is on turn
    ShowInfoBar(CurrentPlayer());
    Snap(folder, "2-keyboard", 0x7c081e4beb0006a4ULL);
    SnapZoomed(folder, "2-keyboard-bar", 0, 0, 640, 60, 2);
    SnapTanks(folder, "2");
    MousePanelShown = 1;
    ShowInfoBar(CurrentPlayer());
    Snap(folder, "3-mouse", 0xe95ab54d5c3b4c41ULL);
    SnapZoomed(folder, "3-mouse-panel", 0, 0, 260, 60, 4);
    // The round driver hides the cursor before it shows a status panel.
    MousePanelShown = 0;
    MouseCursor(CursorOff);
    ShowPlayerStatus(1);
    Snap(folder, "4-status", 0xc381cce903498534ULL);
    SnapZoomed(folder, "4-status-bar", 0, 0, 640, 60, 2);
    ShowPlayerStatus(4);
    Snap(folder, "5-status-no-weapons", 0xaec0b11771197e5dULL);
    // Every tank that stands has come to rest on something.
    for (uint8_t p = 1; p <= 10; ++p) {
        if (p == 5) continue;
        EXPECT_TRUE(SupportedUnderHull(Players[p].X, Players[p].Y)) << int(p);
    }
}
