// SPDX-License-Identifier: GPL-2.0-or-later
// What an impact looks like and what it does to the tanks: the filled disc and
// the ring every blast is made of, the shrinking ring over a computer player's
// target, the growing red blast, the white flash of the special weapons, and
// the damage by distance.
#pragma once

#include <cstdint>

#include "core/state.h"

constexpr uint8_t BlastColour = 12;

// A filled disc of radius r, clipped to the battlefield: columns outside 4..635
// are skipped, rows are clamped to 63..475.
void FillDisc(int16_t cx, int16_t cy, int16_t r, uint8_t colour);
// The outline of the same disc, one pixel per point, clamped like the disc.
void DrawRing(int16_t cx, int16_t cy, int16_t r, uint8_t colour);

// A ring that shrinks onto the tank of player q, drawn in XOR mode.
void MarkTarget(uint8_t q);
// The target ring's step divisor for a speed factor, never 0.
uint8_t TargetRingDivisor(int32_t speedFactor);
// The next radius of the target ring: n - max(1, n div d).
uint8_t NextTargetRing(uint8_t n, uint8_t d);

// The growing blast of a plain explosive weapon and its crater; returns the
// impact box.
ImpactBoxRecord PlainBlast(int16_t rx, int16_t ry, int16_t radius);
// The flash before every special weapon, leaving a crater of radius R.
void SpecialFlash(int16_t rx, int16_t ry, int16_t radius);
// Damage by distance from (x, y) to every living tank; p is the shooter,
// whose own loss does not count in ShotDamage.
void ApplyBlastDamage(uint8_t p, double x, double y, int16_t radius);
