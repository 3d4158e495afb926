// SPDX-License-Identifier: GPL-2.0-or-later
// A game controller as the PC's keyboard and mouse: its buttons and sticks
// become BIOS keys and mouse events, so the game plays from a pad without
// knowing one is there. The directions (d-pad, left stick) and the triggers
// repeat while held, as a held key does; the right stick moves the cursor,
// faster the further it is tilted. No SDL here: the window's layer names
// the pad's buttons and axes with these kinds and applies what comes out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bios_keys.h"

namespace platform {

// The buttons, named by their place on the pad (south is A on one maker's
// pads and a cross on another's).
enum PadButton {
    PadSouth,
    PadEast,
    PadWest,
    PadNorth,
    PadBack,
    PadStart,
    PadLeftStickClick,
    PadRightStickClick,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadLeftTrigger,   // the triggers are axes, pressed past a threshold
    PadRightTrigger,
    PadButtonCount
};

// The axes, from -32768 to 32767 (up and left negative); triggers 0..32767.
enum PadAxis {
    PadAxisLeftX,
    PadAxisLeftY,
    PadAxisRightX,
    PadAxisRightY,
    PadAxisLeftTrigger,
    PadAxisRightTrigger,
    PadAxisCount
};

// A held direction or trigger repeats its key after this delay, then at
// this steady interval, as a keyboard's typematic repeat does.
constexpr int64_t PadRepeatDelayUs = 400000;
constexpr int64_t PadRepeatIntervalUs = 40000;
// A stick nearer the centre than this is at rest: a worn stick that does
// not quite come back gives nothing.
constexpr int PadDeadZone = 8000;
// A stick (or trigger) tilted this far presses its direction; it is let go
// only when back inside the dead zone, so a stick held near the threshold
// does not chatter.
constexpr int PadPressThreshold = 16384;
// The cursor's speed at full tilt of the right stick, in screen pixels per
// second: the screen's width in a second. Below full tilt the speed grows
// with the square of the tilt beyond the dead zone, so a slight tilt
// places the cursor to the pixel.
constexpr int64_t PadCursorFullSpeed = 640;
// While the cursor moves, it moves at most once a frame.
constexpr int64_t PadCursorStepUs = 16667;

// A pad cannot wake the program: it is read. While it is in use it is read
// every frame; after PadRestAfterUs with nothing pressed, held or tilted,
// only every PadRestingReadUs, so that a pad lying on the table costs next
// to nothing and the first press after a rest is still seen within a tenth
// of a second.
constexpr int64_t PadReadUs = 16667;
constexpr int64_t PadRestingReadUs = 100000;
constexpr int64_t PadRestAfterUs = 10000000;

enum PadEventKind { PadEventKey, PadEventMouseButton, PadEventMotion };

// What a pad did, as the keyboard and mouse would have done it.
struct PadEvent {
    PadEventKind kind;
    BiosKey key;      // PadEventKey
    int bit;          // PadEventMouseButton: 0 left, 1 right
    bool down;        // PadEventMouseButton
    int dx, dy;       // PadEventMotion, in screen pixels
};

// What a button stands for: a key (repeating or not) or a mouse button.
struct PadAction {
    bool isMouse;
    BiosKey key;
    int mouseBit;
    bool repeats;
};

// The action of a button.
PadAction ActionOfPadButton(PadButton button);

// One pad's state: what it holds, and when held keys repeat.
struct PadState {
    bool held[PadButtonCount] = {};
    // The d-pad and the left stick each hold the directions; a direction is
    // down while either does.
    bool dpad[4] = {};   // up, down, left, right
    bool stick[4] = {};
    int64_t nextRepeatUs[PadButtonCount] = {};
    int rightX = 0, rightY = 0;
    int64_t cursorSinceUs = 0;  // the cursor's motion is counted from here
    // Parts of a pixel not moved yet, in millionths of a pixel.
    int64_t restX = 0, restY = 0;
};

// A button of the pad went down or up at nowUs (the d-pad's directions and
// the triggers' presses included).
void ChangePadButton(PadState& pad, PadButton button, bool down, int64_t nowUs,
                     std::vector<PadEvent>& out);
// An axis of the pad moved to `value` at nowUs.
void MovePadAxis(PadState& pad, PadAxis axis, int value, int64_t nowUs, std::vector<PadEvent>& out);
// Lets the time up to nowUs pass: the repeats due and the cursor's motion.
void AdvancePad(PadState& pad, int64_t nowUs, std::vector<PadEvent>& out);
// When AdvancePad has something to do next (a repeat, a cursor step), or
// INT64_MAX when the pad holds nothing that repeats or moves.
int64_t PadNextDueUs(const PadState& pad);
// Whether the pad holds a button, a trigger or a stick away from its rest.
bool PadInUse(const PadState& pad);
// When the pads read at lastReadUs are next read: soon while one is in use
// (`inUse`) or one did something at lastActiveUs not long ago.
int64_t PadNextReadUs(int64_t lastReadUs, int64_t lastActiveUs, bool inUse);
// The pad is gone: what it held is let go (its mouse buttons released,
// its directions no longer repeating).
void ReleasePad(PadState& pad, std::vector<PadEvent>& out);
// The cursor's speed, in screen pixels per second, for a stick at `value`.
int64_t PadCursorSpeed(int value);
// Feeds the events into the device state as keys, mouse buttons and
// motions; true when a mouse button changed.
bool ApplyPadEvents(const std::vector<PadEvent>& events);

}  // namespace platform
