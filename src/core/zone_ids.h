// SPDX-License-Identifier: GPL-2.0-or-later
// The ids of the hot zones the battle's panels register and the round driver
// acts on: one box per weapon, then the buttons of the mouse control panel.
#pragma once

#include <cstdint>

// Zone w (1..10) is the box of weapon w; a click selects that weapon.
constexpr uint8_t ZoneFirstWeapon = 1;
constexpr uint8_t ZoneLastWeapon = 10;

// The mouse control panel.
constexpr uint8_t ZoneAngleLeft = 11;       // arrow left: one degree more
constexpr uint8_t ZoneAngleRight = 12;      // arrow right: one degree less
constexpr uint8_t ZonePowerUp = 13;         // "+"
constexpr uint8_t ZonePowerDown = 14;       // "-"
constexpr uint8_t ZoneMirrorAngle = 15;     // "I": the barrel mirrored
constexpr uint8_t ZoneStandardAngle = 16;   // "W": 45 or 135 degrees
constexpr uint8_t ZoneMaxPower = 17;        // "max"
constexpr uint8_t ZonePresetPower = 18;     // the preset power
constexpr uint8_t ZoneFire = 19;            // "Fire"
