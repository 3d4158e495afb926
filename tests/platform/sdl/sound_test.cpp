// SPDX-License-Identifier: GPL-2.0-or-later
// The real sound path: SDL audio opened quietly, and the speaker's square
// wave recorded through SDL's disk driver and laid beside the speaker events
// that caused it, the farewell's clicks after the window has closed included.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "e2e/run_boomvale.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/speaker_synth.h"
#include "virtual_display.h"

namespace {

using desktoptest::VirtualDisplay;
using desktoptest::WindowEnvironment;

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

TEST(RealSoundTest, WithoutASoundCardAtMostOneLineSaysSo) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.Running());
    // SDL's own choice of drivers, and ALSA asked for by name (which prints
    // its complaints about a missing card unless they are silenced); no
    // runtime folder for the sound servers either.
    for (const char* driver : {"", "alsa"}) {
        SCOPED_TRACE(std::string("SDL_AUDIODRIVER=") + driver);
        std::string folder = e2e::FreshTestFolder();
        e2e::RunOptions options;
        options.environment = WindowEnvironment(display);
        options.environment["SDL_AUDIODRIVER"] = driver;
        options.environment["XDG_RUNTIME_DIR"] = "";
        int pid = e2e::StartBoomvale(folder, options);
        ASSERT_FALSE(desktoptest::FindWindow(display, "BoomVale").empty());
        ASSERT_TRUE(e2e::WaitForSignalHandler(pid, SIGINT));
        kill(pid, SIGINT);
        e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LE(LineCount(run.err), 1) << run.err;
        EXPECT_EQ(run.err.find("ALSA"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
    }
}

struct Tone {
    double startMs, lengthMs;
    unsigned hz;
};

// The tones of the speaker log: each frequency until the next event.
std::vector<Tone> LoggedTones(const std::string& log) {
    std::istringstream lines(log);
    std::vector<std::pair<long long, std::string>> events;
    long long ms;
    std::string what;
    while (lines >> ms >> what) events.emplace_back(ms, what);
    std::vector<Tone> tones;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i].second == "off") continue;
        unsigned hz = static_cast<unsigned>(std::stoul(events[i].second));
        if (hz < platform::SpeakerLowestHz) continue;
        tones.push_back({static_cast<double>(events[i].first),
                         static_cast<double>(events[i + 1].first - events[i].first), hz});
    }
    return tones;
}

// The tones of a recording (mono floats at `rate`): runs of sound between
// silences, each with its frequency from the sign changes in it.
std::vector<Tone> RecordedTones(const std::vector<float>& samples, int rate) {
    std::vector<Tone> tones;
    size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0.0f) {
            ++i;
            continue;
        }
        size_t start = i, firstChange = 0, lastChange = 0;
        int changes = 0;
        while (i < samples.size() && samples[i] != 0.0f) {
            if (i > start && (samples[i] > 0) != (samples[i - 1] > 0)) {
                if (changes++ == 0) firstChange = i;
                lastChange = i;
            }
            ++i;
        }
        double lengthMs = 1000.0 * static_cast<double>(i - start) / rate;
        // Half waves between the first and the last sign change.
        unsigned hz = changes < 2 ? 0
                                  : static_cast<unsigned>(std::lround(
                                        (changes - 1) / 2.0 * rate / static_cast<double>(lastChange - firstChange)));
        tones.push_back({1000.0 * static_cast<double>(start) / rate, lengthMs, hz});
    }
    return tones;
}

