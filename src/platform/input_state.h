// SPDX-License-Identifier: GPL-2.0-or-later
// The input state that the backends feed and the device calls read.
#pragma once

#include <cstdint>

namespace platform {

constexpr int KeyBufferSize = 64;  // keys beyond this are dropped, as the BIOS did

// A key as the BIOS delivers it: a character, or 0 and a scan code.
void PushKey(uint8_t character, uint8_t scanCode);
// Keys the program has not read yet (the second half of an extended key,
// its scan code, counts as one).
int KeysPending();

struct MouseDevice {
    int x, y;             // cursor position in 640 x 480 screen pixels
    int buttons;          // bit 0 left, bit 1 right
    int minX, maxX, minY, maxY;  // limits set by the game
    bool cursorShown;     // the driver shows its cursor
};
// The mouse as the backends have moved and pressed it.
const MouseDevice& Mouse();
// Moves the cursor by a relative motion, or to a point; clamped to the limits.
void MoveMouseBy(int dx, int dy);
// Moves the cursor to (x, y), clamped to the limits.
void MoveMouseTo(int x, int y);
// `bit` is the button's bit number: 0 left, 1 right.
void SetMouseButton(int bit, bool down);
// A button stays down at least this long in every backend with a real
// mouse: the game polls the button's state, and a quick click or a touchpad
// tap whose release comes a few milliseconds after its press would otherwise
// be gone before a loop looked twice.
constexpr int64_t ShortestClickUs = 50000;

// A close request (window closed, Ctrl+C, headless script used up). The next
// polling device call throws QuitRequested, once. Safe to call from a signal
// handler.
void RequestQuit();
// A close was requested (whether or not it was thrown yet).
bool QuitWasRequested();

// For the device layer (devices.cpp) only.
namespace input {
// Takes the oldest key: false when the buffer is empty.
bool PopKey(uint8_t& character, uint8_t& scanCode);
// The scan code of an extended key whose 0 was read, or -1.
int& PendingScanCode();
// The driver's cursor counter: shown while it is 0.
void ChangeCursorCounter(int step);
// The cursor's column limits (the driver's function 7).
void SetMouseLimitsX(int low, int high);
// The cursor's row limits (the driver's function 8).
void SetMouseLimitsY(int low, int high);
// Back to the driver's reset state: centred, full screen, cursor hidden.
void ResetMouse();
// True exactly once after a quit request: the call that sees it throws.
bool TakeQuitToThrow();
// The number of keys in the buffer (the half-read extended key not counted).
int BufferedKeys();
// The key `index` places behind the oldest one in the buffer (0: the oldest).
bool PeekKey(int index, uint8_t& character, uint8_t& scanCode);
// Latched quits: while on, a quit request (a signal may make one at any
// moment) reaches the program only at LatchQuit, so a recording can note
// the exact call after which the program saw it.
void SetQuitLatched(bool latched);
// Lets a pending quit request through; true when this call let it through.
bool LatchQuit();
// A quit was requested, whether or not it was let through yet.
bool QuitSignalled();
// While on, the input calls above (keys, mouse motion and buttons) change
// nothing: a replay shows a window whose own input must not reach the game.
void SetDeviceInputIgnored(bool ignored);
// The oldest key pushed while input was ignored (a replay's viewer presses
// them); false when there is none. A few are kept, the rest dropped.
bool TakeIgnoredKey(uint8_t& character, uint8_t& scanCode);
// The quit request has been thrown already.
bool QuitWasThrown();
// Empty buffer, mouse reset, no quit request.
void ResetInput();
}  // namespace input

}  // namespace platform
