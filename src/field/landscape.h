// SPDX-License-Identifier: GPL-2.0-or-later
// A new random landscape for every game, and the tanks' places on it.
#pragma once

// Draws a new random landscape on the field and records its surface.
void GenerateLandscape();
// Places the tanks in turn order, one to a slot across the field, hanging.
void PlaceTanks();
