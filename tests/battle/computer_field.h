// SPDX-License-Identifier: GPL-2.0-or-later
// A small battlefield for the computer players' tests: headless devices, the
// default tables, an empty sky, flat ground recorded in SurfaceY, and tanks
// placed by hand in turn order 1..PlayerCount from left to right.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/state.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "weapons/weapons_field.h"

namespace computertest {

// BattleErrorRate -1 makes AimError(BattleErrorRate + 1) exactly 1, so the
// routines that add 1 to the rate aim without error.
constexpr double NoError = -1.0;

// Player p's tank at (x, y) with full strength, 20 HandGrenades, the barrel
// at 90 degrees.
inline void PlaceTank(int p, int x, int y, int men = 100) {
    PlayerRecord& tank = Players[p];
    tank.X = static_cast<int16_t>(x);
    tank.Y = static_cast<int16_t>(y);
    tank.Men = static_cast<int16_t>(men);
    tank.Angle = 90;
    tank.Power = static_cast<int16_t>(10 * men);
    tank.Weapon = 1;
    for (int w = 1; w <= ItemCount; ++w) tank.Ammo[w] = 0;
    tank.Ammo[1] = 20;
}

// The recorded ground top of the columns x1..x2.
inline void SetSurface(int x1, int x2, int y) {
    for (int x = x1; x <= x2; ++x) SurfaceY[x] = static_cast<int16_t>(y);
}

// The backend of the current field, which can look at the screen at every
// pause; it runs the virtual clock from the field's starting time.
inline weapontest::WatchingBackend* Watcher = nullptr;

// The clock i seconds after hour:00:00, as the headless backend reads it.
inline std::string ClockAfter(int hour, int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (hour + i / 3600) % 24, i / 60 % 60, i % 60);
    return text;
}

// The fresh field with `count` players, all destroyed until placed, on a
// virtual clock starting at `clock`.
inline void StartComputerField(int count, const std::string& clock = "12:00:00") {
    testsupport::StartHeadless("", clock);
    platform::HeadlessOptions options;
    options.clock = clock;
    std::string error;
    auto backend = std::make_unique<weapontest::WatchingBackend>(
        platform::MakeHeadlessBackend(options, error));
    Watcher = backend.get();
    platform::InstallBackend(std::move(backend));
    ResetGameState();
    SoundFx = 0;
    SpeedFactor = 30;
    WallsThisRound = 0;
    PlayerCount = static_cast<uint8_t>(count);
    for (int k = 1; k <= MaxPlayers; ++k) {
        TurnOrder[k] = static_cast<uint8_t>(k);
        Players[k].Men = 0;
    }
    TanksAlive = PlayerCount;
    TurnPosition = 1;
    BattleErrorRate = NoError;
    SetSurface(FieldLeft, FieldRight, 401);
}

}  // namespace computertest

class ComputerTest : public ::testing::Test {
protected:
    void SetUp() override { computertest::StartComputerField(2); }
};
