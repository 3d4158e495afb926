// SPDX-License-Identifier: GPL-2.0-or-later
// The page's input reaching the program: key presses as the browser names
// them, the pointer in screen pixels, and the buttons, a quick click held
// down for the shortest click. The page calls the exported functions of
// web_exports.cpp (boomvale_key, boomvale_pointer, boomvale_button), which
// pass them here; this part needs no browser, so it is tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace platform::web {

// A key went down in the page: KeyboardEvent.code, .key and the modifier
// bits of platform/browser_keys.h, typed into the BIOS buffer.
void TakeKey(const std::string& code, const std::string& key, int modifiers);
// Button `bit` (0 left, 1 right) went down or up at `nowUs`. A release that
// comes sooner than the shortest click after its press waits until then; a
// new press first lets go of such a held release.
void TakeButton(int bit, bool down, int64_t nowUs);
// A release that came too soon after its press and is held back: true,
// with the moment (PageNowMs, in microseconds) it falls due.
bool ReleaseHeld(int64_t& dueUs);
// Applies a held release once it is due; true when it did.
bool ApplyDueRelease(int64_t nowUs);
// A button changed since the last call (the program must see it before
// the next wait); clears the mark.
bool TakeButtonChanged();
// Forgets held releases and marks (each test starts fresh).
void ResetWebInput();

}  // namespace platform::web
