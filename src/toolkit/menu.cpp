// SPDX-License-Identifier: GPL-2.0-or-later
// The menu widget: a framed panel with an underlined title and a column of
// bevelled item buttons, one of them highlighted, chosen with keys or mouse.
#include "toolkit/menu.h"

#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace {

// The selection byte as the signed value the widget computes with: 255 is -1.
int SignedSelection(uint8_t selection) { return static_cast<int8_t>(selection); }

uint16_t ItemTop(uint8_t item, const MenuList& menu) {
    if (item < menu.Count) return static_cast<uint16_t>(menu.ItemY + (item - 1) * menu.ItemPitch);
    return menu.LastItemY;
}

// Rows are compared as unsigned 16-bit screen coordinates; the bottom edge
// (top + ItemH) belongs to the row.
bool InRow(uint16_t top, uint16_t my, const MenuList& menu) {
    return top <= my && my <= static_cast<uint16_t>(top + menu.ItemH);
}

bool InItemColumn(uint16_t mx, const MenuList& menu) {
    return menu.ItemX <= mx && mx <= static_cast<uint16_t>(menu.ItemX + menu.ItemW);
}

// The item a click at (mx, my) chooses, 0 for none. The last item wins where
// its row overlaps another; otherwise the lowest item whose row holds my.
uint8_t ItemAtClick(uint16_t mx, uint16_t my, const MenuList& menu) {
    if (!InItemColumn(mx, menu)) return 0;
    if (InRow(menu.LastItemY, my, menu)) return menu.Count;
    for (uint8_t i = 1; i < menu.Count; ++i) {
        if (InRow(ItemTop(i, menu), my, menu)) return i;
    }
    return 0;
}

void DrawMenuTitle(const MenuList& menu, int s) {
    int n = static_cast<int>(menu.Title.size());
    int width = 8 * s * n;
    int tx = (menu.FrameW - width) / 2 + menu.FrameX;
    int ty = menu.FrameY + 10 * s;
    int uy = menu.FrameY + 18 * s + 4;
    platform::SetDrawColour(ColourScheme.TitleShadow);
    platform::DrawText(tx + 1, ty + 1, menu.Title);
    platform::DrawLine(tx - 1, uy + 1, tx + width + 3, uy + 1);
    platform::SetDrawColour(ColourScheme.TitleText);
    platform::DrawText(tx, ty, menu.Title);
    platform::DrawLine(tx - 2, uy, tx + width + 2, uy);
}

// The new selection for a key; a click is settled by the caller.
uint8_t SelectionAfterKey(KeyCode k, int old, uint8_t selection, const MenuList& menu) {
    switch (k) {
    case KeyEsc: return MenuCancelled;
    case KeyTab: return MenuLeftWithTab;
    case KeyUp: return static_cast<uint8_t>(Max(1, old - 1));
    case KeyDown: return static_cast<uint8_t>(Min(menu.Count, old + 1));
    case KeyPgUp: return static_cast<uint8_t>(Max(1, old - 2));
    case KeyPgDn: return static_cast<uint8_t>(Min(menu.Count, old + 2));
    case KeyHome: return 1;
    case KeyEnd: return menu.Count;
    default: return selection;
    }
}

}  // namespace

int MenuTextSize(const MenuList& menu) { return menu.ItemH < 30 ? 1 : 2; }

void ClearMenuFrame(const MenuList& menu) {
    MouseCursor(CursorHide);
    platform::SetFillColour(0);
    platform::FillBar(menu.FrameX, menu.FrameY, menu.FrameX + menu.FrameW, menu.FrameY + menu.FrameH);
    MouseCursor(CursorShow);
}

void DrawMenu(const MenuList& menu) {
    int s = MenuTextSize(menu);
    platform::SetTextSize(s);
    MouseCursor(CursorHide);
    ClearMenuFrame(menu);
    DrawThickBevel(static_cast<int16_t>(menu.FrameX), static_cast<int16_t>(menu.FrameY),
                   static_cast<int16_t>(menu.FrameX + menu.FrameW),
                   static_cast<int16_t>(menu.FrameY + menu.FrameH), false);
    if (!menu.Title.empty()) DrawMenuTitle(menu, s);
    for (uint8_t i = 1; i <= menu.Count; ++i) DrawMenuItem(i, menu, false);
    DrawMenuItem(1, menu, true);
    MouseCursor(CursorShow);
}

