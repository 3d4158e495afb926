// Key presses through the shared browser key table into the BIOS buffer,
// the pointer and the buttons into the mouse driver's state. The page calls
// these while the program waits; the program sees them at its next poll.
#include "platform/web/web_input.h"

#include <emscripten.h>

#include "platform/browser_keys.h"
#include "platform/click_hold.h"
#include "platform/input_state.h"
#include "platform/web/web_page.h"

namespace platform::web {

namespace {

ClickHold clicks;
bool buttonChanged = false;

int64_t NowUs() { return static_cast<int64_t>(PageNowMs() * 1000.0); }

}  // namespace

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

}  // namespace platform::web

extern "C" {

// A key went down in the page: KeyboardEvent.code, .key and the modifier
// bits of platform/browser_keys.h.
EMSCRIPTEN_KEEPALIVE void boomvale_key(const char* code, const char* key, int modifiers) {
    platform::BrowserKeyPress press{code ? code : "", key ? key : "", modifiers};
    for (const platform::BiosKey& k : platform::BiosKeysForBrowserKey(press)) {
        platform::PushKey(k.character, k.scan);
    }
}

// The pointer is over (x, y) of the 640 x 480 screen.
EMSCRIPTEN_KEEPALIVE void boomvale_pointer(int x, int y) { platform::MoveMouseTo(x, y); }

// Button `bit` (0 left, 1 right) went down or up. A release that comes
// sooner than the shortest click after its press waits until then.
EMSCRIPTEN_KEEPALIVE void boomvale_button(int bit, int down) {
    using namespace platform::web;
    int64_t now = NowUs();
    // A new press ends a click whose release is still held back.
    if (down) ApplyDueRelease(INT64_MAX);
    if (!clicks.Change(bit, down != 0, now)) return;
    platform::SetMouseButton(bit, down != 0);
    buttonChanged = true;
}

}  // extern "C"
