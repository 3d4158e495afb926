// SPDX-License-Identifier: GPL-2.0-or-later
// The battle's game status on the top bar (space bar): game, attempt, error
// rate and every tank's strength in the order of the tanks on the field.
#include "screens/game_status.h"

#include "screens/overlay_waits.h"

#include "core/format.h"
#include "core/state.h"
#include "platform/screen.h"
#include "screens/screen_text.h"

namespace {

constexpr int ColumnRows = 5;
constexpr int NameAndDots = 20;

// The small cross that stands for a destroyed tank.
void DrawCross(int16_t m, int16_t y) {
    platform::SetDrawColour(14);
    platform::DrawLine(m - 2, y + 2, m + 2, y + 2);
    platform::DrawLine(m, y, m, y + 6);
}

void DrawTankStrength(int k) {
    int p = TurnOrder[k];
    const PlayerRecord& player = Players[p];
    bool leftColumn = k <= ColumnRows;
    int16_t x = leftColumn ? 190 : 415;
    int16_t y = static_cast<int16_t>(leftColumn ? 10 * k - 4 : 10 * k - 54);
    int16_t strengthX = leftColumn ? 326 : 551;
    int n = static_cast<int>(player.Name.size());
    PutText(x, y, player.Name, static_cast<uint8_t>(p));
    if (player.Men == 0) {
        DrawCross(static_cast<int16_t>(x + 8 * n + 10), y);
        return;
    }
    // The dots end where the number begins.
    int dots = NameAndDots - n - DigitCount(static_cast<uint16_t>(player.Men));
    if (dots > 0) PutText(static_cast<int16_t>(x + 8 * n), y, RepeatChar('.', static_cast<uint8_t>(dots)), 15);
    PutText(strengthX, y, FormatInt(player.Men, 3) + " Men", 15);
}

}  // namespace

void ShowGameStatus(uint8_t attempt, double errorRate) {
    platform::SetTextSize(1);
    ClearTopBar();
    PutText(20, 6, "View Game Status", 12);
    platform::SetDrawColour(12);
    platform::DrawLine(20, 16, 156, 16);
    PutText(28, 22, "Game " + FormatInt(GameNumber, 2) + " of " + FormatInt(GamesPerMatch, 2), 14);
    PutText(28, 32, "Attempt Nr. " + FormatInt(attempt, 2), 14);
    PutText(17, 42, "Error Rate " + FormatReal(errorRate, 4, 1) + " %", 14);
    for (int k = 1; k <= PlayerCount; ++k) DrawTankStrength(k);
    PlayerPanelShown = 0;
}
