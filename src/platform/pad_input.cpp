// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pad_input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/input_state.h"

namespace platform {

namespace {

// Turns a pad's button changes, axis changes and passing time into a list of key, mouse button and
// motion events. The d-pad and the left stick keep separate flags for each direction, and SetHeld
// sees only their union, emitting an event when that changes. A press of a repeating key also sets
// its first repeat time, which AdvancePad later acts on along with the cursor's motion. Nothing
// reaches the keyboard buffer or the mouse until ApplyPadEvents goes through the list.
constexpr int AxisLargest = 32767;
// A stall (a slow frame, a suspended process) moves the cursor no further
// than this much time at the stick's tilt would.
constexpr int64_t LongestCursorStepUs = 100000;
// Pixels per second times microseconds gives millionths of a pixel, so this many make one whole
// pixel.
constexpr int64_t MicroPixels = 1000000;

PadAction Key(BiosKey key, bool repeats) { return {false, key, 0, repeats}; }
PadAction MouseButton(int bit) { return {true, {0, 0}, bit, false}; }

// The directions in the order of PadState's dpad and stick.
constexpr PadButton Directions[4] = {PadUp, PadDown, PadLeft, PadRight};

int DirectionIndex(PadButton button) {
    for (int i = 0; i < 4; ++i)
        if (Directions[i] == button) return i;
    return -1;
}

void Push(std::vector<PadEvent>& out, BiosKey key) {
    out.push_back({PadEventKey, key, 0, false, 0, 0});
}

// The button is now held or let go, whichever of its sources holds it.
void SetHeld(PadState& pad, PadButton button, bool down, int64_t nowUs, std::vector<PadEvent>& out) {
    // Without this, letting go of the d-pad while the stick still holds that direction, or a
    // repeated report, would push the key again.
    if (pad.held[button] == down) return;
    pad.held[button] = down;
    PadAction action = ActionOfPadButton(button);
    if (action.isMouse) {
        out.push_back({PadEventMouseButton, {0, 0}, action.mouseBit, down, 0, 0});
        return;
    }
    // Keys have no release event: clearing `held` is enough to end the repeats, because AdvancePad
    // skips buttons not held.
    if (!down) return;
    Push(out, action.key);
    if (action.repeats) pad.nextRepeatUs[button] = nowUs + PadRepeatDelayUs;
}

void SetDirection(PadState& pad, int index, int64_t nowUs, std::vector<PadEvent>& out) {
    SetHeld(pad, Directions[index], pad.dpad[index] || pad.stick[index], nowUs, out);
}

// Whether a stick's half-axis (or a trigger) that was `on` is on at `value`
// (the tilt toward it, 0 or more): pressed past the threshold, let go only
// inside the dead zone.
bool PressedAt(bool on, int value) {
    // A value of 12000 lies between 8000 and 16384, so it keeps a held direction down but does not
    // press a released one.
    return on ? value >= PadDeadZone : value >= PadPressThreshold;
}

void MoveLeftStick(PadState& pad, int negative, int positive, int value, int64_t nowUs,
                   std::vector<PadEvent>& out) {
    // Each side gets the tilt toward itself, so a swing straight from left to right reads as
    // negative for left and releases it in the same call.
    pad.stick[negative] = PressedAt(pad.stick[negative], -value);
    pad.stick[positive] = PressedAt(pad.stick[positive], value);
    SetDirection(pad, negative, nowUs, out);
    SetDirection(pad, positive, nowUs, out);
}

bool CursorMoving(const PadState& pad) {
    // Strictly greater, to agree with PadCursorSpeed, which gives 0 at exactly PadDeadZone.
    return std::abs(pad.rightX) > PadDeadZone || std::abs(pad.rightY) > PadDeadZone;
}

// The pixels moved along one axis in `elapsedUs`, the parts kept in `rest`.
int CursorPixels(int value, int64_t elapsedUs, int64_t& rest) {
    // At full tilt, 640 times 16667 us is 10666880: 10 pixels move and 666880 is kept. The next
    // equal step totals 11333760 and moves 11, so slow motion is not lost to rounding.
    int64_t move = PadCursorSpeed(value) * elapsedUs;
    rest += value < 0 ? -move : move;
    int64_t whole = rest / MicroPixels;  // toward zero: the rest keeps its sign
    rest -= whole * MicroPixels;
    return static_cast<int>(whole);
}

void MoveCursor(PadState& pad, int64_t nowUs, std::vector<PadEvent>& out) {
    if (!CursorMoving(pad)) {
        // At rest the start time follows the clock, so the next tilt is not credited with the idle
        // time before it.
        pad.cursorSinceUs = nowUs;
        pad.restX = pad.restY = 0;
        return;
    }
    int64_t elapsed = std::min(nowUs - pad.cursorSinceUs, LongestCursorStepUs);
    if (elapsed <= 0) return;
    // Set to now even when the elapsed time was capped, so the excess of a stall is dropped, not
    // made up later.
    pad.cursorSinceUs = nowUs;
    int dx = CursorPixels(pad.rightX, elapsed, pad.restX);
    int dy = CursorPixels(pad.rightY, elapsed, pad.restY);
    if (dx != 0 || dy != 0) out.push_back({PadEventMotion, {0, 0}, 0, false, dx, dy});
}

}  // namespace

PadAction ActionOfPadButton(PadButton button) {
    switch (button) {
    case PadSouth: return Key(KeyOfEnter, false);
    case PadEast: return Key(KeyOfEsc, false);
    case PadWest: return Key(KeyOfTab, false);
    case PadNorth: return MouseButton(1);
    case PadBack: return Key({0, ScanF1}, false);
    case PadStart: return Key(KeyOfSpace, false);
    case PadRightStickClick: return MouseButton(0);
    case PadLeftShoulder: return Key(KeyOfShiftTab, false);
    case PadRightShoulder: return Key(KeyOfTab, false);
    case PadUp: return Key({0, ScanUp}, true);
    case PadDown: return Key({0, ScanDown}, true);
    case PadLeft: return Key({0, ScanLeft}, true);
    case PadRight: return Key({0, ScanRight}, true);
    case PadLeftTrigger: return Key({0, ScanPgDn}, true);
    case PadRightTrigger: return Key({0, ScanPgUp}, true);
    default: return Key({0, 0}, false);  // the left stick's click: nothing
    }
}

int64_t PadCursorSpeed(int value) {
    // Capping at AxisLargest makes -32768 as fast as 32767.
    int64_t beyond = std::min(std::abs(value), AxisLargest) - PadDeadZone;
    if (beyond <= 0) return 0;
    constexpr int64_t range = AxisLargest - PadDeadZone;
    // Multiplying before dividing keeps the fraction from becoming 0. At 20000, 12000 beyond the
    // dead zone out of 24767 gives 150 pixels per second.
    return PadCursorFullSpeed * beyond * beyond / (range * range);
}

void ChangePadButton(PadState& pad, PadButton button, bool down, int64_t nowUs,
                     std::vector<PadEvent>& out) {
    if (button < 0 || button >= PadButtonCount) return;
    int direction = DirectionIndex(button);
    if (direction >= 0) {
        pad.dpad[direction] = down;
        SetDirection(pad, direction, nowUs, out);
        return;
    }
    PadAction action = ActionOfPadButton(button);
    // A button with no action is never marked held, so it pushes no empty key and does not make
    // PadInUse true.
    if (!action.isMouse && action.key.character == 0 && action.key.scan == 0) return;
    SetHeld(pad, button, down, nowUs, out);
}

void MovePadAxis(PadState& pad, PadAxis axis, int value, int64_t nowUs, std::vector<PadEvent>& out) {
    switch (axis) {
    // The numbers index Directions: 2 and 3 are left and right, 0 and 1 below are up and down.
    case PadAxisLeftX: MoveLeftStick(pad, 2, 3, value, nowUs, out); break;
    case PadAxisLeftY: MoveLeftStick(pad, 0, 1, value, nowUs, out); break;
    case PadAxisRightX:
    case PadAxisRightY:
        // The motion so far was at the old tilt.
        MoveCursor(pad, nowUs, out);
        (axis == PadAxisRightX ? pad.rightX : pad.rightY) = value;
        break;
    case PadAxisLeftTrigger:
        // A trigger has no other source, so its held flag doubles as the previous state PressedAt
        // needs.
        SetHeld(pad, PadLeftTrigger, PressedAt(pad.held[PadLeftTrigger], value), nowUs, out);
        break;
    case PadAxisRightTrigger:
        SetHeld(pad, PadRightTrigger, PressedAt(pad.held[PadRightTrigger], value), nowUs, out);
        break;
    default:
        break;
    }
}

void AdvancePad(PadState& pad, int64_t nowUs, std::vector<PadEvent>& out) {
    for (int b = 0; b < PadButtonCount; ++b) {
        auto button = static_cast<PadButton>(b);
        PadAction action = ActionOfPadButton(button);
        if (!pad.held[b] || !action.repeats || nowUs < pad.nextRepeatUs[b]) continue;
        Push(out, action.key);
        // A late look gives one repeat, not a burst of the ones missed.
        pad.nextRepeatUs[b] += PadRepeatIntervalUs;
        // With a repeat due at 400000, a call at 405000 sets the next to 440000, keeping the
        // rhythm; a call at 500000 finds 440000 already past and sets 540000.
        if (pad.nextRepeatUs[b] <= nowUs) pad.nextRepeatUs[b] = nowUs + PadRepeatIntervalUs;
    }
    MoveCursor(pad, nowUs, out);
}

int64_t PadNextDueUs(const PadState& pad) {
    int64_t due = INT64_MAX;
    for (int b = 0; b < PadButtonCount; ++b)
        if (pad.held[b] && ActionOfPadButton(static_cast<PadButton>(b)).repeats)
            due = std::min(due, pad.nextRepeatUs[b]);
    // Counted from the last cursor step, so a caller that waits until then moves the cursor once
    // per step.
    if (CursorMoving(pad)) due = std::min(due, pad.cursorSinceUs + PadCursorStepUs);
    return due;
}

bool PadInUse(const PadState& pad) {
    // A direction of the d-pad or the left stick, or a trigger, is held too.
    for (bool held : pad.held)
        if (held) return true;
    return CursorMoving(pad);
}

int64_t PadNextReadUs(int64_t lastReadUs, int64_t lastActiveUs, bool inUse) {
    bool resting = !inUse && lastReadUs - lastActiveUs >= PadRestAfterUs;
    return lastReadUs + (resting ? PadRestingReadUs : PadReadUs);
}

void ReleasePad(PadState& pad, std::vector<PadEvent>& out) {
    for (int b = 0; b < PadButtonCount; ++b) {
        PadAction action = ActionOfPadButton(static_cast<PadButton>(b));
        // Only mouse buttons stay down in the device state, so only they need a release; the reset
        // below ends repeats and cursor motion.
        if (pad.held[b] && action.isMouse) out.push_back({PadEventMouseButton, {0, 0}, action.mouseBit, false, 0, 0});
    }
    pad = PadState{};
}

bool ApplyPadEvents(const std::vector<PadEvent>& events) {
    bool buttonChanged = false;
    // List order matters: a press and its release in one batch leave the button up.
    for (const PadEvent& event : events) {
        switch (event.kind) {
        case PadEventKey: PushKey(event.key.character, event.key.scan); break;
        case PadEventMouseButton:
            SetMouseButton(event.bit, event.down);
            buttonChanged = true;
            break;
        case PadEventMotion: MoveMouseBy(event.dx, event.dy); break;
        }
    }
    return buttonChanged;
}

}  // namespace platform
