// SPDX-License-Identifier: GPL-2.0-or-later
// The shop before each game: the screen when a human can use it, then every
// player in turn, humans by passes on the screen and computers by habit.
#include "screens/shop.h"

#include "core/state.h"
#include "screens/shop_computer.h"
#include "screens/shop_lists.h"
#include "screens/shop_pass.h"
#include "screens/shop_screen.h"
#include "toolkit/awaited.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

// A human with at least this much (the cheapest unit) is greeted by a tone.
constexpr int32_t GreetingMoney = 1000;
constexpr unsigned GreetingToneHz = 400;
constexpr uint16_t GreetingToneMs = 20;

bool HumanCouldShop(int p) {
    const PlayerRecord& player = Players[p];
    if (!player.Human) return false;
    for (int w = 1; w <= ItemCount; ++w) {
        if (player.Money >= WeaponTable[w].Price || player.Ammo[w] >= WeaponTable[w].Amount) return true;
    }
    return false;
}

// A computer player only buys; a human may also sell.
bool HasSomethingToDo(int p) { return BuyCount > 0 || (Players[p].Human && AnySellable); }

void GreetPlayer(int p) {
    const PlayerRecord& player = Players[p];
    if (!player.Human || !SoundFx || player.Money < GreetingMoney) return;
    Sound(GreetingToneHz);
    Delay(GreetingToneMs);
    NoSound();
}

}  // namespace

// Records above PlayerCount are read too: a human left there from a bigger
// match only makes the screen appear.
bool AnyHumanCanShop() {
    for (int p = 1; p <= MaxPlayers; ++p) {
        if (HumanCouldShop(p)) return true;
    }
    return false;
}

// Each purchase or sale ends a pass; both lists are rebuilt with the new
// money and stock before the next.
void ShopForPlayer(int p) {
    GreetPlayer(p);
    SetUpShopMenus();
    for (;;) {
        BuildBuyList(p);
        BuildSellList(p);
        if (!HasSomethingToDo(p)) return;
        if (Players[p].Human) {
            RunShopPass(p);
        } else {
            MakeComputerPurchase(p);
        }
        if (ShopFocus == FocusStart) return;
    }
}

void RunShop() {
    if (AnyHumanCanShop()) DrawShopScreen();
    for (int p = 1; p <= PlayerCount; ++p) ShopForPlayer(p);
    AwaitPlayer(0);
}
