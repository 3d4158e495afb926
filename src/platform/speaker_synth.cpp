// SPDX-License-Identifier: GPL-2.0-or-later
// The square-wave voice of the speaker: an event queue filled by the game,
// rendered sample by sample by the audio thread.
#include "platform/speaker_synth.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform {

int VolumeFromSetting(const char* setting) {
    if (!setting || !*setting) return SpeakerDefaultVolume;
    char* end = nullptr;
    errno = 0;
    long volume = std::strtol(setting, &end, 10);
    if (*end != '\0' || errno != 0 || volume < 0 || volume > 100) return SpeakerDefaultVolume;
    return static_cast<int>(volume);
}

float SpeakerLevel(int volume) {
    double fraction = std::clamp(volume, 0, 100) / 100.0;
    return static_cast<float>(SpeakerVolume * fraction * fraction);
}

SpeakerSynth::SpeakerSynth(int sampleRate, float level)
    : sampleRate_(sampleRate > 0 ? sampleRate : 1), level_(std::clamp(level, 0.0f, 1.0f)) {
    due_.reserve(1024);  // the audio thread rarely needs to allocate
}

void SpeakerSynth::On(int64_t stampUs, unsigned hz) {
    // A tone the timer cannot make is silence; 0 Hz included.
    Push(stampUs, hz >= SpeakerLowestHz ? hz : 0);
}

void SpeakerSynth::Off(int64_t stampUs) { Push(stampUs, 0); }

void SpeakerSynth::Push(int64_t stampUs, unsigned hz) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.size() >= SpeakerQueueLimit) return;
    queue_.push_back({stampUs, hz});
}

size_t SpeakerSynth::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

int64_t SpeakerSynth::ShortestToneSamples(unsigned hz) const {
    auto halfPeriod = static_cast<int64_t>(std::ceil(sampleRate_ / (2.0 * hz)));
    auto shortest = static_cast<int64_t>(std::ceil(SpeakerShortestToneUs * 1e-6 * sampleRate_));
    return std::max(halfPeriod, shortest);
}

void SpeakerSynth::Apply(const SpeakerEvent& event, int64_t sample) {
    if (event.hz != 0) {
        // From silence the wave starts at the beginning of its high half, so
        // even the shortest tone moves the speaker; a change of frequency
        // while sounding keeps the phase and makes no click.
        if (!sounding_) phase_ = 0.0;
        sounding_ = true;
        hz_ = event.hz;
        onSample_ = sample;
        offSample_ = -1;
    } else if (sounding_) {
        offSample_ = std::max(sample, onSample_ + ShortestToneSamples(hz_));
    }
}

void SpeakerSynth::Fill(float* out, int64_t from, int64_t to) {
    const double step = static_cast<double>(hz_) / sampleRate_;
    for (int64_t i = from; i < to; ++i) {
        if (offSample_ >= 0 && i >= offSample_) {
            sounding_ = false;
            offSample_ = -1;
        }
        float value = 0.0f;
        if (sounding_) {
            value = phase_ < 0.5 ? level_ : -level_;
            phase_ += step;
            phase_ -= std::floor(phase_);
        }
        out[i - bufferStart_] = value;
    }
}

void SpeakerSynth::Render(float* out, int frames, int64_t startUs) {
    if (frames <= 0) return;
    // Whole-number arithmetic, so a stamp lands on the same sample however
    // the buffers are cut.
    const int64_t endUs = startUs + (int64_t{frames} * 1000000 + sampleRate_ - 1) / sampleRate_;
    const int64_t end = bufferStart_ + frames;

    // Take the events due within this buffer, then render without the lock.
    due_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!queue_.empty() && queue_.front().stampUs < endUs) {
            due_.push_back(queue_.front());
            queue_.pop_front();
        }
    }

    int64_t position = bufferStart_;
    for (const SpeakerEvent& event : due_) {
        // Late events play at once, at the current position.
        int64_t offset = std::max<int64_t>(0, event.stampUs - startUs) * sampleRate_ / 1000000;
        int64_t sample = bufferStart_ + offset;
        sample = std::clamp(sample, position, end);
        Fill(out, position, sample);
        position = sample;
        Apply(event, sample);
    }
    Fill(out, position, end);
    bufferStart_ = end;
}

SpeakerTimeline::SpeakerTimeline(int sampleRate, int64_t latencyUs, int64_t toleranceUs)
    : sampleRate_(sampleRate > 0 ? sampleRate : 1), latencyUs_(latencyUs), toleranceUs_(toleranceUs) {}

int64_t SpeakerTimeline::Next(int64_t nowUs, int frames) {
    const double target = static_cast<double>(nowUs - latencyUs_);
    if (!started_ || std::abs(nextStartUs_ - target) > static_cast<double>(toleranceUs_)) {
        nextStartUs_ = target;
        started_ = true;
    }
    auto start = static_cast<int64_t>(std::llround(nextStartUs_));
    nextStartUs_ += frames * 1e6 / sampleRate_;
    return start;
}

}  // namespace platform
