// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker: single tones and the rising or falling sweeps of the game.
#include "toolkit/sound.h"

#include "toolkit/graphics.h"
#include "toolkit/timing.h"

#include <cstdint>

#include "platform/devices.h"

void Sound(unsigned hz) { platform::SpeakerOn(hz); }

void NoSound() { platform::SpeakerOff(); }

// Sounds from, from + step, ... towards `to`, one millisecond each; the last
// frequency short of `to` is the last one sounded. A step of 0 would never
// reach `to`: it counts as a step of 1.
void SoundSweep(uint16_t from, uint16_t to, uint8_t step) {
    int32_t direction = from > to ? -1 : 1;
    int32_t increment = Max(1, step) * direction;
    int32_t f = from;
    do {
        Sound(static_cast<unsigned>(f));
        Delay(1);
        f += increment;
    } while (f * direction < static_cast<int32_t>(to) * direction);
    NoSound();
}
