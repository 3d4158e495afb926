// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker: a tone on and off, and a sweep from one tone to another.
#pragma once

#include <cstdint>

// The speaker on at hz.
void Sound(unsigned hz);
// The speaker off.
void NoSound();
// Tones from `from` towards `to` Hz in steps of `step` (0 counts as 1), one
// millisecond each.
void SoundSweep(uint16_t from, uint16_t to, uint8_t step);