void DrawMenuItem(uint8_t item, const MenuList& menu, bool highlighted) {
    if (SignedSelection(item) <= 0) return;
    int s = MenuTextSize(menu);
    platform::SetTextSize(s);
    int top = ItemTop(item, menu);
    int ty = top + (menu.ItemH - 8 * s) / 2;
    int16_t x1 = static_cast<int16_t>(menu.ItemX);
    int16_t y1 = static_cast<int16_t>(top);
    int16_t x2 = static_cast<int16_t>(menu.ItemX + menu.ItemW);
    int16_t y2 = static_cast<int16_t>(top + menu.ItemH);
    MouseCursor(CursorHide);
    if (s == 1) {
        DrawBevel(x1, y1, x2, y2, highlighted);
    } else {
        DrawThickBevel(x1, y1, x2, y2, highlighted);
    }
    // The button's inside is not cleared: the same text in the other colours
    // covers the old one.
    int tx = menu.ItemX + 10 * s;
    const std::string& text = menu.Items[item];
    platform::SetDrawColour(highlighted ? ColourScheme.SelShadow : ColourScheme.ItemShadow);
    platform::DrawText(tx + 1, ty + 1, text);
    platform::SetDrawColour(highlighted ? ColourScheme.SelText : ColourScheme.ItemText);
    platform::DrawText(tx, ty, text);
    MouseCursor(CursorShow);
}

void MoveMenuHighlight(uint8_t newItem, uint8_t oldItem, const MenuList& menu) {
    if (oldItem != newItem) DrawMenuItem(oldItem, menu, false);
    DrawMenuItem(newItem, menu, true);
    if (MouseActive) GlideToMenuItem(newItem, menu);
}

void GlideToMenuItem(uint8_t item, const MenuList& menu) {
    if (!MouseActive || item < 1 || item > menu.Count) return;
    int x = menu.ItemX + menu.ItemW / 2;
    int y = (item == menu.Count ? menu.LastItemY : menu.ItemY + (item - 1) * menu.ItemPitch) +
            menu.ItemH / 2;
    MouseGlideTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void RunMenu(uint8_t& selection, const MenuList& menu) {
    for (;;) {
        int old = SignedSelection(selection);
        bool hit = false;
        KeyCode k = ReadKeyCode();
        if (k == KeyClick) {
            uint16_t mx = MouseX();
            uint16_t my = MouseY();
            uint8_t item = ItemAtClick(mx, my, menu);
            if (item != 0) {
                hit = true;
                selection = item;
            } else if (!MouseInMenuFrame(menu)) {
                // A click outside the frame cancels, like Esc.
                k = KeyEsc;
                selection = MenuCancelled;
            }
        } else {
            selection = SelectionAfterKey(k, old, selection, menu);
        }
        if (k != KeyNone) MoveMenuHighlight(selection, static_cast<uint8_t>(old), menu);
        if (k == KeyTab || k == KeyEnter || k == KeyEsc || k == KeySpace || hit) return;
    }
}

// Tab, Esc and a click outside the frame move the highlight to the last
// item instead of leaving the menu.
void ChooseFromMenu(uint8_t& selection, const MenuList& menu) {
    for (;;) {
        RunMenu(selection, menu);
        if (SignedSelection(selection) > 0) return;
        selection = menu.Count;
        MoveMenuHighlight(menu.Count, 0, menu);
    }
}

bool MouseInMenuFrame(const MenuList& menu) {
    if (!MouseActive) return false;
    uint16_t mx = MouseX();
    uint16_t my = MouseY();
    return menu.FrameX <= mx && mx <= static_cast<uint16_t>(menu.FrameX + menu.FrameW) &&
           menu.FrameY <= my && my <= static_cast<uint16_t>(menu.FrameY + menu.FrameH);
}
