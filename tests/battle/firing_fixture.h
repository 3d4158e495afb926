// SPDX-License-Identifier: GPL-2.0-or-later
// A small battle for the firing tests: the battle's colours, flat ground from
// row 400 with SurfaceY kept in step, the white bottom line, and tanks placed
// by hand with the shot's landing point foreseen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "support/battle_screen.h"
#include "support/fixture.h"
#include "support/screen_reading.h"
#include "support/speaker_log.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/panels.h"
#include "weapons/shot_flight.h"

namespace firingtest {

constexpr int Sky = 0;
constexpr int Ground = 13;
constexpr int White = 15;
constexpr int FlatSurface = 400;
constexpr int TankRow = FlatSurface - 1;  // a tank's bottom row on flat ground

using testsupport::CountColour;
using testsupport::Pixel;

inline void Paint(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) platform::PutPixel(x, y, colour);
}

// Ground in the columns x1..x2 from row `surface` down to the bottom row.
inline void RaiseGround(int x1, int x2, int surface) {
    for (int x = x1; x <= x2; ++x) {
        SurfaceY[x] = static_cast<int16_t>(surface);
        Paint(x, FieldTop, x, surface - 1, Sky);
        Paint(x, surface, x, FieldBottom, Ground);
    }
}

// Player p with full strength, 20 HandGrenades, no items, standing on the
// ground at column x (bottom row y), drawn.
inline void PlaceTank(uint8_t p, int x, int y = TankRow, int16_t angle = 0, int16_t power = 100) {
    PlayerRecord& t = Players[p];
    t.Name = "Player " + std::to_string(p);
    t.Human = 1;
    t.Men = 100;
    t.Angle = angle;
    t.Power = power;
    t.Weapon = 1;
    for (int16_t& units : t.Ammo) units = 0;
    t.Ammo[1] = 20;
    t.Points = 0;
    t.Money = 0;
    t.X = static_cast<int16_t>(x);
    t.Y = static_cast<int16_t>(y);
    DrawTank(p, 1, PoseStanding);
}

// Gives player p units of weapon w only and selects it; the tank is drawn
// again, so its decorations match.
inline void Arm(uint8_t p, uint8_t w, int16_t units = 1) {
    for (int16_t& u : Players[p].Ammo) u = 0;
    Players[p].Ammo[w] = units;
    Players[p].Weapon = w;
    DrawTank(p, 1, PoseStanding);
}

struct Landing {
    int x, y;        // the rounded point where the shot stops
    double vx = 0;   // its horizontal velocity there
};

// Where player p's shot stops on the screen as it is now: the same flight
// run invisibly on a copy of the screen, which is put back afterwards.
inline Landing ForeseeLanding(uint8_t p) {
    platform::Screen& screen = platform::TheScreen();
    std::vector<uint8_t> saved(&screen.pixels[0][0], &screen.pixels[0][0] + sizeof screen.pixels);
    ShotFlight flight = LaunchShot(p);
    FlyShot(flight, false);
    std::memcpy(&screen.pixels[0][0], saved.data(), saved.size());
    return {static_cast<int>(std::lround(flight.ShotX)), static_cast<int>(std::lround(flight.ShotY)), flight.ShotVX};
}

// A speaker log in a folder of the running test's own, so tests run in
// parallel processes never share one.
// A fresh folder named after the running test, with `prefix`.
inline std::string FreshTestFolder(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + test->test_suite_name() + "-" + test->name();
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    return testsupport::FreshFolder(name);
}

inline std::string FreshSpeakerLog() { return FreshTestFolder("firing-") + "/speaker.log"; }

// Headless devices with the battle's colours, sound off, two players in turn
// order 1, 2, flat ground at row 400 and the white bottom line.
inline void StartFiringField(const std::string& speakerLog = "") {
    battletest::StartBattleScreen(speakerLog);
    platform::SetDrawColour(White);
    platform::DrawLine(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1);
    ShowTrace = 1;
    WallsThisRound = 0;
    Wind = 0;
    TanksAlive = 2;
    AttemptNumber = 1;
    BattleErrorRate = 10.0;
    RaiseGround(FieldLeft, FieldRight, FlatSurface);
}

}  // namespace firingtest

// Each test in a folder of its own: a lucky shot writes the score file.
class InOwnFolder : public ::testing::Test {
protected:
    void SetUp() override {
        oldFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(firingtest::FreshTestFolder("files-"));
    }
    void TearDown() override { std::filesystem::current_path(oldFolder_); }

private:
    std::filesystem::path oldFolder_;
};

class FiringTest : public InOwnFolder {
protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        firingtest::StartFiringField();
    }
};
