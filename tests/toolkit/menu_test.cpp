// SPDX-License-Identifier: GPL-2.0-or-later
// The menu widget: how it looks, and its key and click rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "toolkit/menu.h"
#include "toolkit/mouse.h"
#include "toolkit_fixture.h"

using toolkittest::CountColour;
using toolkittest::ExpectedPicture;
using toolkittest::ExpectPicture;
using toolkittest::Pixel;

namespace {

constexpr int Light = ProgramColourScheme.BevelLight;
constexpr int Dark = ProgramColourScheme.BevelDark;

// Three items: 1 at y 140..160, 2 at 165..185, the last apart at 210..230;
// all from x 120 to 280. The frame spans (100, 100)-(300, 250).
MenuList SampleMenu() {
    MenuList menu{};
    menu.Title = "Menu";
    menu.Count = 3;
    menu.Items[1] = "One";
    menu.Items[2] = "Two";
    menu.Items[3] = "Three";
    menu.FrameX = 100;
    menu.FrameY = 100;
    menu.FrameW = 200;
    menu.FrameH = 150;
    menu.ItemX = 120;
    menu.ItemY = 140;
    menu.LastItemY = 210;
    menu.ItemPitch = 25;
    menu.ItemW = 160;
    menu.ItemH = 20;
    return menu;
}

// The colours of an item button's edges tell raised from sunken.
void ExpectItemLook(int top, bool sunken) {
    int upperLeft = sunken ? Dark : Light;
    int lowerRight = sunken ? Light : Dark;
    EXPECT_EQ(Pixel(120, top + 5), upperLeft) << top;
    EXPECT_EQ(Pixel(150, top), upperLeft) << top;
    EXPECT_EQ(Pixel(280, top + 5), lowerRight) << top;
    EXPECT_EQ(Pixel(150, top + 20), lowerRight) << top;
    // Inside: highlighted text (6) or normal text (15), never both.
    int selText = CountColour(121, top + 1, 279, top + 19, ProgramColourScheme.SelText);
    int itemText = CountColour(121, top + 1, 279, top + 19, ProgramColourScheme.ItemText);
    if (sunken) {
        EXPECT_GT(selText, 0) << top;
        EXPECT_EQ(itemText, 0) << top;
    } else {
        EXPECT_EQ(selText, 0) << top;
        EXPECT_GT(itemText, 0) << top;
    }
}

// The inside of a size-one button of the sample menu whose top is `top`:
// nothing but the text, its shadow one pixel right and down, the text ten
// pixels in from the left edge and (20 - 8) / 2 = 6 rows down.
void ExpectItemInside(int top, const std::string& text, int textColour) {
    ExpectedPicture inside(121, top + 1, 279, top + 19, 0);
    inside.Text(131, top + 7, text, 1, ProgramColourScheme.ItemShadow);
    inside.Text(130, top + 6, text, 1, textColour);
    ExpectPicture(inside);
}

class MenuLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkittest::StartToolkit();
        platform::SetFillColour(5);
        platform::FillBar(0, 0, 639, 479);
        DrawMenu(menu);
    }
    MenuList menu = SampleMenu();
};

TEST_F(MenuLookTest, FrameIsAThickRaisedBevelOnAClearedPanel) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pixel(100 + i, 180), Light) << i;
        EXPECT_EQ(Pixel(300 - i, 180), Dark) << i;
        EXPECT_EQ(Pixel(200, 100 + i), Light) << i;
        EXPECT_EQ(Pixel(200, 250 - i), Dark) << i;
    }
    // Inside the frame nothing of the old screen is left; outside it all is.
    EXPECT_EQ(CountColour(104, 104, 296, 246, 5), 0);
    EXPECT_EQ(Pixel(99, 180), 5);
    EXPECT_EQ(Pixel(301, 180), 5);
}

