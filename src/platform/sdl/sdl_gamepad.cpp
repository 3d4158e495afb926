// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

// Turns SDL's controller events into the pad events of pad_input and feeds them to the device
// state. Read has SDL queue what changed, HandleEvent takes those events from the program's loop,
// and Tick adds what falls due with time while something is held. These paths gather into the
// shared list events_, which Apply hands on and empties. Open must come first, since reads do
// nothing until then. Times are in microseconds and come from the caller.
PadButton PadButtonOfSdl(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadSouth;
    case SDL_CONTROLLER_BUTTON_B: return PadEast;
    case SDL_CONTROLLER_BUTTON_X: return PadWest;
    case SDL_CONTROLLER_BUTTON_Y: return PadNorth;
    case SDL_CONTROLLER_BUTTON_BACK: return PadBack;
    case SDL_CONTROLLER_BUTTON_START: return PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadLeftStickClick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadRightStickClick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadRight;
    default: return PadButtonCount;  // the guide button, paddles, touchpads
    }
}

PadAxis PadAxisOfSdl(int sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxisLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxisLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxisRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxisRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxisLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxisRightTrigger;
    default: return PadAxisCount;
    }
}

// The flag is set before SDL is asked, so a failed start is reported once and not tried again
// before a Close.
void SdlGamepads::Open() {
    if (opened_) return;
    opened_ = true;
    // Left to itself SDL reads the pads at every look for events, and its
    // waits for an event then look every millisecond.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "boomvale: game controllers cannot be used: %s\n", SDL_GetError());
        return;
    }
    // A player's own mappings, for pads SDL's database does not know; they
    // go before the pads are opened, which happens as their events arrive.
    if (const char* file = std::getenv("BOOMVALE_PAD_MAPPINGS"); file && *file) {
        // SDL returns the number of mappings added, so 0 is no error; only a negative result is.
        if (SDL_GameControllerAddMappingsFromFile(file) < 0)
            std::fprintf(stderr, "boomvale: BOOMVALE_PAD_MAPPINGS: cannot read the mappings in %s: %s\n",
                         file, SDL_GetError());
    }
}

void SdlGamepads::Read(int64_t nowUs) {
    if (!opened_) return;
    lastReadUs_ = nowUs;
    SDL_GameControllerUpdate();
}

int64_t SdlGamepads::NextReadUs() const {
    if (!AnyConnected()) return INT64_MAX;
    // One SDL update reads all pads together, so a single pad in use sets the pace for the others
    // too.
    bool inUse = std::any_of(pads_.begin(), pads_.end(),
                             [](const auto& entry) { return PadInUse(entry.second.state); });
    return PadNextReadUs(lastReadUs_, lastActiveUs_, inUse);
}

void SdlGamepads::ReadIfDue(int64_t nowUs) {
    // Without a pad NextReadUs gives INT64_MAX, which would never fall due, and a new pad would go
    // unnoticed here. The due time is then counted from the last read: after a read at 5,000,000
    // it is 5,000,000 + PadRestingReadUs.
    int64_t due = AnyConnected() ? NextReadUs() : lastReadUs_ + PadRestingReadUs;
    if (nowUs >= due) Read(nowUs);
}

// The controllers are closed while SDL's subsystem is still up. The destructor calls this as well,
// and the cleared flag makes a second call do nothing.
void SdlGamepads::Close() {
    if (!opened_) return;
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened_ = false;
}

void SdlGamepads::Add(int deviceIndex, int64_t nowUs) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The device index can shift as pads come and go; the instance id stays with the pad while it
    // is plugged in, so it is the key of pads_.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {  // announced twice: already open
        // SDL counts the opens of a controller: this gives back only the extra one, and the pad in
        // the map stays open.
        SDL_GameControllerClose(controller);
        return;
    }
    pads_[id] = Pad{controller, PadState{}};
    lastActiveUs_ = nowUs;  // a pad just plugged in is about to be used
}

bool SdlGamepads::Remove(SDL_JoystickID id, int64_t nowUs) {
    auto found = pads_.find(id);
    if (found == pads_.end()) return false;
    // What the pad still holds is released before its state goes with the map entry; otherwise a
    // held key or button would stay down.
    ReleasePad(found->second.state, events_);
    SDL_GameControllerClose(found->second.controller);
    pads_.erase(found);
    return Apply(nowUs);
}

bool SdlGamepads::Apply(int64_t nowUs) {
    // An empty list leaves the time as it was, so a Tick with nothing due does not count as use.
    if (!events_.empty()) lastActiveUs_ = nowUs;
    bool buttonChanged = ApplyPadEvents(events_);
    events_.clear();
    return buttonChanged;
}

bool SdlGamepads::HandleEvent(const SDL_Event& event, int64_t nowUs) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // In this event "which" is a device index; in the others handled here it is the instance
        // id.
        Add(event.cdevice.which, nowUs);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        return Remove(event.cdevice.which, nowUs);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto found = pads_.find(event.cbutton.which);
        PadButton button = PadButtonOfSdl(event.cbutton.button);
        if (found == pads_.end() || button == PadButtonCount) return false;
        ChangePadButton(found->second.state, button, event.type == SDL_CONTROLLERBUTTONDOWN, nowUs,
                        events_);
        return Apply(nowUs);
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto found = pads_.find(event.caxis.which);
        PadAxis axis = PadAxisOfSdl(event.caxis.axis);
        if (found == pads_.end() || axis == PadAxisCount) return false;
        MovePadAxis(found->second.state, axis, event.caxis.value, nowUs, events_);
        return Apply(nowUs);
    }
    default:
        return false;
    }
}

bool SdlGamepads::Tick(int64_t nowUs) {
    // All pads add to one list that is applied once, so the result covers every pad.
    for (auto& [id, pad] : pads_) AdvancePad(pad.state, nowUs, events_);
    return Apply(nowUs);
}

int64_t SdlGamepads::NextDueUs() const {
    int64_t due = INT64_MAX;
    // The earliest pad decides: dues of 1200 and 900 give 900.
    for (const auto& [id, pad] : pads_) due = std::min(due, PadNextDueUs(pad.state));
    return due;
}

}  // namespace platform
