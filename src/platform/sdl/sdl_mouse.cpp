// Mouse motion and buttons into the driver state.
#include "platform/sdl/sdl_mouse.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/input_state.h"

namespace platform {

bool GrabFromSetting(const char* setting) { return !(setting && std::strcmp(setting, "0") == 0); }

SdlMouse::SdlMouse() : grab_(GrabFromSetting(std::getenv("BOOMVALE_GRAB"))) {}

void SdlMouse::Motion(const SDL_MouseMotionEvent& event) {
    // The renderer has scaled the motion to the 640 x 480 logical screen
    // (keeping the fractions of relative motion for the next event). A free
    // pointer is followed where it is; a held one moves the cursor by steps.
    if (!captured_ && !grab_) {
        MoveMouseTo(event.x, event.y);
    } else if (event.xrel != 0 || event.yrel != 0) {
        MoveMouseBy(event.xrel, event.yrel);
    }
}

bool SdlMouse::Button(const SDL_MouseButtonEvent& event, int64_t nowUs) {
    int bit = event.button == SDL_BUTTON_LEFT ? 0 : event.button == SDL_BUTTON_RIGHT ? 1 : -1;
    if (bit < 0) return false;
    bool down = event.state == SDL_PRESSED;
    if (down) {
        pressedAtUs_[bit] = nowUs;
    } else if (nowUs - pressedAtUs_[bit] < ShortestClickUs) {
        heldReleaseBit_ = bit;
        heldReleaseDueUs_ = pressedAtUs_[bit] + ShortestClickUs;
        return true;
    }
    SetMouseButton(bit, down);
    return true;
}

bool SdlMouse::ReleaseHeld(int64_t& dueUs) const {
    dueUs = heldReleaseDueUs_;
    return heldReleaseBit_ >= 0;
}

bool SdlMouse::ApplyDueRelease(int64_t nowUs) {
    if (heldReleaseBit_ < 0 || nowUs < heldReleaseDueUs_) return false;
    SetMouseButton(heldReleaseBit_, false);
    heldReleaseBit_ = -1;
    return true;
}

void SdlMouse::FocusLost() {
    heldReleaseBit_ = -1;
    SetMouseButton(0, false);
    SetMouseButton(1, false);
    cursorLastShownUs_ = -MouseReleaseDelayUs;
    Release();
}

void SdlMouse::UpdateCapture(bool windowFocused, int64_t nowUs) {
    if (Mouse().cursorShown && windowFocused) cursorLastShownUs_ = nowUs;
    bool wanted = grab_ && windowFocused && nowUs - cursorLastShownUs_ < MouseReleaseDelayUs;
    if (wanted == captured_) return;
    captured_ = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

int64_t SdlMouse::CaptureChangeDueUs() const {
    if (!captured_ || Mouse().cursorShown) return INT64_MAX;
    return cursorLastShownUs_ + MouseReleaseDelayUs;
}

void SdlMouse::Release() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
}

}  // namespace platform
