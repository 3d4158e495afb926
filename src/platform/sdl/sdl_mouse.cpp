// Mouse motion and buttons into the driver state.
#include "platform/sdl/sdl_mouse.h"

#include "platform/input_state.h"

namespace platform {

void SdlMouse::Motion(const SDL_MouseMotionEvent& event) {
    // The renderer has scaled the relative motion to the 640 x 480 logical
    // screen (keeping the fractions for the next event).
    if (event.xrel != 0 || event.yrel != 0) MoveMouseBy(event.xrel, event.yrel);
}

void SdlMouse::Button(const SDL_MouseButtonEvent& event) {
    int bit = event.button == SDL_BUTTON_LEFT ? 0 : event.button == SDL_BUTTON_RIGHT ? 1 : -1;
    if (bit >= 0) SetMouseButton(bit, event.state == SDL_PRESSED);
}

void SdlMouse::FocusLost() {
    SetMouseButton(0, false);
    SetMouseButton(1, false);
}

void SdlMouse::UpdateCapture(bool windowFocused, int64_t nowUs) {
    if (Mouse().cursorShown) cursorLastShownUs_ = nowUs;
    bool wanted = windowFocused && nowUs - cursorLastShownUs_ < MouseReleaseDelayUs;
    if (wanted == captured_) return;
    captured_ = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

void SdlMouse::Release() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
}

}  // namespace platform
