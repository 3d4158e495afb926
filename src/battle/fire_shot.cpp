// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/fire_shot.h"

#include "battle/lucky_shot.h"
#include "battle/next_turn.h"
#include "battle/weapon_effects.h"
#include "core/state.h"
#include "field/panels.h"
#include "field/tank_fall.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"
#include "weapons/explosions.h"
#include "weapons/settle_ground.h"
#include "weapons/shot_flight.h"

namespace {

// Points and dollars per point of strength taken from other tanks.
constexpr int32_t ValuePerDamage = 50;
// The beep of a shot lost beyond the side edges.
constexpr unsigned LostShotHz = 200;
constexpr uint8_t LostShotHundredths = 30;
// The white line under the battlefield, which blasts may cut.
constexpr int BottomLineRow = FieldBottom + 1;
constexpr int BottomLineColour = 15;

// The shot struck: the weapon's effect, the damage, the trace erased, and
// the ground and the tanks settled.
void StrikeTarget(uint8_t p, uint8_t kind, int16_t radius, ShotFlight& flight, ShotFlight& launch) {
    ImpactBox = RunWeaponEffect(p, kind, radius, flight);
    platform::SetDrawColour(BottomLineColour);
    platform::DrawLine(FieldLeft, BottomLineRow, FieldRight, BottomLineRow);
    ApplyBlastDamage(p, flight.ShotX, flight.ShotY, radius);
    if (ShowTrace) FlyShot(launch, false);
    PlotShotDot(flight.ShotX, flight.ShotY, 0);
    RedrawTanks();
    SettleGround(ImpactBox.BoxLeft, ImpactBox.BoxRight, ImpactBox.BoxBottom);
    SettleTanks(1, p);
}

// The shot left the battlefield: a beep, the trace erased, nothing settles.
void LoseShot(ShotFlight& launch) {
    if (SoundFx) {
        Sound(LostShotHz);
        WaitHundredths(LostShotHundredths);
        NoSound();
    }
    if (ShowTrace) FlyShot(launch, false);
    RedrawTanks();
}

// The shot's value, 50 per point of damage to others, can reach 45000: it is
// kept in 32 bits and compared signed with the lowest lucky shot.
void BookShot(uint8_t p) {
    int32_t value = ValuePerDamage * static_cast<int32_t>(ShotDamage);
    if (value > ScoreTable[10].Score) EnterLuckyShot(p, value);
    Players[p].Points += value;
    Players[p].Money += value;
}

}  // namespace

void RedrawTanks() {
    for (int q = 1; q <= PlayerCount; ++q) {
        if (Players[q].Men > 0) DrawTank(static_cast<uint8_t>(q), 1, PoseStanding);
    }
}

void FireShot(int& p) {
    auto shooter = static_cast<uint8_t>(p);
    MousePanelShown = 0;
    MouseCursor(CursorOff);
    // Fixed for the whole shot, whatever the effects do to the selection.
    uint8_t w = Players[shooter].Weapon;
    uint8_t kind = WeaponTable[w].Kind;
    int16_t radius = WeaponTable[w].Radius;
    ShotDamage = 0;

    ShotFlight flight = LaunchShot(shooter);
    ShotFlight launch = flight;  // the replay that erases the trace starts here
    if (SoundFx) SoundSweep(1000, 400, 8);
    FlyShot(flight, true);
    NoSound();
    if (ShotIsOnField(flight)) {
        StrikeTarget(shooter, kind, radius, flight, launch);
    } else {
        LoseShot(launch);
    }

    BookShot(shooter);
    UseWeaponUnit(shooter, w);
    if (TanksAlive <= 1 || NobodyCanFire()) return;
    uint8_t next = 0;
    if (!ChooseNextPlayer(next)) return;
    p = next;
    // The mouse panel only for a human who wants it, and never without a mouse.
    MousePanelShown = MousePanelWanted && Players[next].Human && !MouseDisabled;
    ShowInfoBar(next);
    RhythmPause();
    SpeedFactor = Calibrate() / 100;
}
