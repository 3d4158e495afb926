// SPDX-License-Identifier: GPL-2.0-or-later
// The shop on the screen: the per-player loop, the three foci and their keys
// and clicks, the held button, the row under the cursor, the tones, and what
// the screen shows.
#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"
#include "screens/shop_pass.h"
#include "screens/shop_screen.h"
#include "shop_fixture.h"

using namespace screenstest;
using namespace shoptest;

namespace {

struct Outcome {
    int16_t grenades;
    int32_t money;
};

// Letter pixels of `text` drawn one pixel right and down of (x, y) that the
// text itself does not cover and that do not show `shadow`.
int ShadowMismatches(int x, int y, const std::string& text, int shadow) {
    auto isLetter = [&](int px, int py) {
        int i = (px - x) / 8, b = (px - x) % 8, r = py - y;
        if (px < x || i >= static_cast<int>(text.size()) || r < 0 || r > 7) return false;
        return (platform::GlyphRows(static_cast<uint8_t>(text[static_cast<size_t>(i)]))[r] & (0x80 >> b)) != 0;
    };
    int bad = 0;
    for (int py = y + 1; py <= y + 8; ++py) {
        for (int px = x + 1; px <= x + 8 * static_cast<int>(text.size()); ++px) {
            if (isLetter(px - 1, py - 1) && !isLetter(px, py)) bad += Pixel(px, py) != shadow;
        }
    }
    return bad;
}

class ShopPass : public ShopTest {
protected:
    // Runs the shop for a human "Alice" (player 1) with `money` and
    // `grenades` against a computer without money; every key of the script
    // must be read.
    Outcome RunAliceShop(const std::string& script, int32_t money, int16_t grenades, bool mouse) {
        StartShop(script);
        MouseDisabled = mouse ? 0 : 1;
        SoundFx = 0;
        SetPlayer(1, "Alice", true, money, grenades);
        RunShop();
        EXPECT_FALSE(platform::KeyWaiting()) << script;
        return {Players[1].Ammo[1], Players[1].Money};
    }
};

TEST_F(ShopPass, NoHumanWhoCanShopMeansNoScreenButTheComputersStillBuy) {
    StartShop("", 3);
    SetPlayer(1, "Alice", true, 999, 99);
    SetPlayer(2, "\xFEPudge", false, 1000);
    SetPlayer(3, "\xFEObliterant", false, 4000);
    RunShop();
    EXPECT_TRUE(ScreenBlank());
    EXPECT_EQ(Players[1].Money, 999);
    EXPECT_EQ(Players[1].Ammo[1], 99);
    // Pudge with exactly the price of the grenades buys them, then nothing is
    // affordable and he stops.
    EXPECT_EQ(Players[2].Ammo[1], 100);
    EXPECT_EQ(Players[2].Money, 0);
    // Obliterant stocks up on small nukes: two units of ten.
    EXPECT_EQ(Players[3].Ammo[2], 20);
    EXPECT_EQ(Players[3].Money, 0);
}

TEST_F(ShopPass, AHumanAboveThePlayersOfTheMatchOnlyDrawsTheScreen) {
    StartShop("", 2);
    SetPlayer(7, "Stale", true, 50000);
    SetPlayer(2, "\xFEPudge", false, 1000);
    RunShop();
    EXPECT_FALSE(ScreenBlank());
    EXPECT_EQ(TextMismatches(21, 107, StockLineText(1), ColourScheme.SelText), 0);
    EXPECT_EQ(Players[7].Money, 50000);
    EXPECT_EQ(Players[2].Ammo[1], 100);
}

TEST_F(ShopPass, EveryFocusAnswersItsKeys) {
    // Alice holds a unit of grenades to sell and the money for another.
    struct Case {
        const char* what;
        std::string script;
        Outcome expected;
    };
    const Case cases[] = {
        {"Enter on the start bar leaves", Keys({"Enter"}), {100, 1000}},
        {"space on the start bar leaves", Keys({"Space"}), {100, 1000}},
        {"other keys on the start bar do nothing", Keys({"x", "Down", "Esc", "Enter"}), {100, 1000}},
        {"Tab goes to the buy menu on item 1", Keys({"Tab", "Enter", "Esc", "Enter"}), {200, 0}},
        {"Tab in the buy menu goes to the sell menu on item 1",
         Keys({"Tab", "Tab", "Enter", "Esc", "Enter"}), {0, 1500}},
        {"Tab in the sell menu goes to the start bar", Keys({"Tab", "Tab", "Tab", "Enter"}), {100, 1000}},
        {"Esc in the buy menu goes to the start bar", Keys({"Tab", "Esc", "Enter"}), {100, 1000}},
        {"Esc in the sell menu goes to the start bar", Keys({"Tab", "Tab", "Esc", "Enter"}), {100, 1000}},
        {"round all three and into the buy menu again",
         Keys({"Tab", "Tab", "Tab", "Tab", "Enter", "Esc", "Enter"}), {200, 0}},
        {"back into the buy menu after Esc", Keys({"Tab", "Esc", "Tab", "Enter", "Esc", "Enter"}), {200, 0}},
        {"an item not affordable does nothing", Keys({"Tab", "Down", "Enter", "Esc", "Enter"}), {100, 1000}},
        {"an item not held does nothing", Keys({"Tab", "Tab", "End", "Enter", "Esc", "Enter"}), {100, 1000}},
        {"after a purchase the buy menu keeps the focus",
         Keys({"Tab", "Enter", "Enter", "Esc", "Enter"}), {200, 0}},
        {"after a sale the sell menu keeps the focus",
         Keys({"Tab", "Tab", "Enter", "Enter", "Esc", "Enter"}), {0, 1500}},
        {"buy, then sell what was bought", Keys({"Tab", "Enter", "Tab", "Enter", "Tab", "Enter"}), {100, 500}},
    };
    for (const Case& c : cases) {
        Outcome got = RunAliceShop(c.script, 1000, 100, false);
        EXPECT_EQ(got.grenades, c.expected.grenades) << c.what;
        EXPECT_EQ(got.money, c.expected.money) << c.what;
    }
}

TEST_F(ShopPass, TabOnTheStartBarRaisesTheBarAndHighlightsTheFirstBuyItem) {
    // The script ends while the buy menu waits for a key: the screen shows
    // what Tab left behind.
    StartShop(Keys({"Tab"}), 1);
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 1000);
    EXPECT_THROW(RunShop(), platform::QuitRequested);
    // Item 1 pressed in (dark left edge, light right edge), item 2 standing out.
    EXPECT_EQ(Pixel(350, 108), ColourScheme.BevelDark);
    EXPECT_EQ(Pixel(450, 108), ColourScheme.BevelLight);
    EXPECT_EQ(Pixel(350, 134), ColourScheme.BevelLight);
    EXPECT_EQ(TextMismatches(360, 104, "   1000 $", ColourScheme.SelText), 0);
    // The start bar stands out again once the focus has left it.
    EXPECT_EQ(Pixel(10, 460), ColourScheme.BevelLight);
    EXPECT_EQ(Pixel(630, 460), ColourScheme.BevelDark);
    // The cursor followed the highlight to the middle of item 1.
    EXPECT_EQ(platform::Mouse().x, BuyItemMiddleX);
    EXPECT_EQ(platform::Mouse().y, ItemMiddleY(1));
}

