// SPDX-License-Identifier: GPL-2.0-or-later
// The one key reader of every polling loop: BIOS keys and mouse clicks
// folded into a one-byte KeyCode, with the auto-repeat of a held button.
#include "toolkit/keyboard.h"

#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"

#include "platform/bios_keys.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "toolkit/graphics.h"
#include "toolkit/timing.h"

uint8_t ClickState = 0;

namespace {

constexpr uint16_t ClickRepeatPollMilliseconds = 10;

// Whether the button was down when the previous call returned: a button that
// is down now but was not then is a new press, reported as a click at once.
bool buttonHeldAtLastReturn = false;
// When the previous call returned for a held button (hundredths of the day).
int32_t lastButtonReturn = 0;

struct ExtendedKey {
    uint8_t scanCode;
    KeyCode code;
};

constexpr ExtendedKey ExtendedKeys[] = {
    {platform::ScanF1, KeyF1},       {platform::ScanF10, KeyF10},
    {platform::ScanDown, KeyDown},   {platform::ScanUp, KeyUp},
    {platform::ScanLeft, KeyLeft},   {platform::ScanRight, KeyRight},
    {platform::ScanPgUp, KeyPgUp},   {platform::ScanPgDn, KeyPgDn},
    {platform::ScanHome, KeyHome},   {platform::ScanEnd, KeyEnd},
    {platform::ScanIns, KeyIns},     {platform::ScanDel, KeyDel},
    {platform::ScanTab, KeyShiftTab},
};

KeyCode CodeOfScanCode(uint8_t scanCode) {
    for (const ExtendedKey& key : ExtendedKeys) {
        if (key.scanCode == scanCode) return key.code;
    }
    return KeyNone;
}

// Holds a repeating click back until its turn comes; a key typed meanwhile
// or the button's release ends the pause early.
void PaceClickRepeat() {
    while (ElapsedHundredths(lastButtonReturn, ClockHundredths()) < ClickRepeatHundredths) {
        if (platform::KeyWaiting() || !MouseButtonDown()) return;
        Delay(ClickRepeatPollMilliseconds);
    }
}

// Steps the auto-repeat of a button that is down as the call begins.
void AdvanceClickState() {
    if (!buttonHeldAtLastReturn) {
        ClickState = 0;
        return;
    }
    if (ClickState == 1) Delay(ClickPauseMilliseconds);
    if (ClickState == 2) PaceClickRepeat();
    if (ClickState < 2) ++ClickState;
}

KeyCode ReadPendingKey() {
    uint8_t character = platform::ReadKey();
    if (character != 0) return character;
    return CodeOfScanCode(platform::ReadKey());
}

void ResetKeyReader() {
    ClickState = 0;
    buttonHeldAtLastReturn = false;
    lastButtonReturn = 0;
}

}  // namespace

KeyCode ReadKeyCode() {
    if (MouseButtonDown()) AdvanceClickState();
    bool down = MouseButtonDown();
    if (!down) ClickState = 0;
    // Idle until a key is pending or a button goes down.
    bool keyPending = platform::KeyWaiting();
    while (!keyPending && !down) {
        // Once the quit has been thrown nothing arrives any more: code on
        // the way out reads Esc instead of waiting for ever. (A quit not yet
        // thrown has been thrown by KeyWaiting above.)
        if (platform::QuitWasRequested()) return KeyEsc;
        platform::WaitForInput();
        keyPending = platform::KeyWaiting();
        down = MouseButtonDown();
    }
    buttonHeldAtLastReturn = down;
    // A pending key always wins over the mouse.
    if (keyPending) return ReadPendingKey();
    lastButtonReturn = ClockHundredths();
    if (ClickState == 1 || !MouseActive) return KeyNone;
    return KeyClick;
}

void DiscardKeys() {
    while (platform::KeyWaiting()) platform::ReadKey();
}

void ToolkitInit() {
    ClearHotZones();
    MouseActive = false;
    HideDepth = 255;
    MousePresent = MouseReset();
    if (MousePresent) MouseFullRange();
    ResetKeyReader();
    GraphicsStarted = false;
}
