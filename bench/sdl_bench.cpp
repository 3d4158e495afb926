// Presenting a frame in the SDL window (dummy video driver): the palette and
// cursor applied to the screen's bytes, the upload of the whole frame into the
// streaming texture and its rendering; and the check an idle program makes
// each frame to find the picture unchanged.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/devices.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_present.h"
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
    platform::SdlFrameSource frame;
    frame.Render();
    int first, last;
    for (auto _ : state) benchmark::DoNotOptimize(frame.Changed(first, last));
}
BENCHMARK(BM_IdleFrameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
