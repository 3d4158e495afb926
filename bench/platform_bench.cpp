// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the screen's operations: presenting a frame (under 1 ms wanted),
// a full-screen flood fill (under 2 ms wanted), many lines, a screen of text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/snapshot.h"

namespace {

// Fills the screen with 8 by 8 blocks whose colour is the sum of block column and block row modulo
// 16. A row is 80 blocks wide, so each row shows all sixteen colours and the conversion meets no
// plain stretches.
void PrepareBusyScreen() {
    platform::ResetScreen();
    // The last register, 15, gets 60, 3, 30, so each component stays within 0 to 63.
    for (int i = 0; i < 16; ++i) platform::SetColourRegister(i, i * 4, 63 - i * 4, i * 2);
    for (int y = 0; y < platform::ScreenHeight; ++y)
        for (int x = 0; x < platform::ScreenWidth; ++x) platform::PutPixel(x, y, (x / 8 + y / 8) % 16);
}

void BM_RenderArgb(benchmark::State& state) {
    PrepareBusyScreen();
    // Allocated once, ahead of the loop, so the timing covers the conversion alone.
    std::vector<uint32_t> argb(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight);
    for (auto _ : state) {
        platform::RenderArgb(platform::TheScreen(), argb.data());
        benchmark::DoNotOptimize(argb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderArgb)->Unit(benchmark::kMicrosecond);

void BM_RenderPresentedWithCursor(benchmark::State& state) {
    PrepareBusyScreen();
    std::vector<uint32_t> argb(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight);
    for (auto _ : state) {
        platform::RenderArgb(platform::TheScreen(), argb.data());
        // The cursor goes into the converted buffer and not onto the screen, so the next round
        // starts from the same picture.
        platform::DrawCursorOverlay(argb.data(), 320, 240);
        benchmark::DoNotOptimize(argb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderPresentedWithCursor)->Unit(benchmark::kMicrosecond);

// The whole screen is one area; the fill alternates its colour so every
// round fills all 307,200 pixels again.
void BM_FloodFillFullScreen(benchmark::State& state) {
    platform::ResetScreen();
    int round = 0;
    for (auto _ : state) {
        platform::SetFillColour(round++ % 2 ? 3 : 7);
        // Nothing here draws in the border colour 15, so only the screen's edges stop the fill.
        platform::FloodFill(320, 240, 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillFullScreen)->Unit(benchmark::kMicrosecond);

// The sky above a hilly ground line, the fill the battlefield typically needs.
void BM_FloodFillAboveHills(benchmark::State& state) {
    platform::ResetScreen();
    platform::SetDrawColour(13);
    platform::MoveTo(0, 300);
    // Heights run from 260 to 339: x = 8 gives 296 % 100 = 96, then 76 after truncation, and y =
    // 336.
    for (int x = 0; x < platform::ScreenWidth; x += 8)
        platform::LineTo(x, 300 + static_cast<int>(80 * ((x * 37) % 100) / 100.0) - 40);
    // The loop ends at x = 632; without this last piece the fill would run through the gap at the
    // right edge and under the hills.
    platform::LineTo(639, 300);
    int round = 0;
    for (auto _ : state) {
        platform::SetFillColour(round++ % 2 ? 3 : 7);
        platform::FloodFill(320, 10, 13);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillAboveHills)->Unit(benchmark::kMicrosecond);

void BM_TenThousandRandomLines(benchmark::State& state) {
    platform::ResetScreen();
    // A fixed seed gives the same lines on every run, so timings can be compared.
    std::mt19937 random(7);
    // Ends may lie up to 100 pixels outside the screen, so clipping is part of the cost.
    std::uniform_int_distribution<int> xs(-100, 739), ys(-100, 579);
    std::vector<int> ends(4 * 10000);
    // The element's index decides: even places take an x, odd ones a y, making each group of four
    // one line.
    for (int& v : ends) v = (&v - ends.data()) % 2 ? ys(random) : xs(random);
    for (auto _ : state) {
        for (size_t i = 0; i < ends.size(); i += 4) {
            platform::SetDrawColour(static_cast<int>(i / 4 % 16));
            platform::DrawLine(ends[i], ends[i + 1], ends[i + 2], ends[i + 3]);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenThousandRandomLines)->Unit(benchmark::kMicrosecond);

void BM_ScreenOfSizeTwoText(benchmark::State& state) {
    platform::ResetScreen();
    platform::SetTextSize(2);
    std::string line;
    // Forty characters run from 'A' to 'h', so the modulo never wraps.
    for (int i = 0; i < 40; ++i) line += static_cast<char>('A' + i % 58);
    for (auto _ : state) {
        for (int row = 0; row < 30; ++row) platform::DrawText(0, row * 16, line);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenOfSizeTwoText)->Unit(benchmark::kMicrosecond);

void BM_Circles(benchmark::State& state) {
    platform::ResetScreen();
    for (auto _ : state) {
        // The largest radius, 199, spans rows 41 to 439, so no circle is clipped.
        for (int r = 1; r < 200; ++r) platform::DrawCircle(320, 240, r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Circles)->Unit(benchmark::kMicrosecond);

}  // namespace
