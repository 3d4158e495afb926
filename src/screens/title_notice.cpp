// SPDX-License-Identifier: GPL-2.0-or-later
// The title notice on the top bar: the program's title and credit line for
// two seconds at the start of a match and on the battle's A key.
#include "screens/title_notice.h"

#include "screens/overlay_waits.h"

#include <cstring>

#include "core/credits.h"
#include "core/state.h"
#include "platform/screen.h"
#include "screens/screen_text.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"

namespace {

constexpr int32_t HoldHundredths = 200;
constexpr int32_t DemoHoldHundredths = 100;
constexpr int16_t TitleY = 12;
constexpr int16_t CreditY = 38;

void DrawTitleNotice() {
    ClearTopBar();
    platform::SetTextSize(2);
    int16_t titleX = static_cast<int16_t>((platform::ScreenWidth - 16 * static_cast<int>(std::strlen(ProgramTitle))) / 2);
    PutShadowText(titleX, TitleY, ProgramTitle, 14, 12);
    DrawCreditLine(static_cast<int16_t>((platform::ScreenWidth - CreditLineWidth()) / 2), CreditY, 15);
    platform::SetTextSize(1);
}

}  // namespace

void ShowTitleNotice() {
    if (MousePanelShown) MouseCursor(CursorOff);
    DiscardKeys();
    DrawTitleNotice();
    // Like the other overlays, the notice covers the player panel.
    PlayerPanelShown = 0;
    WaitForKeyOrClick(DemoMode ? DemoHoldHundredths : HoldHundredths);
    ReadPendingKeys();
    if (MousePanelShown) MouseCursor(CursorOn);
}
