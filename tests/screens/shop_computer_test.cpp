// SPDX-License-Identifier: GPL-2.0-or-later
// The buying habits of the computer personalities: what each one looks for
// in the list of affordable items, how often it buys, and the reseeding from
// the clock before each decision.
#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"
#include "screens/shop_computer.h"
#include "shop_fixture.h"

namespace {

using ShopComputer = ShopTest;

const std::string Pudge = PersonalityName(PersonalityPudge);
const std::string Vexor = PersonalityName(PersonalityVexor);
const std::string Rook = PersonalityName(PersonalityRook);
const std::string Parabolo = PersonalityName(PersonalityParabolo);
const std::string Obliterant = PersonalityName(PersonalityObliterant);

constexpr int Seeds = 400;

// Player 1 as computer `name` with `money`; the lists built for him.
void PrepareComputer(const std::string& name, int32_t money) {
    Players[1].Name = name;
    Players[1].Human = 0;
    Players[1].Money = money;
    SetUpShopMenus();
    BuildBuyList(1);
    BuildSellList(1);
}

struct Tally {
    std::set<int> items;  // items chosen (bought or not)
    std::set<int> bought;
    int buys = 0;
};

// The choices over many seeds, on the lists as they stand.
Tally ChooseOverSeeds() {
    Tally tally;
    for (int s = 1; s <= Seeds; ++s) {
        platform::SeedRandom(static_cast<uint64_t>(s));
        ShopChoice c = ChooseComputerPurchase(1);
        EXPECT_GE(c.position, 1);
        EXPECT_LE(c.position, BuyCount);
        int w = BuyList[c.position];
        tally.items.insert(w);
        if (c.buy) {
            tally.bought.insert(w);
            ++tally.buys;
        }
    }
    return tally;
}

TEST_F(ShopComputer, PudgeAlwaysBuysAnyAffordableItem) {
    StartShop("");
    SetPlayer(1, Pudge, false, 20000);
    PrepareComputer(Pudge, 20000);
    Tally t = ChooseOverSeeds();
    EXPECT_EQ(t.buys, Seeds);
    EXPECT_EQ(t.items.size(), 13u) << "every position is drawn";
}

TEST_F(ShopComputer, PudgeWithExactlyOneThousandBuysTheGrenadesAndStops) {
    StartShop("", 1);
    SetPlayer(1, Pudge, false, 1000, 20);
    RunShop();
    EXPECT_EQ(Players[1].Ammo[1], 120);
    EXPECT_EQ(Players[1].Money, 0);
    for (int w = 2; w <= ItemCount; ++w) EXPECT_EQ(Players[1].Ammo[w], 0) << w;
}

TEST_F(ShopComputer, VexorTakesTheDearestBlastOrDefensiveItemHalfTheTime) {
    struct Case {
        int32_t money;
        int item;
    };
    // 5000 affords 1, 2, 4, 5, 6, 8: the search passes Julia, the chain
    // reaction, the Rooks and the quake down to the small nuke.
    for (Case c : {Case{20000, 13}, Case{10000, 12}, Case{5000, 2}, Case{1999, 1}}) {
        StartShop("");
        SetPlayer(1, Vexor, false, c.money);
        PrepareComputer(Vexor, c.money);
        Tally t = ChooseOverSeeds();
        EXPECT_EQ(t.items, std::set<int>{c.item}) << c.money;
        EXPECT_GT(t.buys, Seeds * 4 / 10) << c.money;
        EXPECT_LT(t.buys, Seeds * 6 / 10) << c.money;
    }
    // The decision is the parity of the first Random(10).
    for (int s = 1; s <= 20; ++s) {
        platform::SeedRandom(static_cast<uint64_t>(s));
        bool odd = platform::Random(10) % 2 == 1;
        platform::SeedRandom(static_cast<uint64_t>(s));
        EXPECT_EQ(ChooseComputerPurchase(1).buy, odd) << s;
    }
}

TEST_F(ShopComputer, RookHuntsForPingPongRooksFirst) {
    StartShop("");
    SetPlayer(1, Rook, false, 5000);
    PrepareComputer(Rook, 5000);
    Tally t = ChooseOverSeeds();
    EXPECT_EQ(t.items, std::set<int>{5});
    EXPECT_EQ(t.buys, Seeds);
    // Without the money for them he looks at the last item and stops.
    PrepareComputer(Rook, 4999);
    t = ChooseOverSeeds();
    EXPECT_EQ(t.items, std::set<int>{2});
    EXPECT_EQ(t.buys, 0);
}

TEST_F(ShopComputer, RookWithRooksTakesMoreBouncersOrDefensiveItemsHeHolds) {
    struct Case {
        int32_t money;
        int heldDefensive;  // 0 for none
        int item;
        bool buys;
        int16_t rooks = 5;
    };
    const Case cases[] = {
        {10000, 0, 5, true},    // past the defensive items he lacks to the Rooks
        {20000, 12, 12, true},  // the quake protection he holds already
        {20000, 11, 11, true},
        {4000, 0, 1, false},    // only grenades and nukes: down to position 1, no purchase
        {10000, 0, 5, true, 1}, // a single Rook left is holding some: no hunt
    };
    for (const Case& c : cases) {
        StartShop("");
        SetPlayer(1, Rook, false, c.money);
        Players[1].Ammo[5] = c.rooks;
        if (c.heldDefensive) Players[1].Ammo[c.heldDefensive] = 1;
        PrepareComputer(Rook, c.money);
        Tally t = ChooseOverSeeds();
        EXPECT_EQ(t.items, std::set<int>{c.item}) << c.money;
        if (c.buys) {
            EXPECT_GT(t.buys, Seeds * 6 / 10) << c.money;
            EXPECT_LT(t.buys, Seeds * 8 / 10) << c.money;
        } else {
            EXPECT_EQ(t.buys, 0) << c.money;
        }
    }
}

TEST_F(ShopComputer, ParaboloStocksUpOnSmallNukesThenBuysBlastsAndMissingDefences) {
    StartShop("");
    SetPlayer(1, Parabolo, false, 2000);
    Players[1].Ammo[2] = 19;
    PrepareComputer(Parabolo, 2000);
    Tally t = ChooseOverSeeds();
    EXPECT_EQ(t.items, std::set<int>{2});
    EXPECT_EQ(t.buys, Seeds);
    // Without the money for the nukes: the last position, no purchase.
    PrepareComputer(Parabolo, 1999);
    t = ChooseOverSeeds();
    EXPECT_EQ(t.items, std::set<int>{1});
    EXPECT_EQ(t.buys, 0);
    // With twenty nukes: anything that blasts, or a defence he lacks (he
    // holds a parachute), about half the time.
    SetPlayer(1, Parabolo, false, 20000);
    Players[1].Ammo[2] = 20;
    Players[1].Ammo[11] = 1;
    PrepareComputer(Parabolo, 20000);
    t = ChooseOverSeeds();
    EXPECT_EQ(t.items, (std::set<int>{1, 2, 3, 12, 13}));
    EXPECT_GT(t.buys, Seeds * 4 / 10);
    EXPECT_LT(t.buys, Seeds * 6 / 10);
}

TEST_F(ShopComputer, ObliterantAndOtherNamesBuyAnythingButBouncers) {
    for (const std::string& name : {Obliterant, std::string("\xFE" "Bob"), std::string("Pudge")}) {
        StartShop("");
        SetPlayer(1, name, false, 2000);
        PrepareComputer(name, 2000);
        Tally t = ChooseOverSeeds();
        EXPECT_EQ(t.items, std::set<int>{2}) << name;
        EXPECT_EQ(t.buys, Seeds) << name;
        SetPlayer(1, name, false, 20000);
        Players[1].Ammo[2] = 20;
        PrepareComputer(name, 20000);
        t = ChooseOverSeeds();
        EXPECT_EQ(t.items, (std::set<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13})) << name;
        EXPECT_GT(t.buys, Seeds * 6 / 10) << name;
        EXPECT_LT(t.buys, Seeds * 8 / 10) << name;
        // Nineteen nukes are still short of twenty: he hunts them.
        SetPlayer(1, name, false, 20000);
        Players[1].Ammo[2] = 19;
        PrepareComputer(name, 20000);
        t = ChooseOverSeeds();
        EXPECT_EQ(t.items, std::set<int>{2}) << name;
        EXPECT_EQ(t.buys, Seeds) << name;
    }
}

