// SPDX-License-Identifier: GPL-2.0-or-later
// How often the computer players hit: seeded headless duels of one computer
// player against a standing target on a fresh landscape (walls off, no wind,
// error rate 10 %), each shot chosen by ComputerTurn and fired by FireShot.
// The figure is the share of shots that take strength from the other tank,
// of all shots and of those fired with the target in clear sight; the time
// is only what the duels take. Every personality meets the same 500
// landscapes and positions (the duel's number sets the virtual clock).
//
//   boomvale_bench --benchmark_filter=ComputerHitShare
//
// Kits: 0 = the start of a match (20 HandGrenades); 1 = also 10 5 kT Nukes,
// the weapon the aiming routines ask for; 2 = 20 HandGrenades and 5 Ping
// Pong Rooks, which "Rook" bounces at the highest tank.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "battle/clear_shot.h"
#include "battle/computer_turn.h"
#include "battle/fire_shot.h"
#include "battle/round_driver.h"
#include "core/state.h"
#include "field/panels.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"

namespace {

const char* const PersonalityNames[] = {"Obliterant", "Parabolo", "Rook", "Vexor", "Pudge"};
constexpr int Duels = 500;
constexpr int ShotsPerDuel = 3;
constexpr double DuelErrorRate = 10.0;
constexpr int Shooter = 1;
constexpr int Target = 2;

// Duel i starts its virtual clock at 08:00:00 plus 7 i seconds: a landscape,
// a turn order and random numbers of its own, the same for every personality.
std::string DuelClock(int i) {
    const int seconds = 8 * 3600 + 7 * i;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

void ArmPlayer(int p, const std::string& name, int kit) {
    PlayerRecord& tank = Players[p];
    tank.Name = name;
    tank.Human = 0;
    tank.Men = 100;
    tank.Angle = 45;
    tank.Power = 250;
    tank.Weapon = 1;
    for (int w = 1; w <= ItemCount; ++w) tank.Ammo[w] = 0;
    tank.Ammo[1] = 20;
    if (p == Shooter && kit == 1) tank.Ammo[2] = 10;
    if (p == Shooter && kit == 2) tank.Ammo[5] = 5;
}

// A fresh game of two: the computer player and a target that never fires.
void StartDuel(int i, const std::string& name, int kit) {
    testsupport::StartHeadless("", DuelClock(i));
    ResetGameState();
    StartGraphics(ProgramColourScheme);
    SetStandardPalette();
    SoundFx = 0;
    DemoMode = 1;  // tanks start on the ground and their barrels swing at once
    ReflectingWalls = 0;
    ErrorRate = DuelErrorRate;
    PlayerCount = 2;
    GameNumber = 2;  // no title notice
    ArmPlayer(Shooter, std::string(1, ComputerMark) + name, kit);
    ArmPlayer(Target, "Target", kit);
    BattleTurn turn{};
    SetUpBattle(turn);
    Wind = 0;
}

int PositionOf(int p) {
    for (int k = 1; k <= PlayerCount; ++k) {
        if (TurnOrder[k] == p) return k;
    }
    return 0;
}

struct Tally {
    int shots = 0, hits = 0;
    int clearShots = 0, clearHits = 0;  // fired with the target in clear sight
};

// Fires up to ShotsPerDuel shots of the computer player while both tanks
// live; counts the shots and those that cost the target strength, all and
// those fired while the target stood in clear sight.
void PlayDuel(Tally& tally) {
    for (int n = 0; n < ShotsPerDuel && TanksAlive == 2; ++n) {
        TurnPosition = static_cast<uint8_t>(PositionOf(Shooter));
        BattleErrorRate = DuelErrorRate;  // the driver halves it every round
        const bool clear = ClearShot(Shooter, Target);
        ComputerTurn(Shooter);
        ShowInfoBar(Shooter);
        int p = Shooter;
        FireShot(p);
        const bool hit = ShotDamage > 0;
        ++tally.shots;
        tally.hits += hit;
        tally.clearShots += clear;
        tally.clearHits += clear && hit;
    }
}

double Percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0; }

void BM_ComputerHitShare(benchmark::State& state) {
    const char* name = PersonalityNames[state.range(0)];
    const int kit = static_cast<int>(state.range(1));
    Tally tally;
    for (auto _ : state) {
        for (int i = 0; i < Duels; ++i) {
            StartDuel(i, name, kit);
            PlayDuel(tally);
        }
    }
    state.SetLabel(name);
    state.counters["duels"] = Duels;
    state.counters["shots"] = tally.shots;
    state.counters["hit_pct"] = Percent(tally.hits, tally.shots);
    state.counters["clear_shots"] = tally.clearShots;
    state.counters["clear_hit_pct"] = Percent(tally.clearHits, tally.clearShots);
}
BENCHMARK(BM_ComputerHitShare)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})
    ->ArgNames({"personality", "kit"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
