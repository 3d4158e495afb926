// SPDX-License-Identifier: GPL-2.0-or-later
// The value menus of options 6 to 9: maximum, one step up, one step down,
// minimum and the way out, each change answered by a tone.
#include "screens/value_menus.h"

#include "core/glyphs.h"
#include "screens/setup_options.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format.h"
#include "core/rounding.h"
#include "core/state.h"
#include "toolkit/graphics.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

MenuList ValueMenu = {};

namespace {

constexpr int32_t MaxGames = 50;
constexpr int32_t MinPlayers = 2;
constexpr int32_t MoneyStep = 1000;
// The speaker takes a 16-bit frequency.
constexpr int64_t HighestTone = 65535;

struct ValueMenuLayout {
    const char* title;
    uint16_t frameX, frameY, frameW, frameH;
    uint16_t itemX, itemY, lastItemY, itemW;
};

// Options 6 to 9.
constexpr ValueMenuLayout Layouts[4] = {
    {"Error Rate", 512, 155, 121, 130, 540, 185, 255, 60},
    {"$-Money-$", 515, 195, 115, 130, 527, 225, 295, 91},
    {"Games", 520, 235, 100, 130, 540, 265, 335, 60},
    {"Players", 520, 275, 100, 130, 540, 305, 375, 60},
};

// Only options 6 to 9 have a layout in the table.
bool HasValueMenu(uint8_t option) { return option >= OptionErrorRate && option <= OptionPlayerCount; }

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The error rate after one step of a percentage point up (at most 100) or
// down (at least 0), kept to one decimal. The tenths are clamped to 32 bits
// before rounding, so a rate from the command line far beyond that range
// cannot overflow the conversion.
double ErrorRateStep(int direction) {
    double tenths = (ErrorRate + direction) * 10.0;
    int32_t rounded = RoundToInt32(tenths);
    if (direction > 0) return Min(1000, rounded) / 10.0;
    return Max(0, rounded) / 10.0;
}

}  // namespace

void SetUpValueMenu(uint8_t option) {
    if (!HasValueMenu(option)) return;
    const ValueMenuLayout& layout = Layouts[option - OptionErrorRate];
    ValueMenu = {};
    ValueMenu.Title = layout.title;
    ValueMenu.Count = 5;
    ValueMenu.FrameX = layout.frameX;
    ValueMenu.FrameY = layout.frameY;
    ValueMenu.FrameW = layout.frameW;
    ValueMenu.FrameH = layout.frameH;
    ValueMenu.ItemX = layout.itemX;
    ValueMenu.ItemY = layout.itemY;
    ValueMenu.LastItemY = layout.lastItemY;
    ValueMenu.ItemPitch = 15;
    ValueMenu.ItemW = layout.itemW;
    ValueMenu.ItemH = 12;
    // The money menu's arrows stand further right, under its wider numbers.
    int arrowIndent = option == OptionStartMoney ? 4 : 2;
    ValueMenu.Items[2] = Blanks(arrowIndent) + ArrowUp;
    ValueMenu.Items[3] = Blanks(arrowIndent) + ArrowDown;
    switch (option) {
    case OptionErrorRate:
        ValueMenu.Items[1] = "100 %";
        ValueMenu.Items[4] = "  0 %";
        ValueMenu.Items[5] = " Yo!";
        break;
    case OptionStartMoney:
        ValueMenu.Items[1] = "$ " + FormatInt(MaxStartMoney, 6);
        ValueMenu.Items[4] = "$ " + FormatInt(0, 6);
        ValueMenu.Items[5] = "   Yo!";
        break;
    case OptionGamesPerMatch:
        ValueMenu.Items[1] = FormatInt(MaxGames, 3);
        ValueMenu.Items[4] = "  1";
        ValueMenu.Items[5] = " Yo!";
        break;
    default:
        ValueMenu.Items[1] = FormatInt(MaxPlayers, 3);
        ValueMenu.Items[4] = "  2";
        ValueMenu.Items[5] = " Yo!";
        break;
    }
}

void StepOptionValue(uint8_t option, uint8_t item) {
    switch (option) {
    case OptionErrorRate:
        if (item == 1) ErrorRate = 100.0;
        if (item == 2) ErrorRate = ErrorRateStep(+1);
        if (item == 3) ErrorRate = ErrorRateStep(-1);
        if (item == 4) ErrorRate = 0.0;
        break;
    case OptionStartMoney:
        if (item == 1) StartMoney = MaxStartMoney;
        if (item == 2) StartMoney = Min(MaxStartMoney, StartMoney + MoneyStep);
        if (item == 3) StartMoney = Max(0, StartMoney - MoneyStep);
        if (item == 4) StartMoney = 0;
        break;
    case OptionGamesPerMatch:
        if (item == 1) GamesPerMatch = MaxGames;
        if (item == 2) GamesPerMatch = static_cast<uint8_t>(Min(MaxGames, GamesPerMatch + 1));
        if (item == 3) GamesPerMatch = static_cast<uint8_t>(Max(1, GamesPerMatch - 1));
        if (item == 4) GamesPerMatch = 1;
        break;
    case OptionPlayerCount:
        if (item == 1) PlayerCount = MaxPlayers;
        if (item == 2) PlayerCount = static_cast<uint8_t>(Min(MaxPlayers, PlayerCount + 1));
        if (item == 3) PlayerCount = static_cast<uint8_t>(Max(MinPlayers, PlayerCount - 1));
        if (item == 4) PlayerCount = MinPlayers;
        break;
    default: break;
    }
}

unsigned ValueToneHz(uint8_t option) {
    int64_t hz = 0;
    switch (option) {
    case OptionErrorRate: hz = int64_t{RoundToInt32(ErrorRate)} * 5 + 200; break;
    case OptionStartMoney: hz = StartMoney / 100 + 200; break;
    case OptionGamesPerMatch: hz = GamesPerMatch * 10 + 300; break;
    case OptionPlayerCount: hz = PlayerCount * 20 + 300; break;
    default: break;
    }
    return static_cast<unsigned>(std::clamp<int64_t>(hz, 0, HighestTone));
}

void RunValueMenu(uint8_t option) {
    if (!HasValueMenu(option)) return;
    SetUpValueMenu(option);
    uint8_t v = ValueMenuWayOut;
    DrawMenu(ValueMenu);
    MoveMenuHighlight(v, 1, ValueMenu);
    do {
        ChooseFromMenu(v, ValueMenu);
        if (v >= 1 && v <= 4) {
            StepOptionValue(option, v);
            if (SoundFx) Sound(ValueToneHz(option));
            RefreshOption(option);
            // The option's button changes beside the menu; the cursor stays put.
            MouseCursor(CursorHide);
            MoveMenuHighlight(option, option, OptionsMenu);
            MouseCursor(CursorShow);
            if (SoundFx) PaceAnimation(OptionToneMicroseconds);
            NoSound();
        }
    } while (v != ValueMenuWayOut);
    ClearMenuFrame(ValueMenu);
}
