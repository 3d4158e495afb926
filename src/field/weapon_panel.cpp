// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon row of the information bar: the name of the selected weapon, one
// box per weapon the player holds (the selected one pressed in) with its
// icon, and the boxes as mouse hot zones 1..10.
#include "field/weapon_panel.h"

#include "core/format.h"
#include "core/state.h"
#include "core/zone_ids.h"
#include "field/fractal.h"
#include "field/panel_text.h"
#include "platform/screen.h"
#include "toolkit/hot_zones.h"
#include "toolkit/panels.h"

namespace {

// Redraws the row from the player's ammunition on every call: it clears the background, sets a box
// and a hot zone for each weapon held, then adds the icons. The weapon's number ties these
// together, giving the box position, the zone id, the icon and the ammunition index. Icons have
// fixed pixel positions, so a change to the box positions must move them too.
static_assert(ZoneLastWeapon - ZoneFirstWeapon + 1 == WeaponCount, "one zone per weapon");

constexpr int BoxTop = 31;
constexpr int BoxBottom = 53;

// Boxes repeat every 38 pixels with one free column between them: item 1 spans 255 to 291, item 2
// starts at 293 and item 10 ends at 633.
int BoxLeft(int item) { return 38 * item + 217; }
int BoxRight(int item) { return 38 * item + 253; }

// The fill stops at PanelNumberColour, so the circle must already be drawn in it, or the fill
// would spill over the box; DrawIcon sets that draw colour first.
void DrawDisc(int x, int y, int r) {
    platform::DrawCircle(x, y, r);
    platform::SetFillColour(PanelNumberColour);
    platform::FloodFill(x, y, PanelNumberColour);
}

// The brackets on both sides of the centre pixel grow taller outwards: the line at x 385 covers y
// 41 to 43, the one at x 379 covers 39 to 45.
void DrawQuakeIcon() {
    platform::PutPixel(387, 42, PanelNumberColour);
    for (int k = 0; k <= 2; ++k) {
        platform::PutPixel(380 + 3 * k, 46 - k, PanelNumberColour);
        platform::DrawLine(379 + 3 * k, 45 - k, 379 + 3 * k, 39 + k);
        platform::PutPixel(380 + 3 * k, 38 + k, PanelNumberColour);
    }
    for (int k = 0; k <= 2; ++k) {
        platform::PutPixel(388 + 3 * k, 44 + k, PanelNumberColour);
        platform::DrawLine(389 + 3 * k, 43 + k, 389 + 3 * k, 41 - k);
        platform::PutPixel(388 + 3 * k, 40 - k, PanelNumberColour);
    }
}

void DrawRacketIcon() {
    platform::DrawLine(415, 42, 418, 42);
    platform::DrawLine(418, 43, 421, 43);
    platform::DrawLine(420, 44, 423, 44);
    platform::DrawLine(421, 45, 424, 45);
    platform::DrawLine(422, 46, 425, 46);
    for (int x = 423; x <= 426; ++x) platform::DrawLine(x, 48, x, 38);
}

void DrawClubIcon() {
    platform::DrawCircle(615, 43, 5);
    // Each row reaches one pixel further on both sides, from 609..621 at y 42 to 603..627 at y 48.
    for (int k = 0; k <= 6; ++k) platform::DrawLine(609 - k, 42 + k, 621 + k, 42 + k);
}

// The fractal weapons' icons are their own curve drawn small. The icons have
// a box of their own, so that redrawing the row during a shot leaves the
// shot's impact box alone.
void DrawCurveIcon(int x, uint16_t length, bool randomised) {
    ImpactBoxRecord iconBox;
    DrawFractalCurve(1, static_cast<int16_t>(x), 45, length, PanelNumberColour, 0, randomised,
                     iconBox);
}

void DrawIcon(int item) {
    platform::SetDrawColour(PanelNumberColour);
    switch (item) {
        case 1:
            for (int y = 42; y <= 43; ++y) {
                for (int x = 272; x <= 273; ++x) platform::PutPixel(x, y, PanelNumberColour);
            }
            break;
        // Discs sit in the middle of their boxes: box 2 spans 293 to 329, so its centre is 311.
        case 2: DrawDisc(311, 42, 4); break;
        case 3: DrawDisc(349, 42, 8); break;
        case 4: DrawQuakeIcon(); break;
        case 5: DrawRacketIcon(); break;
        case 6: DrawCurveIcon(460, 8, true); break;
        case 7: DrawCurveIcon(494, 16, true); break;
        case 8: DrawCurveIcon(536, 8, false); break;
        case 9: DrawCurveIcon(570, 16, false); break;
        case 10: DrawClubIcon(); break;
        default: break;
    }
}

void ShowWeaponName(uint8_t p) {
    const PlayerRecord& player = Players[p];
    FillBox(4, 29, 252, 55, 0);
    DrawBevel(6, 31, 250, 53, false);
    if (OutOfWeapons(p)) {
        WritePanelText(30, 38, "No Mun no Fun !", PanelWeaponColour);
        return;
    }
    int16_t count = player.Ammo[player.Weapon];
    WritePanelText(40, 38, WeaponTable[player.Weapon].Name + PluralS(count), PanelWeaponColour);
    WritePanelText(10, 38, FormatInt(count, 3), PanelNumberColour);
}

}  // namespace

void ShowWeaponPanel(uint8_t p) {
    FillBox(253, 29, 635, 55, 0);
    // The name box lies where the mouse panel is, and ShowInfoBar has drawn that panel already, so
    // drawing the name would wipe out its lower part.
    if (!MousePanelShown) ShowWeaponName(p);
    for (int i = 1; i <= WeaponCount; ++i) {
        auto zone = static_cast<uint8_t>(ZoneFirstWeapon - 1 + i);
        if (LacksItem(p, i)) {
            // A weapon that has just run out may still have its zone from an earlier drawing,
            // which would stay active over the empty place.
            RemoveHotZone(zone);
            continue;
        }
        AddHotZone(zone, static_cast<int16_t>(BoxLeft(i)), BoxTop,
                   static_cast<int16_t>(BoxRight(i)), BoxBottom);
        DrawBevel(static_cast<int16_t>(BoxLeft(i)), BoxTop, static_cast<int16_t>(BoxRight(i)),
                  BoxBottom, i == Players[p].Weapon);
    }
    // The icons wait until every box is drawn, so no bevel can cover one.
    for (int i = 1; i <= WeaponCount; ++i) {
        if (!LacksItem(p, i)) DrawIcon(i);
    }
}
