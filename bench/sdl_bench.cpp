// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting a frame in the SDL window (dummy video driver): the palette and
// cursor applied to the screen's bytes, the upload of the whole frame into the
// streaming texture and its rendering; and the check an idle program makes
// each frame to find the picture unchanged; the scaling of a whole frame into
// a full-screen framebuffer; the frames of a palette ramp and of a mouse move,
// which render only the rows they change.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/devices.h"
#include "platform/screen.h"
#include "platform/frame_source.h"
#include "platform/sdl/sdl_window.h"
#include "platform/snapshot.h"

namespace {

void FillScreen() {
    platform::ResetDevices();
    platform::ResetScreen();
    for (int i = 0; i < platform::ColourCount; ++i)
        platform::SetColourRegister(i, i * 4, 63 - i * 4, (i * 17) % 64);
    for (int y = 0; y < platform::ScreenHeight; ++y)
        for (int x = 0; x < platform::ScreenWidth; ++x) platform::PutPixel(x, y, (x / 7 + y / 5) % 16);
    platform::MouseShow();
}

struct DummyVideo {
    DummyVideo() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() { SDL_Quit(); }
    bool ok;
};

void BM_PresentFrame(benchmark::State& state) {
    DummyVideo video;
    platform::SdlWindow window;
    std::string error;
    if (!video.ok || !window.Open(error)) {
        state.SkipWithError("no SDL video");
        return;
    }
    FillScreen();
    std::vector<uint32_t> argb(platform::ScreenWidth * platform::ScreenHeight);
    for (auto _ : state) {
        platform::RenderPresented(argb.data());
        window.Present(argb.data(), 0, platform::ScreenHeight - 1);
    }
    window.Close();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// The whole picture scaled into a window framebuffer of 1920 x 1080 (scale 2,
// centred, as full screen on such a display) or 1920 x 1440 (scale 3).
void BM_WriteScaledFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int width = 1920, height = scale == 2 ? 1080 : 1440;
    FillScreen();
    std::vector<uint32_t> argb(platform::ScreenWidth * platform::ScreenHeight);
    platform::RenderPresented(argb.data());
    std::vector<uint32_t> surface(static_cast<size_t>(width) * static_cast<size_t>(height));
    platform::SurfaceLayout layout = platform::LayOut(width, height);
    for (auto _ : state) {
        platform::WriteScaledRows(argb.data(), 0, platform::ScreenHeight - 1, layout,
                                  reinterpret_cast<uint8_t*>(surface.data()), width * 4);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_WriteScaledFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// What the program does before a frame in which every row changed reaches
// the window: the image rendered from the changed screen.
void BM_RenderChangedFrame(benchmark::State& state) {
    FillScreen();
    platform::FrameSource frame;
    frame.Render();
    uint8_t flip = 1;
    for (auto _ : state) {
        for (int y = 0; y < platform::ScreenHeight; ++y) platform::PutPixel(0, y, flip);
        flip = static_cast<uint8_t>(flip ^ 3);
        benchmark::DoNotOptimize(frame.Render());
    }
}
BENCHMARK(BM_RenderChangedFrame)->Unit(benchmark::kMicrosecond);

// The rows the last render gave the window.
int RowsShown(const platform::FrameSource& frame) {
    int rows = 0;
    for (platform::RowRun run : frame.ChangedRuns()) rows += run.last - run.first + 1;
    return rows;
}

// A palette ramp's frame: one colour register changes, the screen's bytes
// stay; what the backend does before that frame reaches the window (the
// check, then the render). Argument 0: the standard picture, every row of
// which shows every colour; argument 1: the ramped colour shows only in a
// band of 20 rows, as a tank's colour or a blast's does.
void BM_RenderRegisterChange(benchmark::State& state) {
    FillScreen();
    if (state.range(0) == 1) {
        for (int y = 0; y < platform::ScreenHeight; ++y)
            for (int x = 0; x < platform::ScreenWidth; ++x)
                if (platform::GetPixel(x, y) == 5) platform::PutPixel(x, y, 6);
        platform::SetFillColour(5);
        platform::FillBar(300, 200, 340, 219);
    }
    platform::FrameSource frame;
    frame.Render();
    int level = 0, first, last;
    for (auto _ : state) {
        level = (level + 1) % 64;
        platform::SetColourRegister(5, level, 63 - level, 32);
        if (frame.Changed(first, last)) benchmark::DoNotOptimize(frame.Render());
    }
    state.counters["rows"] = RowsShown(frame);
}
BENCHMARK(BM_RenderRegisterChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The mouse moved over the window: the check and the render of that frame.
void BM_RenderCursorMove(benchmark::State& state) {
    FillScreen();
    platform::FrameSource frame;
    frame.Render();
    int step = 0, first, last;
    for (auto _ : state) {
        step = (step + 1) % 100;
        platform::MouseSetPosition(200 + step, 150 + step);
        if (frame.Changed(first, last)) benchmark::DoNotOptimize(frame.Render());
    }
    state.counters["rows"] = RowsShown(frame);
}
BENCHMARK(BM_RenderCursorMove)->Unit(benchmark::kMicrosecond);

void BM_RenderPresentedOnly(benchmark::State& state) {
    FillScreen();
    std::vector<uint32_t> argb(platform::ScreenWidth * platform::ScreenHeight);
    for (auto _ : state) {
        platform::RenderPresented(argb.data());
        benchmark::DoNotOptimize(argb.data());
    }
}
BENCHMARK(BM_RenderPresentedOnly)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameCheck(benchmark::State& state) {
    FillScreen();
    platform::FrameSource frame;
    frame.Render();
    int first, last;
    for (auto _ : state) benchmark::DoNotOptimize(frame.Changed(first, last));
}
BENCHMARK(BM_IdleFrameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
