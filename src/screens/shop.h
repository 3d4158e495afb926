// SPDX-License-Identifier: GPL-2.0-or-later
// The shop before each game: humans buy and sell on the shop screen,
// computer players buy by the habit of their personality.
#pragma once

// Runs the shop for every player in turn; changes their stock and money.
void RunShop();
// Whether any of the ten player records, also those above PlayerCount, is a
// human who could buy or sell something: only then is the screen drawn.
bool AnyHumanCanShop();
// Player p's turn in the shop: passes until he leaves or can do nothing more.
void ShopForPlayer(int p);
