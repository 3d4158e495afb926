// SPDX-License-Identifier: GPL-2.0-or-later
// The setup screen's options page: nine settings and "Go for it !".
#include "screens/setup_options.h"

#include "screens/setup_names.h"
#include "screens/value_menus.h"

#include "core/credits.h"
#include "core/format.h"
#include "core/rounding.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "screens/screen_text.h"
#include "toolkit/graphics.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

// Shows the game's settings as a ten-button menu and lets the player change them before a match.
// The settings themselves are globals, and the menu holds only text made from them, so each change
// is followed by a rebuild of the items. RunSetup enters the page through RunOptionsPage, which
// sends the chosen button either to ToggleOption or to a value menu. QuitMatch carries a cancelled
// page back to RunSetup, which then skips the names and the saving.
MenuList OptionsMenu = {
    ProgramTitle, 10, {},
    0, 0, 639, 479,
    40, 50, 430, 40, 468, 35,
};

namespace {

// The credit line sits in the gap between the last option and "Go for it !",
// centred under the column of options.
constexpr int16_t CreditY = 414;

void DrawOptionsPage(uint8_t highlight) {
    ClearScreen(ColourScheme.Background);
    BuildOptionItems();
    DrawMenu(OptionsMenu);
    int16_t creditX = static_cast<int16_t>(OptionsMenu.ItemX + (OptionsMenu.ItemW - CreditLineWidth()) / 2);
    DrawCreditLine(creditX, CreditY, ColourScheme.BevelLight);
    MouseFullRange();
    if (!MouseDisabled) MouseCursor(CursorOn);
    MoveMenuHighlight(highlight, 1, OptionsMenu);
}

}  // namespace

void BuildOptionItems() {
    OptionsMenu.Items[OptionSoundFx] = "SoundFX                " + YesNoText(SoundFx);
    OptionsMenu.Items[OptionFlightSoundFx] = "Flight SoundFX         " + YesNoText(FlightSoundFx);
    OptionsMenu.Items[OptionReflectingWalls] = "Reflecting Walls       " + NoRndYesText(ReflectingWalls);
    OptionsMenu.Items[OptionShowTrace] = "Show Trace             " + YesNoText(ShowTrace);
    // The setting is stored the other way round: MouseDisabled 0 reads as yes.
    OptionsMenu.Items[OptionUseMouse] = "Use your Mouse         " + YesNoText(MouseDisabled ? 0 : 1);
    OptionsMenu.Items[OptionErrorRate] = "Computer Error Rate   " + FormatInt(RoundToInt32(ErrorRate), 3) + " %";
    OptionsMenu.Items[OptionStartMoney] = "Money from Start : $ " + FormatInt(StartMoney, 6);
    OptionsMenu.Items[OptionGamesPerMatch] = "Games per Match       " + FormatInt(GamesPerMatch, 5);
    OptionsMenu.Items[OptionPlayerCount] = "Number of Players     " + FormatInt(PlayerCount, 5);
    OptionsMenu.Items[OptionGo] = "       Go for it !";
}

// A k outside 1 to Count, such as the 0 of a menu left without a choice, still rebuilds the texts
// but clears nothing.
void RefreshOption(uint8_t k) {
    BuildOptionItems();
    if (k < 1 || k > OptionsMenu.Count) return;
    int16_t right = static_cast<int16_t>(OptionsMenu.ItemX + OptionsMenu.ItemW);
    // The last button stands apart from the even column, so its top is not worked out from the
    // pitch. Option 3 gives 50 + 2 * 40 = 130, and option 10 takes 430 instead of 410.
    int16_t top = static_cast<int16_t>(k < OptionsMenu.Count
                                           ? OptionsMenu.ItemY + (k - 1) * OptionsMenu.ItemPitch
                                           : OptionsMenu.LastItemY);
    FillBox(right - 120, top + 4, right - 3, static_cast<int16_t>(top + OptionsMenu.ItemH - 5), 0);
}

void ToggleOption(uint8_t option) {
    switch (option) {
    case OptionSoundFx: SoundFx = SoundFx ? 0 : 1; break;
    case OptionFlightSoundFx: FlightSoundFx = FlightSoundFx ? 0 : 1; break;
    // Three states in a ring: 0, 1, 2, then 0 again.
    case OptionReflectingWalls: ReflectingWalls = static_cast<uint8_t>((ReflectingWalls + 1) % 3); break;
    case OptionShowTrace: ShowTrace = ShowTrace ? 0 : 1; break;
    case OptionUseMouse:
        MouseDisabled = MouseDisabled ? 0 : 1;
        if (MouseDisabled) {
            MouseCursor(CursorOff);
        } else if (MousePresent) {
            // Without a mouse present the setting still changes, but no cursor is switched on.
            MouseCursor(CursorOn);
        }
        break;
    default: break;
    }
}

void RunOptionsPage() {
    // A new match starts here; an Esc of an earlier match must not end it.
    QuitMatch = 0;
    // "Go for it !" comes first: most matches start with the settings of the last.
    uint8_t s = OptionGo;
    DrawOptionsPage(s);
    do {
        RunMenu(s, OptionsMenu);
        if (s == MenuCancelled) {
            QuitMatch = 1;
        } else if (s >= OptionSoundFx && s <= OptionUseMouse) {
            ToggleOption(s);
        } else if (s >= OptionErrorRate && s <= OptionPlayerCount) {
            RunValueMenu(s);
        }
        // Options 1 to 5, Tab and Esc answer with a tone while the button is redrawn.
        bool tone = static_cast<int8_t>(s) < OptionErrorRate && SoundFx;
        if (tone) Sound(OptionToneHz);
        RefreshOption(s);
        if (s == 0) s = 1;
        MoveMenuHighlight(s, s, OptionsMenu);
        if (tone) PaceAnimation(OptionToneMicroseconds);
        NoSound();
    } while (s != MenuCancelled && s != OptionGo);
}

void RunSetup() {
    // Done ahead of the demonstration's early return, so both kinds of match get a fresh
    // SpeedFactor.
    SpeedFactor = Calibrate() / 100;
    if (DemoMode) {
        SetUpDemoPlayers();
        return;
    }
    RunOptionsPage();
    MouseCursor(CursorHide);
    ClearScreen(ColourScheme.Background);
    // Leaving here skips SaveSettings: options changed before Esc stay in force in memory but are
    // not saved by this call.
    if (QuitMatch) {
        MouseCursor(CursorOff);
        return;
    }
    RunNamesPage();
    SaveSettings();
    MouseCursor(CursorOff);
}