TEST_F(MenuLookTest, TitleIsCentredAndUnderlinedWithAShadow) {
    // "Menu" is 32 pixels wide: it starts at x 184, row 110; the underline
    // is at row 122, its shadow one pixel right and down.
    int title = ProgramColourScheme.TitleText;
    int shadow = ProgramColourScheme.TitleShadow;
    EXPECT_GT(CountColour(184, 110, 191, 117, title), 0);  // first letter cell
    EXPECT_GT(CountColour(208, 110, 215, 117, title), 0);  // last letter cell
    EXPECT_EQ(CountColour(104, 104, 183, 121, title), 0);
    EXPECT_EQ(CountColour(216, 104, 296, 121, title), 0);
    EXPECT_GT(CountColour(185, 111, 216, 118, shadow), 0);
    for (int x = 182; x <= 218; ++x) EXPECT_EQ(Pixel(x, 122), title) << x;
    EXPECT_EQ(Pixel(181, 122), 0);
    EXPECT_EQ(Pixel(219, 122), 0);
    for (int x = 183; x <= 219; ++x) EXPECT_EQ(Pixel(x, 123), shadow) << x;
    EXPECT_EQ(Pixel(182, 123), 0);
    EXPECT_EQ(Pixel(220, 123), 0);
}

TEST_F(MenuLookTest, ItemOneIsHighlightedAndSunken) {
    ExpectItemLook(140, true);
    ExpectItemLook(165, false);
    ExpectItemLook(210, false);
    // Item text starts ten pixels into the button, vertically centred.
    EXPECT_GT(CountColour(130, 146, 137, 153, ProgramColourScheme.SelText), 0);
    EXPECT_EQ(CountColour(121, 141, 129, 159, ProgramColourScheme.SelText), 0);
}

TEST_F(MenuLookTest, TitleAndUnderlineArePixelExact) {
    // tx = (200 - 32) / 2 + 100 = 184, ty = 110, underline row 100 + 18 + 4.
    ExpectedPicture head(104, 104, 296, 139, 0);
    head.Text(185, 111, "Menu", 1, ProgramColourScheme.TitleShadow);
    head.HLine(183, 219, 123, ProgramColourScheme.TitleShadow);
    head.Text(184, 110, "Menu", 1, ProgramColourScheme.TitleText);
    head.HLine(182, 218, 122, ProgramColourScheme.TitleText);
    ExpectPicture(head);
}

TEST_F(MenuLookTest, ItemTextsArePixelExact) {
    ExpectItemInside(140, "One", ProgramColourScheme.SelText);
    ExpectItemInside(165, "Two", ProgramColourScheme.ItemText);
    ExpectItemInside(210, "Three", ProgramColourScheme.ItemText);
}

TEST_F(MenuLookTest, MovingTheHighlightRaisesTheOldItem) {
    MoveMenuHighlight(3, 1, menu);
    ExpectItemLook(140, false);
    ExpectItemLook(165, false);
    ExpectItemLook(210, true);
    // The other colours cover the old text exactly.
    ExpectItemInside(140, "One", ProgramColourScheme.ItemText);
    ExpectItemInside(210, "Three", ProgramColourScheme.SelText);
}

TEST_F(MenuLookTest, ItemsZeroAnd255DrawNothing) {
    auto before = std::make_unique<platform::Screen>(platform::TheScreen());
    DrawMenuItem(0, menu, true);
    DrawMenuItem(255, menu, true);
    MoveMenuHighlight(0, 255, menu);
    EXPECT_EQ(std::memcmp(before->pixels, platform::TheScreen().pixels, sizeof before->pixels), 0);
}

TEST_F(MenuLookTest, ClearMenuFrameRemovesTheWidget) {
    ClearMenuFrame(menu);
    EXPECT_EQ(CountColour(100, 100, 300, 250, 0), 201 * 151);
    EXPECT_EQ(Pixel(99, 99), 5);
}

TEST(MenuTextSize, FollowsTheItemHeight) {
    MenuList menu = SampleMenu();
    menu.ItemH = 29;
    EXPECT_EQ(MenuTextSize(menu), 1);
    menu.ItemH = 30;
    EXPECT_EQ(MenuTextSize(menu), 2);
}

