// SPDX-License-Identifier: GPL-2.0-or-later
// The title notice on the top bar.
#pragma once

// Shows the program's title and credit line on the top bar for two seconds
// (one in the demonstration), or until a key or a click.
void ShowTitleNotice();