TEST(RealSoundTest, TheRecordedTonesMatchTheSpeakerEventsFarewellIncluded) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    std::string audio = folder + "-output/audio.raw", log = folder + "-output/speaker.log";
    e2e::RunOptions options;
    options.environment = WindowEnvironment(display);
    options.environment["SDL_AUDIODRIVER"] = "disk";
    options.environment["SDL_DISKAUDIOFILE"] = audio;
    options.environment["BOOMVALE_SPEAKER_LOG"] = log;
    int pid = e2e::StartBoomvale(folder, options);
    std::string window = desktoptest::FindWindow(display, "BoomVale");
    ASSERT_FALSE(window.empty());
    // Esc on the options page answers with its tone and asks for a new
    // match; "Maybe tomorrow." ends the game: the window closes and the
    // farewell is typed with a click per letter.
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "Escape"));
    ASSERT_TRUE(desktoptest::WaitForLine(log, " 400"));
    ASSERT_TRUE(desktoptest::PressKeys(display, window, "Down Return"));
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<Tone> logged = LoggedTones(e2e::ReadFile(log));
    std::string bytes = e2e::ReadFile(audio);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::vector<Tone> recorded = RecordedTones(samples, platform::SpeakerWantedRate);

    // The option's tone of 400 Hz, then one 200 Hz click per letter of the
    // farewell ("You played  N seconds BoomVale V2.07" and the comment).
    ASSERT_GE(logged.size(), 30u);
    EXPECT_EQ(logged.front().hz, 400u);
    EXPECT_EQ(logged.back().hz, 200u);
    ASSERT_EQ(recorded.size(), logged.size());
    // The disk driver writes by its own sleeps, not by a sound card's clock:
    // under load the speaker's timeline now and then jumps back in line and
    // cuts a tone short (more often on a busy machine). Three tones in four
    // must match; where each tone starts is not compared for the same reason.
    size_t matching = 0;
    std::ostringstream mismatches;
    for (size_t i = 0; i < logged.size(); ++i) {
        // The log counts whole milliseconds; a tone lasts at least half a
        // wave, so that even a click is heard.
        double expectedMs = std::max(logged[i].lengthMs, 500.0 / logged[i].hz);
        bool lengthMatches = std::fabs(recorded[i].lengthMs - expectedMs) <= 2.0;
        // The pitch, where the tone is long enough to hold a few waves.
        bool pitchMatches = logged[i].lengthMs * logged[i].hz < 3000.0 ||
                            std::fabs(recorded[i].hz - double(logged[i].hz)) <= logged[i].hz * 0.03;
        if (lengthMatches && pitchMatches) {
            ++matching;
        } else {
            mismatches << "tone " << i << ": " << logged[i].hz << " Hz for " << logged[i].lengthMs
                       << " ms logged, " << recorded[i].hz << " Hz for " << recorded[i].lengthMs
                       << " ms recorded\n";
        }
    }
    EXPECT_GE(matching, logged.size() * 3 / 4) << mismatches.str();
}

// BOOMVALE_VOLUME: the recorded square wave stands at the level of its
// volume (peak and RMS alike), the default well below the loudest; at 0 no
// sound is made, and the speaker log still holds every event.
TEST(RealSoundTest, TheVolumeSetsTheWavesLevelAndZeroKeepsOnlyTheLog) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.Running());
    struct Case {
        const char* setting;  // "" leaves it unset
        int volume;
    } cases[] = {{"", platform::SpeakerDefaultVolume}, {"100", 100}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("BOOMVALE_VOLUME=") + c.setting);
        std::string folder = e2e::FreshTestFolder();
        std::string audio = folder + "-output/audio.raw", log = folder + "-output/speaker.log";
        std::remove(audio.c_str());  // the recording of the case before
        e2e::RunOptions options;
        options.environment = WindowEnvironment(display);
        options.environment["SDL_AUDIODRIVER"] = "disk";
        options.environment["SDL_DISKAUDIOFILE"] = audio;
        options.environment["BOOMVALE_SPEAKER_LOG"] = log;
        options.environment["BOOMVALE_VOLUME"] = c.setting;
        int pid = e2e::StartBoomvale(folder, options);
        std::string window = desktoptest::FindWindow(display, "BoomVale");
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(desktoptest::PressKeys(display, window, "Escape"));
        ASSERT_TRUE(desktoptest::WaitForLine(log, " 400"));
        ASSERT_TRUE(desktoptest::PressKeys(display, window, "Down Return"));
        e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "") << "no line about the sound device";
        EXPECT_GE(LoggedTones(e2e::ReadFile(log)).size(), 30u) << "every event is logged";

        std::string bytes = e2e::ReadFile(audio);
        std::vector<float> samples(bytes.size() / sizeof(float));
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        double peak = 0, squares = 0;
        size_t sounding = 0;
        for (float sample : samples) {
            if (sample == 0.0f) continue;
            peak = std::max(peak, std::fabs(static_cast<double>(sample)));
            squares += static_cast<double>(sample) * sample;
            ++sounding;
        }
        if (c.volume == 0) {
            EXPECT_EQ(sounding, 0u) << "a volume of 0 makes no sound";
            continue;
        }
        ASSERT_GT(sounding, 0u);
        double peakDbfs = 20 * std::log10(peak), rmsDbfs = 10 * std::log10(squares / static_cast<double>(sounding));
        std::cout << "volume " << c.volume << ": peak " << peakDbfs << " dBFS, RMS " << rmsDbfs
                  << " dBFS over the tones\n";
        double expected = 20 * std::log10(static_cast<double>(platform::SpeakerLevel(c.volume)));
        EXPECT_NEAR(peakDbfs, expected, 0.01);
        EXPECT_NEAR(rmsDbfs, expected, 0.01) << "a square wave: RMS and peak alike";
        if (c.setting[0] == '\0') {
            EXPECT_LE(peakDbfs, -24.0) << "the default is well below -14.9 dBFS";
        }
    }
}

}  // namespace
