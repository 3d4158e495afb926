// SPDX-License-Identifier: GPL-2.0-or-later
// The information bar at the top of the battle screen, its arrows, and the
// angle and power controls that keep the bar, the barrel and the dial up to
// date.
#include "field/panels.h"

#include "core/glyphs.h"
#include "field/mouse_panel.h"
#include "field/panel_text.h"
#include "field/weapon_panel.h"

#include <algorithm>
#include <cstdlib>

#include "core/format.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "toolkit/panels.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {


constexpr int AngleValueX = 554;  // where the angle's value starts in the bar
constexpr int PowerValueX = 538;  // where the power's value starts in the bar
constexpr int ToneBusyUnits = 30;

// The barrel's elevation above the horizon, its side shown by the arrow.
std::string AngleValueText(int16_t angle) {
    int elevation = AngleUp - std::abs(AngleUp - angle);
    return FormatInt(elevation, 2) + DegreeSign + ' ' + AngleArrow(angle);
}

}  // namespace

uint8_t CurrentPlayer() { return TurnOrder[TurnPosition]; }

char AngleArrow(int16_t angle) {
    if (angle < AngleUp) return ArrowRight;
    if (angle == AngleUp) return ArrowUp;
    return ArrowLeft;
}

char WindArrow(int16_t wind) {
    if (wind < 0) return ArrowLeft;
    if (wind == 0) return ArrowUp;
    return ArrowRight;
}

void ShowInfoBar(uint8_t p) {
    const PlayerRecord& player = Players[p];
    FillBox(4, 3, 635, 28, 0);
    DrawThickBevel(0, 0, 639, 58, true);
    if (MousePanelShown) {
        ShowMousePanel(p);
    } else {
        DrawBevel(6, 6, 250, 28, true);
        WritePanelText(10, 11, player.Name, p, 2);
    }
    DrawBevel(255, 6, 633, 28, true);
    DrawBevel(610, 8, 630, 26, false);

    WritePanelText(263, 10, FormatInt(player.Points, 6) + " Points", PanelNumberColour);
    WritePanelText(263, 18, FormatInt(player.Wins, 6) + " Win" + PluralS(player.Wins),
                   PanelNumberColour);
    WritePanelText(385, 10, FormatInt(player.Men, 3) + " Men", PanelNumberColour);
    WritePanelText(385, 18, "Wind:" + FormatInt(std::abs(Wind), 3) + " " + WindArrow(Wind),
                   PanelNumberColour);
    WritePanelText(490, 10, "Angle:  " + AngleValueText(player.Angle), PanelNumberColour);
    WritePanelText(490, 18, "Power:" + FormatInt(player.Power, 4), PanelNumberColour);
    if (WallsThisRound) WritePanelText(613, 11, "R", PanelWarningColour, 2);

    ShowWeaponPanel(p);
    PlayerPanelShown = 1;
}

void SetAngle(int16_t newAngle, bool withSound) {
    uint8_t p = CurrentPlayer();
    if (!PlayerPanelShown) ShowInfoBar(p);
    if (withSound) {
        Sound(static_cast<unsigned>(500 - std::abs(AngleUp - newAngle)));
        BusyWait(ToneBusyUnits);
    }
    if (newAngle > AngleLeft) newAngle = AngleRight;
    if (newAngle < AngleRight) newAngle = AngleLeft;
    DrawBarrel(p, 0, TankOwnAngle);
    Players[p].Angle = newAngle;
    DrawBarrel(p, 1, TankOwnAngle);
    TextInBox(AngleValueX, 10, AngleValueText(Players[p].Angle), PanelNumberColour);
    NoSound();
}

void SetPower(int16_t newPower, bool withSound) {
    uint8_t p = CurrentPlayer();
    if (!PlayerPanelShown) ShowInfoBar(p);
    if (withSound) {
        Sound(static_cast<unsigned>(std::max(0, newPower + 100)));
        BusyWait(ToneBusyUnits);
    }
    // The power never exceeds ten times the tank's strength.
    Players[p].Power = static_cast<int16_t>(std::max(0, std::min(static_cast<int>(newPower), MaxPower(p))));
    TextInBox(PowerValueX, 18, FormatInt(Players[p].Power, 4), PanelNumberColour);
    if (MousePanelShown) {
        TextInBox(MousePowerX, MousePowerY, FormatInt(Players[p].Power, 4), ColourScheme.BevelLight);
    }
    NoSound();
}
