// SPDX-License-Identifier: GPL-2.0-or-later
// A lost connection to the X server (the server killed, a logout, a crash).
// Xlib's own answer to it is to end the program at once (exit 1), before the
// lucky shots are saved, and the window's teardown at exit then talks to
// the dead connection and can spin for ever. Here the loss only marks the
// display as gone, with one line saying so: the backend asks the program to
// end its normal way and makes no further call to the display.
#pragma once

#include <SDL.h>

namespace platform {

// Watches the X connection of the window (nothing for other video drivers).
void WatchDisplayConnection(SDL_Window* window);
// The connection to the display was lost; no X call may follow.
bool DisplayLost();

}  // namespace platform