// How a habit decides to buy: always, when Random(10) is odd, or when it is
// below 7.
enum Decision { Always, Odd, SevenInTen };

TEST_F(ShopComputer, EachHabitDrawsThePositionFirstAndThenTheDecision) {
    // With every item affordable, the position each random start ends on
    // after the downward search (index: the start position, 1..13).
    struct Case {
        const char* what;
        std::string name;
        int16_t rooks, nukes, parachutes;
        bool drawsPosition;
        int found[14];
        Decision decision;
    };
    const Case cases[] = {
        {"Pudge: any position, always", Pudge, 0, 0, 0, true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, Always},
        {"Parabolo: down to a blast or a missing defence, odd", Parabolo, 0, 20, 1, true,
         {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 12, 13}, Odd},
        {"Obliterant: down past the bouncer, seven in ten", Obliterant, 0, 20, 0, true,
         {0, 1, 2, 3, 4, 4, 6, 7, 8, 9, 10, 11, 12, 13}, SevenInTen},
        {"Rook: from the top down to the bouncer, seven in ten", Rook, 5, 0, 0, false,
         {0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, SevenInTen},
        {"Vexor: the dearest item, odd", Vexor, 0, 0, 0, false,
         {0, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13}, Odd},
    };
    for (const Case& c : cases) {
        StartShop("");
        SetPlayer(1, c.name, false, 20000);
        Players[1].Ammo[5] = c.rooks;
        Players[1].Ammo[2] = c.nukes;
        Players[1].Ammo[11] = c.parachutes;
        PrepareComputer(c.name, 20000);
        ASSERT_EQ(BuyCount, 13) << c.what;
        for (int s = 1; s <= 60; ++s) {
            platform::SeedRandom(static_cast<uint64_t>(s));
            int start = c.drawsPosition ? platform::Random(13) + 1 : 13;
            bool buys = true;
            if (c.decision != Always) {
                int draw = platform::Random(10);
                buys = c.decision == Odd ? draw % 2 == 1 : draw < 7;
            }
            platform::SeedRandom(static_cast<uint64_t>(s));
            ShopChoice choice = ChooseComputerPurchase(1);
            EXPECT_EQ(BuyList[choice.position], c.found[start]) << c.what << ", seed " << s;
            EXPECT_EQ(choice.buy, buys) << c.what << ", seed " << s;
        }
    }
}

TEST_F(ShopComputer, EachDecisionIsSeededFromTheClock) {
    // Whatever the generator held before, the same hundredth of the clock
    // gives the same decision.
    std::set<int> moneyLeft;
    for (uint64_t before : {1u, 2u, 3u}) {
        StartShop("", 1);
        SetPlayer(1, Pudge, false, 20000);
        SetUpShopMenus();
        BuildBuyList(1);
        platform::SeedRandom(before);
        MakeComputerPurchase(1);
        moneyLeft.insert(Players[1].Money);
        EXPECT_EQ(ShopFocus, FocusBuy) << "a purchase keeps him shopping";
    }
    EXPECT_EQ(moneyLeft.size(), 1u);
    // A decision not to buy sends the focus to the start bar.
    StartShop("", 1);
    SetPlayer(1, Rook, false, 4999);
    SetUpShopMenus();
    BuildBuyList(1);
    MakeComputerPurchase(1);
    EXPECT_EQ(ShopFocus, FocusStart);
    EXPECT_EQ(Players[1].Money, 4999);
}

TEST_F(ShopComputer, EachPersonalityShopsOnAFixedClock) {
    // A whole shop of five computers with 12000 dollars each, on a fixed
    // clock: each ends with the stock its habit leads to, and never with
    // less than nothing.
    StartShop("", 5);
    const std::string names[] = {Pudge, Vexor, Rook, Parabolo, Obliterant};
    for (int p = 1; p <= 5; ++p) SetPlayer(p, names[p - 1], false, 12000);
    RunShop();
    EXPECT_TRUE(screenstest::ScreenBlank());
    for (int p = 1; p <= 5; ++p) {
        EXPECT_GE(Players[p].Money, 0) << p;
        EXPECT_LE(Players[p].Money, 12000) << p;
    }
    // Rook first buys his five Rooks; Parabolo and Obliterant their twenty nukes.
    EXPECT_GE(Players[3].Ammo[5], 5);
    EXPECT_GE(Players[4].Ammo[2], 20);
    EXPECT_GE(Players[5].Ammo[2], 20);
    // Vexor buys nothing but blasts and defences.
    for (int w : {4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(Players[2].Ammo[w], 0) << w;
    // Pudge buys until nothing is affordable.
    EXPECT_LT(Players[1].Money, 1000);
}

}  // namespace