TEST_F(ShopPass, AfterAPurchaseOrSaleTheMenuGoesOnFromTheSameItem) {
    // One row down to the small nukes, Enter twice: two units of them.
    RunAliceShop(Keys({"Tab", "Down", "Enter", "Enter", "Esc", "Enter"}), 5000, 0, false);
    EXPECT_EQ(Players[1].Ammo[2], 20);
    EXPECT_EQ(Players[1].Ammo[1], 0);
    EXPECT_EQ(Players[1].Money, 1000);
    // The same in the sell menu: thirty nukes, two units sold.
    StartShop(Keys({"Tab", "Tab", "Down", "Enter", "Enter", "Esc", "Enter"}));
    MouseDisabled = 1;
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 0);
    Players[1].Ammo[2] = 30;
    RunShop();
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(Players[1].Ammo[2], 10);
    EXPECT_EQ(Players[1].Money, 2000);
}

TEST_F(ShopPass, LeavingTheSellMenuOverTheBuyMenuGoesToTheBuyMenu) {
    std::string overBuy = "wait 300\nmouse 400 150\n";
    // The cursor rests over the buy menu as Tab leaves the sell menu: the buy
    // menu takes the focus, and Enter buys.
    Outcome got = RunAliceShop(Keys({"Tab", "Tab"}) + overBuy + Keys({"Tab", "Enter", "Esc", "Enter"}),
                               1000, 100, true);
    EXPECT_EQ(got.grenades, 200);
    EXPECT_EQ(got.money, 0);
    // Esc the same.
    got = RunAliceShop(Keys({"Tab", "Tab"}) + overBuy + Keys({"Esc", "Enter", "Esc", "Enter"}), 1000,
                       100, true);
    EXPECT_EQ(got.grenades, 200);
    // Over the sell menu itself, Tab goes to the start bar.
    got = RunAliceShop(Keys({"Tab", "Tab"}) + "wait 300\nmouse 556 300\n" + Keys({"Tab", "Enter"}),
                       1000, 100, true);
    EXPECT_EQ(got.grenades, 100);
    EXPECT_EQ(got.money, 1000);
}

