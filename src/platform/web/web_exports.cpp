// SPDX-License-Identifier: GPL-2.0-or-later
// The functions the page calls with its input (web/boomvale-page.js).
#include <emscripten.h>

#include "platform/input_state.h"
#include "platform/web/web_input.h"
#include "platform/web/web_page.h"

extern "C" {

// A key went down in the page: KeyboardEvent.code, .key and the modifier
// bits of platform/browser_keys.h.
EMSCRIPTEN_KEEPALIVE void boomvale_key(const char* code, const char* key, int modifiers) {
    platform::web::TakeKey(code ? code : "", key ? key : "", modifiers);
}

// The pointer is over (x, y) of the 640 x 480 screen.
EMSCRIPTEN_KEEPALIVE void boomvale_pointer(int x, int y) { platform::MoveMouseTo(x, y); }

// The game's cursor, in screen pixels: a pad's right stick moves it from
// where the game last put it.
EMSCRIPTEN_KEEPALIVE int boomvale_cursor_x() { return platform::Mouse().x; }
EMSCRIPTEN_KEEPALIVE int boomvale_cursor_y() { return platform::Mouse().y; }

// Button `bit` (0 left, 1 right) went down or up.
EMSCRIPTEN_KEEPALIVE void boomvale_button(int bit, int down) {
    platform::web::TakeButton(bit, down != 0, static_cast<int64_t>(platform::web::PageNowMs() * 1000.0));
}

}  // extern "C"
