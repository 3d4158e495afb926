// SPDX-License-Identifier: GPL-2.0-or-later
// One source of input for every polling loop: keys and mouse clicks folded
// into a one-byte KeyCode, with the auto-repeat of a held button.
#pragma once

#include <cstdint>

using KeyCode = uint8_t;

constexpr KeyCode KeyNone = 0;
constexpr KeyCode KeyBackspace = 8;
constexpr KeyCode KeyTab = 9;
constexpr KeyCode KeyF1 = 11;
constexpr KeyCode KeyF10 = 12;
constexpr KeyCode KeyEnter = 13;
constexpr KeyCode KeyDown = 14;
constexpr KeyCode KeyUp = 15;
constexpr KeyCode KeyLeft = 16;
constexpr KeyCode KeyRight = 17;
constexpr KeyCode KeyPgUp = 18;
constexpr KeyCode KeyPgDn = 19;
constexpr KeyCode KeyHome = 20;
constexpr KeyCode KeyEnd = 21;
constexpr KeyCode KeyIns = 22;
constexpr KeyCode KeyDel = 23;
constexpr KeyCode KeyClick = 24;
constexpr KeyCode KeyShiftTab = 25;
constexpr KeyCode KeyEsc = 27;
constexpr KeyCode KeySpace = 32;

// A held mouse button clicks once, pauses, then repeats about 25 times a
// second (menus and the battle alike).
constexpr uint16_t ClickPauseMilliseconds = 300;
constexpr int32_t ClickRepeatHundredths = 4;

// The auto-repeat of a held button: 0 new press, 1 first repeat, 2 repeating.
extern uint8_t ClickState;

// Brings hot zones, mouse, key reader and graphics flag into their start state.
void ToolkitInit();
// Waits for a key or a mouse button and returns it as a KeyCode.
KeyCode ReadKeyCode();
// Reads and drops every key that is waiting.
void DiscardKeys();
