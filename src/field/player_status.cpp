// SPDX-License-Identifier: GPL-2.0-or-later
// The full-width status panel of one player: name, strength, wins, points,
// money, the defensive items as small pictures and the count of every weapon.
#include "field/player_status.h"

#include "core/format.h"
#include "core/state.h"
#include "field/panel_text.h"
#include "platform/screen.h"
#include "toolkit/panels.h"

namespace {

// Paints the panel in one pass from the player's record: background and frame first, then the
// text, the item pictures and the weapon counts on top. All coordinates are fixed screen pixels
// inside the top bar. Nothing is restored afterwards; the cleared PlayerPanelShown flag makes
// SetAngle and SetPower draw the information bar again before they write into it.
struct Segment {
    int16_t x1, y1, x2, y2;
};

// Three cords meet at (16, 30); the seven level rows above them, y 23 up to 17, form the canopy.
const Segment ParachuteLines[10] = {
    {16, 30, 11, 24}, {16, 30, 21, 24}, {16, 30, 16, 24}, {9, 23, 23, 23}, {9, 22, 23, 22},
    {9, 21, 23, 21},  {10, 20, 22, 20}, {10, 19, 22, 19}, {11, 18, 21, 18}, {13, 17, 19, 17},
};

void DrawSegments(const Segment* lines, int count) {
    for (int i = 0; i < count; ++i) {
        platform::DrawLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    }
}

// A small cross after the name of a destroyed tank.
void DrawDestroyedCross(const std::string& name) {
    // The name starts at x 10 with 8 pixels a letter, so five letters end at 50 and the cross is
    // centred on 55.
    int w = 8 * static_cast<int>(name.size()) + 15;
    platform::SetDrawColour(PanelNumberColour);
    platform::DrawLine(w - 2, 8, w + 2, 8);
    platform::DrawLine(w, 6, w, 12);
}

// An earthquake zigzag under a ban sign.
void DrawQuakeProtectionIcon() {
    platform::SetDrawColour(PanelNumberColour);
    platform::PutPixel(12, 45, PanelNumberColour);
    platform::DrawLine(11, 44, 11, 40);
    platform::PutPixel(12, 39, PanelNumberColour);
    platform::PutPixel(15, 44, PanelNumberColour);
    platform::DrawLine(14, 43, 14, 41);
    platform::PutPixel(15, 40, PanelNumberColour);
    platform::PutPixel(17, 44, PanelNumberColour);
    platform::DrawLine(18, 43, 18, 41);
    platform::PutPixel(17, 40, PanelNumberColour);
    platform::PutPixel(20, 45, PanelNumberColour);
    platform::DrawLine(21, 44, 21, 40);
    platform::PutPixel(20, 39, PanelNumberColour);
    // The sign comes last so that it lies over the zigzag; its ring and its slash are each drawn
    // twice, a pixel apart, for thickness.
    platform::SetDrawColour(PanelWarningColour);
    platform::DrawCircle(16, 42, 8);
    platform::DrawCircle(16, 42, 7);
    platform::DrawLine(11, 47, 21, 37);
    platform::DrawLine(11, 48, 21, 38);
}

// A weapon's name, dots up to its count's first digit, and the count.
void WriteWeaponLine(int item, int nameX, int countX, int y, int columnWidth, int16_t count) {
    const std::string& name = WeaponTable[item].Name;
    // Widths are in characters: in the 18 wide column a name of 10 letters with a count of 25 gets
    // 18 - 10 - 2 = 6 dots.
    int dots = columnWidth - static_cast<int>(name.size()) -
               DigitCount(static_cast<uint16_t>(count));
    std::string text = name;
    // A name that fills its column must skip this, as -1 would become 255 dots in the cast.
    if (dots > 0) text += RepeatChar('.', static_cast<uint8_t>(dots));
    WritePanelText(nameX, y, text, PanelWeaponColour);
    WritePanelText(countX, y, FormatInt(count, 3), PanelWeaponColour);
}

}  // namespace

void ShowPlayerStatus(uint8_t p) {
    const PlayerRecord& player = Players[p];
    FillBox(4, 3, 635, 55, 0);
    DrawThickBevel(0, 0, 639, 58, false);
    WritePanelText(10, 6, player.Name, p);
    if (IsDestroyed(p)) DrawDestroyedCross(player.Name);
    WritePanelText(25, 16, FormatInt(player.Men, 6) + " Men", PanelNumberColour);
    WritePanelText(25, 26, FormatInt(player.Wins, 6) + " Win" + PluralS(player.Wins),
                   PanelNumberColour);
    WritePanelText(25, 36, FormatInt(player.Points, 6) + " Points", PanelNumberColour);
    WritePanelText(25, 46, FormatInt(player.Money, 6) + " Dollar", PanelNumberColour);

    // WritePanelText leaves its own draw colour behind, so the player's colour is set only now,
    // for the parachute and the shield.
    platform::SetDrawColour(p);
    if (HasParachute(p)) DrawSegments(ParachuteLines, 10);
    if (HasShield(p)) {
        platform::DrawCircle(36, 23, 7);
        platform::DrawCircle(36, 23, 5);
    }
    if (HasQuakeProtection(p)) DrawQuakeProtectionIcon();

    for (int i = 1; i <= 5; ++i) WriteWeaponLine(i, 145, 265, 10 * i - 4, 18, player.Ammo[i]);
    // Subtracting 54 starts the second column at the top again: weapons 1 and 6 both stand at y 6,
    // 5 and 10 at y 46.
    for (int i = 6; i <= 10; ++i) WriteWeaponLine(i, 356, 548, 10 * i - 54, 27, player.Ammo[i]);
    PlayerPanelShown = 0;
}
