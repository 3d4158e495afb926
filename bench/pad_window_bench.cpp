// SPDX-License-Identifier: GPL-2.0-or-later
// The real window with a pad: what it costs while it waits on the setup
// screen for a key, without a pad and with SDL's virtual pad plugged in and
// resting (the share of one core its threads ran, from the scheduler's own
// account); and the time from a press of the pad to the frame that shows
// it, with the pad in use and after a rest. Need a display (DISPLAY;
// tools/measure runs them under Xvfb) and are skipped without one.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>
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

// The window's run for a benchmark in `folder` (no sound device, kept
// recordings in the folder); false, the benchmark skipped, without a display.
bool WindowOptions(benchmark::State& state, const std::string& folder, testsupport::PadWindowOptions& options) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (DISPLAY)");
        return false;
    }
    std::filesystem::create_directories(folder);
    options.folder = folder;
    options.environment = {{"SDL_AUDIODRIVER", "dummy"}, {"XDG_STATE_HOME", folder}};
    return true;
}

void BM_IdleWindowCpu(benchmark::State& state) {
    std::string folder = std::filesystem::temp_directory_path() / ("boomvale-idle-" + std::to_string(getpid()));
    testsupport::PadWindowOptions options;
    if (!WindowOptions(state, folder, options)) return;
    for (auto _ : state) {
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

int64_t WallUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The presents of the window's log: wall clock and the picture's hash.
std::vector<std::pair<int64_t, std::string>> ReadPresents(const std::string& path) {
    std::vector<std::pair<int64_t, std::string>> presents;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long long wall, us;
        int rows, fresh;
        std::string hash;
        if (fields >> wall >> us >> rows >> fresh >> hash) presents.emplace_back(wall, hash);
    }
    return presents;
}

// Milliseconds from each press to the first frame after it that differs
// from the one shown when it was pressed.
std::vector<double> PressToFrameMs(const std::vector<int64_t>& presses,
                                   const std::vector<std::pair<int64_t, std::string>>& presents) {
    std::vector<double> delays;
    for (int64_t press : presses) {
        std::string shown;
        for (const auto& [wall, hash] : presents) {
            if (wall <= press) {
                shown = hash;
            } else if (hash != shown) {
                delays.push_back(static_cast<double>(wall - press) / 1000.0);
                break;
            }
        }
    }
    return delays;
}

// Presses Up and Down in turn on the setup screen (the highlight moves
// from "Go" to the item above and back) a few times, with the pad in use
// (0.4 s apart) or each after a rest.
void BM_PadPressToFrame(benchmark::State& state) {
    std::string folder = std::filesystem::temp_directory_path() / ("boomvale-press-" + std::to_string(getpid()));
    testsupport::PadWindowOptions options;
    if (!WindowOptions(state, folder, options)) return;
    bool rested = state.range(0) != 0;
    int count = rested ? 3 : 10;
    int gapMs = rested ? static_cast<int>(platform::PadRestAfterUs / 1000) + 1000 : 400;
    int firstMs = rested ? gapMs + 2000 : 3000;
    for (auto _ : state) {
        std::string log = folder + "/presents.log";
        options.environment["BOOMVALE_PRESENT_LOG"] = log;
        // No window manager gives the window the focus, without which SDL
        // drops a pad's events.
        options.environment["SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS"] = "1";
        std::string pressLog = folder + "/presses.txt";
        options.drive = [=](testsupport::VirtualPad& pad) {
            std::ofstream out(pressLog);
            SDL_Delay(static_cast<Uint32>(firstMs));
            for (int i = 0; i < count; ++i) {
                out << WallUs() << std::endl;
                pad.Tap(i % 2 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP, 150, 0);
                SDL_Delay(static_cast<Uint32>(gapMs));
            }
        };
        int pid = testsupport::StartGameWithPad(options);
        std::this_thread::sleep_for(std::chrono::milliseconds(firstMs + count * (gapMs + 150) + 1000));
        kill(pid, SIGINT);
        waitpid(pid, nullptr, 0);
        std::vector<int64_t> times;
        std::ifstream in(pressLog);
        for (long long t; in >> t;) times.push_back(t);
        std::vector<double> delays = PressToFrameMs(times, ReadPresents(log));
        state.SetIterationTime(static_cast<double>(firstMs) / 1000.0);
        if (delays.size() != times.size() || delays.empty()) {
            state.SkipWithError("a press showed no frame");
            break;
        }
        std::sort(delays.begin(), delays.end());
        state.counters["median_ms"] = delays[delays.size() / 2];
        state.counters["largest_ms"] = delays.back();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PadPressToFrame)->ArgName("rested")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
