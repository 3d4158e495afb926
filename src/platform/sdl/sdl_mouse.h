// The mouse: SDL's relative motion moves the driver's own cursor (640 x 480
// screen pixels, clamped to the game's limits); the system pointer is hidden
// over the window and never warped.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The pointer is held in the window while the game shows its cursor, so the
// cursor can reach every edge; it is let go when the cursor has been off
// this long (a hide for drawing lasts far less).
constexpr int64_t MouseReleaseDelayUs = 1000000;

class SdlMouse {
public:
    void Motion(const SDL_MouseMotionEvent& event);
    void Button(const SDL_MouseButtonEvent& event);
    // The window lost the focus: a button let go elsewhere sends no release.
    void FocusLost();
    // Holds or lets go of the pointer as the game's cursor comes and goes.
    void UpdateCapture(bool windowFocused, int64_t nowUs);
    void Release();

private:
    bool captured_ = false;
    int64_t cursorLastShownUs_ = -MouseReleaseDelayUs;  // never shown yet
};

}  // namespace platform
