// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's square-wave voice: pitch, silence, clicks, timing of events
// and continuity across buffers.
#include "platform/speaker_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::SpeakerSynth;

// A rate whose sample period is a whole number of microseconds, so any
// split of the buffers maps the clock onto the same samples.
constexpr int Rate = 50000;
constexpr int TenMs = Rate / 100;

// Renders `total` samples starting at clock 0 in buffers of the given sizes
// (repeated), keeping the clock continuous as the audio callback does.
std::vector<float> RenderSplit(SpeakerSynth& synth, int total, const std::vector<int>& sizes) {
    std::vector<float> out(static_cast<size_t>(total));
    int done = 0;
    size_t next = 0;
    while (done < total) {
        int frames = std::min(sizes[next++ % sizes.size()], total - done);
        int64_t startUs = static_cast<int64_t>(done) * 1000000 / Rate;
        synth.Render(out.data() + done, frames, startUs);
        done += frames;
    }
    return out;
}

std::vector<float> Render(SpeakerSynth& synth, int total) { return RenderSplit(synth, total, {TenMs}); }

int SignChanges(const std::vector<float>& samples, int from = 0, int to = -1) {
    if (to < 0) to = static_cast<int>(samples.size());
    int changes = 0;
    for (auto i = static_cast<size_t>(from) + 1; i < static_cast<size_t>(to); ++i)
        if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0) ++changes;
    return changes;
}

int FirstSound(const std::vector<float>& samples) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) return static_cast<int>(i);
    return -1;
}

int LastSound(const std::vector<float>& samples) {
    for (size_t i = samples.size(); i-- > 0;)
        if (samples[i] != 0) return static_cast<int>(i);
    return -1;
}

int SoundingSamples(const std::vector<float>& samples) {
    int count = 0;
    for (float s : samples) count += s != 0;
    return count;
}

TEST(SpeakerSynth, ToneHasTwoZeroCrossingsPerCycle) {
    for (unsigned hz : {19u, 100u, 440u, 1000u, 3000u, 8000u}) {
        SpeakerSynth synth(Rate);
        synth.On(0, hz);
        std::vector<float> second = Render(synth, Rate);
        EXPECT_NEAR(SignChanges(second), 2 * static_cast<int>(hz), 2) << hz << " Hz";
    }
}

TEST(SpeakerSynth, ToneIsModeratelyLoudSquareWave) {
    SpeakerSynth synth(Rate);
    synth.On(0, 440);
    for (float s : Render(synth, Rate / 10)) {
        EXPECT_EQ(std::abs(s), platform::SpeakerVolume);
    }
    EXPECT_GT(platform::SpeakerVolume, 0.05f);
    EXPECT_LT(platform::SpeakerVolume, 0.5f);
}

// BOOMVALE_VOLUME: a whole number 0..100; anything else leaves the default.
TEST(SpeakerVolume, SettingIsAWholeNumberUpToAHundred) {
    struct Case {
        const char* setting;
        int volume;
    } cases[] = {{"0", 0},     {"100", 100}, {"37", 37}, {nullptr, platform::SpeakerDefaultVolume},
                 {"", platform::SpeakerDefaultVolume}, {"101", platform::SpeakerDefaultVolume},
                 {"-1", platform::SpeakerDefaultVolume}, {"50%", platform::SpeakerDefaultVolume},
                 {"loud", platform::SpeakerDefaultVolume}, {"99999999999999999999", platform::SpeakerDefaultVolume}};
    for (const Case& c : cases) EXPECT_EQ(platform::VolumeFromSetting(c.setting), c.volume) << (c.setting ? c.setting : "unset");
}

