// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker as a square-wave voice. The game switches the speaker on at
// a frequency and off again; each switch is stamped with a steady clock and
// queued. The audio thread renders buffers of samples and applies each event
// at the sample its stamp falls on, so a sweep of 1 ms tones stays a sweep
// however the buffers fall. Pure C++: the SDL backend feeds it, tests drive
// it directly.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

// Below this the PC's timer gives no audible tone: such a request is silence.
constexpr unsigned SpeakerLowestHz = 19;
// Peak level of the square wave at the loudest volume, of full scale 1.0
// (-14.9 dBFS peak and RMS): far from clipping, but loud for a square wave.
constexpr float SpeakerVolume = 0.18f;
// The volume when BOOMVALE_VOLUME asks for none (0..100): a quarter of the
// loudest level, 12 dB below it (-26.9 dBFS), comfortable over a long game.
constexpr int SpeakerDefaultVolume = 50;
// The volume of a BOOMVALE_VOLUME setting: 0..100, or the default when it
// is unset or no whole number in that range.
int VolumeFromSetting(const char* setting);
// The wave's peak level at `volume` (0..100): the square of the volume's
// fraction, so that equal steps sound like equal steps, 0 silent.
float SpeakerLevel(int volume);
// Every switch-on sounds at least this long (or one half period of its tone,
// whichever is longer), so a tone switched off microseconds later still
// makes a click, and a run of them makes the old buzz.
constexpr int64_t SpeakerShortestToneUs = 500;
// Events are never queued without bound, whatever stalls the audio thread.
constexpr size_t SpeakerQueueLimit = 65536;

struct SpeakerEvent {
    int64_t stampUs;  // steady clock of the producer, microseconds
    unsigned hz;      // 0: off
};

class SpeakerSynth {
public:
    // `level`: the peak of the wave (see SpeakerLevel).
    explicit SpeakerSynth(int sampleRate, float level = SpeakerVolume);

    // Producer side (the game's thread).
    void On(int64_t stampUs, unsigned hz);
    void Off(int64_t stampUs);
    size_t Pending() const;

    // Audio side: fills `frames` mono samples whose first sample plays at
    // `startUs` on the producer's clock. Events stamped before `startUs`
    // came too late for their place and are applied at once; events after
    // the end of the buffer wait for a later one.
    void Render(float* out, int frames, int64_t startUs);

    int SampleRate() const { return sampleRate_; }
    bool Sounding() const { return sounding_; }

private:
    void Push(int64_t stampUs, unsigned hz);
    void Apply(const SpeakerEvent& event, int64_t sample);
    void Fill(float* out, int64_t from, int64_t to);
    int64_t ShortestToneSamples(unsigned hz) const;

    const int sampleRate_;
    const float level_;
    mutable std::mutex mutex_;
    std::deque<SpeakerEvent> queue_;  // guarded by mutex_

    std::vector<SpeakerEvent> due_;   // the audio side's working list

    // State of the voice, touched by the audio side only. Samples count from
    // the first one ever rendered.
    int64_t bufferStart_ = 0;  // absolute sample number of out[0]
    bool sounding_ = false;
    unsigned hz_ = 0;
    double phase_ = 0.0;          // cycles, 0 <= phase < 1
    int64_t onSample_ = 0;        // where the current tone began
    int64_t offSample_ = -1;      // a pending switch-off, -1 none
};

// Maps the audio callbacks onto the producer's clock. Every event sounds a
// fixed `latencyUs` after its stamp, so a buffer requested now starts with
// the events stamped `latencyUs` ago. Consecutive buffers continue each
// other exactly; only when the callbacks drift away by more than the
// tolerance (a stall, a burst) does the timeline jump back in line.
class SpeakerTimeline {
public:
    SpeakerTimeline(int sampleRate, int64_t latencyUs, int64_t toleranceUs);
    // Start time of a buffer of `frames` samples requested at `nowUs`.
    int64_t Next(int64_t nowUs, int frames);

private:
    const int sampleRate_;
    const int64_t latencyUs_;
    const int64_t toleranceUs_;
    bool started_ = false;
    double nextStartUs_ = 0.0;
};

}  // namespace platform
