// SPDX-License-Identifier: GPL-2.0-or-later
// The three foci of a human's pass: the buy menu, the sell menu and the start bar.
#include "screens/shop_pass.h"

#include "core/state.h"
#include "screens/shop_lists.h"
#include "screens/shop_screen.h"
#include "toolkit/awaited.h"
#include "toolkit/graphics.h"
#include "toolkit/hot_zones.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

// The rows of both menus, counted from just above the first item.
constexpr int RowOrigin = 70;
constexpr int RowPitch = 26;

constexpr unsigned PassEndToneHz = 500;
constexpr uint16_t PassEndToneMs = 50;
constexpr uint16_t PassEndSweepTo = 400;
constexpr uint8_t PassEndSweepStep = 2;

void FocusOnStartBar() {
    ShopFocus = FocusStart;
    DrawStartBar(true);
    MouseGlideTo(StartBarMiddleX, StartBarMiddleY);
}

// A menu whose selection is none or cancelled is entered afresh: a button
// held over it chooses the row under the cursor at once, without running
// the menu; otherwise the highlight starts on item 1 and the menu runs.
void ChooseInMenu(uint8_t& selection, const MenuList& menu, uint8_t zone) {
    if (selection != 0 && selection != MenuCancelled) {
        RunMenu(selection, menu);
        return;
    }
    if (MouseActive && HotZoneAt() == zone && MouseButtonDown()) {
        selection = ShopRowUnderCursor();
        MoveMenuHighlight(selection, 0, menu);
    } else {
        selection = 1;
        MoveMenuHighlight(1, 0, menu);
        RunMenu(selection, menu);
    }
}

// True when the pass is done: an affordable item was bought.
bool TakeBuyFocus(int p) {
    ChooseInMenu(BuySel, BuyMenu, ZoneBuyMenu);
    if (BuySel == MenuCancelled) {
        FocusOnStartBar();
    } else if (BuySel == 0) {
        ShopFocus = FocusSell;
    } else if (BuySel <= ItemCount && Affordable[BuySel]) {
        BuyItem(p, BuySel);
        return true;
    }
    return false;
}

// True when the pass is done: an item was sold. Leaving the sell menu goes
// to the buy menu when the cursor is over it, else to the start bar.
bool TakeSellFocus(int p) {
    ChooseInMenu(SellSel, SellMenu, ZoneSellMenu);
    if (SellSel == 0 || SellSel == MenuCancelled) {
        if (MouseActive && HotZoneAt() == ZoneBuyMenu) {
            ShopFocus = FocusBuy;
        } else {
            FocusOnStartBar();
        }
    } else if (SellSel <= ItemCount && Sellable[SellSel]) {
        SellItem(p, SellSel);
        return true;
    }
    return false;
}

// A button press the start bar acts on. The key reader paces a held button
// (a click at once, the next after its pause, then at its repeat rate), so
// a button held over the bar ends one pass, not every pass that follows.
// With the mouse switched off it reports no clicks; its repeat state still
// tells a due press from the pause.
bool ButtonPressDue(KeyCode k) {
    if (k == KeyClick) return true;
    return k == KeyNone && !MouseActive && MouseButtonDown() && ClickState != 1;
}

// True when the pass is done: the player leaves by the start bar. Waits for
// a key or a button like every other input loop.
bool TakeStartFocus() {
    KeyCode k = ReadKeyCode();
    if (ButtonPressDue(k)) {
        uint8_t zone = HotZoneAt();
        if (zone == ZoneStartBar) return true;
        ShopFocus = static_cast<uint8_t>(Max(FocusBuy, zone));
    } else if (k == KeyTab) {
        ShopFocus = FocusBuy;
    } else if (k == KeyEnter || k == KeySpace) {
        return true;
    }
    if (ShopFocus != FocusStart) DrawStartBar(false);
    return false;
}

bool TakeFocus(int p) {
    switch (ShopFocus) {
    case FocusBuy: return TakeBuyFocus(p);
    case FocusSell: return TakeSellFocus(p);
    default: return TakeStartFocus();
    }
}

void SoundPassEnd() {
    if (!SoundFx) return;
    Sound(PassEndToneHz);
    Delay(PassEndToneMs);
    SoundSweep(PassEndToneHz, PassEndSweepTo, PassEndSweepStep);
}

}  // namespace

// A signed division: a cursor above the first row gives row 1.
uint8_t ShopRowUnderCursor() {
    int row = (static_cast<int>(MouseY()) - RowOrigin) / RowPitch;
    return static_cast<uint8_t>(Min(ItemCount, Max(1, row)));
}

void RunShopPass(int p) {
    AwaitPlayer(p);
    DrawShopPlayer(p);
    if (!MouseDisabled) {
        MouseFullRange();
        MouseCursor(CursorOn);
        if (ShopFocus == FocusStart) MouseGlideTo(StartBarMiddleX, StartBarMiddleY);
    }
    while (!TakeFocus(p)) {
    }
    SoundPassEnd();
    MouseCursor(CursorOff);
}
