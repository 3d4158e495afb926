// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard buffer, the mouse driver's state and the quit request: what
// the backends feed and the device calls read.
#include "platform/input_state.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "platform/devices.h"
#include "platform/screen.h"

namespace platform {

namespace {

struct KeyEntry {
    uint8_t character, scanCode;
};

// A ring like the BIOS's: a full buffer takes no more keys.
KeyEntry keyBuffer[KeyBufferSize];
int keyHead = 0;
int keyCount = 0;
int pendingScan = -1;

MouseDevice mouse = {ScreenWidth / 2, ScreenHeight / 2, 0,
                     0, ScreenWidth - 1, 0, ScreenHeight - 1, false};
// The driver's visibility counter: -1 after reset (hidden), 0 shown.
int cursorCounter = -1;
// Bounds the counter below, so endless hiding cannot overflow it.
constexpr int CursorCounterFloor = -32768;

// Set from a signal handler, so it must be lock free.
std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
bool quitThrown = false;
bool unattended = false;
int awaitedPlayer = 0;
std::vector<PlayerSeat> matchPlayers;
// Latched quits (see SetQuitLatched): what the program has been let see.
bool quitLatched = false;
bool quitLetThrough = false;
bool deviceInputIgnored = false;

// The quit request as the program sees it.
bool QuitVisible() { return quitLatched ? quitLetThrough : quitRequested.load(); }

void ClampMouseToLimits() {
    mouse.x = std::clamp(mouse.x, mouse.minX, mouse.maxX);
    mouse.y = std::clamp(mouse.y, mouse.minY, mouse.maxY);
}

}  // namespace

namespace {
// Keys pushed while input is ignored, for whoever ignores it.
constexpr int IgnoredKeysKept = 16;
KeyEntry ignoredKeys[IgnoredKeysKept];
int ignoredCount = 0;
}  // namespace

void PushKey(uint8_t character, uint8_t scanCode) {
    if (deviceInputIgnored) {
        if (ignoredCount < IgnoredKeysKept) ignoredKeys[ignoredCount++] = {character, scanCode};
        return;
    }
    if (keyCount == KeyBufferSize) return;
    keyBuffer[(keyHead + keyCount) % KeyBufferSize] = {character, scanCode};
    ++keyCount;
}

int KeysPending() { return keyCount + (pendingScan >= 0 ? 1 : 0); }

const MouseDevice& Mouse() { return mouse; }

void MoveMouseBy(int dx, int dy) {
    if (deviceInputIgnored) return;
    // Large motions cannot overflow: the sum is formed in 64 bits.
    auto add = [](int a, int b) {
        long long sum = static_cast<long long>(a) + b;
        return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    };
    mouse.x = add(mouse.x, dx);
    mouse.y = add(mouse.y, dy);
    ClampMouseToLimits();
}

void MoveMouseTo(int x, int y) {
    if (deviceInputIgnored) return;
    mouse.x = x;
    mouse.y = y;
    ClampMouseToLimits();
}

void SetMouseButton(int bit, bool down) {
    if (bit < 0 || bit > 2 || deviceInputIgnored) return;
    if (down) {
        mouse.buttons |= 1 << bit;
    } else {
        mouse.buttons &= ~(1 << bit);
    }
}

void RequestQuit() { quitRequested.store(true); }

bool QuitWasRequested() { return QuitVisible(); }

void SetUnattended(bool value) { unattended = value; }

bool Unattended() { return unattended; }

void SetAwaitedPlayer(int player, const std::vector<PlayerSeat>& players) {
    awaitedPlayer = player;
    matchPlayers = players;
}

int AwaitedPlayer() { return awaitedPlayer; }

const std::vector<PlayerSeat>& MatchPlayers() { return matchPlayers; }

namespace input {

bool PopKey(uint8_t& character, uint8_t& scanCode) {
    if (keyCount == 0) return false;
    character = keyBuffer[keyHead].character;
    scanCode = keyBuffer[keyHead].scanCode;
    keyHead = (keyHead + 1) % KeyBufferSize;
    --keyCount;
    return true;
}

int& PendingScanCode() { return pendingScan; }

void ChangeCursorCounter(int step) {
    cursorCounter = std::clamp(cursorCounter + step, CursorCounterFloor, 0);
    mouse.cursorShown = cursorCounter == 0;
}

// The limits stay on the screen: positions are screen pixels.
void SetMouseLimitsX(int low, int high) {
    if (low > high) std::swap(low, high);
    mouse.minX = std::clamp(low, 0, ScreenWidth - 1);
    mouse.maxX = std::clamp(high, 0, ScreenWidth - 1);
    ClampMouseToLimits();
}

void SetMouseLimitsY(int low, int high) {
    if (low > high) std::swap(low, high);
    mouse.minY = std::clamp(low, 0, ScreenHeight - 1);
    mouse.maxY = std::clamp(high, 0, ScreenHeight - 1);
    ClampMouseToLimits();
}

void ResetMouse() {
    int buttons = mouse.buttons;  // the buttons are the hand's, not the driver's
    mouse = MouseDevice{ScreenWidth / 2, ScreenHeight / 2, buttons,
                        0, ScreenWidth - 1, 0, ScreenHeight - 1, false};
    cursorCounter = -1;
}

bool TakeQuitToThrow() {
    if (quitThrown || !QuitVisible()) return false;
    quitThrown = true;
    return true;
}

bool QuitWasThrown() { return quitThrown; }

int BufferedKeys() { return keyCount; }

bool PeekKey(int index, uint8_t& character, uint8_t& scanCode) {
    if (index < 0 || index >= keyCount) return false;
    const KeyEntry& entry = keyBuffer[(keyHead + index) % KeyBufferSize];
    character = entry.character;
    scanCode = entry.scanCode;
    return true;
}

void SetQuitLatched(bool latched) {
    quitLatched = latched;
    quitLetThrough = false;
}

bool LatchQuit() {
    if (!quitLatched || quitLetThrough || !quitRequested.load()) return false;
    quitLetThrough = true;
    return true;
}

bool QuitSignalled() { return quitRequested.load(); }

void SetDeviceInputIgnored(bool ignored) { deviceInputIgnored = ignored; }

bool TakeIgnoredKey(uint8_t& character, uint8_t& scanCode) {
    if (ignoredCount == 0) return false;
    character = ignoredKeys[0].character;
    scanCode = ignoredKeys[0].scanCode;
    std::copy(ignoredKeys + 1, ignoredKeys + ignoredCount, ignoredKeys);
    --ignoredCount;
    return true;
}

void ResetInput() {
    keyHead = 0;
    keyCount = 0;
    pendingScan = -1;
    mouse.buttons = 0;
    ResetMouse();
    quitRequested.store(false);
    quitThrown = false;
    unattended = false;
    awaitedPlayer = 0;
    matchPlayers.clear();
    quitLatched = false;
    quitLetThrough = false;
    deviceInputIgnored = false;
    ignoredCount = 0;
}

}  // namespace input

}  // namespace platform
