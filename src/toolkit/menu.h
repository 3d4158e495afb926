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

void DrawMenu(const MenuList& menu);
void DrawMenuItem(uint8_t item, const MenuList& menu, bool highlighted);
void MoveMenuHighlight(uint8_t newItem, uint8_t oldItem, const MenuList& menu);
void GlideToMenuItem(uint8_t item, const MenuList& menu);
void RunMenu(uint8_t& selection, const MenuList& menu);
void ChooseFromMenu(uint8_t& selection, const MenuList& menu);
void ClearMenuFrame(const MenuList& menu);
bool MouseInMenuFrame(const MenuList& menu);
int MenuTextSize(const MenuList& menu);
