// SPDX-License-Identifier: GPL-2.0-or-later
// The shop through the headless contract: a human buys two items and sells
// one, once with keys only and once with mouse clicks; the status panel in
// the battle that follows shows the money and the stock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/format.h"
#include "platform/font.h"
#include "run_boomvale.h"
#include "support/pictures.h"

namespace {

// Two humans, Alice and Bob, with 30000 dollars each; sound off.
const char* const TwoRichHumans =
    "BoomVale - Initialization File\r\n\r\n"
    "SoundFX                  No\r\n"
    "Flight SoundFX           No\r\n"
    "Reflecting Walls         No\r\n"
    "Show Trace              Yes\r\n"
    "Money from Start : $ 30000\r\n"
    "Games per Match           2\r\n"
    "Number of Players         2\r\n\r\n"
    "Players :\r\n\r\n"
    "Alice\r\nBob\r\n";

// "Go for it !", both players human with their names.
const char* const Setup = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";

// In the battle, once the tanks have landed and the title notice is gone:
// the status panels of the tanks at positions 1 and 2 from the left.
const char* const BattleStatusPanels =
    "wait 25000\nkey 1\nwait 1000\nsnap status-1\nwait 6000\nkey 2\nwait 1000\nsnap status-2\n";

std::string Click(int x, int y) {
    return "wait 300\nclick " + std::to_string(x) + " " + std::to_string(y) + " left\n";
}
std::string ClickOnBuy(int w) { return Click(400, 108 + 26 * (w - 1)); }
std::string ClickOnSell(int w) { return Click(556, 108 + 26 * (w - 1)); }
std::string ClickOnStartBar() { return Click(320, 465); }

// Empty when the picture shows `text` at (x, y) in one colour: the letter
// pixels of its cells all in the colour of the first, no other pixel of the
// cells in it.
std::string TextDifference(const std::vector<uint32_t>& picture, int x, int y, const std::string& text) {
    bool inkKnown = false;
    uint32_t ink = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* rows = platform::GlyphRows(static_cast<uint8_t>(text[i]));
            for (int r = 0; r < 8; ++r) {
                for (int b = 0; b < 8; ++b) {
                    int col = x + 8 * static_cast<int>(i) + b;
                    bool letter = (rows[r] & (0x80 >> b)) != 0;
                    uint32_t pixel = picture[static_cast<size_t>((y + r) * 640 + col)];
                    if (pass == 0) {
                        if (letter && !inkKnown) {
                            ink = pixel;
                            inkKnown = true;
                        }
                        continue;
                    }
                    if (letter != (pixel == ink)) {
                        return "\"" + text + "\": pixel (" + std::to_string(col) + ", " + std::to_string(y + r) +
                               ") " + (letter ? "lacks the ink" : "has the ink");
                    }
                }
            }
        }
    }
    return inkKnown ? "" : "no letter pixels";
}

std::vector<uint32_t> ReadPicture(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint32_t> picture = testsupport::ReadPng(path, width, height);
    EXPECT_EQ(width, 640) << path;
    EXPECT_EQ(height, 480) << path;
    if (width != 640 || height != 480) picture.assign(640 * 480, 0);
    return picture;
}

// A line of the status panel's left weapon column: the name and the dots
// that run up to the count's first digit.
std::string WeaponLine(const std::string& name, int count) {
    int dots = 18 - static_cast<int>(name.size()) - DigitCount(static_cast<uint16_t>(count));
    return name + std::string(static_cast<size_t>(dots > 0 ? dots : 0), '.');
}

// Runs the match with `shopScript` for the first game's shop and checks
// Alice's status panel in the battle: 24000 dollars, no small nukes, five
// Ping Pong Rooks, her twenty grenades; Bob's untouched.
void ExpectAliceBoughtAndSold(const std::string& shopScript, bool mouse) {
    std::string folder = e2e::FreshTestFolder();
    e2e::WriteFile(folder + "/Boomvale.ini", TwoRichHumans);
    e2e::RunOptions options = e2e::Headless(folder, Setup + shopScript + BattleStatusPanels);
    if (!mouse) options.arguments = {"M"};
    options.environment["BOOMVALE_SNAPSHOTS"] = folder;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<uint32_t> shop = ReadPicture(folder + "/shop.png");
    EXPECT_EQ(TextDifference(shop, 21, 72, "You have  24000 $ (  2 Games to go )"), "");
    int alice = 0, bob = 0;
    for (int k = 1; k <= 2; ++k) {
        std::vector<uint32_t> status = ReadPicture(folder + "/status-" + std::to_string(k) + ".png");
        if (TextDifference(status, 10, 6, "Alice").empty()) {
            ++alice;
            EXPECT_EQ(TextDifference(status, 25, 46, " 24000 Dollar"), "");
            EXPECT_EQ(TextDifference(status, 145, 6, WeaponLine("HandGrenade", 20)), "");
            EXPECT_EQ(TextDifference(status, 273, 6, "20"), "");
            EXPECT_EQ(TextDifference(status, 145, 16, WeaponLine("5 kT Nuke", 0)), "");
            EXPECT_EQ(TextDifference(status, 281, 16, "0"), "");
            EXPECT_EQ(TextDifference(status, 145, 46, WeaponLine("Ping Pong Rook", 5)), "");
            EXPECT_EQ(TextDifference(status, 281, 46, "5"), "");
        } else if (TextDifference(status, 10, 6, "Bob").empty()) {
            ++bob;
            EXPECT_EQ(TextDifference(status, 25, 46, " 30000 Dollar"), "");
            EXPECT_EQ(TextDifference(status, 281, 46, "0"), "");
        }
    }
    EXPECT_EQ(alice, 1);
    EXPECT_EQ(bob, 1);
}

TEST(ShopEndToEndTest, AHumanBuysTwoItemsAndSellsOneWithKeys) {
    // Alice: Tab to the buy menu, the small nukes (2000), three rows down the
    // Rooks (5000); Tab to the sell menu, one row down the nukes (1000 back);
    // Esc to the start bar and Enter. Bob leaves at once.
    std::string shop = "key Tab\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Enter\n"
                       "key Tab\nkey Down\nkey Enter\nwait 300\nsnap shop\nkey Esc\nkey Enter\n"
                       "key Enter\n";
    ExpectAliceBoughtAndSold(shop, false);
}

TEST(ShopEndToEndTest, AHumanBuysTwoItemsAndSellsOneWithClicks) {
    // Alice: a click on the nukes' price buys them from the start bar, one on
    // the Rooks' price in the buy menu buys those; a click on the sell menu
    // leaves the buy menu for the start bar, a second one on the nukes for
    // sale sells them; two clicks on the start bar (the first leaves the sell
    // menu) end her turn. Bob's turn ends with one click.
    std::string shop = ClickOnBuy(2) + ClickOnBuy(5) + ClickOnSell(2) + ClickOnSell(2) + "wait 300\nsnap shop\n" +
                       ClickOnStartBar() + ClickOnStartBar() + ClickOnStartBar();
    ExpectAliceBoughtAndSold(shop, true);
}

}  // namespace