TEST_F(ShopPass, APressOverAShownPriceBuysAtOnceFromTheStartBar) {
    // One short click over the grenades' price: one purchase, then the buy
    // menu has the focus on that item.
    Outcome got = RunAliceShop(ClickOnBuy(1) + Keys({"Esc", "Enter"}), 2000, 0, true);
    EXPECT_EQ(got.grenades, 100);
    EXPECT_EQ(got.money, 1000);
    // Over a price not shown nothing is bought; the menu runs on that row.
    got = RunAliceShop(ClickOnBuy(3) + Keys({"Home", "Enter", "Esc", "Enter"}), 2000, 0, true);
    EXPECT_EQ(got.grenades, 100);
    EXPECT_EQ(got.money, 1000);
    got = RunAliceShop(ClickOnBuy(3) + Keys({"Esc", "Enter"}), 2000, 0, true);
    EXPECT_EQ(got.grenades, 0);
    EXPECT_EQ(got.money, 2000);
}

TEST_F(ShopPass, APressWithTheMouseSwitchedOffGoesToTheBuyMenu) {
    // No zone answers while the mouse is off: a press anywhere, even on the
    // start bar, gives the buy menu the focus on item 1.
    Outcome got = RunAliceShop(ClickOnStartBar() + Keys({"Enter", "Esc", "Enter"}), 1000, 0, false);
    EXPECT_EQ(got.grenades, 100);
    EXPECT_EQ(got.money, 0);
}

TEST_F(ShopPass, APressAboveTheFirstItemChoosesTheFirstRow) {
    // Rows 65..69 belong to the buy menu's zone but lie above its first row.
    for (int y : {65, 69, 96, 121}) {
        Outcome got = RunAliceShop(ClickAt(400, y) + Keys({"Esc", "Enter"}), 20000, 0, true);
        EXPECT_EQ(got.grenades, 100) << y;
        EXPECT_EQ(got.money, 19000) << y;
        EXPECT_EQ(Players[1].Ammo[13], 0) << y;
    }
    // The last rows: 407 is still item 12, 408 and on to the frame's edge item 13.
    struct Case {
        int y;
        int item;
    };
    for (Case c : {Case{407, 12}, Case{408, 13}, Case{447, 13}}) {
        RunAliceShop(ClickAt(400, c.y) + Keys({"Esc", "Enter"}), 20000, 0, true);
        EXPECT_EQ(Players[1].Ammo[c.item], 1) << c.y;
        EXPECT_EQ(Players[1].Money, 10000 * (c.item == 13 ? 0 : 1)) << c.y;
    }
}

