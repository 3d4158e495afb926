// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the battlefield on the headless backend, pacing in virtual time:
// a new landscape with its fill (under 1 ms wanted), a 512-long fractal curve
// through solid ground (262,144 steps, under 5 ms wanted), and ten tanks
// falling 100 rows each when they settle after a shot.
#include <benchmark/benchmark.h>

#include "core/state.h"
#include "field/fractal.h"
#include "field/landscape.h"
#include "field/tank_fall.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"

namespace {

void StartBattle() {
    testsupport::StartHeadless();
    ResetGameState();
    SetStandardPalette();
    SpeedFactor = 25;
}

void BM_GenerateLandscape(benchmark::State& state) {
    StartBattle();
    for (auto _ : state) {
        platform::ClearDevice();  // the fill needs an empty field
        GenerateLandscape();
        benchmark::DoNotOptimize(SurfaceY[FieldRight]);
    }
}
BENCHMARK(BM_GenerateLandscape)->Unit(benchmark::kMicrosecond);

void BM_FractalCurve512(benchmark::State& state) {
    StartBattle();
    SoundFx = static_cast<uint8_t>(state.range(0));
    ImpactBoxRecord box;
    for (auto _ : state) {
        state.PauseTiming();
        platform::SetFillColour(13);
        platform::FillBar(FieldLeft, FieldTop, FieldRight, FieldBottom);
        state.ResumeTiming();
        // Julia 512 from the middle of the field, moving right.
        DrawFractalCurve(2, 200, 250, 512, 0, 13, false, box);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_FractalCurve512)->Arg(0)->Arg(1)->ArgName("sound")->Unit(benchmark::kMillisecond);

// Ten tanks without parachutes standing 100 rows above flat ground.
void PrepareTenFallingTanks() {
    platform::ClearDevice();
    platform::SetFillColour(13);
    platform::FillBar(FieldLeft, 400, FieldRight, FieldBottom);
    PlayerCount = 10;
    for (uint8_t p = 1; p <= 10; ++p) {
        PlayerRecord& tank = Players[p];
        tank.Men = 100;
        tank.Angle = 45;
        tank.Power = 500;
        tank.Ammo[1] = 20;
        tank.X = static_cast<int16_t>(40 + 60 * (p - 1));
        tank.Y = 299;
        TurnOrder[p] = p;
        DrawTank(p, 1, PoseStanding);
    }
    TanksAlive = 10;
}

void BM_SettleTenTanks(benchmark::State& state) {
    StartBattle();
    for (auto _ : state) {
        state.PauseTiming();
        PrepareTenFallingTanks();
        state.ResumeTiming();
        SettleTanks(1, 1);
        benchmark::DoNotOptimize(ShotDamage);
    }
}
BENCHMARK(BM_SettleTenTanks)->Unit(benchmark::kMicrosecond);

}  // namespace
