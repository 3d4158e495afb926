// SPDX-License-Identifier: GPL-2.0-or-later
// What a shot does where it strikes, by the kind of its weapon.
#pragma once

#include <cstdint>

#include "core/state.h"
#include "weapons/shot_flight.h"

// The impact of player p's weapon of `kind` and `radius` where the flight
// stopped, with its velocities at that moment: the flash of the special
// weapons, the weapon's own effect, and the box of the region it changed,
// widened by the flash crater.
ImpactBoxRecord RunWeaponEffect(uint8_t p, uint8_t kind, int16_t radius, const ShotFlight& flight);
