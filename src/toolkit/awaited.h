// SPDX-License-Identifier: GPL-2.0-or-later
// Tells the platform whom the program waits for, so that a hosted game's
// friends each steer only their own tank.
#pragma once

// The program waits for player `p` (1..10), a human whose turn it is, or for
// anybody (0). The match's players go along with it.
void AwaitPlayer(int p);
