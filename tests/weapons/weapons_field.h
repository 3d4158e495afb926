// SPDX-License-Identifier: GPL-2.0-or-later
// A small battlefield for the weapon tests: sky, flat or shaped ground with
// SurfaceY kept in step, tanks placed by hand, and reading the screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "support/fake_backends.h"
#include "support/fixture.h"
#include "support/screen_reading.h"
#include "support/speaker_log.h"

namespace weapontest {

constexpr int Sky = 0;
constexpr int Ground = 13;

// Ground in the columns x1..x2 from row `surface` down to the bottom row.
inline void RaiseGround(int x1, int x2, int surface) {
    for (int x = x1; x <= x2; ++x) {
        SurfaceY[x] = static_cast<int16_t>(surface);
        for (int y = surface; y <= FieldBottom; ++y) platform::PutPixel(x, y, Ground);
    }
}

// A band of `colour` over the rectangle, both corners included.
inline void Paint(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) platform::PutPixel(x, y, colour);
}

using testsupport::CountColour;
using testsupport::Pixel;

inline std::vector<uint8_t> ScreenBytes() {
    const auto& s = platform::TheScreen();
    return std::vector<uint8_t>(&s.pixels[0][0], &s.pixels[0][0] + sizeof s.pixels);
}

// Screen positions whose bytes differ between two copies.
inline int CountDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

inline void PlaceTank(uint8_t p, int x, int y, int men = 100) {
    PlayerRecord& t = Players[p];
    t.X = static_cast<int16_t>(x);
    t.Y = static_cast<int16_t>(y);
    t.Men = static_cast<int16_t>(men);
    t.Power = static_cast<int16_t>(10 * men);
    t.Angle = 90;
    t.Weapon = 1;
    t.Ammo[1] = 20;
}

// The headless backend with a look at the screen and the palette at every
// pause (`onSleep`, with the microseconds about to pass) and every retrace.
class WatchingBackend : public testsupport::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void Sleep(int64_t us) override {
        if (onSleep) onSleep(us);
        ForwardingBackend::Sleep(us);
    }
    void WaitRetrace() override {
        if (onRetrace) onRetrace();
        ForwardingBackend::WaitRetrace();
    }
    std::function<void(int64_t)> onSleep;
    std::function<void()> onRetrace;
};

// Puts a watching backend in place of the current one (the screen and the
// game state stay); the device layer owns it.
inline WatchingBackend* WatchDevices(const std::string& speakerLog = "") {
    platform::HeadlessOptions options;
    options.speakerLogPath = speakerLog;
    std::string error;
    auto backend = std::make_unique<WatchingBackend>(platform::MakeHeadlessBackend(options, error));
    WatchingBackend* raw = backend.get();
    platform::InstallBackend(std::move(backend));
    return raw;
}

// The tones of a headless speaker log, in order; an "off" is 0.
inline std::vector<int> LoggedTones(const std::string& path) { return testsupport::SpeakerTones(path); }

}  // namespace weapontest

// Headless devices, the game's default tables, sound off, an empty sky over
// the whole screen, two players in turn order 1, 2 (destroyed until placed).
class WeaponsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartHeadless();
        ResetGameState();
        SoundFx = 0;
        PlayerCount = 2;
        for (int k = 1; k <= MaxPlayers; ++k) TurnOrder[k] = static_cast<uint8_t>(k);
        TanksAlive = PlayerCount;
        for (int x = FieldLeft; x <= FieldRight; ++x) SurfaceY[x] = FieldBottom;
    }
};
