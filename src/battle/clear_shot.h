// SPDX-License-Identifier: GPL-2.0-or-later
// The computer players' line of sight over the recorded landscape.
#pragma once

// True when players s and t differ and both live, t stands less than 5 rows
// below s, and the straight line from s to t, lifted by 5 rows, passes above
// the ground top of every column (SurfaceY).
bool ClearShot(int s, int t);
