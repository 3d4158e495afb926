// SPDX-License-Identifier: GPL-2.0-or-later
// A battle for the round driver's tests: a headless machine whose backend
// counts the polls and looks at the top bar while time passes, players set
// up by hand, and the set-up of a real game on a fresh landscape.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/round_driver.h"
#include "core/state.h"
#include "field/panels.h"
#include "field/weapon_panel.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "support/fake_backends.h"
#include "toolkit/graphics.h"
#include "toolkit/panels.h"
#include "toolkit/hot_zones.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

namespace roundtest {

// Counts how often the program polls and idles, remembers the most pixels
// of one colour that the top bar showed while the program let time pass (a
// page shown during a wait), counts the waits during which the mouse cursor
// was on, and logs the speaker (a tone's frequency, 0 for off).
class WatchingBackend : public testsupport::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void Pump() override {
        ++pumps;
        inner_->Pump();
    }
    void WaitForInput() override {
        ++idles;
        inner_->WaitForInput();
    }
    void Sleep(int64_t us) override {
        LookAtTopBar();
        sleepsWithCursor += MouseActive ? 1 : 0;
        inner_->Sleep(us);
    }
    void SpeakerOn(unsigned hz) override {
        tones.push_back(static_cast<int>(hz));
        inner_->SpeakerOn(hz);
    }
    void SpeakerOff() override {
        tones.push_back(0);
        inner_->SpeakerOff();
    }
    void LookAtTopBar() {
        if (watchedColour < 0) return;
        int count = 0;
        for (int y = 4; y <= 54; ++y) {
            for (int x = 4; x <= 635; ++x) count += platform::GetPixel(x, y) == watchedColour;
        }
        if (count > mostWatched) mostWatched = count;
    }
    long pumps = 0;
    long idles = 0;
    int watchedColour = -1;
    int mostWatched = 0;
    long sleepsWithCursor = 0;
    std::vector<int> tones;
};

inline WatchingBackend* watcher = nullptr;

// A fresh machine with graphics running `script`, the defaults of the game,
// no sound, and `count` human players with 20 HandGrenades each.
inline void StartRound(const std::string& script, int count = 2) {
    ClearGameState();
    platform::ResetDevices();
    platform::ResetScreen();
    platform::HeadlessOptions options;
    options.script = script;
    options.scriptName = "round test";
    std::string error;
    auto inner = platform::MakeHeadlessBackend(options, error);
    ASSERT_TRUE(inner) << error;
    auto watching = std::make_unique<WatchingBackend>(
        std::make_unique<testsupport::SpinGuardBackend>(std::move(inner)));
    watcher = watching.get();
    platform::InstallBackend(std::move(watching));
    ToolkitInit();
    ASSERT_TRUE(StartGraphics(ProgramColourScheme));
    ResetGameState();
    SetStandardPalette();
    SoundFx = 0;
    ReflectingWalls = 0;
    GameNumber = 2;  // no title notice unless a test asks for one
    PlayerCount = static_cast<uint8_t>(count);
    for (int p = 1; p <= MaxPlayers; ++p) {
        PlayerRecord& player = Players[p];
        player.Name = "Tank" + std::to_string(p);
        player.Human = 1;
        player.Men = 100;
        player.Angle = 45;
        player.Power = PresetPower;
        player.Weapon = 1;
        for (int16_t& units : player.Ammo) units = 0;
        player.Ammo[1] = 20;
        player.Points = 0;
        player.Money = 0;
        player.Wins = 0;
        TurnOrder[p] = static_cast<uint8_t>(p);
    }
}

// The set-up of a game; the player whose turn it is comes back.
inline BattleTurn SetUpRound() {
    BattleTurn turn{};
    SetUpBattle(turn);
    return turn;
}

// Virtual milliseconds since the machine started.
inline int64_t Milliseconds() { return platform::TheBackend().Now() / 1000; }

// The rows 0..59 of the screen: the top bar and its frame.
inline std::vector<uint8_t> TopRows() {
    const uint8_t* first = &platform::TheScreen().pixels[0][0];
    return std::vector<uint8_t>(first, first + 640 * 60);
}

// Pixels of `colour` in the top bar.
inline int TopBarPixels(int colour) {
    int count = 0;
    for (int y = 4; y <= 54; ++y) {
        for (int x = 4; x <= 635; ++x) count += platform::GetPixel(x, y) == colour;
    }
    return count;
}

// The tones of a sweep from `from` towards `to`, the last one short of `to`,
// and the speaker off.
inline std::vector<int> SweepTones(int from, int to, int step) {
    std::vector<int> tones;
    for (int f = from; from < to ? f < to : f > to; f += from < to ? step : -step) tones.push_back(f);
    tones.push_back(0);
    return tones;
}

// The speaker since the watcher's log was last cleared: its tones, each
// silencing after a tone as 0, silencings with nothing to silence left out.
inline std::vector<int> TonesHeard() {
    std::vector<int> heard;
    for (int hz : watcher->tones) {
        if (hz != 0 || (!heard.empty() && heard.back() != 0)) heard.push_back(hz);
    }
    return heard;
}

// A script line that holds the script's keys back until the set-up of the
// game (tanks landing, the title notice) is over.
inline const std::string AfterSetUp = "wait 300000\n";

// Lets the waiting script go on, then plays one pass.
inline void PassWithInput(BattleTurn& turn) {
    platform::WaitForInput();
    PlayTurnPass(turn);
}

}  // namespace roundtest