// The wave keeps its shape at every volume, only its height changes: the
// loudest is the old level, the default 12 dB below it, 0 is silence.
TEST(SpeakerVolume, TheSquareWaveIsScaledAndTheDefaultIsWellBelowTheLoudest) {
    auto dbfs = [](float level) { return 20.0 * std::log10(static_cast<double>(level)); };
    EXPECT_FLOAT_EQ(platform::SpeakerLevel(100), platform::SpeakerVolume);
    EXPECT_EQ(platform::SpeakerLevel(0), 0.0f);
    EXPECT_LE(dbfs(platform::SpeakerLevel(platform::SpeakerDefaultVolume)), dbfs(platform::SpeakerVolume) - 10.0);
    for (int volume : {0, 10, platform::SpeakerDefaultVolume, 100}) {
        SpeakerSynth synth(Rate, platform::SpeakerLevel(volume));
        synth.On(0, 440);
        std::vector<float> samples = Render(synth, Rate / 10);
        for (float s : samples) ASSERT_EQ(std::abs(s), platform::SpeakerLevel(volume)) << volume;
        if (volume > 0) {
            EXPECT_NEAR(SignChanges(samples), 88, 2) << volume;
        }
    }
}

TEST(SpeakerSynth, FrequenciesBelowNineteenHertzAreSilence) {
    for (unsigned hz : {0u, 1u, 18u}) {
        SpeakerSynth synth(Rate);
        synth.On(0, hz);
        EXPECT_EQ(SoundingSamples(Render(synth, Rate / 2)), 0) << hz << " Hz";
    }
}

TEST(SpeakerSynth, LowRequestWhileSoundingSwitchesTheToneOff) {
    SpeakerSynth synth(Rate);
    synth.On(0, 440);
    synth.On(10000, 0);
    std::vector<float> out = Render(synth, Rate / 10);
    EXPECT_EQ(LastSound(out), Rate / 100 - 1);  // silent from 10 ms on
}

TEST(SpeakerSynth, OffSilencesAtItsStamp) {
    SpeakerSynth synth(Rate);
    synth.On(5000, 1000);
    synth.Off(25000);
    std::vector<float> out = Render(synth, Rate / 10);
    EXPECT_EQ(FirstSound(out), Rate * 5 / 1000);
    EXPECT_EQ(LastSound(out), Rate * 25 / 1000 - 1);
    EXPECT_FALSE(synth.Sounding());
}

TEST(SpeakerSynth, ToneSwitchedOffAtOnceStillClicks) {
    // (frequency, shortest audible samples): half a period, at least 0.5 ms.
    struct Case { unsigned hz; int samples; };
    for (Case c : {Case{500, Rate / 1000}, Case{100, Rate / 200}, Case{20000, Rate / 2000}}) {
        SpeakerSynth synth(Rate);
        synth.On(2000, c.hz);
        synth.Off(2001);
        std::vector<float> out = Render(synth, Rate / 50);
        EXPECT_EQ(FirstSound(out), Rate * 2 / 1000) << c.hz;
        EXPECT_EQ(SoundingSamples(out), c.samples) << c.hz;
        EXPECT_GT(out[static_cast<size_t>(FirstSound(out))], 0) << "a click starts with the high half";
    }
}

TEST(SpeakerSynth, RunOfClicksMakesABuzz) {
    // One click every 4 ms for 100 ms, as settling ground sounds each pixel.
    SpeakerSynth synth(Rate);
    for (int i = 0; i < 25; ++i) {
        synth.On(i * 4000, 500);
        synth.Off(i * 4000 + 3);
    }
    std::vector<float> out = Render(synth, Rate / 10);
    int pulses = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0 && (i == 0 || out[i - 1] == 0)) ++pulses;
    EXPECT_EQ(pulses, 25);
    EXPECT_EQ(SoundingSamples(out), 25 * Rate / 1000);
}

