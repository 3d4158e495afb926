// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker through SDL audio: the square-wave synthesizer rendered in
// SDL's audio callback, its events stamped with the backend's steady clock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/sdl/sdl_pacing.h"
#include "platform/speaker_synth.h"

namespace platform {

constexpr int SpeakerWantedRate = 48000;
// 10 ms a buffer at 48 kHz: short enough to place 1 ms tones, and a whole
// number of milliseconds, which drivers that sleep by the millisecond keep.
constexpr int SpeakerBufferFrames = 480;
// Every event sounds this long after its stamp: a buffer and room for the
// callback's jitter, so events arrive before their buffer is made.
constexpr int64_t SpeakerMarginUs = 15000;
// Callbacks further than this off the timeline put it back in line.
constexpr int64_t SpeakerResyncUs = 25000;

class SdlSpeaker {
public:
    ~SdlSpeaker() { Close(); }
    // Starts SDL audio, quietly, the sound servers first unless
    // SDL_AUDIODRIVER names a driver, at `volume` (0..100); false (and the
    // speaker stays silent) when no device opens.
    bool Open(const SdlPacing* pacing, int volume);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    int SampleRate() const { return synth_ ? synth_->SampleRate() : 0; }

    void On(unsigned hz);
    void Off();

private:
    // Opens the default device of the current driver and starts it.
    bool OpenDevice();
    static void Callback(void* self, Uint8* stream, int length);

    const SdlPacing* pacing_ = nullptr;
    float level_ = 0.0f;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<SpeakerSynth> synth_;
    std::unique_ptr<SpeakerTimeline> timeline_;
};

}  // namespace platform
