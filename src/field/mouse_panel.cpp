// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse control panel that takes the place of the name box for a player
// who steers with the mouse: the "Fire" button, the I, W, max and preset
// buttons, the power display with "+" and "-", and the angle dial between
// two arrow buttons.
#include "field/mouse_panel.h"

#include "core/glyphs.h"
#include "field/panel_text.h"

#include <cmath>
#include <numbers>

#include "core/format.h"
#include "core/rounding.h"
#include "core/state.h"
#include "core/zone_ids.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace {

constexpr int DialRadius = 35;

struct ZoneRect {
    uint8_t id;
    int16_t x1, y1, x2, y2;
};

// Angle arrows, power "+" and "-", I, W, max, preset, Fire.
const ZoneRect MouseZones[9] = {
    {ZoneAngleLeft, 135, 9, 150, 50},   {ZoneAngleRight, 230, 9, 245, 50},
    {ZonePowerUp, 96, 19, 131, 28},     {ZonePowerDown, 96, 39, 131, 48},
    {ZoneMirrorAngle, 57, 17, 73, 27},  {ZoneStandardAngle, 75, 17, 91, 27},
    {ZoneMaxPower, 57, 29, 91, 38},     {ZonePresetPower, 57, 40, 91, 50},
    {ZoneFire, 9, 17, 55, 50},
};

void DrawMark(int x, int y, bool centre) {
    platform::DrawCircle(x, y, 1);
    if (centre) platform::PutPixel(x, y, PanelNumberColour);
}

void DrawDial() {
    DrawBevel(135, 9, 150, 50, false);
    DrawBevel(152, 9, 228, 50, true);
    DrawBevel(230, 9, 245, 50, false);
    WritePanelText(140, 27, std::string(1, ArrowLeft), PanelNumberColour);
    WritePanelText(235, 27, std::string(1, ArrowRight), PanelNumberColour);
    platform::SetDrawColour(PanelNumberColour);
    platform::DrawLine(155, 48, 225, 48);
    // A dot every ten degrees on a half circle.
    for (int k = 0; k <= 180; k += 10) {
        double radians = k * std::numbers::pi / 180;
        platform::PutPixel(DialCentreX + RoundToInt(DialRadius * std::cos(radians)),
                           DialCentreY - RoundToInt(DialRadius * std::sin(radians)),
                           PanelNumberColour);
    }
    // The centre and the marks of 0, 180, 90, 45 and 135 degrees.
    DrawMark(DialCentreX, DialCentreY, true);
    DrawMark(DialCentreX + DialRadius, DialCentreY, false);
    DrawMark(DialCentreX - DialRadius, DialCentreY, false);
    DrawMark(DialCentreX, DialCentreY - DialRadius, false);
    DrawMark(215, 22, true);
    DrawMark(165, 22, true);
}

void DrawButtons() {
    uint8_t ink = ColourScheme.BevelDark;
    DrawBevel(9, 17, 55, 50, false);
    WritePanelText(18, 30, "Fire", ink);
    DrawBevel(57, 17, 73, 27, false);
    DrawBevel(75, 17, 91, 27, false);
    DrawBevel(57, 29, 91, 38, false);
    DrawBevel(57, 40, 91, 50, false);
    WritePanelText(62, 19, "I", ink);
    WritePanelText(80, 19, "W", ink);
    WritePanelText(63, 30, "max", ink);
    WritePanelText(63, 42, FormatInt(PresetPower, 3), ink);
    DrawBevel(94, 17, 133, 50, true);
    DrawBevel(96, 19, 131, 28, false);
    DrawBevel(96, 39, 131, 48, false);
    WritePanelText(110, 20, "+", ink);
    WritePanelText(110, 40, "-", ink);
}

}  // namespace

void ShowMousePanel(uint8_t p) {
    FillBox(4, 5, 252, 55, 0);
    DrawBevel(6, 6, 250, 53, false);
    WritePanelText(12, 8, Players[p].Name, p);
    DrawDial();
    DrawButtons();
    for (const ZoneRect& zone : MouseZones) AddHotZone(zone.id, zone.x1, zone.y1, zone.x2, zone.y2);
    DrawBarrel(p, 1, TankOwnAngle);  // also sets the dial's needle
    TextInBox(MousePowerX, MousePowerY, FormatInt(Players[p].Power, 4), ColourScheme.BevelLight);
    // The cursor stays inside the top panel area.
    MouseSetRange(3, 3, 633, 52);
    MouseCursor(CursorOn);
    MouseGlideTo(DialCentreX, 30);
}
