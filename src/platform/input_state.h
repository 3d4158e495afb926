// The input state that the backends feed and the device calls read.
#pragma once

#include <cstdint>

namespace platform {

constexpr int KeyBufferSize = 64;  // keys beyond this are dropped, as the BIOS did

// A key as the BIOS delivers it: a character, or 0 and a scan code.
void PushKey(uint8_t character, uint8_t scanCode);
int KeysPending();

struct MouseDevice {
    int x, y;             // cursor position in 640 x 480 screen pixels
    int buttons;          // bit 0 left, bit 1 right
    int minX, maxX, minY, maxY;  // limits set by the game
    bool cursorShown;     // the driver shows its cursor
};
const MouseDevice& Mouse();
// Moves the cursor by a relative motion, or to a point; clamped to the limits.
void MoveMouseBy(int dx, int dy);
void MoveMouseTo(int x, int y);
void SetMouseButton(int bit, bool down);

// A close request (window closed, Ctrl+C, headless script used up). The next
// polling device call throws QuitRequested, once.
void RequestQuit();
bool QuitWasRequested();

}  // namespace platform
