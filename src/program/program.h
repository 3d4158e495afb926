// SPDX-License-Identifier: GPL-2.0-or-later
// The program's frame: start-up, the match loop and the farewell.
#pragma once

// Runs the whole program on the installed backend; returns the exit code.
int RunProgram();
