// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse: SDL's relative motion moves the driver's own cursor (640 x 480
// screen pixels, clamped to the game's limits); the system pointer is hidden
// over the window. With BOOMVALE_GRAB=0 the pointer is never held, and the
// cursor follows the pointer's place in the window instead. Window points
// and motions are mapped through the picture's place in the window (its
// scale, and the black borders of full screen or a resized window).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/click_hold.h"
#include "platform/input_state.h"

namespace platform {

// The pointer is held in the window while the window has the focus and the
// game shows its cursor, so the cursor can reach every edge; it is let go at
// once when the focus goes, and when the cursor has been off this long (a
// hide for drawing lasts far less).
constexpr int64_t MouseReleaseDelayUs = 1000000;

// BOOMVALE_GRAB=0 turns the holding off.
bool GrabFromSetting(const char* setting);

// The screen pixel under the window point (x, y), with the 640 x 480
// picture shown at `picture` (window coordinates); outside the picture the
// nearest pixel of its edge.
SDL_Point ScreenPointAt(const SDL_Rect& picture, int x, int y);
// Turns a motion of the hand in window pixels into screen pixels: the
// window's pixels are smaller than the screen's by the picture's scale, and
// the parts of a screen pixel are kept for the next motion, so the cursor
// keeps pace with the pointer at every scale.
class MotionScaler {
public:
    // The screen pixels of a motion of `dx` x `dy` window pixels.
    void Scale(const SDL_Rect& picture, int dx, int dy, int& screenDx, int& screenDy);
    void Forget() { restX_ = restY_ = 0; }

private:
    long long restX_ = 0, restY_ = 0;  // parts of a pixel, in 1/picture width (height)
    int width_ = 0, height_ = 0;       // the picture size the parts count in
};

class SdlMouse {
public:
    SdlMouse();
    // `picture`: where the picture lies in the window (window coordinates).
    void Motion(const SDL_MouseMotionEvent& event, const SDL_Rect& picture);
    // Returns true when the driver's left or right button changed, or when
    // a release came too soon after its press and is held back. A free
    // pointer's button also puts the cursor where it was pressed.
    bool Button(const SDL_MouseButtonEvent& event, const SDL_Rect& picture, int64_t nowUs);
    // A release held back: true, with the time it falls due.
    bool ReleaseHeld(int64_t& dueUs) const;
    // Applies a held release once it is due; true when it did.
    bool ApplyDueRelease(int64_t nowUs);
    // The window lost the focus: a button let go elsewhere sends no release,
    // and the pointer is let go until the cursor shows again with the focus.
    void FocusLost();
    // The window got the focus: a pointer that is never held puts the
    // cursor where it stands (window point x, y).
    void FocusGained(const SDL_Rect& picture, int x, int y);
    // A free pointer (BOOMVALE_GRAB=0) follows the cursor when the game
    // moves it (a glide to a menu item, new limits), as the PC's mouse
    // driver moved the only pointer there was: a click that follows without
    // a motion lands where the cursor is drawn.
    void FollowGame(SDL_Window* window, const SDL_Rect& picture, bool windowFocused);
    // Holds or lets go of the pointer as the game's cursor comes and goes.
    void UpdateCapture(bool windowFocused, int64_t nowUs);
    void Release();
    bool IsCaptured() const { return captured_; }
    // When UpdateCapture will let the pointer go if nothing changes (the
    // cursor has been hidden), or INT64_MAX.
    int64_t CaptureChangeDueUs() const;

    bool Grabs() const { return grab_; }

private:
    bool grab_ = true;
    MotionScaler scaler_;
    bool captured_ = false;
    ClickHold clicks_;
    int64_t cursorLastShownUs_ = -MouseReleaseDelayUs;  // never shown yet
    // Where the free pointer's own events last put the cursor.
    int placedX_ = Mouse().x, placedY_ = Mouse().y;
    // Notes where the pointer's own events have put the cursor.
    void NotePlaced();
};

}  // namespace platform
