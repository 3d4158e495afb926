// SPDX-License-Identifier: GPL-2.0-or-later
// The one menu widget for every choice outside the battlefield.
#pragma once

#include <cstdint>
#include <string>

// The selection a menu returns when the player left it with Tab, and when
// the player cancelled it (Esc, or a click outside the frame); 1..Count name
// an item.
constexpr uint8_t MenuLeftWithTab = 0;
constexpr uint8_t MenuCancelled = 255;

struct MenuList {
    std::string Title;  // up to 80 characters; empty for none
    uint8_t Count;      // 1..15
    std::string Items[16];  // 1..15; entry 0 unused
    uint16_t FrameX, FrameY, FrameW, FrameH;
    uint16_t ItemX, ItemY, LastItemY, ItemPitch, ItemW, ItemH;
};

// Draws the frame, the title and every item, none highlighted.
void DrawMenu(const MenuList& menu);
// Draws one item's button, highlighted or not; items 0 and 255 draw nothing.
void DrawMenuItem(uint8_t item, const MenuList& menu, bool highlighted);
// Moves the highlight from oldItem to newItem, and the mouse with it.
void MoveMenuHighlight(uint8_t newItem, uint8_t oldItem, const MenuList& menu);
// Glides the mouse cursor onto an item.
void GlideToMenuItem(uint8_t item, const MenuList& menu);
// Lets the player move the highlight until Enter, space, Tab, Esc or a click
// ends the choice; the selection is the item, MenuLeftWithTab or MenuCancelled.
void RunMenu(uint8_t& selection, const MenuList& menu);
// RunMenu until an item is chosen; Tab, Esc and a click outside the frame
// move the highlight to the last item instead of leaving the menu.
void ChooseFromMenu(uint8_t& selection, const MenuList& menu);
// Clears the menu's frame to black.
void ClearMenuFrame(const MenuList& menu);
// The mouse cursor lies inside the menu's frame.
bool MouseInMenuFrame(const MenuList& menu);
// The text size of the items: 1 for small buttons, 2 for tall ones.
int MenuTextSize(const MenuList& menu);
