// SPDX-License-Identifier: GPL-2.0-or-later
// The battle's help page on the top bar (F1).
#pragma once

// Draws the keys of the battle and what they do over the top bar.
void ShowHelpPage();
