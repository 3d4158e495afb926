// SPDX-License-Identifier: GPL-2.0-or-later
// The aiming steps a human player takes with a key or with a button of the
// mouse control panel; each works on the player whose turn it is.
#pragma once

#include <cstdint>

// Tab and Shift+Tab: the next or previous weapon that p holds (+1 or -1).
void StepWeapon(uint8_t p, int direction);
// A weapon box of the mouse panel: weapon w selected.
void ChooseWeapon(uint8_t p, uint8_t w);
// I: the barrel mirrored about the vertical, with a rising sweep.
void MirrorBarrel(uint8_t p);
// W: the barrel to the diagonal of its side, with a falling sweep.
void BarrelToDiagonal(uint8_t p);
// Home: the most power the tank's strength allows.
void FullPower(uint8_t p);
// End: the preset power.
void PresetPowerAgain();
