// The mouse: SDL's relative motion moves the driver's own cursor (640 x 480
// screen pixels, clamped to the game's limits); the system pointer is hidden
// over the window and never warped. With BOOMVALE_GRAB=0 the pointer is never
// held, and the cursor follows the pointer's place in the window instead.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The pointer is held in the window while the window has the focus and the
// game shows its cursor, so the cursor can reach every edge; it is let go at
// once when the focus goes, and when the cursor has been off this long (a
// hide for drawing lasts far less).
constexpr int64_t MouseReleaseDelayUs = 1000000;
// A button stays down at least this long: the game polls the button's state,
// and a quick click or a touchpad tap whose release comes a few milliseconds
// after its press would otherwise be gone before a loop looked twice.
constexpr int64_t ShortestClickUs = 50000;

// BOOMVALE_GRAB=0 turns the holding off.
bool GrabFromSetting(const char* setting);

class SdlMouse {
public:
    SdlMouse();
    void Motion(const SDL_MouseMotionEvent& event);
    // Returns true when the driver's left or right button changed, or when
    // a release came too soon after its press and is held back.
    bool Button(const SDL_MouseButtonEvent& event, int64_t nowUs);
    // A release held back: true, with the time it falls due.
    bool ReleaseHeld(int64_t& dueUs) const;
    // Applies a held release once it is due; true when it did.
    bool ApplyDueRelease(int64_t nowUs);
    // The window lost the focus: a button let go elsewhere sends no release,
    // and the pointer is let go until the cursor shows again with the focus.
    void FocusLost();
    // Holds or lets go of the pointer as the game's cursor comes and goes.
    void UpdateCapture(bool windowFocused, int64_t nowUs);
    void Release();
    bool IsCaptured() const { return captured_; }
    // When UpdateCapture will let the pointer go if nothing changes (the
    // cursor has been hidden), or INT64_MAX.
    int64_t CaptureChangeDueUs() const;

private:
    bool grab_ = true;
    bool captured_ = false;
    int64_t pressedAtUs_[2] = {0, 0};
    int heldReleaseBit_ = -1;
    int64_t heldReleaseDueUs_ = 0;
    int64_t cursorLastShownUs_ = -MouseReleaseDelayUs;  // never shown yet
};

}  // namespace platform