TEST_F(ShopPass, TheRowUnderTheCursorIsASignedDivision) {
    struct Case {
        int y;
        uint8_t row;
    };
    const Case cases[] = {{0, 1}, {65, 1}, {69, 1}, {70, 1}, {95, 1}, {96, 1}, {121, 1},
                          {122, 2}, {407, 12}, {408, 13}, {447, 13}, {479, 13}};
    StartShop("");
    ToolkitInit();
    for (Case c : cases) {
        platform::MoveMouseTo(400, c.y);
        EXPECT_EQ(ShopRowUnderCursor(), c.row) << c.y;
    }
}

TEST_F(ShopPass, AClickOnTheSellMenuWhileTheBuyMenuHasTheFocusGoesToTheStartBar) {
    // Alice holds a unit of Ping Pong Rooks. Tab to the buy menu, click on
    // the sell menu: the focus goes to the start bar and the cursor glides
    // to its middle, so Enter leaves.
    StartShop(Keys({"Tab"}) + ClickOnSell(2) + Keys({"Enter"}));
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 0);
    Players[1].Ammo[5] = 5;
    RunShop();
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(platform::Mouse().x, 320);
    EXPECT_EQ(platform::Mouse().y, 465);
    EXPECT_EQ(Players[1].Ammo[5], 5);
    // A second click on the sell menu opens it on the row clicked (empty
    // here); three steps down and Enter sell the Rooks.
    StartShop(Keys({"Tab"}) + ClickOnSell(2) + ClickOnSell(2) + Keys({"Down", "Down", "Down", "Enter"}) +
              Keys({"Esc", "Enter"}));
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 0);
    Players[1].Ammo[5] = 5;
    RunShop();
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(Players[1].Ammo[5], 0);
    EXPECT_EQ(Players[1].Money, 2500);
}

TEST_F(ShopPass, AClickOnAPriceForSaleSellsAtOnceFromTheStartBar) {
    StartShop(ClickOnSell(5) + Keys({"Esc", "Enter"}));
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 0);
    Players[1].Ammo[5] = 10;
    RunShop();
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(Players[1].Ammo[5], 5);
    EXPECT_EQ(Players[1].Money, 2500);
}

TEST_F(ShopPass, AClickOnTheStartBarEndsOnlyThatPlayersTurn) {
    // The button is held 200 ms on the start bar, less than the pause before
    // a held button repeats: Alice leaves, Bob still shops by keys.
    const std::string script = "wait 300\nmouse 320 465\npress left\nwait 200\nrelease left\n" +
                               Keys({"Tab", "Enter", "Esc", "Enter"});
    StartShop(script);
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 1000);
    SetPlayer(2, "Bob", true, 1000);
    RunShop();
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(Players[1].Ammo[1], 0);
    EXPECT_EQ(Players[2].Ammo[1], 100);
}

TEST_F(ShopPass, AHeldButtonBuysAtTheKeyReadersRepeatRate) {
    // Held over the grenades' price: one purchase at the press, the next
    // after the reader's 300 ms pause, then one each 40 ms (at 340 ms, 380
    // ms, ...).
    struct Case {
        int heldMs;
        int16_t grenades;
    };
    for (Case c : {Case{50, 100}, Case{250, 100}, Case{320, 200}, Case{370, 300}, Case{450, 500}}) {
        std::string script = "wait 300\nmouse 400 108\npress left\nwait " + std::to_string(c.heldMs) +
                             "\nrelease left\n" + Keys({"Esc", "Enter"});
        Outcome got = RunAliceShop(script, 100000, 0, true);
        EXPECT_EQ(got.grenades, c.grenades) << c.heldMs;
    }
}

TEST_F(ShopPass, AHumanWithExactlyOneThousandHearsTheGreetingAndBuysOnlyGrenades) {
    StartShop(Keys({"Tab", "End", "Enter", "Home", "Enter", "Esc", "Enter"}));
    MouseDisabled = 1;
    SetPlayer(1, "Alice", true, 1000);
    RunShop();
    EXPECT_EQ(Players[1].Ammo[1], 100);
    EXPECT_EQ(Players[1].Ammo[13], 0);
    EXPECT_EQ(Players[1].Money, 0);
    auto timeline = SpeakerTimeline();
    ASSERT_GE(timeline.size(), 2u);
    EXPECT_EQ(timeline[0].second, "400");
    EXPECT_EQ(timeline[1].second, "off");
    EXPECT_EQ(timeline[1].first - timeline[0].first, 20);
}

