// SPDX-License-Identifier: GPL-2.0-or-later
// The end of a game: the survivors' bonus and the repairs for the next game.
#pragma once

// Restores the standard palette, pays every surviving tank its share of the
// fallen (a win for the last one standing), and repairs every tank.
void PayOutGame();
