// The page's input reaching the program: key presses as the browser names
// them, the pointer in screen pixels, and the buttons, a quick click held
// down for the shortest click. The page calls the exported functions of
// web_input.cpp (boomvale_key, boomvale_pointer, boomvale_button).
#pragma once

#include <cstdint>

namespace platform::web {

// A release that came too soon after its press and is held back: true,
// with the moment (PageNowMs, in microseconds) it falls due.
bool ReleaseHeld(int64_t& dueUs);
// Applies a held release once it is due; true when it did.
bool ApplyDueRelease(int64_t nowUs);
// A button changed since the last call (the program must see it before
// the next wait); clears the mark.
bool TakeButtonChanged();

}  // namespace platform::web