TEST_F(ShopPass, TheGreetingIsOnlyForAHumanWithTheMoneyAndTheSoundOn) {
    struct Case {
        const char* what;
        bool human;
        int32_t money;
        uint8_t sound;
        bool greeted;
    };
    const Case cases[] = {
        {"human with 1000", true, 1000, 1, true},
        {"human with 999", true, 999, 1, false},
        {"sound off", true, 5000, 0, false},
        {"computer", false, 5000, 1, false},
    };
    for (const Case& c : cases) {
        StartShop(Keys({"Enter"}) + Keys({"Enter"}), 1);
        MouseDisabled = 1;
        SoundFx = c.sound;
        // Something to sell keeps the human with 999 in the shop.
        SetPlayer(1, c.human ? "Alice" : "\xFEVexor", c.human, c.money, 100);
        Players[1].Ammo[1] = 100;
        RunShop();
        auto events = SpeakerEvents();
        bool greeted = !events.empty() && events[0] == "400";
        EXPECT_EQ(greeted, c.greeted) << c.what;
    }
}

TEST_F(ShopPass, APassEndsWithAToneAndASweepDown) {
    StartShop(Keys({"Enter"}), 1);
    MouseDisabled = 1;
    SetPlayer(1, "Alice", true, 500, 100);
    RunShop();
    auto timeline = SpeakerTimeline();
    std::vector<std::string> expected = {"500"};
    for (int f = 500; f > 400; f -= 2) expected.push_back(std::to_string(f));
    expected.push_back("off");
    std::vector<std::string> events;
    for (const auto& e : timeline) events.push_back(e.second);
    EXPECT_EQ(events, expected);
    ASSERT_GE(timeline.size(), 2u);
    EXPECT_EQ(timeline[1].first - timeline[0].first, 50);
}

TEST_F(ShopPass, AHumanWhoCanNeitherBuyNorSellIsSkipped) {
    StartShop(Keys({"Enter"}), 2);
    MouseDisabled = 1;
    SoundFx = 0;
    SetPlayer(1, "Alice", true, 999, 99);
    SetPlayer(2, "Bob", true, 1000);
    RunShop();
    // The one Enter was Bob's.
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(TextMismatches(16, 460, StartBarText(2), ColourScheme.TitleText), 0);
}

TEST_F(ShopPass, TheMoneyLineCountsTheGamesToGo) {
    struct Case {
        int game, games;
        int32_t money;
        const char* text;
    };
    const Case cases[] = {
        {1, 3, 30000, "You have  30000 $ (  3 Games to go )"},
        {3, 3, 0, "You have      0 $ (  1 Game to go )"},
        {2, 3, 1000, "You have   1000 $ (  2 Games to go )"},
        {1, 255, 100000, "You have 100000 $ (255 Games to go )"},
    };
    StartShop("");
    for (const Case& c : cases) {
        GameNumber = static_cast<uint8_t>(c.game);
        GamesPerMatch = static_cast<uint8_t>(c.games);
        Players[1].Money = c.money;
        EXPECT_EQ(MoneyLineText(1), c.text);
    }
}

TEST_F(ShopPass, TheStartBarNamesTheGameAndThePlayerCentred) {
    StartShop("");
    GameNumber = 1;
    Players[1].Name = "Alice";
    EXPECT_EQ(StartBarText(1), std::string(25, ' ') + "Start the  1. Game, Alice !");
    GameNumber = 10;
    Players[1].Name = "Fifteen Letters";
    EXPECT_EQ(StartBarText(1), std::string(20, ' ') + "Start the 10. Game, Fifteen Letters !");
    Players[1].Name = "";
    EXPECT_EQ(StartBarText(1), std::string(27, ' ') + "Start the 10. Game,  !");
}

