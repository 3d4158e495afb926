// SPDX-License-Identifier: GPL-2.0-or-later
// The battle's information bar and the angle and power controls.
#pragma once

#include <cstdint>

// Draws the information bar of player p (name or mouse panel, points, wins,
// men, wind, angle, power, the walls mark) and the weapon row.
void ShowInfoBar(uint8_t p);
// The arrow that shows the barrel's side: right below 90, up at 90, else left.
char AngleArrow(int16_t angle);
// The arrow that shows the wind's direction: left, up when calm, or right.
char WindArrow(int16_t wind);
// Turns the current player's barrel to `newAngle` (wrapping at 0 and 180)
// and shows it, with a tone if asked.
void SetAngle(int16_t newAngle, bool withSound);
// Sets the current player's power, at most ten times the strength, and
// shows it, with a tone if asked.
void SetPower(int16_t newPower, bool withSound);
// The player whose turn it is (TurnOrder[TurnPosition]).
uint8_t CurrentPlayer();
