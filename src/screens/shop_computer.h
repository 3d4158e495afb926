// SPDX-License-Identifier: GPL-2.0-or-later
// The buying habits of the computer personalities: one purchase decision
// per pass through the shop.
#pragma once

#include <cstdint>

// A position in BuyList, and whether its item is bought.
struct ShopChoice {
    uint8_t position;
    bool buy;
};

// The choice of computer player p from the current BuyList (BuyCount > 0),
// drawn from the random generator as it stands.
ShopChoice ChooseComputerPurchase(int p);
// Reseeds from the clock, then buys by p's habit (the focus stays on the
// buy menu, so he goes on shopping) or stops (the focus goes to the start bar).
void MakeComputerPurchase(int p);
