// SPDX-License-Identifier: GPL-2.0-or-later
// The computer players' standard strategy: the flat barrel towards towering
// neighbours, a straight shot along a clear line, the bank shot off the top
// edge, or a blind lob.
#pragma once

// Sets angle, power and weapon of player p, whose turn it is, and marks the
// target when there is one.
void PlayStandardStrategy(int p);
