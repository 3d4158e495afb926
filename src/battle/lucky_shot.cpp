// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/lucky_shot.h"

#include <string>

#include "core/file_access.h"
#include "core/rounding.h"
#include "core/score_file.h"
#include "core/state.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "screens/lucky_shots.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

namespace {

constexpr int TableSize = 10;
constexpr int ColumnRows = 5;
// The highlighted name starts where the table writes it.
constexpr int LeftNameX = 154;
constexpr int RightNameX = 409;
constexpr int RampTop = 15;  // each colour ramp has 16 steps, 0..15
// How long the table stays after the highlight, unless a key or a button.
constexpr int32_t HoldHundredths = 200;
constexpr int32_t DemoHoldHundredths = 50;
constexpr uint8_t SettleHundredths = 100;
constexpr uint16_t PollMilliseconds = 10;

void SetColour(uint8_t p, int red, int green, int blue) {
    platform::SetColourRegister(p, red, green, blue);
    WaitRetrace();
}

// Colour p runs from the sky to white, down to black and up to white again,
// and settles on the player's own colour.
void RampColour(uint8_t p) {
    for (int i = 0; i <= RampTop; ++i)
        SetColour(p, RoundToInt(SkyRed + (63.0 - SkyRed) * i / RampTop),
                  RoundToInt(SkyGreen + (63.0 - SkyGreen) * i / RampTop), SkyBlue);
    for (int i = RampTop; i >= 0; --i) SetColour(p, 4 * i, 4 * i, 4 * i);
    for (int i = 0; i <= RampTop; ++i) SetColour(p, 4 * i, 4 * i, 4 * i);
    auto towards = [](int base, int i) { return RoundToInt((base - 63) * static_cast<double>(i) / RampTop + 63); };
    for (int i = 0; i <= RampTop; ++i)
        SetColour(p, towards(StandardPalette.Red[p], i), towards(StandardPalette.Green[p], i),
                  towards(StandardPalette.Blue[p], i));
}

// Holds the table until 2 s have passed (0.5 s in demonstrations), a key
// is waiting or a button is down, then takes up what was pressed.
void HoldTable() {
    int32_t start = ClockHundredths();
    for (;;) {
        int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
        if (elapsed > HoldHundredths || (DemoMode && elapsed >= DemoHoldHundredths)) break;
        if (platform::KeyWaiting() || MouseButtonDown()) break;
        Delay(PollMilliseconds);
    }
    // Keys are read, a held button is waited out: the key reader pauses
    // while a button is held, and a button let go during that pause left
    // it waiting for the next key or press, with the table still up.
    for (;;) {
        if (platform::KeyWaiting()) {
            ReadKeyCode();
        } else if (MouseButtonDown()) {
            platform::WaitForInput();
        } else {
            return;
        }
    }
}

// Shows the table with the blank place k and writes p's name there in the
// sky colour, then lets it light up.
void RevealName(uint8_t p, int k) {
    ShowLuckyShots(0);
    DiscardKeys();
    WaitHundredths(SettleHundredths);
    platform::SetDrawColour(p);
    WaitRetrace();
    platform::SetColourRegister(p, SkyRed, SkyGreen, SkyBlue);
    platform::SetTextSize(1);
    int x = k <= ColumnRows ? LeftNameX : RightNameX;
    int y = k <= ColumnRows ? 10 * k - 4 : 10 * k - 54;
    platform::DrawText(x, y, Players[p].Name);
    WaitRetrace();
    RampColour(p);
}

// The table goes to its file the moment it changes, so that a shot is
// never lost with a closed tab, a power cut or a crash before the end. A
// device error here leaves the game running: the end of the program saves
// again and reports it then.
void SaveNewTable() {
    try {
        SaveScoreTable();
    } catch (const FileDeviceError&) {
    }
}

}  // namespace

int LuckyShotPlace(int32_t s) {
    int k = TableSize;
    while (s > ScoreTable[k].Score && k > 1) --k;
    if (s <= ScoreTable[k].Score) ++k;
    return k;
}

void EnterLuckyShot(int p, int32_t s) {
    auto shooter = static_cast<uint8_t>(p);
    int k = LuckyShotPlace(s);
    if (k > TableSize) return;  // beats no entry: nothing to show
    for (int j = TableSize; j > k; --j) ScoreTable[j] = ScoreTable[j - 1];
    const std::string& name = Players[shooter].Name;
    ScoreTable[k] = {name, s};
    SaveNewTable();
    // Blanks first, so the table shows an empty place for the name to appear.
    ScoreTable[k].Name = std::string(name.size(), ' ');
    try {
        RevealName(shooter, k);
    } catch (const platform::QuitRequested&) {
        // The window was closed during the highlight: the shot is saved
        // with its name all the same.
        ScoreTable[k].Name = name;
        throw;
    }
    ScoreTable[k].Name = name;
    HoldTable();
}
