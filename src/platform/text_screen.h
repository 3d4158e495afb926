// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's text screen drawn into the graphics screen: once the game has
// closed its graphics, a window with no terminal beside it shows what the
// console writes (the farewell) as the PC showed it, 80 x 25 characters of
// 8 x 16 pixels in the sixteen text colours.
#pragma once

namespace platform {

// Draws the console's text screen over the whole screen, with the palette
// of the text colours.
void DrawTextScreen();

}  // namespace platform
