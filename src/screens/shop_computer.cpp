// SPDX-License-Identifier: GPL-2.0-or-later
// The purchase decisions of the five personalities and of computer players
// with other names.
#include "screens/shop_computer.h"

#include "core/personalities.h"
#include "core/state.h"
#include "platform/random.h"
#include "screens/shop_lists.h"

namespace {

// Item 5, the bouncer Rook hunts for, and item 2, the nuke the others
// stock up on until they hold this many.
constexpr int ItemPingPong = 5;
constexpr int ItemSmallNuke = 2;
constexpr int16_t NukeStock = 20;

uint8_t KindAt(int k) { return WeaponTable[BuyList[k]].Kind; }
int16_t HeldAt(int p, int k) { return Players[p].Ammo[BuyList[k]]; }

// The first position holding item w, or the last position when none does.
int PositionOf(int w) {
    for (int k = 1; k <= BuyCount; ++k) {
        if (BuyList[k] == w) return k;
    }
    return BuyCount;
}

int RandomPosition() { return platform::Random(BuyCount) + 1; }
bool RandomOdd() { return platform::Random(10) % 2 == 1; }
bool RandomSevenInTen() { return platform::Random(10) < 7; }

// Searches from position k down to 1 at the latest for a position `fits`
// accepts. The hand grenades at position 1 end every search in the game's
// table; the bound keeps it inside the list whatever the list holds.
template <typename Fits>
int SearchDown(int k, Fits fits) {
    while (k > 1 && !fits(k)) --k;
    return k;
}

// Hunts one item until it is held; buys only that item.
ShopChoice HuntItem(int w) {
    int k = PositionOf(w);
    return {static_cast<uint8_t>(k), BuyList[k] == w};
}

ShopChoice ChooseVexor() {
    int k = SearchDown(BuyCount, [](int j) { return KindAt(j) == KindBlast || KindAt(j) == KindDefensive; });
    return {static_cast<uint8_t>(k), RandomOdd()};
}

ShopChoice ChooseRook(int p) {
    if (Players[p].Ammo[ItemPingPong] == 0) return HuntItem(ItemPingPong);
    int k = SearchDown(BuyCount, [p](int j) {
        return KindAt(j) == KindBouncer || (KindAt(j) == KindDefensive && HeldAt(p, j) > 0);
    });
    bool wanted = KindAt(k) == KindBouncer || KindAt(k) == KindDefensive;
    return {static_cast<uint8_t>(k), wanted && RandomSevenInTen()};
}

ShopChoice ChooseParabolo(int p) {
    if (Players[p].Ammo[ItemSmallNuke] < NukeStock) return HuntItem(ItemSmallNuke);
    int k = SearchDown(RandomPosition(), [p](int j) {
        return KindAt(j) == KindBlast || (KindAt(j) == KindDefensive && HeldAt(p, j) == 0);
    });
    return {static_cast<uint8_t>(k), RandomOdd()};
}

// Obliterant and every computer player without a personality's name.
ShopChoice ChooseOthers(int p) {
    if (Players[p].Ammo[ItemSmallNuke] < NukeStock) return HuntItem(ItemSmallNuke);
    int k = SearchDown(RandomPosition(), [](int j) { return KindAt(j) != KindBouncer; });
    return {static_cast<uint8_t>(k), RandomSevenInTen()};
}

}  // namespace

ShopChoice ChooseComputerPurchase(int p) {
    switch (PersonalityOf(Players[p].Name)) {
    case PersonalityPudge: return {static_cast<uint8_t>(RandomPosition()), true};
    case PersonalityVexor: return ChooseVexor();
    case PersonalityRook: return ChooseRook(p);
    case PersonalityParabolo: return ChooseParabolo(p);
    default: return ChooseOthers(p);
    }
}

void MakeComputerPurchase(int p) {
    platform::Randomize();
    ShopChoice choice = ChooseComputerPurchase(p);
    if (choice.buy) {
        BuyItem(p, BuyList[choice.position]);
        ShopFocus = FocusBuy;
    } else {
        ShopFocus = FocusStart;
    }
}
