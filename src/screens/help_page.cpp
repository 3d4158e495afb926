// SPDX-License-Identifier: GPL-2.0-or-later
// The battle's help page on the top bar (F1).
#include "screens/help_page.h"

#include "core/glyphs.h"
#include "screens/overlay_waits.h"

#include <string>

#include "core/format.h"
#include "core/state.h"
#include "platform/screen.h"
#include "screens/screen_text.h"

namespace {

constexpr int16_t HelpX = 10;
constexpr int LineWidth = 78;
constexpr char Bar = '|';

struct Piece {
    int column;
    std::string text;
};

// A line of blanks with the pieces at their character columns; blanks draw
// nothing, so two layers of different colours fit into each other.
std::string LayOut(std::initializer_list<Piece> pieces) {
    std::string line(LineWidth, ' ');
    for (const Piece& piece : pieces) {
        line.replace(static_cast<size_t>(piece.column), piece.text.size(), piece.text);
    }
    return line;
}

std::string S(char c) { return std::string(1, c); }

}  // namespace

void ShowHelpPage() {
    platform::SetTextSize(1);
    ClearTopBar();
    std::string title;
    for (int i = 0; i < 3; ++i) title += S(GuillemetRight) + " ";
    title += "The HELP - Page  (Some interesting keys for playing)";
    for (int i = 0; i < 3; ++i) title += " " + S(GuillemetLeft);
    PutText(80, 6, title, 12);

    const std::string keys[4] = {
        LayOut({{0, "Tab"}, {36, S(Bar)}, {39, S(ArrowUp)}, {56, S(Bar)}, {59, "Page" + S(ArrowUp)}}),
        LayOut({{0, "1..0"}, {36, S(Bar)}, {39, S(ArrowDown)}, {56, S(Bar)}, {59, "Page" + S(ArrowDown)}}),
        LayOut({{0, "Space"}, {36, S(Bar)}, {39, S(ArrowRight)}, {56, S(Bar)}, {59, "Home"}}),
        LayOut({{0, "Esc"}, {36, S(Bar)}, {39, S(ArrowLeft)}, {56, S(Bar)}, {59, "End"}}),
    };
    const std::string actions[4] = {
        LayOut({{7, "Next Weapon"}, {42, "Power + 1"}, {66, "Power + 100"}}),
        LayOut({{7, "See Player Number 1..10"}, {42, "Power - 1"}, {66, "Power - 100"}}),
        LayOut({{7, "View Game Status"}, {42, "Angle " + S(ArrowRight)}, {66, "Power " + S(ArrowRight) + " max"}}),
        LayOut({{7, "Quit this one Game"}, {42, "Angle " + S(ArrowLeft)}, {66, "Power = " + FormatInt(PresetPower, 3)}}),
    };
    for (int line = 0; line < 4; ++line) PutText(HelpX, static_cast<int16_t>(16 + 10 * line), keys[line], 15);
    for (int line = 0; line < 4; ++line) PutText(HelpX, static_cast<int16_t>(16 + 10 * line), actions[line], 14);
    // The next change of angle or power redraws the player panel.
    PlayerPanelShown = 0;
}
