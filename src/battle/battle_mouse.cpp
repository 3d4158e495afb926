// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse in the turn loop. A held button clicks once, pauses, then
// repeats at the rate the key reader uses for menus, so a held "+" raises
// the power steadily however fast the loop goes round.
#include "battle/battle_mouse.h"

#include "battle/aim_actions.h"
#include "battle/fire_shot.h"
#include "core/state.h"
#include "core/zone_ids.h"
#include "field/panels.h"
#include "platform/devices.h"
#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

namespace {

constexpr uint16_t LeftButtonOnly = 1;
constexpr uint16_t RightButtonOnly = 2;
constexpr uint16_t RepeatPollMilliseconds = 10;

// Holds a repeated click back until its time has come; true when the button
// is still down then. A key typed meanwhile ends the wait early.
bool AwaitRepeat(const BattleTurn& turn) {
    while (ElapsedHundredths(turn.LastClick, ClockHundredths()) < ClickRepeatHundredths) {
        if (!MouseButtonDown()) return false;
        if (platform::KeyWaiting()) return true;
        Delay(RepeatPollMilliseconds);
    }
    return MouseButtonDown();
}

void Click(BattleTurn& turn) {
    turn.PassKey = KeyClick;
    turn.LastClick = ClockHundredths();
}

void ToggleMousePanel(uint8_t p) {
    MousePanelShown = !MousePanelShown;
    MousePanelWanted = MousePanelShown;
    if (!MousePanelShown) {
        MouseCursor(CursorOff);
        ClearHotZones();
    }
    ShowInfoBar(p);
}

void PressPanelButton(uint8_t p, uint8_t zone) {
    PlayerRecord& player = Players[p];
    switch (zone) {
    case ZoneAngleLeft: SetAngle(static_cast<int16_t>(player.Angle + 1), SoundFx); break;
    case ZoneAngleRight: SetAngle(static_cast<int16_t>(player.Angle - 1), SoundFx); break;
    case ZonePowerUp: SetPower(static_cast<int16_t>(player.Power + 1), SoundFx); break;
    case ZonePowerDown: SetPower(static_cast<int16_t>(player.Power - 1), SoundFx); break;
    case ZoneMirrorAngle: MirrorBarrel(p); break;
    case ZoneStandardAngle: BarrelToDiagonal(p); break;
    case ZoneMaxPower: FullPower(p); break;
    case ZonePresetPower: PresetPowerAgain(); break;
    default:
        if (zone >= ZoneFirstWeapon && zone <= ZoneLastWeapon) ChooseWeapon(p, zone);
        break;
    }
}

}  // namespace

void StepClickRepeat(BattleTurn& turn) {
    if (MouseDisabled || !MouseButtonDown()) {
        turn.ClickRepeat = RepeatNone;
        return;
    }
    switch (turn.ClickRepeat) {
    case RepeatNone:
        Click(turn);
        turn.ClickRepeat = RepeatPausing;
        break;
    case RepeatPausing:
        Delay(ClickPauseMilliseconds);
        turn.ClickRepeat = RepeatRunning;
        break;
    default:
        if (AwaitRepeat(turn)) {
            Click(turn);
        } else {
            turn.ClickRepeat = RepeatNone;
        }
        break;
    }
}

void ActOnClick(BattleTurn& turn) {
    if (MouseDisabled) return;
    uint8_t p = static_cast<uint8_t>(turn.ActivePlayer);
    uint16_t buttons = MouseButtons();
    if (buttons == LeftButtonOnly && (!MousePanelShown || HotZoneAt() == ZoneFire)) {
        FireShot(turn.ActivePlayer);
        return;
    }
    if (buttons == RightButtonOnly) {
        ToggleMousePanel(p);
        return;
    }
    PressPanelButton(p, HotZoneAt());
}