TEST(MenuLookLarge, SizeTwoItemsHaveThickBevels) {
    toolkittest::StartToolkit();
    MenuList menu = SampleMenu();
    menu.ItemH = 40;
    menu.ItemPitch = 45;
    menu.LastItemY = 300;
    menu.FrameH = 300;
    menu.Title = "";
    DrawMenu(menu);
    // Item 1 sunken (dark upper left) four pixels thick; item 2 raised.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pixel(120 + i, 160), Dark) << i;
        EXPECT_EQ(Pixel(120 + i, 205), Light) << i;
    }
    // Size-two text of item 1 starts at x 140, row 140 + (40 - 16) / 2.
    EXPECT_GT(CountColour(140, 152, 155, 167, ProgramColourScheme.SelText), 0);
    // Without a title nothing is drawn in the title colour.
    EXPECT_EQ(CountColour(100, 100, 300, 400, ProgramColourScheme.TitleText), 0);
}

TEST(MenuLookLarge, SizeTwoTitleAndTextArePixelExact) {
    toolkittest::StartToolkit();
    MenuList menu = SampleMenu();
    menu.Title = "Odd";
    menu.FrameW = 201;
    menu.FrameH = 300;
    menu.ItemY = 160;
    menu.ItemH = 41;
    menu.ItemPitch = 45;
    menu.LastItemY = 300;
    DrawMenu(menu);
    // tx = (201 - 2 * 8 * 3) / 2 + 100 = 176 (the half is cut), ty = 100 + 20,
    // underline row 100 + 36 + 4 = 140.
    ExpectedPicture head(104, 104, 297, 159, 0);
    head.Text(177, 121, "Odd", 2, ProgramColourScheme.TitleShadow);
    head.HLine(175, 227, 141, ProgramColourScheme.TitleShadow);
    head.Text(176, 120, "Odd", 2, ProgramColourScheme.TitleText);
    head.HLine(174, 226, 140, ProgramColourScheme.TitleText);
    ExpectPicture(head);
    // Item 1 inside its four-pixel sunken frame: text at x 120 + 20, row
    // 160 + (41 - 16) / 2 (the half is cut), shadow one pixel right and down.
    ExpectedPicture inside(124, 164, 276, 197, 0);
    inside.Text(141, 173, "One", 2, ProgramColourScheme.SelShadow);
    inside.Text(140, 172, "One", 2, ProgramColourScheme.SelText);
    ExpectPicture(inside);
}

// --- The rules of choosing -------------------------------------------------

struct MenuCase {
    const char* what;
    uint8_t start;
    std::string script;
    uint8_t expected;
};

// Runs RunMenu once on the sample menu with the mouse on.
uint8_t RunSample(const MenuList& menu, uint8_t start, const std::string& script) {
    toolkittest::StartToolkit(script);
    DrawMenu(menu);
    MouseFullRange();
    MouseCursor(CursorOn);
    uint8_t selection = start;
    RunMenu(selection, menu);
    return selection;
}

TEST(RunMenu, KeyRules) {
    const MenuCase cases[] = {
        {"Enter keeps", 2, "key Enter", 2},
        {"Space confirms", 2, "key Space", 2},
        {"Esc cancels", 2, "key Esc", 255},
        {"Tab leaves", 2, "key Tab", 0},
        {"Down", 1, "key Down\nkey Enter", 2},
        {"Up", 2, "key Up\nkey Enter", 1},
        {"Up on first stays", 1, "key Up\nkey Enter", 1},
        {"Down on last stays", 3, "key Down\nkey Enter", 3},
        {"Down twice to last", 1, "key Down\nkey Down\nkey Down\nkey Enter", 3},
        {"PgDn from Count-1", 2, "key PgDn\nkey Enter", 3},
        {"PgDn stops at the end", 1, "key PgDn\nkey PgDn\nkey Enter", 3},
        {"PgUp stops at the start", 3, "key PgUp\nkey PgUp\nkey Enter", 1},
        {"Home", 3, "key Home\nkey Enter", 1},
        {"End", 1, "key End\nkey Enter", 3},
        {"letter changes nothing", 2, "key x\nkey F1\nkey Enter", 2},
        {"Down from 0", 0, "key Down\nkey Enter", 1},
        {"Up from 0", 0, "key Up\nkey Enter", 1},
        {"PgDn from 0", 0, "key PgDn\nkey Enter", 2},
        // 255 counts as -1: Down goes to 0, Up and PgDn to 1.
        {"Down from 255", 255, "key Down\nkey Enter", 0},
        {"Up from 255", 255, "key Up\nkey Enter", 1},
        {"PgDn from 255", 255, "key PgDn\nkey Enter", 1},
    };
    MenuList menu = SampleMenu();
    for (const MenuCase& c : cases) EXPECT_EQ(RunSample(menu, c.start, c.script), c.expected) << c.what;
}

