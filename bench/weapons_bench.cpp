// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the shots and their effects on the headless backend, pacing in
// virtual time (each wanted under 10 ms): a full-power shot straight up and
// its replay, a 5 MT Nuke crater with the settling of an overhang into it, a
// full-strength earthquake, and a bouncer from the surface to the bottom.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/state.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "weapons/earthquake.h"
#include "weapons/explosions.h"
#include "weapons/settle_ground.h"
#include "weapons/shot_flight.h"
#include "weapons/tunnels.h"

namespace {

constexpr int Ground = 13;

// The screen and the surface of a prepared field, put back before every run.
struct SavedField {
    uint8_t pixels[platform::ScreenHeight][platform::ScreenWidth];
    int16_t surface[FieldRight - FieldLeft + 1];
};

void SaveField(SavedField& saved) {
    std::memcpy(saved.pixels, platform::TheScreen().pixels, sizeof saved.pixels);
    for (int x = FieldLeft; x <= FieldRight; ++x) saved.surface[x - FieldLeft] = SurfaceY[x];
}

void RestoreField(const SavedField& saved) {
    std::memcpy(platform::TheScreen().pixels, saved.pixels, sizeof saved.pixels);
    for (int x = FieldLeft; x <= FieldRight; ++x) SurfaceY[x] = saved.surface[x - FieldLeft];
}

void RaiseGround(int x1, int x2, int surface) {
    for (int x = x1; x <= x2; ++x) {
        SurfaceY[x] = static_cast<int16_t>(surface);
        for (int y = surface; y <= FieldBottom; ++y) platform::PutPixel(x, y, Ground);
    }
}

void StartBattle(uint8_t sound) {
    testsupport::StartHeadless();
    ResetGameState();
    SetStandardPalette();
    SpeedFactor = 30;
    SoundFx = sound;
    PlayerCount = 2;
    for (int k = 1; k <= MaxPlayers; ++k) TurnOrder[k] = static_cast<uint8_t>(k);
}

void BM_VerticalFlightAndReplay(benchmark::State& state) {
    StartBattle(0);
    ShowTrace = 1;
    FlightSoundFx = static_cast<uint8_t>(state.range(0));
    RaiseGround(FieldLeft, FieldRight, 401);
    PlayerRecord& tank = Players[1];
    tank.X = 320;
    tank.Y = 400;
    tank.Men = 100;
    tank.Angle = 90;
    tank.Power = 1000;
    tank.Weapon = 1;
    tank.Ammo[1] = 1;
    DrawTank(1, 1, PoseStanding);
    SavedField saved;
    SaveField(saved);
    for (auto _ : state) {
        state.PauseTiming();
        RestoreField(saved);
        state.ResumeTiming();
        ShotFlight launch = LaunchShot(1);
        ShotFlight flight = launch;
        FlyShot(flight, true);
        FlyShot(launch, false);
        benchmark::DoNotOptimize(launch.Steps);
    }
}
BENCHMARK(BM_VerticalFlightAndReplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 5 MT Nuke under a shelf of ground 20 rows thick, hanging 40 rows above
// a hillside: the crater opens and the shelf's remains fall into it.
void BM_NukeCraterAndSettle(benchmark::State& state) {
    StartBattle(static_cast<uint8_t>(state.range(0)));
    for (int x = FieldLeft; x <= FieldRight; ++x) RaiseGround(x, x, 250 + (x - 320) * (x - 320) / 800);
    for (int x = 200; x <= 440; ++x) {
        int top = SurfaceY[x] - 60;
        for (int y = top; y < top + 20; ++y) platform::PutPixel(x, y, Ground);
        SurfaceY[x] = static_cast<int16_t>(top);
    }
    SavedField saved;
    SaveField(saved);
    for (auto _ : state) {
        state.PauseTiming();
        RestoreField(saved);
        state.ResumeTiming();
        ImpactBoxRecord box = PlainBlast(320, 290, 100);
        SettleGround(box.BoxLeft, box.BoxRight, box.BoxBottom);
        benchmark::DoNotOptimize(SurfaceY[320]);
    }
}
BENCHMARK(BM_NukeCraterAndSettle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullEarthquake(benchmark::State& state) {
    StartBattle(static_cast<uint8_t>(state.range(0)));
    RaiseGround(FieldLeft, FieldRight, 200);
    SavedField saved;
    SaveField(saved);
    ImpactBoxRecord box;
    for (auto _ : state) {
        state.PauseTiming();
        RestoreField(saved);
        state.ResumeTiming();
        QuakeEffect(200, 201, 1.0, 0.8, 20000, 0, Ground, box);
        benchmark::DoNotOptimize(box.BoxBottom);
    }
}
BENCHMARK(BM_FullEarthquake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BouncerToTheBottom(benchmark::State& state) {
    StartBattle(static_cast<uint8_t>(state.range(0)));
    RaiseGround(FieldLeft, FieldRight, 150);
    SavedField saved;
    SaveField(saved);
    ImpactBoxRecord box;
    for (auto _ : state) {
        state.PauseTiming();
        RestoreField(saved);
        state.ResumeTiming();
        BounceEffect(320, 151, 0.6, 1.2, box);
        benchmark::DoNotOptimize(box.BoxBottom);
    }
}
BENCHMARK(BM_BouncerToTheBottom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
