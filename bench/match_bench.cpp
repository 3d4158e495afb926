// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of a whole demonstration match on the headless backend, every wait
// in virtual time: ten computer players, ten games, each with its battle
// and rankings. Wanted: well under 2 s of real time.
#include <benchmark/benchmark.h>

#include "core/state.h"
#include "platform/backend.h"
#include "platform/devices.h"
#include "program/match_loop.h"
#include "screens/setup_options.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace {

void StartDemonstration() {
    testsupport::StartHeadless();
    ToolkitInit();
    StartGraphics(ProgramColourScheme);
    ResetGameState();
    SetStandardPalette();
    DemoMode = 1;
    GamesPerMatch = 10;
}

void BM_DemonstrationMatch(benchmark::State& state) {
    int64_t virtualSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartDemonstration();
        int64_t start = platform::TheBackend().Now();
        state.ResumeTiming();
        RunSetup();
        PlayMatchGames();
        benchmark::DoNotOptimize(Players[1].Points);
        virtualSeconds = (platform::TheBackend().Now() - start) / 1000000;
    }
    state.counters["virtual_s"] = static_cast<double>(virtualSeconds);
    state.counters["games"] = GameNumber;
}
BENCHMARK(BM_DemonstrationMatch)->Unit(benchmark::kMillisecond);

}  // namespace