TEST(RunMenu, ClickRules) {
    const MenuCase cases[] = {
        {"click on item 2", 1, "click 200 170 left", 2},
        {"click on the last item", 1, "click 200 220 left", 3},
        {"top edge", 3, "click 200 140 left", 1},
        {"bottom edge", 3, "click 200 160 left", 1},
        {"left edge", 3, "click 120 150 left", 1},
        {"right edge", 3, "click 280 150 left", 1},
        {"gap keeps the menu running", 2, "click 200 162 left\nwait 500\nkey Enter", 2},
        {"beside the items in the frame", 1, "click 110 170 left\nwait 500\nkey Down\nkey Enter", 2},
        {"outside the frame cancels", 2, "click 400 170 left", 255},
        {"frame border is inside", 2, "click 300 250 left\nwait 500\nkey Enter", 2},
    };
    MenuList menu = SampleMenu();
    for (const MenuCase& c : cases) EXPECT_EQ(RunSample(menu, c.start, c.script), c.expected) << c.what;
}

TEST(RunMenu, OverlapWithTheLastItemChoosesTheLastItem) {
    MenuList menu = SampleMenu();
    menu.LastItemY = 180;  // its row 180..200 overlaps item 2's row 165..185
    EXPECT_EQ(RunSample(menu, 1, "click 200 182 left"), 3);
    EXPECT_EQ(RunSample(menu, 1, "click 200 175 left"), 2);
}

TEST(RunMenu, RowsAreComputedInSixteenBits) {
    MenuList menu = SampleMenu();
    menu.FrameY = 50;
    menu.ItemY = 65516;  // item 1 lies above the screen; item 2's top wraps to 80
    menu.ItemPitch = 100;
    EXPECT_EQ(RunSample(menu, 1, "click 200 90 left"), 2);
    EXPECT_EQ(RunSample(menu, 1, "click 200 80 left"), 2);
    EXPECT_EQ(RunSample(menu, 1, "click 200 100 left"), 2);
    EXPECT_EQ(RunSample(menu, 3, "click 200 101 left\nwait 500\nkey Enter"), 3);
}

TEST(RunMenu, TwoItemsUseTheirOwnRows) {
    MenuList menu = SampleMenu();
    menu.Count = 2;
    menu.ItemPitch = 0;
    menu.Items[2] = "Last";
    // Item 2 is the last one: its row is at LastItemY, the pitch plays no part.
    EXPECT_EQ(RunSample(menu, 1, "click 200 220 left"), 2);
    EXPECT_EQ(RunSample(menu, 1, "click 200 150 left"), 1);
}

TEST(RunMenu, KeysAfterAClickMoveTheCursorToTheHighlight) {
    MenuList menu = SampleMenu();
    toolkittest::StartToolkit("key Down\nkey Enter");
    DrawMenu(menu);
    MouseFullRange();
    MouseCursor(CursorOn);
    uint8_t selection = 1;
    RunMenu(selection, menu);
    EXPECT_EQ(selection, 2);
    // The cursor glided to the centre of item 2.
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 175);
    ExpectItemLook(165, true);
    ExpectItemLook(140, false);
}

