// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse through the int 33h driver: presence, a cursor that drawing code
// hides and shows in nested pairs, position, buttons and a gliding move.
#pragma once

#include <cstdint>

// The modes of MouseCursor.
constexpr uint8_t CursorOff = 0;
constexpr uint8_t CursorOn = 1;
constexpr uint8_t CursorHide = 2;
constexpr uint8_t CursorShow = 3;

extern bool MousePresent;  // the driver answered at start
extern bool MouseActive;   // the cursor is on and shown; clicks are reported
extern uint8_t HideDepth;  // nested hides of a cursor that is on; 255 when off

// Resets the driver and the remembered limits; true when a mouse is there.
bool MouseReset();
// Switches the cursor on or off, or hides and shows it around drawing.
void MouseCursor(uint8_t mode);
// Moves the cursor to (x, y).
void MouseSetPos(int16_t x, int16_t y);
// The cursor position and the buttons (bit 0 left, bit 1 right).
void MouseGetState(uint16_t& x, uint16_t& y, uint16_t& buttons);
// Keeps the cursor inside the rectangle (x1, y1)-(x2, y2).
void MouseSetRange(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Lets the cursor reach the whole screen.
void MouseFullRange();
// The buttons held now (bit 0 left, bit 1 right).
uint16_t MouseButtons();
// The cursor's column.
uint16_t MouseX();
// The cursor's row.
uint16_t MouseY();
// True while any button is down.
bool MouseButtonDown();
// Moves the cursor to (x, y) in visible steps, within its limits.
void MouseGlideTo(int16_t x, int16_t y);
