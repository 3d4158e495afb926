// SPDX-License-Identifier: GPL-2.0-or-later
// The self-similar curve of the fractal weapons and their icons. A move of
// length 2^k is four moves of half its length, of the types the move table
// prescribes; a move of length 1 is one step of one pixel. Every step that
// lands on a pixel of the target colour repaints it in the new colour.
#include "field/fractal.h"

#include "platform/random.h"
#include "platform/screen.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

struct MoveType {
    int8_t dx, dy;               // the single step
    uint8_t sub[4], alt[4];      // the four sub-moves, default and alternative
};

// Index 0 unused: types are 1..8. Types 1, 2 run right, 3, 4 left, 5, 6 down,
// 7, 8 up; the alternative of a sub-move is the other type of its direction,
// so random turns change the shape but never the end point.
const MoveType MoveTable[9] = {
    {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {1, 0, {8, 2, 5, 2}, {7, 1, 6, 1}},
    {1, 0, {1, 6, 1, 7}, {2, 5, 2, 8}},
    {-1, 0, {4, 7, 4, 6}, {3, 8, 3, 5}},
    {-1, 0, {5, 3, 8, 3}, {6, 4, 7, 4}},
    {0, 1, {1, 6, 4, 6}, {2, 5, 3, 5}},
    {0, 1, {5, 3, 5, 2}, {6, 4, 6, 1}},
    {0, -1, {8, 2, 8, 3}, {7, 1, 7, 4}},
    {0, -1, {4, 7, 1, 7}, {3, 8, 2, 8}},
};

constexpr int SpeakerHz = 500;

// The weapons' channels would flash past in one frame on a modern machine:
// after every `length` single steps the curve pauses this long, so a curve of
// length 256 takes about 0.7 s and one of 512 about 1.4 s. Icons are not paced.
constexpr int64_t FractalPaceMicroseconds = 2800;

// The state of one curve, shared by every level of the recursion.
struct CurveWalk {
    int16_t cx, cy;
    uint8_t newColour, targetColour;
    bool randomised;
    bool speakerOn;
    bool paced;
    uint32_t stepsSincePace;
    uint32_t paceInterval;
    uint32_t steps;
    ImpactBoxRecord* box;
    platform::Screen* screen;
};

CurveWalk Walk;

void FractalStep(const MoveType& move) {
    Walk.cx = static_cast<int16_t>(Walk.cx + move.dx);
    Walk.cy = static_cast<int16_t>(Walk.cy + move.dy);
    ++Walk.steps;
    if (Walk.paced && ++Walk.stepsSincePace >= Walk.paceInterval) {
        Walk.stepsSincePace = 0;
        PaceAnimation(FractalPaceMicroseconds);
    }
    uint16_t ux = static_cast<uint16_t>(Walk.cx);
    uint16_t uy = static_cast<uint16_t>(Walk.cy);
    if (ux < FieldLeft || ux > FieldRight || uy > FieldBottom) return;
    // Inside the field, so the screen's bytes can be read and written directly.
    uint8_t& pixel = Walk.screen->pixels[uy][ux];
    if (pixel != Walk.targetColour) return;
    // The ground is never cut above the battlefield; icons may paint there.
    if (Walk.newColour == 0 && Walk.cy < FieldTop) return;
    if (Walk.newColour == 0 && SoundFx && !Walk.speakerOn) {
        Sound(SpeakerHz);
        Walk.speakerOn = true;
    }
    pixel = Walk.newColour;
    ImpactBoxRecord& box = *Walk.box;
    if (Walk.cx < box.BoxLeft) box.BoxLeft = Walk.cx;
    if (Walk.cx > box.BoxRight) box.BoxRight = Walk.cx;
    if (Walk.cy > box.BoxBottom) box.BoxBottom = Walk.cy;
}

void FractalMove(uint8_t type, uint16_t a) {
    const MoveType& move = MoveTable[type];
    if (a == 0) return;  // a move of length 0 would never end
    if (a == 1) {
        FractalStep(move);
        return;
    }
    uint16_t h = a / 2;
    for (int i = 0; i < 4; ++i) {
        uint8_t sub = move.sub[i];
        if (Walk.randomised && platform::Random(10) % 2 == 1) sub = move.alt[i];
        FractalMove(sub, h);
    }
    // The speaker falls silent after every group of four sub-moves; it is
    // only switched when it actually sounds, which is the same to the ear.
    if (Walk.speakerOn) {
        NoSound();
        Walk.speakerOn = false;
    }
}

}  // namespace

void DrawFractalCurve(uint8_t direction, int16_t x, int16_t y, uint16_t length,
                      uint8_t newColour, uint8_t targetColour, bool randomised,
                      ImpactBoxRecord& box) {
    ClearImpactBox(box);
    Walk.cx = x;
    Walk.cy = y;
    Walk.steps = 0;
    if (direction >= 1 && direction <= 8) {
        Walk.newColour = newColour;
        Walk.targetColour = targetColour;
        Walk.randomised = randomised;
        Walk.speakerOn = false;
        Walk.paced = newColour == 0;
        Walk.stepsSincePace = 0;
        Walk.paceInterval = length;
        Walk.box = &box;
        Walk.screen = &platform::TheScreen();
        FractalMove(direction, length);
        if (Walk.speakerOn) NoSound();
        Walk.speakerOn = false;
    }
    if (box.BoxLeft < FieldLeft) box.BoxLeft = FieldLeft;
    if (box.BoxRight > FieldRight) box.BoxRight = FieldRight;
    if (box.BoxBottom > FieldBottom) box.BoxBottom = FieldBottom;
}

FractalWalkSummary LastFractalWalk() { return {Walk.cx, Walk.cy, Walk.steps}; }
