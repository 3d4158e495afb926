/*
 * Draws one string in the given colour and size.
 */
#include "battle/panel_text.h"

#include "platform/screen.h"

void WritePanelText(int x, int y, const std::string& text, uint8_t colour, int size) {
    platform::SetDrawColour(colour);
    platform::SetTextSize(size);
    platform::DrawText(x, y, text);
    // Size goes back to 1, but the draw colour stays changed.
    platform::SetTextSize(1);
}
