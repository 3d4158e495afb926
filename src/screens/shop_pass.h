// SPDX-License-Identifier: GPL-2.0-or-later
// One pass of a human player through the shop screen: it ends with a
// purchase, a sale, or the player leaving by the start bar.
#pragma once

#include <cstdint>

// Draws player p's part of the screen and takes input until the pass ends.
void RunShopPass(int p);
// The menu row under the mouse cursor, 1..13, for a button pressed over a menu.
uint8_t ShopRowUnderCursor();
