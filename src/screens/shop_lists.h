// SPDX-License-Identifier: GPL-2.0-or-later
// What the shop offers the player whose turn it is: the items he can afford,
// the items he holds enough of to sell, the two menus that show their prices,
// and the purchase and the sale themselves.
#pragma once

#include <cstdint>
#include <string>

#include "core/range_array.h"
#include "core/state.h"
#include "toolkit/menu.h"

// Which part of the shop screen takes the input; the numbers are also the
// hot zones of the two menus and the start bar.
constexpr uint8_t FocusBuy = 1;
constexpr uint8_t FocusSell = 2;
constexpr uint8_t FocusStart = 3;
constexpr uint8_t ZoneBuyMenu = 1;
constexpr uint8_t ZoneSellMenu = 2;
constexpr uint8_t ZoneStartBar = 3;

extern MenuList BuyMenu;   // "Buy these": item w is the price of item w, or empty
extern MenuList SellMenu;  // "For Sale": item w is half the price of item w, or empty
extern uint8_t BuySel;     // selections of the two menus, 0 for none
extern uint8_t SellSel;
extern uint8_t ShopFocus;
extern RangeArray<bool, 1, ItemCount> Affordable;
extern RangeArray<bool, 1, ItemCount> Sellable;
extern bool AnySellable;
extern RangeArray<uint8_t, 1, ItemCount> BuyList;  // the affordable items, ascending
extern uint8_t BuyCount;

// Fresh menus for the next player: no selections, the focus on the start bar.
void SetUpShopMenus();
// Whether player p may buy one unit of item w: the money is there, and his
// count stays within the 16 bits it is kept in.
bool CanBuyItem(int p, int w);
// Refreshes Affordable, BuyList and the buy menu's items for player p.
void BuildBuyList(int p);
// Refreshes Sellable, AnySellable and the sell menu's items for player p.
void BuildSellList(int p);
// One unit of item w into player p's stock, its price out of his money.
void BuyItem(int p, int w);
// One unit of item w out of player p's stock, half its price into his money.
void SellItem(int p, int w);
// A price as a menu item: right-aligned in seven places, then " $".
std::string ShopPriceText(int32_t price);
