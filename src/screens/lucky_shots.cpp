// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the ten best shots on the top bar.
#include "screens/lucky_shots.h"

#include "screens/overlay_waits.h"

#include "core/format.h"
#include "core/state.h"
#include "platform/screen.h"
#include "screens/screen_text.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"

namespace {

// Draws the ten entries of the score table over the top bar in two columns of five, then holds
// them until time runs out or the player reacts. Keys are dropped before the hold and read away
// after it.
constexpr int ColumnRows = 5;
// Name, dots and number span 21 characters: a name of 8 letters and a score of 1250 leave 21 - 8 -
// 4 = 9 dots.
constexpr int NameAndDots = 21;
constexpr int32_t HoldHundredths = 200;
constexpr int32_t DemoHoldHundredths = 100;

void DrawScoreEntry(int r) {
    const ScoreEntry& entry = ScoreTable[r];
    bool leftColumn = r <= ColumnRows;
    int16_t x = leftColumn ? 130 : 385;
    // Entry 5 lies at y 46; entry 6 starts the right column at y 6.
    int16_t y = static_cast<int16_t>(leftColumn ? 10 * r - 4 : 10 * r - 54);
    int16_t pointsX = leftColumn ? 274 : 529;
    int n = static_cast<int>(entry.Name.size());
    // The dots are counted from the score's low 16 bits, as the table always did.
    int dots = NameAndDots - n - DigitCount(static_cast<uint16_t>(entry.Score));
    PutText(x, y, FormatInt(r, 2) + "." + entry.Name, 15);
    if (dots > 0) PutText(static_cast<int16_t>(x + 24 + 8 * n), y, RepeatChar('.', static_cast<uint8_t>(dots)), 15);
    PutText(pointsX, y, FormatInt(entry.Score, 6) + " Points", 15);
}

}  // namespace

void ShowLuckyShots(uint8_t wait) {
    if (MousePanelShown) MouseCursor(CursorOff);
    DiscardKeys();
    platform::SetTextSize(1);
    ClearTopBar();
    PutText(10, 13, "The Lucky Shots", 12);
    for (int r = 1; r <= 10; ++r) DrawScoreEntry(r);
    // A wait of 3 holds for 600 hundredths, or 300 in the demonstration; 0 does not hold.
    WaitForKeyOrClick((DemoMode ? DemoHoldHundredths : HoldHundredths) * wait);
    ReadPendingKeys();
    if (MousePanelShown) MouseCursor(CursorOn);
}
