// SPDX-License-Identifier: GPL-2.0-or-later
// The computer players' straight shots at full power: along the line of
// sight, or off the top edge of the field when the walls reflect.
#pragma once

// Player p fires straight at player t at full power, with item 2 when the
// line is clear (item 3 otherwise), or the next weapon down it holds.
void AimStraight(int p, int t);
// Player p fires at full power towards the mirror image of player t in the
// top edge of the field, with item 2 or the next weapon down it holds.
void AimBankShot(int p, int t);
