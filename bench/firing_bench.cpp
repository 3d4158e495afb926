// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of one whole shot on the headless backend, pacing in virtual time
// (under 10 ms wanted for every weapon, the 5 MT Nuke included): launch,
// flight, the weapon's effect, damage, trace erased, ground and tanks
// settled, the shot booked and the turn handed on with the speed measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "battle/fire_shot.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/panels.h"
#include "weapons/shot_flight.h"

namespace {

constexpr int Ground = 13;

// What a shot changes, put back before every run.
struct SavedBattle {
    uint8_t pixels[platform::ScreenHeight][platform::ScreenWidth];
    int16_t surface[FieldRight - FieldLeft + 1];
    PlayerRecord players[2];
};

void SaveBattle(SavedBattle& saved) {
    std::memcpy(saved.pixels, platform::TheScreen().pixels, sizeof saved.pixels);
    for (int x = FieldLeft; x <= FieldRight; ++x) saved.surface[x - FieldLeft] = SurfaceY[x];
    saved.players[0] = Players[1];
    saved.players[1] = Players[2];
}

void RestoreBattle(const SavedBattle& saved) {
    std::memcpy(platform::TheScreen().pixels, saved.pixels, sizeof saved.pixels);
    for (int x = FieldLeft; x <= FieldRight; ++x) SurfaceY[x] = saved.surface[x - FieldLeft];
    Players[1] = saved.players[0];
    Players[2] = saved.players[1];
    TanksAlive = 2;
    TurnPosition = 1;
    AttemptNumber = 1;
    SpeedFactor = 30;
    ShotDamage = 0;
}

void PlaceTank(uint8_t p, int x, int16_t angle) {
    PlayerRecord& t = Players[p];
    t.Name = p == 1 ? "Shooter" : "Target";
    t.Human = 1;
    t.Men = 100;
    t.Angle = angle;
    t.Power = 220;
    t.X = static_cast<int16_t>(x);
    t.Y = static_cast<int16_t>(SurfaceY[x] - 1);
    t.Ammo[1] = 20;
    t.Weapon = 1;
    DrawTank(p, 1, PoseStanding);
}

// A broad hill with its top in the middle of the field, deep ground under
// it, the shooter on its left flank and a target far right.
void StartBattle() {
    testsupport::StartHeadless();
    ToolkitInit();
    StartGraphics(ProgramColourScheme);
    ResetGameState();
    SetStandardPalette();
    platform::SetColourRegister(11, 16, 51, 63);
    platform::SetColourRegister(15, 63, 63, 63);
    platform::SetColourRegister(14, 0, 0, 32);
    ClearScreen(11);
    platform::SetDrawColour(15);
    platform::DrawLine(FieldLeft, FieldBottom + 1, FieldRight, FieldBottom + 1);
    SpeedFactor = 30;
    PlayerCount = 2;
    for (int k = 1; k <= MaxPlayers; ++k) TurnOrder[k] = static_cast<uint8_t>(k);
    for (int x = FieldLeft; x <= FieldRight; ++x) {
        int surface = 250 + (x - 320) * (x - 320) / 800;
        SurfaceY[x] = static_cast<int16_t>(surface);
        for (int y = surface; y <= FieldBottom; ++y) platform::PutPixel(x, y, Ground);
    }
    PlaceTank(1, 80, 45);
    PlaceTank(2, 600, 135);
}

// One shot of weapon `range(0)` with power `range(1)` from the hill's left
// flank: 220 reaches over the top onto the right flank, 120 strikes the near
// flank, where the caveman digs under the whole hill.
void BM_FireShot(benchmark::State& state) {
    StartBattle();
    auto w = static_cast<uint8_t>(state.range(0));
    Players[1].Power = static_cast<int16_t>(state.range(1));
    Players[1].Ammo[w] = 5;
    Players[1].Weapon = w;
    DrawTank(1, 1, PoseStanding);
    ShotFlight preview = LaunchShot(1);
    SavedBattle saved;
    SaveBattle(saved);
    {
        platform::Screen copy = platform::TheScreen();
        FlyShot(preview, false);
        platform::TheScreen() = copy;
    }
    state.counters["impact_x"] = std::round(preview.ShotX);
    state.counters["impact_y"] = std::round(preview.ShotY);
    state.SetLabel(WeaponTable[w].Name);
    for (auto _ : state) {
        state.PauseTiming();
        RestoreBattle(saved);
        state.ResumeTiming();
        int p = 1;
        FireShot(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_FireShot)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {220}})
    ->Args({10, 120})
    ->Unit(benchmark::kMillisecond);

}  // namespace
