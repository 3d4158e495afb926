// SPDX-License-Identifier: GPL-2.0-or-later
// What the real window costs while it waits on the setup screen for a key,
// without a pad and with SDL's virtual pad plugged in and untouched: the
// share of one core all its threads ran, from the scheduler's own account.
// The pad is counted once it rests. Needs a display (DISPLAY; tools/measure runs it under Xvfb) and is skipped
// without one.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/pad_input.h"
#include "support/pad_window.h"

namespace {

// The pad has rested (nothing pressed since it arrived) before the count.
constexpr double SettleSeconds = static_cast<double>(platform::PadRestAfterUs) / 1e6 + 3.0;
constexpr double IdleSeconds = 10.0;

// Seconds a thread has run on a CPU.
double CpuSecondsOfTask(const std::filesystem::path& task) {
    std::ifstream in(task / "schedstat");
    long long ns = 0;
    return in >> ns ? static_cast<double>(ns) / 1e9 : 0.0;
}

// Seconds every thread of the process has run on a CPU, and its main
// thread (the game's; the others are SDL's, the sound's among them).
void CpuSecondsOf(int pid, double& all, double& main) {
    std::string folder = "/proc/" + std::to_string(pid) + "/task";
    all = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder, error))
        all += CpuSecondsOfTask(task.path());
    main = CpuSecondsOfTask(folder + "/" + std::to_string(pid));
}

void BM_IdleWindowCpu(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (DISPLAY)");
        return;
    }
    std::string folder = std::filesystem::temp_directory_path() / ("boomvale-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        testsupport::PadWindowOptions options;
        options.folder = folder;
        options.environment = {{"SDL_AUDIODRIVER", "dummy"}, {"XDG_STATE_HOME", folder}};
        options.plugIn = state.range(0) != 0;
        int pid = testsupport::StartGameWithPad(options);
        std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
        double allBefore, mainBefore, all, main;
        CpuSecondsOf(pid, allBefore, mainBefore);
        std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
        CpuSecondsOf(pid, all, main);
        kill(pid, SIGINT);
        waitpid(pid, nullptr, 0);
        state.SetIterationTime(IdleSeconds);
        state.counters["core_percent"] = (all - allBefore) / IdleSeconds * 100.0;
        state.counters["main_thread_percent"] = (main - mainBefore) / IdleSeconds * 100.0;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IdleWindowCpu)->ArgName("pad")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
