// SPDX-License-Identifier: GPL-2.0-or-later
// The clock, waits across midnight, the nominal speed, busy waits and tone
// sweeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/devices.h"
#include "support/fake_backends.h"
#include "support/fixture.h"
#include "support/speaker_log.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"
#include "toolkit_fixture.h"

namespace {

// Measures the toolkit's timing and sound calls on a virtual clock. A test starts a headless
// machine at a chosen time of day, reads ClockHundredths before and after the call, and lets
// ElapsedHundredths give the difference. Sound tests mostly write a speaker log instead, which has
// to be closed by resetting the devices before it is read back. Where SpeedFactor matters, it is
// set after the start. Here 13:45:07 is second 49507 of the day, so the reading must lie from
// 4950700 up to, but not including, 4950800.
TEST(Clock, HundredthsSinceMidnight) {
    toolkittest::StartToolkit("", "13:45:07");
    int32_t now = ClockHundredths();
    EXPECT_GE(now, ((13 * 60 + 45) * 60 + 7) * 100);
    EXPECT_LT(now, ((13 * 60 + 45) * 60 + 8) * 100);
}

TEST(Clock, ElapsedCountsAcrossMidnight) {
    struct Case {
        int32_t start, now, elapsed;
    };
    // When the reading now is smaller than the start, a day is added: 10 hundredths before
    // midnight and 5 after it make 15.
    const Case cases[] = {
        {100, 150, 50},
        {0, 0, 0},
        {HundredthsPerDay - 10, 5, 15},
        {HundredthsPerDay - 1, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ElapsedHundredths(c.start, c.now), c.elapsed);
}

// Midnight falls in the middle of this two-second wait. A loop that waited for the clock to reach
// start + 200 would never end, because the readings begin again at 0.
TEST(Clock, WaitAcrossMidnightEnds) {
    toolkittest::StartToolkit("", "23:59:59");
    int32_t start = ClockHundredths();
    WaitHundredths(200);
    int32_t end = ClockHundredths();
    EXPECT_LT(end, start);  // the clock went round
    // The wait ends only once more than the given number of hundredths has passed, hence above 200
    // and not equal to it.
    EXPECT_GT(ElapsedHundredths(start, end), 200);
    EXPECT_LT(ElapsedHundredths(start, end), 215);
}

TEST(Clock, RhythmPauseAcrossMidnightEnds) {
    toolkittest::StartToolkit("", "23:59:59");
    // Moves the clock on to 23:59:59.80, so that the half-second pause ends at about 00:00:00.30.
    // Without this it would be over before midnight.
    Delay(800);
    int32_t start = ClockHundredths();
    RhythmPause();
    int32_t end = ClockHundredths();
    EXPECT_LT(end, start);  // the clock went round
    EXPECT_GE(ElapsedHundredths(start, end), 50);
    EXPECT_LE(ElapsedHundredths(start, end), 51);
}

TEST(Clock, WaitOfZeroEndsAtTheNextHundredth) {
    toolkittest::StartToolkit();
    int32_t start = ClockHundredths();
    WaitHundredths(0);
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    // With the same strict comparison, a wait of 0 lasts until the clock shows the next hundredth.
    EXPECT_GE(elapsed, 1);
    EXPECT_LE(elapsed, 2);
}

TEST(Speed, CalibrateGivesTheNominalFastSpeedAtOnce) {
    toolkittest::StartToolkit();
    int32_t start = ClockHundredths();
    // Calibrate returns a hundred times the speed factor, and the virtual clock must not move
    // while it works.
    SpeedFactor = Calibrate() / 100;
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    EXPECT_EQ(SpeedFactor, NominalSpeedFactor);
    EXPECT_GE(SpeedFactor, 25);
    EXPECT_EQ(elapsed, 0);
}

TEST(Speed, TheRhythmPauseIsHalfASecondOfTheVirtualClock) {
    toolkittest::StartToolkit();
    int32_t start = ClockHundredths();
    RhythmPause();
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    EXPECT_GE(elapsed, 50);
    EXPECT_LE(elapsed, 51);
}

TEST(Speed, BusyUnitFollowsTheSpeedFactor) {
    toolkittest::StartToolkit();
    struct Case {
        int32_t speed, unit;
    };
    // The rows from 15 up follow 37 * speed - 550: 15 gives 5, 25 gives 375 and 30 gives 560. At
    // 14 this would be -32, and the unit is held at 0 instead.
    const Case cases[] = {{0, 0}, {14, 0}, {15, 5}, {25, 375}, {30, 560}};
    for (const Case& c : cases) {
        SpeedFactor = c.speed;
        EXPECT_EQ(BusyUnit(), c.unit) << c.speed;
    }
}

// A divisor of 0 would make a division fail and a negative one would turn its sign, so both come
// out as 1.
TEST(Speed, SpeedDivisorIsNeverBelowOne) {
    toolkittest::StartToolkit();
    SpeedFactor = 0;
    EXPECT_EQ(SpeedDivisor(), 1);
    SpeedFactor = -3;
    EXPECT_EQ(SpeedDivisor(), 1);
    SpeedFactor = 30;
    EXPECT_EQ(SpeedDivisor(), 30);
}

// Virtual time that BusyWait(units) lets pass, in hundredths.
int32_t BusyWaitHundredths(double units) {
    int32_t start = ClockHundredths();
    BusyWait(units);
    return ElapsedHundredths(start, ClockHundredths());
}

TEST(Speed, OneBusyUnitIsAFixedQuarterMillisecond) {
    toolkittest::StartToolkit();
    SpeedFactor = NominalSpeedFactor;
    // 400 units are about 100 ms, whatever the speed factor.
    int32_t nominal = BusyWaitHundredths(400);
    EXPECT_GE(nominal, 9);
    EXPECT_LE(nominal, 11);
    SpeedFactor = 60;
    int32_t faster = BusyWaitHundredths(400);
    EXPECT_GE(faster, 9);
    EXPECT_LE(faster, 11);
}

TEST(Speed, BusyWaitIsNothingOnASlowMachine) {
    toolkittest::StartToolkit();
    SpeedFactor = 14;
    // At normal speed 100 units would last 25 ms, which is at least 2 hundredths. At 14, where
    // BusyUnit is 0 as well, the wait is left out.
    EXPECT_LE(BusyWaitHundredths(100), 1);
}

// The speaker log's words ("440", "off", ...) in order; closes the log.
std::vector<std::string> SpeakerEvents(const std::string& path) {
    platform::ResetDevices();  // closes the log
    return testsupport::SpeakerWords(path);
}

std::vector<std::string> SweepEvents(int from, int to, int step) {
    std::vector<std::string> events;
    int direction = from > to ? -1 : 1;
    // Multiplying both sides by the direction lets one comparison serve rising and falling sweeps:
    // 600 to 300 by 5 ends with 305, since -300 is not below -300. The test for the first
    // frequency gives a sweep from 440 to 440 its one tone. The step must be above 0 here, or the
    // loop would not end.
    for (int f = from; f * direction < to * direction || f == from; f += step * direction) {
        events.push_back(std::to_string(f));
    }
    events.push_back("off");
    return events;
}

// Each sweep sounds from `from` in steps towards `to`, stops short of it and
// ends with the speaker off; the round driver's two sweeps are the first two
// cases.
TEST(Sound, SweepsSoundEveryStepShortOfTheEnd) {
    struct Case {
        uint16_t from, to;
        uint8_t step;
        size_t tones;
        const char *second, *last;
    };
    // The number of tones is the distance divided by the step, rounded up, and at least one: 300 /
    // 5 gives 60, and 500 to 503 by 2 gives 500 and 502, since 504 would pass the end.
    const Case cases[] = {{300, 600, 10, 30, "310", "590"},
                          {600, 300, 5, 60, "595", "305"},
                          {440, 440, 3, 1, "", "440"},
                          {500, 503, 2, 2, "502", "502"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " by " << int(c.step));
        std::string path = testsupport::FreshFolder("toolkit-sweep") + "/speaker.log";
        toolkittest::StartToolkit("", "12:00:00", path);
        SoundSweep(c.from, c.to, c.step);
        std::vector<std::string> events = SpeakerEvents(path);
        // This has to be fatal, because the checks below index into the list by the expected
        // number of tones.
        ASSERT_EQ(events.size(), c.tones + 1);
        EXPECT_EQ(events, SweepEvents(c.from, c.to, c.step));
        EXPECT_EQ(events.front(), std::to_string(c.from));
        if (c.tones > 1) {
            EXPECT_EQ(events[1], c.second);
        }
        EXPECT_EQ(events[c.tones - 1], c.last);
        EXPECT_EQ(events.back(), "off");
    }
}

TEST(Sound, SweepsPlayOneMillisecondPerTone) {
    std::string path = testsupport::FreshFolder("toolkit-sweep-time") + "/speaker.log";
    toolkittest::StartToolkit("", "12:00:00", path);
    SoundSweep(300, 600, 10);
    platform::ResetDevices();
    std::vector<long long> times;
    for (const auto& entry : testsupport::ReadSpeakerLog(path)) times.push_back(entry.ms);
    // Thirty tones and the final off make 31 entries. From the first tone to the off, all thirty
    // tones have sounded, so the span is 30 ms with up to 2 ms to spare.
    ASSERT_EQ(times.size(), 31u);
    EXPECT_GE(times.back() - times.front(), 30);
    EXPECT_LE(times.back() - times.front(), 32);
}

TEST(Sound, SoundAndNoSoundDriveTheSpeaker) {
    std::string path = testsupport::FreshFolder("toolkit-tone") + "/speaker.log";
    toolkittest::StartToolkit("", "12:00:00", path);
    Sound(500);
    Delay(50);
    NoSound();
    EXPECT_EQ(SpeakerEvents(path), (std::vector<std::string>{"500", "off"}));
}

TEST(Pacing, PaceAnimationLetsTheTimePass) {
    toolkittest::StartToolkit();
    int32_t start = ClockHundredths();
    // One call passes about a millisecond, too little for a clock that counts hundredths, so a
    // hundred calls are added up to about 10 hundredths.
    for (int i = 0; i < 100; ++i) PaceAnimation(1000);
    int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
    EXPECT_GE(elapsed, 10);
    EXPECT_LE(elapsed, 11);
}

// Records the tones; a sweep that would never end is stopped by an exception
// at the thousandth tone.
class ToneCountingBackend : public testsupport::ClockOnlyBackend {
public:
    struct EndlessSweep {};
    // The exception passes out through SoundSweep itself, which turns an endless loop into an
    // ordinary test failure.
    void SpeakerOn(unsigned hz) override {
        tones.push_back(static_cast<int>(hz));
        if (tones.size() == 1000) throw EndlessSweep{};
    }
    // Only switching on is recorded, so unlike the speaker log these lists have no entry for the
    // off at the end.
    std::vector<int> tones;
};

// A step of 0 would leave the frequency where it is for ever: it sweeps in
// steps of 1 Hz instead, both ways.
TEST(Sound, SweepWithStepZeroMovesByOne) {
    struct Case {
        uint16_t from, to;
        std::vector<int> tones;
    };
    const Case cases[] = {{300, 304, {300, 301, 302, 303}}, {304, 300, {304, 303, 302, 301}},
                          {440, 440, {440}}};
    for (const Case& c : cases) {
        testsupport::ResetGlobals();
        auto backend = std::make_unique<ToneCountingBackend>();
        // The backend belongs to the platform after the install. This pointer is used only within
        // the same round, before the next case installs another backend.
        ToneCountingBackend* speaker = backend.get();
        platform::InstallBackend(std::move(backend));
        // Fatal, so the first endless sweep ends the test. In the last case start and end are
        // equal, and still one tone must sound.
        ASSERT_NO_THROW(SoundSweep(c.from, c.to, 0)) << c.from << " to " << c.to;
        EXPECT_EQ(speaker->tones, c.tones) << c.from << " to " << c.to;
    }
}

}  // namespace
