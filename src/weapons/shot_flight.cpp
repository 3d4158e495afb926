// SPDX-License-Identifier: GPL-2.0-or-later
#include "weapons/shot_flight.h"

#include <cmath>
#include <numbers>

#include "core/rounding.h"
#include "core/state.h"
#include "platform/screen.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

// Pause after every visible step on the screen, in BusyWait units: the flight
// takes about the same time on every machine.
constexpr double FlightStepPause = 2.0;
// The flight tone: round(y / 4) + 400 Hz, silent this far above the screen.
constexpr double ToneCeiling = -1200.0;

// The tone falls as the shot climbs.
void SoundFlightTone(double y) {
    if (y > ToneCeiling) {
        Sound(static_cast<unsigned>(RoundToInt(y / 4) + 400));
    } else {
        NoSound();
    }
}

// With the walls on the shot stays inside the battlefield on all four sides;
// a bounce keeps the speed.
void BounceOffWalls(ShotFlight& f) {
    if (f.ShotX + 1 >= FieldRight) {
        f.ShotX = FieldRight - 1;
        f.ShotVX = -f.ShotVX;
    }
    if (f.ShotX <= FieldLeft) {
        f.ShotX = FieldLeft;
        f.ShotVX = -f.ShotVX;
    }
    if (f.ShotY + 1 >= FieldBottom) {
        f.ShotY = FieldBottom - 1;
        f.ShotVY = -f.ShotVY;
    }
    if (f.ShotY <= FieldTop) {
        f.ShotY = FieldTop;
        f.ShotVY = -f.ShotVY;
    }
}

// The hit test looks at the leading corner of the block, chosen by the
// direction of travel.
bool LeadingCornerHits(const ShotFlight& f) {
    double x = f.ShotVX > 0 ? f.ShotX + 1 : f.ShotX;
    double y = f.ShotVY > 0 ? f.ShotY + 1 : f.ShotY;
    return ShotHitTest(x, y);
}

// One step of the flight. The visible run and the replay go through exactly
// the same arithmetic, so the replay retraces the path pixel for pixel; only
// the drawing, the tone and the pause depend on `visible`.
void FlyStep(ShotFlight& f, bool visible) {
    f.Steps = f.Steps + 1;
    f.ShotX = f.ShotX + f.ShotVX;
    f.ShotY = f.ShotY + f.ShotVY;
    if (FlightSoundFx && visible) SoundFlightTone(f.ShotY);
    if (WallsThisRound) BounceOffWalls(f);
    f.ShotVX = f.ShotVX + Wind * WindScale;
    f.ShotVY = f.ShotVY + Gravity;
    PlotShotDot(f.PrevX, f.PrevY, (ShowTrace && visible) ? TraceColour : 0);
    f.Landed = LeadingCornerHits(f);
    f.Landed = f.Landed || f.ShotY > FieldBottom || f.Steps > MaxSteps;
    if (visible) PlotShotDot(f.ShotX, f.ShotY, ShotColour);
    f.PrevX = f.ShotX;
    f.PrevY = f.ShotY;
    // Steps above the top of the screen run without pause.
    if (visible && f.ShotY > 0) BusyWait(FlightStepPause);
}

}  // namespace

ShotFlight LaunchShot(uint8_t p) {
    const PlayerRecord& player = Players[p];
    double a = player.Angle * std::numbers::pi / 180;
    ShotFlight f{};
    f.ShotX = player.X + RoundToInt(BarrelReach * std::cos(a));
    f.ShotY = (player.Y - PivotHeight) - RoundToInt(BarrelReach * std::sin(a));
    f.ShotVX = player.Power * PowerScale * std::cos(a);
    f.ShotVY = player.Power * (-PowerScale) * std::sin(a);
    f.PrevX = f.ShotX;
    f.PrevY = f.ShotY;
    return f;
}

void FlyShot(ShotFlight& flight, bool visible) {
    flight.Landed = false;
    flight.Steps = 0;
    if (visible) PlotShotDot(flight.ShotX, flight.ShotY, ShotColour);
    flight.PrevX = flight.ShotX;
    flight.PrevY = flight.ShotY;
    while (!flight.Landed) FlyStep(flight, visible);
    // The speaker stays as the last step left it; the caller silences it.
}

bool ShotHitTest(double x, double y) {
    // Outside the battlefield nothing is ever hit, so nothing there is read.
    if (!(x > FieldLeft && x < FieldRight && y > FieldTop && y < FieldBottom)) return false;
    int colour = platform::GetPixel(RoundToInt(x), RoundToInt(y));
    return colour != 0 && colour != TraceColour;
}

void PlotShotDot(double x, double y, uint8_t colour) {
    if (!(x > FieldLeft && x < FieldRight - 1 && y > FieldTop && y < FieldBottom - 1)) return;
    platform::PutPixel(RoundToInt(x), RoundToInt(y), colour);
    platform::PutPixel(RoundToInt(x + 1), RoundToInt(y), colour);
    platform::PutPixel(RoundToInt(x), RoundToInt(y + 1), colour);
    platform::PutPixel(RoundToInt(x + 1), RoundToInt(y + 1), colour);
}

bool ShotIsOnField(const ShotFlight& flight) {
    return flight.ShotX >= FieldLeft && flight.ShotX <= FieldRight;
}
