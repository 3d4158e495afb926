// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/weapon_effects.h"

#include <algorithm>

#include "core/rounding.h"
#include "field/fractal.h"
#include "weapons/earthquake.h"
#include "weapons/explosions.h"
#include "weapons/tunnels.h"

namespace {

// Directions of the fractal channel: a move to the right or to the left.
constexpr uint8_t ChannelRight = 2;
constexpr uint8_t ChannelLeft = 3;
// The fractal channel is this many times the weapon's radius long (256 or 512).
constexpr int ChannelLengthPerRadius = 64;
// The crack is this many times the shooter's power long.
constexpr int CrackLengthPerPower = 20;

// The special weapons' boxes take in the crater of the flash, clamped to the
// field, in this order.
void WidenByCrater(ImpactBoxRecord& box, int16_t rx, int16_t ry, int16_t radius) {
    box.BoxLeft = static_cast<int16_t>(std::min<int>(box.BoxLeft, std::max(FieldLeft, rx - radius)));
    box.BoxRight = static_cast<int16_t>(std::max<int>(box.BoxRight, std::min(FieldRight, rx + radius)));
    box.BoxBottom = static_cast<int16_t>(std::min<int>(FieldBottom, std::max<int>(box.BoxBottom, ry + radius)));
}

}  // namespace

ImpactBoxRecord RunWeaponEffect(uint8_t p, uint8_t kind, int16_t radius, const ShotFlight& flight) {
    int16_t rx = static_cast<int16_t>(RoundToInt(flight.ShotX));
    int16_t ry = static_cast<int16_t>(RoundToInt(flight.ShotY));
    if (kind == KindBlast) return PlainBlast(rx, ry, radius);

    SpecialFlash(rx, ry, radius);
    ImpactBoxRecord box;
    ClearImpactBox(box);
    switch (kind) {
    case KindEarthquake: {
        // The crack's length wraps in 16 bits like the old counter did; the
        // power is at most 1000, so 20000 fits.
        auto length = static_cast<uint16_t>(CrackLengthPerPower * Players[p].Power);
        QuakeEffect(flight.ShotX, flight.ShotY, flight.ShotVX, flight.ShotVY, length, 0,
                    GroundColour, box);
        QuakeShake(p, box);
        break;
    }
    case KindBouncer:
        BounceEffect(flight.ShotX, flight.ShotY, flight.ShotVX, flight.ShotVY, box);
        break;
    case KindChainReaction:
    case KindJulia: {
        uint8_t direction = flight.ShotVX > 0 ? ChannelRight : ChannelLeft;
        auto length = static_cast<uint16_t>(ChannelLengthPerRadius * radius);
        DrawFractalCurve(direction, rx, ry, length, 0, GroundColour, kind == KindChainReaction, box);
        break;
    }
    case KindCaveman:
        CavemanEffect(rx, ry, flight.ShotVX, box);
        break;
    default:
        break;
    }
    WidenByCrater(box, rx, ry, radius);
    return box;
}
