// SPDX-License-Identifier: GPL-2.0-or-later
// The computer players' 45-degree arcs: the bouncing Ping Pong Rook brought
// down to the bottom row at the target's distance, and the lob onto a tank.
#pragma once

// Player p lobs item 5 at 45 degrees so that it comes down to the bottom row
// of the field at the distance of player t (error spread BattleErrorRate / 2).
void AimPingPong(int p, int t);
// Player p lobs at 45 degrees onto the point 5 rows above player t's tank,
// with item 2, or item 3 at full power when t stands too high for the arc.
void AimArc(int p, int t);
