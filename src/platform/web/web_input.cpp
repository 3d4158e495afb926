// SPDX-License-Identifier: GPL-2.0-or-later
// Key presses through the shared browser key table into the BIOS buffer,
// the buttons into the mouse driver's state. The page calls these while the
// program waits; the program sees them at its next poll.
#include "platform/web/web_input.h"

#include <climits>

#include "platform/browser_keys.h"
#include "platform/click_hold.h"
#include "platform/input_state.h"

namespace platform::web {

namespace {

ClickHold clicks;
bool buttonChanged = false;

}  // namespace

void TakeKey(const std::string& code, const std::string& key, int modifiers) {
    for (const BiosKey& k : BiosKeysForBrowserKey({code, key, modifiers})) PushKey(k.character, k.scan);
}

void TakeButton(int bit, bool down, int64_t nowUs) {
    if (down) ApplyDueRelease(INT64_MAX);
    if (!clicks.Change(bit, down, nowUs)) return;
    SetMouseButton(bit, down);
    buttonChanged = true;
}

bool ReleaseHeld(int64_t& dueUs) { return clicks.ReleaseHeld(dueUs); }

bool ApplyDueRelease(int64_t nowUs) {
    int bit;
    if (!clicks.TakeDueRelease(nowUs, bit)) return false;
    SetMouseButton(bit, false);
    buttonChanged = true;
    return true;
}

bool TakeButtonChanged() {
    bool changed = buttonChanged;
    buttonChanged = false;
    return changed;
}

void ResetWebInput() {
    clicks = ClickHold{};
    buttonChanged = false;
}

}  // namespace platform::web
