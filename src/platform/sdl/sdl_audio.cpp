// SPDX-License-Identifier: GPL-2.0-or-later
// SDL audio device and callback for the speaker.
#include "platform/sdl/sdl_audio.h"

#include <cstdlib>

#include "platform/sdl/sdl_quiet.h"

namespace platform {

namespace {

// The sound servers, tried before SDL's own order of drivers (which may
// reach for the sound card directly and fail loudly without one).
const char* const SoundServers[] = {"pipewire", "pulseaudio"};

}  // namespace

bool SdlSpeaker::Open(const SdlPacing* pacing, int volume) {
    if (device_ != 0) return true;
    level_ = SpeakerLevel(volume);
    QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    pacing_ = pacing;
    if (!std::getenv("SDL_AUDIODRIVER")) {
        for (const char* server : SoundServers) {
            if (SDL_AudioInit(server) == 0 && OpenDevice()) return true;
        }
        SDL_AudioInit(nullptr);  // SDL's own order
    }
    if (OpenDevice()) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool SdlSpeaker::OpenDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = SpeakerWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = SpeakerBufferFrames;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    // The device's own rate is taken; format, channels and buffer size are
    // converted by SDL if the device differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    int64_t bufferUs = int64_t{have.samples} * 1000000 / have.freq;
    synth_ = std::make_unique<SpeakerSynth>(have.freq, level_);
    timeline_ = std::make_unique<SpeakerTimeline>(have.freq, bufferUs + SpeakerMarginUs,
                                                  SpeakerResyncUs);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSpeaker::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    synth_.reset();
    timeline_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::On(unsigned hz) {
    if (synth_) synth_->On(pacing_->ProgramUs(), hz);
}

void SdlSpeaker::Off() {
    if (synth_) synth_->Off(pacing_->ProgramUs());
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int length) {
    auto* speaker = static_cast<SdlSpeaker*>(self);
    int frames = length / static_cast<int>(sizeof(float));
    int64_t start = speaker->timeline_->Next(speaker->pacing_->SteadyUs(), frames);
    speaker->synth_->Render(reinterpret_cast<float*>(stream), frames, start);
}

}  // namespace platform
