// SPDX-License-Identifier: GPL-2.0-or-later
// The half-second pause of the game's rhythm: after every shot, once the
// next player's bar is up, and at the start of every battle before the
// landscape is drawn. Watched on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/fire_shot.h"
#include "battle/round_fixture.h"
#include "core/state.h"
#include "firing_fixture.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "support/fake_backends.h"
#include "toolkit/timing.h"

namespace {

constexpr int64_t PauseMicroseconds = RhythmPauseMilliseconds * 1000LL;

struct Sleep {
    int64_t microseconds;
    bool barShown;  // the player's bar was up
    int ground;     // ground pixels on the screen
};

// Remembers every wait the program makes, with what the screen showed.
class SleepWatcher : public testsupport::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void Sleep(int64_t us) override {
        int ground = 0;
        for (int x = 4; x <= 635; x += 4) ground += platform::GetPixel(x, 470) == 13;
        sleeps.push_back({us, PlayerPanelShown != 0, ground});
        inner_->Sleep(us);
    }
    std::vector<struct Sleep> sleeps;
};

// Puts a watcher of the waits in front of a fresh headless machine; the
// screen, the graphics and the game state set up so far stay.
SleepWatcher* WatchSleeps(const std::string& script = "") {
    platform::HeadlessOptions options;
    options.script = script;
    options.scriptName = "rhythm test";
    std::string error;
    auto watcher = std::make_unique<SleepWatcher>(platform::MakeHeadlessBackend(options, error));
    SleepWatcher* watching = watcher.get();
    platform::InstallBackend(std::move(watcher));
    return watching;
}

TEST(RhythmPause, EveryShotEndsWithHalfASecondOnceTheNextPlayersBarIsUp) {
    firingtest::StartFiringField();
    firingtest::PlaceTank(1, 100);
    firingtest::PlaceTank(2, 500);
    SleepWatcher* watcher = WatchSleeps();
    int p = 1;
    FireShot(p);
    ASSERT_EQ(p, 2);
    ASSERT_FALSE(watcher->sleeps.empty());
    EXPECT_EQ(watcher->sleeps.back().microseconds, PauseMicroseconds);
    EXPECT_TRUE(watcher->sleeps.back().barShown);
    EXPECT_EQ(SpeedFactor, NominalSpeedFactor);
}

TEST(RhythmPause, EveryBattleBeginsWithHalfASecondBeforeTheLandscape) {
    roundtest::StartRound("wait 300000\n");
    SleepWatcher* watcher = WatchSleeps("wait 300000\n");
    roundtest::SetUpRound();
    int pauses = 0;
    for (const Sleep& sleep : watcher->sleeps) {
        if (sleep.microseconds != PauseMicroseconds) continue;
        ++pauses;
        EXPECT_EQ(sleep.ground, 0) << "the landscape is drawn after the pause";
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(SpeedFactor, NominalSpeedFactor);
}

}  // namespace