TEST(RunMenu, AKeyWithoutMeaningBringsTheCursorBackToTheHighlight) {
    MenuList menu = SampleMenu();
    toolkittest::StartToolkit("key x\nkey F1\nkey Enter");
    DrawMenu(menu);
    MouseFullRange();
    MouseCursor(CursorOn);
    MoveMenuHighlight(2, 1, menu);
    MouseSetPos(10, 10);
    uint8_t selection = 2;
    RunMenu(selection, menu);
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 175);
    ExpectItemLook(165, true);
}

TEST(RunMenu, TabLeavesNothingHighlighted) {
    MenuList menu = SampleMenu();
    toolkittest::StartToolkit("key Tab");
    DrawMenu(menu);
    uint8_t selection = 1;
    RunMenu(selection, menu);
    EXPECT_EQ(selection, 0);
    ExpectItemLook(140, false);
    ExpectItemLook(165, false);
    ExpectItemLook(210, false);
}

uint8_t ChooseSample(const std::string& script) {
    MenuList menu = SampleMenu();
    toolkittest::StartToolkit(script);
    DrawMenu(menu);
    MouseFullRange();
    MouseCursor(CursorOn);
    uint8_t selection = 1;
    ChooseFromMenu(selection, menu);
    // Whatever was chosen is the one item highlighted.
    for (uint8_t i = 1; i <= 3; ++i) {
        int top = i == 3 ? 210 : 140 + (i - 1) * 25;
        EXPECT_EQ(Pixel(150, top), i == selection ? Dark : Light) << int(i);
    }
    return selection;
}

TEST(ChooseFromMenu, CannotBeLeftWithoutChoosing) {
    EXPECT_EQ(ChooseSample("key Esc\nkey Enter"), 3);
    EXPECT_EQ(ChooseSample("key Tab\nkey Enter"), 3);
    EXPECT_EQ(ChooseSample("click 500 400 left\nwait 500\nkey Enter"), 3);
    EXPECT_EQ(ChooseSample("key Esc\nkey Home\nkey Space"), 1);
    EXPECT_EQ(ChooseSample("key Down\nkey Enter"), 2);
    EXPECT_EQ(ChooseSample("click 200 150 left"), 1);
}

TEST(MouseInMenuFrame, OnlyWhileTheMouseIsActive) {
    MenuList menu = SampleMenu();
    toolkittest::StartToolkit();
    MouseSetPos(150, 150);
    EXPECT_FALSE(MouseInMenuFrame(menu));
    MouseCursor(CursorOn);
    EXPECT_TRUE(MouseInMenuFrame(menu));
    MouseSetPos(300, 250);
    EXPECT_TRUE(MouseInMenuFrame(menu));
    MouseSetPos(301, 250);
    EXPECT_FALSE(MouseInMenuFrame(menu));
}

TEST(GlideToMenuItem, GoesToTheItemCentreOnlyForRealItems) {
    MenuList menu = SampleMenu();
    toolkittest::StartToolkit();
    MouseCursor(CursorOn);
    MouseSetPos(10, 10);
    GlideToMenuItem(0, menu);
    GlideToMenuItem(4, menu);
    GlideToMenuItem(255, menu);
    EXPECT_EQ(MouseX(), 10);
    EXPECT_EQ(MouseY(), 10);
    GlideToMenuItem(3, menu);
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 220);
    GlideToMenuItem(2, menu);
    EXPECT_EQ(MouseY(), 175);
    GlideToMenuItem(1, menu);
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 150);
}

TEST(GlideToMenuItem, HalvesOddSizesDownward) {
    MenuList menu = SampleMenu();
    menu.ItemW = 161;
    menu.ItemH = 21;
    toolkittest::StartToolkit();
    MouseCursor(CursorOn);
    GlideToMenuItem(2, menu);
    EXPECT_EQ(MouseX(), 120 + 80);
    EXPECT_EQ(MouseY(), 165 + 10);
    GlideToMenuItem(3, menu);
    EXPECT_EQ(MouseY(), 210 + 10);
}

}  // namespace