TEST_F(ShopPass, TheStockLinesShowUnitsNamesAndDots) {
    StartShop("");
    EXPECT_EQ(StockLineText(1), "100 HandGrenades" + std::string(20, '.'));
    EXPECT_EQ(StockLineText(2), " 10 5 kT Nukes" + std::string(22, '.'));
    EXPECT_EQ(StockLineText(3), "  1 5 MT Nuke" + std::string(23, '.'));
    EXPECT_EQ(StockLineText(5), "  5 Ping Pong Rooks" + std::string(17, '.'));
    EXPECT_EQ(StockLineText(13), "  1 Protection Shield" + std::string(15, '.'));
    for (int w = 1; w <= ItemCount; ++w) EXPECT_EQ(StockLineText(w).size(), 36u) << w;
}

TEST_F(ShopPass, TheScreenShowsFramesStockHintZonesAndThePlayer) {
    StartShop(Keys({"Tab", "Down"}) + "wait 300\nsnap shop-buy-menu\n" + Keys({"Up", "Esc", "Enter"}), 2);
    SoundFx = 0;
    GamesPerMatch = 3;
    SetPlayer(1, "Alice", true, 30000, 100);
    Players[1].Ammo[11] = 1;
    RunShop();
    std::filesystem::create_directories(std::filesystem::path(testsupport::TestFolderRoot()) / "screens-snapshots");
    ASSERT_TRUE(FileExists("shop-buy-menu.png"));
    std::filesystem::copy_file(std::filesystem::path(folder_) / "shop-buy-menu.png",
                               std::filesystem::path(testsupport::TestFolderRoot()) / "screens-snapshots" /
                                   "shop-buy-menu.png",
                               std::filesystem::copy_options::overwrite_existing);
    testsupport::ExpectPngPicture(folder_ + "/shop-buy-menu.png", 0x81d3ff64d54d6c35ULL);
    Snapshot("shop-end", 0xec9fe9300a39b2b8ULL);
    // The stock list: each line in the light colour over its shadow.
    for (int w = 1; w <= ItemCount; ++w) {
        EXPECT_EQ(TextMismatches(21, 26 * w + 81, StockLineText(w), ColourScheme.SelText), 0) << w;
    }
    EXPECT_EQ(ShadowMismatches(21, 107, StockLineText(1), ColourScheme.SelShadow), 0);
    // The hint: dark text with a light outline.
    EXPECT_EQ(TextMismatches(50, 85, "Go to next Window using [Tab].", ColourScheme.SelShadow), 0);
    EXPECT_EQ(Pixel(49, 85 + 1), ColourScheme.SelText) << "outline left of the G";
    // The player's part.
    EXPECT_EQ(TextMismatches(21, 72, MoneyLineText(1), ColourScheme.TitleText), 0);
    EXPECT_EQ(TextMismatches(16, 460, StartBarText(1), ColourScheme.TitleText), 0);
    EXPECT_EQ(TextMismatches(10, 6, "Alice", 1), 0) << "the status panel";
    EXPECT_EQ(TextMismatches(506 + 10, 97 + 7, "    500 $", ColourScheme.ItemText), 0) << "grenades for sale";
    EXPECT_EQ(TextMismatches(506 + 10, 357 + 7, "   5000 $", ColourScheme.ItemText), 0) << "a parachute for sale";
    EXPECT_EQ(TextMismatches(350 + 10, 409 + 7, "  20000 $", ColourScheme.ItemText), 0) << "the shield's price";
    // The three hot zones.
    EXPECT_EQ(HotZoneCount, 3);
    const uint16_t zones[4][4] = {{0, 0, 0, 0}, {321, 65, 474, 447}, {477, 65, 630, 447}, {10, 450, 630, 473}};
    for (int z = 1; z <= 3; ++z) {
        EXPECT_TRUE(HotZones[z].Active);
        EXPECT_EQ(HotZones[z].X1, zones[z][0]);
        EXPECT_EQ(HotZones[z].Y1, zones[z][1]);
        EXPECT_EQ(HotZones[z].X2, zones[z][2]);
        EXPECT_EQ(HotZones[z].Y2, zones[z][3]);
    }
    EXPECT_FALSE(MouseActive) << "the cursor is off after the pass";
}

}  // namespace
