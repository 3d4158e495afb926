// SPDX-License-Identifier: GPL-2.0-or-later
// What the shop offers: the affordable items and the buy menu's prices, the
// items for sale at half price, the 16-bit limit of a stock, the two menus'
// geometry, and who makes the shop screen appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shop_fixture.h"

using namespace screenstest;

namespace {

using ShopLists = ShopTest;

// Reads the global BuyList left by the last BuildBuyList. Its positions count from 1 to BuyCount,
// so slot 0 is skipped and a BuyCount of 0 gives an empty vector.
std::vector<int> ListedItems() {
    std::vector<int> items;
    for (int k = 1; k <= BuyCount; ++k) items.push_back(BuyList[k]);
    return items;
}

TEST_F(ShopLists, TheBuyListHoldsWhatTheMoneyPays) {
    struct Case {
        int32_t money;
        std::vector<int> items;
    };
    // The amounts sit on both sides of a price step: 4999 lists items 1 and 2, while 5000 adds 4,
    // 5, 6 and 8, so those four cost exactly 5000. The list runs by item number, not by price:
    // item 3 comes before item 4 although it needs more than 5000.
    const Case cases[] = {
        {0, {}},
        {999, {}},
        {1000, {1}},
        {4999, {1, 2}},
        {5000, {1, 2, 4, 5, 6, 8}},
        {10000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
        {19999, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
        {20000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {-5, {}},
    };
    StartShop("");
    SetUpShopMenus();
    // The menus are set up once and the list is rebuilt for each case, so leftovers of a longer
    // list would show: -5 follows the full list of 20000 and must end empty.
    for (const Case& c : cases) {
        SetPlayer(1, "Alice", true, c.money);
        BuildBuyList(1);
        EXPECT_EQ(ListedItems(), c.items) << c.money;
        for (int w = 1; w <= ItemCount; ++w) {
            bool listed = std::find(c.items.begin(), c.items.end(), w) != c.items.end();
            // BuyList is packed, whereas Affordable and the menu rows are indexed by item number.
            // An item that can't be bought keeps its row, with an empty text.
            EXPECT_EQ(Affordable[w], listed) << c.money << " item " << w;
            EXPECT_EQ(BuyMenu.Items[w], listed ? ShopPriceText(WeaponTable[w].Price) : "") << w;
        }
    }
}

TEST_F(ShopLists, PricesStandRightAlignedInSevenPlacesBeforeTheDollar) {
    EXPECT_EQ(ShopPriceText(1000), "   1000 $");
    EXPECT_EQ(ShopPriceText(20000), "  20000 $");
    EXPECT_EQ(ShopPriceText(500), "    500 $");
    StartShop("");
    SetUpShopMenus();
    SetPlayer(1, "Alice", true, 1000);
    BuildBuyList(1);
    EXPECT_EQ(BuyMenu.Items[1], "   1000 $");
}

TEST_F(ShopLists, AStockOfAPricedFiveThousandForFiveSellsForHalf) {
    StartShop("");
    SetUpShopMenus();
    ASSERT_EQ(WeaponTable[5].Price, 5000);
    ASSERT_EQ(WeaponTable[5].Amount, 5);
    struct Case {
        int16_t held;
        bool sellable;
    };
    // One full unit of five is enough, so 6 sells as well as 5, and 4 does not. SetPlayer empties
    // the rest of the stock, which is why AnySellable must agree with Sellable[5].
    for (Case c : {Case{5, true}, Case{4, false}, Case{0, false}, Case{6, true}}) {
        SetPlayer(1, "Alice", true, 0);
        Players[1].Ammo[5] = c.held;
        BuildSellList(1);
        EXPECT_EQ(Sellable[5], c.sellable) << c.held;
        EXPECT_EQ(AnySellable, c.sellable) << c.held;
        EXPECT_EQ(SellMenu.Items[5], c.sellable ? "   2500 $" : "") << c.held;
    }
    // The last case left six; with exactly one unit the sale must end at 0. Half of 5000 joins the
    // 700: 700 + 2500 = 3200.
    Players[1].Ammo[5] = 5;
    Players[1].Money = 700;
    SellItem(1, 5);
    EXPECT_EQ(Players[1].Money, 3200);
    EXPECT_EQ(Players[1].Ammo[5], 0);
}

TEST_F(ShopLists, TheSellListShowsEveryItemHeldInFullUnits) {
    StartShop("");
    SetUpShopMenus();
    SetPlayer(1, "Alice", true, 0, 100);
    Players[1].Ammo[2] = 9;    // one short of a unit of ten
    Players[1].Ammo[3] = 1;
    Players[1].Ammo[13] = 2;
    BuildSellList(1);
    for (int w = 1; w <= ItemCount; ++w) {
        bool expected = w == 1 || w == 3 || w == 13;
        EXPECT_EQ(Sellable[w], expected) << w;
        EXPECT_EQ(SellMenu.Items[w], expected ? ShopPriceText(WeaponTable[w].Price / 2) : "") << w;
    }
    // Fixed texts beside the computed ones above pin the prices themselves. Two shields are held,
    // yet the row shows half the price of one unit: 20000 / 2 = 10000.
    EXPECT_EQ(SellMenu.Items[1], "    500 $");
    EXPECT_EQ(SellMenu.Items[13], "  10000 $");
}

TEST_F(ShopLists, AStockNeverGrowsPastItsSixteenBits) {
    StartShop("");
    SetUpShopMenus();
    struct Case {
        int w;
        int16_t held;
        bool affordable;
    };
    // The limit applies to the stock after a whole unit is added: 32762 + 5 = 32767 still fits,
    // 32763 + 5 = 32768 does not.
    const Case cases[] = {
        {1, 32667, true},    // 32767 after the purchase
        {1, 32668, false},   // would be 32768
        {1, 32767, false},
        {3, 32766, true},
        {3, 32767, false},
        {5, 32763, false},
        {5, 32762, true},
    };
    for (const Case& c : cases) {
        // 100000 pays for each item tried here, so only the stock can make one unaffordable.
        SetPlayer(1, "Alice", true, 100000);
        Players[1].Ammo[c.w] = c.held;
        BuildBuyList(1);
        EXPECT_EQ(Affordable[c.w], c.affordable) << c.w << " " << c.held;
        EXPECT_EQ(BuyMenu.Items[c.w].empty(), !c.affordable) << c.w << " " << c.held;
        if (c.affordable) {
            BuyItem(1, c.w);
            // A sum past 32767 would turn negative in the 16-bit stock, so a positive count shows
            // that it did not wrap.
            EXPECT_GT(Players[1].Ammo[c.w], 0);
        }
    }
}

TEST_F(ShopLists, BothMenusStandSideBySideInTheirFrames) {
    StartShop("");
    SetUpShopMenus();
    struct Case {
        const MenuList* menu;
        const char* title;
        uint16_t frameX, itemX;
    };
    // The frames must not overlap: the first ends at 321 + 153 = 474 and the second starts at 477.
    // In both, the items begin 29 pixels inside the frame.
    for (Case c : {Case{&BuyMenu, "Buy these", 321, 350}, Case{&SellMenu, "For Sale", 477, 506}}) {
        const MenuList& m = *c.menu;
        EXPECT_EQ(m.Title, c.title);
        EXPECT_EQ(m.Count, 13);
        EXPECT_EQ(m.FrameX, c.frameX);
        EXPECT_EQ(m.FrameY, 65);
        EXPECT_EQ(m.FrameW, 153);
        EXPECT_EQ(m.FrameH, 382);
        EXPECT_EQ(m.ItemX, c.itemX);
        EXPECT_EQ(m.ItemY, 97);
        // Thirteen rows at a pitch of 26 put the last one at 97 + 12 * 26 = 409.
        EXPECT_EQ(m.LastItemY, 409);
        EXPECT_EQ(m.ItemPitch, 26);
        EXPECT_EQ(m.ItemW, 100);
        EXPECT_EQ(m.ItemH, 23);
        EXPECT_EQ(MenuTextSize(m), 1);
    }
    EXPECT_EQ(BuySel, 0);
    EXPECT_EQ(SellSel, 0);
    EXPECT_EQ(ShopFocus, FocusStart);
}

TEST_F(ShopLists, OnlyAHumanWhoCouldBuyOrSellMakesTheScreenAppear) {
    struct Case {
        const char* what;
        int p;
        bool human;
        int32_t money;
        int16_t grenades;
        bool expected;
    };
    // The first case stays one short of both ways in: 999 of the 1000 for grenades, and 99 of the
    // 100 that make a unit to sell.
    const Case cases[] = {
        {"nobody has anything", 1, true, 999, 99, false},
        {"a human with the price of the grenades", 1, true, 1000, 0, true},
        {"a human with a unit of grenades to sell", 2, true, 0, 100, true},
        {"a computer with money", 1, false, 100000, 0, false},
        {"a human above the players of the match", 10, true, 1000, 0, true},
    };
    for (const Case& c : cases) {
        // StartShop turns all players back into computers without money or stock, so it has to
        // come before SetPlayer, and no human from an earlier case can sway the answer.
        StartShop("");
        SetPlayer(c.p, c.human ? "Zed" : "\xFERook", c.human, c.money, c.grenades);
        EXPECT_EQ(AnyHumanCanShop(), c.expected) << c.what;
    }
    // A human holding one Caveman (a unit of one) can sell it.
    StartShop("");
    // No money and no grenades, so the answer rests on the single item 10 alone.
    SetPlayer(3, "Zed", true, 0);
    Players[3].Ammo[10] = 1;
    EXPECT_TRUE(AnyHumanCanShop());
}

}  // namespace
