// SPDX-License-Identifier: GPL-2.0-or-later
// A headless machine for the shop: players set up with name, kind, money and
// stock, and the places on the shop screen that scripts click on.
#pragma once

#include <string>

#include "core/personalities.h"
#include "screens/shop.h"
#include "screens/shop_lists.h"
#include "screens_fixture.h"

class ShopTest : public ScreensTest {
protected:
    // Starts a machine running `script`, match game 1 of 3, players 1..count
    // all computers without money until SetPlayer says otherwise.
    void StartShop(const std::string& script, int count = 2) {
        Start(script);
        PlayerCount = static_cast<uint8_t>(count);
        GamesPerMatch = 3;
        GameNumber = 1;
        for (int p = 1; p <= MaxPlayers; ++p) SetPlayer(p, "\xFEPudge", false, 0);
    }

    // Player p with an empty stock but for `grenades` hand grenades.
    void SetPlayer(int p, const std::string& name, bool human, int32_t money, int16_t grenades = 0) {
        PlayerRecord& player = Players[p];
        player.Name = name;
        player.Human = human ? 1 : 0;
        player.Money = money;
        player.Men = 100;
        for (int w = 1; w <= ItemCount; ++w) player.Ammo[w] = 0;
        player.Ammo[1] = grenades;
    }
};

namespace shoptest {

// The middles of the item buttons of the two menus.
constexpr int BuyItemMiddleX = 400;
constexpr int SellItemMiddleX = 556;
inline int ItemMiddleY(int w) { return 97 + 26 * (w - 1) + 11; }

inline std::string ClickOnBuy(int w) { return screenstest::ClickAt(BuyItemMiddleX, ItemMiddleY(w)); }
inline std::string ClickOnSell(int w) { return screenstest::ClickAt(SellItemMiddleX, ItemMiddleY(w)); }

inline std::string ClickOnStartBar() { return screenstest::ClickAt(320, 465); }

}  // namespace shoptest
