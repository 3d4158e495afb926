// SPDX-License-Identifier: GPL-2.0-or-later
// Mouse motion and buttons into the driver state.
#include "platform/sdl/sdl_mouse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/input_state.h"
#include "platform/screen.h"
#include "platform/setting_notice.h"

namespace platform {

namespace {

// Rounds a quotient down (toward minus infinity), for points left of or
// above the picture.
long long FloorDivide(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The screen pixel (0..size-1) under offset `from` of a picture side of
// `length` window pixels.
int ScreenCoordinate(int from, int length, int size) {
    if (length <= 0) return 0;
    long long at = FloorDivide(static_cast<long long>(from) * size, length);
    return static_cast<int>(std::clamp<long long>(at, 0, size - 1));
}

}  // namespace

bool GrabFromSetting(const char* setting) { return !(setting && std::strcmp(setting, "0") == 0); }

SDL_Point ScreenPointAt(const SDL_Rect& picture, int x, int y) {
    return {ScreenCoordinate(x - picture.x, picture.w, ScreenWidth),
            ScreenCoordinate(y - picture.y, picture.h, ScreenHeight)};
}

void MotionScaler::Scale(const SDL_Rect& picture, int dx, int dy, int& screenDx, int& screenDy) {
    if (picture.w <= 0 || picture.h <= 0) {
        screenDx = screenDy = 0;
        return;
    }
    // Parts counted for another picture size would be worth something else.
    if (picture.w != width_ || picture.h != height_) {
        Forget();
        width_ = picture.w;
        height_ = picture.h;
    }
    // Truncated toward zero, the rest kept with its sign: a hand that goes
    // back gives the parts back.
    restX_ += static_cast<long long>(dx) * ScreenWidth;
    restY_ += static_cast<long long>(dy) * ScreenHeight;
    long long stepX = restX_ / picture.w, stepY = restY_ / picture.h;
    restX_ -= stepX * picture.w;
    restY_ -= stepY * picture.h;
    screenDx = static_cast<int>(std::clamp<long long>(stepX, -ScreenWidth * 1000LL, ScreenWidth * 1000LL));
    screenDy = static_cast<int>(std::clamp<long long>(stepY, -ScreenHeight * 1000LL, ScreenHeight * 1000LL));
}

SdlMouse::SdlMouse() : grab_(GrabFromSetting(std::getenv("BOOMVALE_GRAB"))) {
    ReportUnlessOneOf("BOOMVALE_GRAB", std::getenv("BOOMVALE_GRAB"), {"0", "1"}, "1");
}

void SdlMouse::Motion(const SDL_MouseMotionEvent& event, const SDL_Rect& picture) {
    // A free pointer is followed where it is; a held one moves the cursor by
    // steps, as far as the hand moved it on the picture.
    if (!captured_ && !grab_) {
        SDL_Point at = ScreenPointAt(picture, event.x, event.y);
        MoveMouseTo(at.x, at.y);
        NotePlaced();
    } else if (event.xrel != 0 || event.yrel != 0) {
        int dx, dy;
        scaler_.Scale(picture, event.xrel, event.yrel, dx, dy);
        if (dx != 0 || dy != 0) MoveMouseBy(dx, dy);
    }
}

bool SdlMouse::Button(const SDL_MouseButtonEvent& event, const SDL_Rect& picture, int64_t nowUs) {
    int bit = event.button == SDL_BUTTON_LEFT ? 0 : event.button == SDL_BUTTON_RIGHT ? 1 : -1;
    if (bit < 0) return false;
    // A click of a free pointer counts where it was made, even when no
    // motion came before it (the window just got the focus, say).
    if (!captured_ && !grab_) {
        SDL_Point at = ScreenPointAt(picture, event.x, event.y);
        MoveMouseTo(at.x, at.y);
        NotePlaced();
    }
    bool down = event.state == SDL_PRESSED;
    if (clicks_.Change(bit, down, nowUs)) SetMouseButton(bit, down);
    return true;
}

bool SdlMouse::ReleaseHeld(int64_t& dueUs) const { return clicks_.ReleaseHeld(dueUs); }

bool SdlMouse::ApplyDueRelease(int64_t nowUs) {
    int bit;
    if (!clicks_.TakeDueRelease(nowUs, bit)) return false;
    SetMouseButton(bit, false);
    return true;
}

void SdlMouse::FocusLost() {
    clicks_.DropHeldRelease();
    SetMouseButton(0, false);
    SetMouseButton(1, false);
    cursorLastShownUs_ = -MouseReleaseDelayUs;
    Release();
}

void SdlMouse::FocusGained(const SDL_Rect& picture, int x, int y) {
    if (grab_) return;
    SDL_Point at = ScreenPointAt(picture, x, y);
    MoveMouseTo(at.x, at.y);
    NotePlaced();
}

void SdlMouse::NotePlaced() {
    placedX_ = Mouse().x;
    placedY_ = Mouse().y;
}

void SdlMouse::FollowGame(SDL_Window* window, const SDL_Rect& picture, bool windowFocused) {
    if (grab_ || captured_ || !windowFocused || !window) return;
    const MouseDevice& m = Mouse();
    if (m.x == placedX_ && m.y == placedY_) return;
    // The middle of the cursor's pixel: the motion the warp makes maps back
    // to that pixel at any scale.
    int x = picture.x + static_cast<int>((2LL * m.x + 1) * picture.w / (2 * ScreenWidth));
    int y = picture.y + static_cast<int>((2LL * m.y + 1) * picture.h / (2 * ScreenHeight));
    SDL_WarpMouseInWindow(window, x, y);
    NotePlaced();
}

void SdlMouse::UpdateCapture(bool windowFocused, int64_t nowUs) {
    if (Mouse().cursorShown && windowFocused) cursorLastShownUs_ = nowUs;
    bool wanted = grab_ && windowFocused && nowUs - cursorLastShownUs_ < MouseReleaseDelayUs;
    if (wanted == captured_) return;
    captured_ = wanted;
    scaler_.Forget();
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

int64_t SdlMouse::CaptureChangeDueUs() const {
    if (!captured_ || Mouse().cursorShown) return INT64_MAX;
    return cursorLastShownUs_ + MouseReleaseDelayUs;
}

void SdlMouse::Release() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
    scaler_.Forget();
}

}  // namespace platform
