// SPDX-License-Identifier: GPL-2.0-or-later
// The aiming steps shared by the keyboard and the mouse control panel.
#include "battle/aim_actions.h"

#include "core/state.h"
#include "field/panels.h"
#include "field/tanks.h"
#include "field/weapon_panel.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

constexpr unsigned WeaponToneHz = 300;

}  // namespace

// The turn goes only to a player who holds a weapon, so the search ends.
void StepWeapon(uint8_t p, int direction) {
    PlayerRecord& player = Players[p];
    if (!PlayerPanelShown) ShowInfoBar(p);
    if (SoundFx) Sound(WeaponToneHz);
    do {
        int next = player.Weapon + direction;
        if (next > WeaponCount) next = 1;
        if (next < 1) next = WeaponCount;
        player.Weapon = static_cast<uint8_t>(next);
    } while (LacksItem(p, player.Weapon));
    ShowWeaponPanel(p);
    NoSound();
}

void ChooseWeapon(uint8_t p, uint8_t w) {
    if (SoundFx) Sound(WeaponToneHz);
    Players[p].Weapon = w;
    MouseCursor(CursorHide);
    ShowWeaponPanel(p);
    MouseCursor(CursorShow);
    NoSound();
}

void MirrorBarrel(uint8_t p) {
    if (SoundFx) SoundSweep(300, 600, 10);
    SetAngle(static_cast<int16_t>(AngleLeft - Players[p].Angle), false);
}

void BarrelToDiagonal(uint8_t p) {
    if (SoundFx) SoundSweep(600, 300, 5);
    SetAngle(Players[p].Angle <= AngleUp ? AngleUpRight : AngleUpLeft, false);
}

void FullPower(uint8_t p) { SetPower(static_cast<int16_t>(MaxPower(p)), SoundFx); }

void PresetPowerAgain() { SetPower(PresetPower, SoundFx); }