TEST(SpeakerSynth, SweepOfShortTonesIsHeardAsASweep) {
    // Thirty 1 ms tones of 300..590 Hz, then off: the pitch rises through
    // the sweep instead of collapsing into one click.
    SpeakerSynth synth(Rate);
    for (unsigned i = 0; i < 30; ++i) synth.On(i * 1000, 300 + 10 * i);
    synth.Off(30000);
    std::vector<float> out = Render(synth, Rate / 10);
    EXPECT_EQ(FirstSound(out), 0);
    EXPECT_GE(LastSound(out), Rate * 30 / 1000 - 1);
    EXPECT_LT(LastSound(out), Rate * 31 / 1000);
    // 2 x (300 + 310 + ... + 590) x 1 ms = 26.7 half cycles in all.
    EXPECT_NEAR(SignChanges(out), 27, 1);
    // The second half of the sweep is higher than the first.
    int firstHalf = SignChanges(out, 0, Rate * 15 / 1000);
    int secondHalf = SignChanges(out, Rate * 15 / 1000, Rate * 30 / 1000);
    EXPECT_GT(secondHalf, firstHalf);
}

TEST(SpeakerSynth, PhaseContinuesAcrossBufferSplits) {
    auto play = [](SpeakerSynth& synth) {
        for (unsigned i = 0; i < 30; ++i) synth.On(1000 + i * 1700, 300 + 37 * i);
        synth.Off(60000);
        synth.On(61000, 5000);
        synth.Off(61001);
    };
    SpeakerSynth whole(Rate), split(Rate);
    play(whole);
    play(split);
    std::vector<float> a = RenderSplit(whole, Rate / 10, {Rate / 10});
    std::vector<float> b = RenderSplit(split, Rate / 10, {37, 512, 1, 1000, 3});
    EXPECT_EQ(a, b);
    EXPECT_GT(SoundingSamples(a), 0);
}

TEST(SpeakerSynth, LateEventsPlayAtOnce) {
    SpeakerSynth synth(Rate);
    std::vector<float> out(TenMs);
    synth.Render(out.data(), TenMs, 0);  // 0..10 ms, nothing queued
    synth.On(3000, 1000);              // due 7 ms ago by the next buffer
    synth.Render(out.data(), TenMs, 10000);
    EXPECT_EQ(FirstSound(out), 0);
    EXPECT_EQ(SoundingSamples(out), TenMs);
}

TEST(SpeakerSynth, LateClickStillClicks) {
    SpeakerSynth synth(Rate);
    synth.On(100, 500);
    synth.Off(101);
    std::vector<float> out(2 * TenMs);
    synth.Render(out.data(), 2 * TenMs, 50000);
    EXPECT_EQ(FirstSound(out), 0);
    EXPECT_EQ(SoundingSamples(out), Rate / 1000);
}

TEST(SpeakerSynth, FutureEventsWaitForTheirBuffer) {
    SpeakerSynth synth(Rate);
    synth.On(15000, 1000);
    std::vector<float> out(TenMs);
    synth.Render(out.data(), TenMs, 0);
    EXPECT_EQ(SoundingSamples(out), 0);
    EXPECT_EQ(synth.Pending(), 1u);
    synth.Render(out.data(), TenMs, 10000);
    EXPECT_EQ(FirstSound(out), Rate * 5 / 1000);
    EXPECT_EQ(synth.Pending(), 0u);
}

TEST(SpeakerSynth, QueueIsBounded) {
    SpeakerSynth synth(Rate);
    for (size_t i = 0; i < platform::SpeakerQueueLimit + 100; ++i) synth.On(static_cast<int64_t>(i), 440);
    EXPECT_EQ(synth.Pending(), platform::SpeakerQueueLimit);
}

TEST(SpeakerTimeline, BuffersFollowEachOtherAndResyncAfterAStall) {
    platform::SpeakerTimeline timeline(Rate, 30000, 20000);
    EXPECT_EQ(timeline.Next(1000000, TenMs), 970000);
    // Callback jitter within the tolerance keeps the buffers back to back.
    EXPECT_EQ(timeline.Next(1012000, TenMs), 980000);
    EXPECT_EQ(timeline.Next(1018000, TenMs), 990000);
    // A stall of half a second: the timeline jumps back in line.
    EXPECT_EQ(timeline.Next(1530000, TenMs), 1500000);
    EXPECT_EQ(timeline.Next(1540000, TenMs), 1510000);
}

}  // namespace
