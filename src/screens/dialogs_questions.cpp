// SPDX-License-Identifier: GPL-2.0-or-later
// The two questions: a new match after the last game, and quitting the
// current game (the battle's Esc).
#include "screens/dialogs_questions.h"

#include "screens/overlay_waits.h"

#include "core/state.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "screens/screen_text.h"
#include "toolkit/awaited.h"
#include "toolkit/menu.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

const MenuList NewMatchMenu = {
    "New Match, new Luck ?", 2, {"", "         Yo Man !", "      Maybe tomorrow."},
    30, 290, 580, 160,
    100, 350, 390, 50, 440, 35,
};

const MenuList QuitMenu = {
    "", 2, {"", "      I think so.", "   Ooops, wrong key !"},
    400, 6, 230, 46,
    410, 13, 31, 20, 210, 14,
};

namespace {
constexpr uint8_t AnswerYes = 1;
constexpr uint8_t AnswerNo = 2;
}  // namespace

bool AskNewMatch() {
    AwaitPlayer(0);
    // The demonstration plays match after match.
    if (DemoMode) return true;
    DrawMenu(NewMatchMenu);
    if (!MouseDisabled) {
        // The cursor cannot leave the menu's frame.
        MouseSetRange(30, 290, 610, 449);
        MouseCursor(CursorOn);
        GlideToMenuItem(AnswerYes, NewMatchMenu);
    }
    uint8_t selection = AnswerYes;
    ChooseFromMenu(selection, NewMatchMenu);
    ClearMenuFrame(NewMatchMenu);
    MouseCursor(CursorOff);
    MouseFullRange();
    return selection == AnswerYes;
}

bool AskQuitGame() {
    // Anybody may answer the question, as at the one PC.
    AwaitPlayer(0);
    MouseCursor(CursorHide);
    ClearTopBar();
    DrawBevel(10, 6, 390, 52, true);
    platform::SetTextSize(1);
    PutText(30, 25, "Would you like to quit this one game ?", 14);
    PutText(31, 26, "Would you like to quit this one game ?", 12);
    DrawMenu(QuitMenu);
    MouseCursor(CursorShow);
    if (!MouseDisabled) {
        MouseCursor(CursorOn);
        MouseSetRange(400, 6, 630, 51);
        GlideToMenuItem(AnswerNo, QuitMenu);
    }
    // The highlight starts on the answer no; Esc and Tab bring it back there.
    uint8_t selection = AnswerNo;
    MoveMenuHighlight(AnswerNo, 1, QuitMenu);
    ChooseFromMenu(selection, QuitMenu);
    MouseCursor(CursorOff);
    // A click that chose the answer must not reach the battle as a new click.
    while (MouseButtonDown()) platform::WaitForInput();
    ClearTopBar();
    MouseFullRange();
    return selection == AnswerYes;
}
