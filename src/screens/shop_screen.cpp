// SPDX-License-Identifier: GPL-2.0-or-later
// The shop screen's fixed frame and the parts that show the current player.
#include "screens/shop_screen.h"

#include "core/format.h"
#include "core/state.h"
#include "field/player_status.h"
#include "platform/screen.h"
#include "screens/screen_text.h"
#include "screens/shop_lists.h"
#include "toolkit/graphics.h"
#include "toolkit/hot_zones.h"
#include "toolkit/menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace {

// Name, plural "s" and dots of a stock line fill this many characters.
constexpr int StockNameWidth = 32;
// The start bar's text is centred on this column.
constexpr int StartBarCentre = 27;
constexpr const char* TabHint = "Go to next Window using [Tab].";

void DrawStockList() {
    for (int w = 1; w <= ItemCount; ++w) {
        PutShadowText(21, static_cast<int16_t>(26 * w + 81), StockLineText(w),
                      ColourScheme.SelShadow, ColourScheme.SelText);
    }
}

// Dark text with a light outline: the text four times around its place in
// the light colour, then once in the dark one.
void DrawTabHint() {
    const int16_t around[4][2] = {{51, 85}, {50, 86}, {49, 85}, {50, 84}};
    for (const auto& at : around) PutText(at[0], at[1], TabHint, ColourScheme.SelText);
    PutText(50, 85, TabHint, ColourScheme.SelShadow);
}

}  // namespace

std::string StockLineText(int w) {
    const WeaponRecord& item = WeaponTable[w];
    std::string name = item.Name + PluralS(item.Amount);
    int dots = Max(0, StockNameWidth - static_cast<int>(name.size()));
    return FormatInt(item.Amount, 3) + " " + name + RepeatChar('.', static_cast<uint8_t>(dots));
}

std::string StartBarText(int p) {
    const std::string& name = Players[p].Name;
    int blanks = StartBarCentre - static_cast<int>(name.size()) / 2;
    return RepeatChar(' ', static_cast<uint8_t>(blanks)) + "Start the " + FormatInt(GameNumber, 2) +
           ". Game, " + name + " !";
}

std::string MoneyLineText(int p) {
    int32_t gamesToGo = GamesPerMatch - GameNumber + 1;
    return "You have " + FormatInt(Players[p].Money, 6) + " $ (" + FormatInt(gamesToGo, 3) +
           " Game" + PluralS(static_cast<int16_t>(gamesToGo)) + " to go )";
}

void DrawShopScreen() {
    ClearScreen(ColourScheme.Background);
    platform::SetTextSize(1);
    DrawThickBevel(0, 59, 639, 479, false);
    DrawBevel(10, 65, 317, 447, true);
    DrawBevel(15, 98, 312, 355, false);   // the weapons
    DrawBevel(15, 358, 312, 437, false);  // the defensive items
    DrawStockList();
    ClearHotZones();
    AddHotZone(ZoneBuyMenu, 321, 65, 474, 447);
    AddHotZone(ZoneSellMenu, 477, 65, 630, 447);
    AddHotZone(ZoneStartBar, StartBarX1, StartBarY1, StartBarX2, StartBarY2);
    DrawTabHint();
}

void DrawStartBar(bool sunken) {
    MouseCursor(CursorHide);
    DrawBevel(StartBarX1, StartBarY1, StartBarX2, StartBarY2, sunken);
    MouseCursor(CursorShow);
}

void DrawShopPlayer(int p) {
    if (ShopFocus == FocusStart) DrawStartBar(true);
    FillBox(20, 455, 620, 470, 0);
    TextInBox(16, 460, StartBarText(p), ColourScheme.TitleText);
    FillBox(20, 70, 310, 80, 0);
    platform::SetTextSize(1);
    PutShadowText(21, 72, MoneyLineText(p), ColourScheme.TitleShadow, ColourScheme.TitleText);
    ShowPlayerStatus(static_cast<uint8_t>(p));
    DrawMenu(BuyMenu);
    MoveMenuHighlight(BuySel, 1, BuyMenu);
    DrawMenu(SellMenu);
    MoveMenuHighlight(SellSel, 1, SellMenu);
}
