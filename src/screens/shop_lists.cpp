// SPDX-License-Identifier: GPL-2.0-or-later
// The affordable and sellable items of one player and the menus of their prices.
#include "screens/shop_lists.h"

#include <cstdint>
#include <limits>

#include "core/format.h"

MenuList BuyMenu = {};
MenuList SellMenu = {};
uint8_t BuySel = 0;
uint8_t SellSel = 0;
uint8_t ShopFocus = FocusStart;
RangeArray<bool, 1, ItemCount> Affordable = {};
RangeArray<bool, 1, ItemCount> Sellable = {};
bool AnySellable = false;
RangeArray<uint8_t, 1, ItemCount> BuyList = {};
uint8_t BuyCount = 0;

namespace {

// Both menus are columns of the 13 items beside the stock list; the sell
// menu stands right of the buy menu.
void SetUpPriceMenu(MenuList& menu, const char* title, uint16_t frameX, uint16_t itemX) {
    menu = {};
    menu.Title = title;
    menu.Count = ItemCount;
    menu.FrameX = frameX;
    menu.FrameY = 65;
    menu.FrameW = 153;
    menu.FrameH = 382;
    menu.ItemX = itemX;
    menu.ItemY = 97;
    menu.LastItemY = 409;
    menu.ItemPitch = 26;
    menu.ItemW = 100;
    menu.ItemH = 23;
}

int32_t SellingPrice(int w) { return WeaponTable[w].Price / 2; }

}  // namespace

std::string ShopPriceText(int32_t price) { return FormatInt(price, 7) + " $"; }

void SetUpShopMenus() {
    SetUpPriceMenu(BuyMenu, "Buy these", 321, 350);
    SetUpPriceMenu(SellMenu, "For Sale", 477, 506);
    BuySel = 0;
    SellSel = 0;
    ShopFocus = FocusStart;
}

// A count is a signed 16-bit number: a unit that would carry it past 32767
// is not offered, so the count never wraps to a negative stock.
bool CanBuyItem(int p, int w) {
    const PlayerRecord& player = Players[p];
    const WeaponRecord& item = WeaponTable[w];
    if (player.Money < item.Price) return false;
    return player.Ammo[w] + item.Amount <= std::numeric_limits<int16_t>::max();
}

void BuildBuyList(int p) {
    BuyCount = 0;
    for (int w = 1; w <= ItemCount; ++w) {
        Affordable[w] = CanBuyItem(p, w);
        if (Affordable[w]) {
            ++BuyCount;
            BuyList[BuyCount] = static_cast<uint8_t>(w);
            BuyMenu.Items[w] = ShopPriceText(WeaponTable[w].Price);
        } else {
            BuyMenu.Items[w] = "";
        }
    }
}

void BuildSellList(int p) {
    AnySellable = false;
    for (int w = 1; w <= ItemCount; ++w) {
        Sellable[w] = Players[p].Ammo[w] >= WeaponTable[w].Amount;
        if (Sellable[w]) {
            AnySellable = true;
            SellMenu.Items[w] = ShopPriceText(SellingPrice(w));
        } else {
            SellMenu.Items[w] = "";
        }
    }
}

void BuyItem(int p, int w) {
    PlayerRecord& player = Players[p];
    player.Ammo[w] = static_cast<int16_t>(player.Ammo[w] + WeaponTable[w].Amount);
    player.Money -= WeaponTable[w].Price;
}

void SellItem(int p, int w) {
    PlayerRecord& player = Players[p];
    player.Ammo[w] = static_cast<int16_t>(player.Ammo[w] - WeaponTable[w].Amount);
    player.Money += SellingPrice(w);
}
