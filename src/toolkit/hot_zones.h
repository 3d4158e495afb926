// SPDX-License-Identifier: GPL-2.0-or-later
// Up to 50 numbered rectangles for mouse clicks, and the hit test.
#pragma once

#include <cstdint>

constexpr int HotZoneLimit = 50;

struct HotZone {
    uint16_t X1, Y1, X2, Y2;
    bool Active;
};

extern uint8_t HotZoneCount;                // the highest id that may be active
extern HotZone HotZones[HotZoneLimit + 1];  // 1..50; entry 0 unused

// Registers zone `id` (1..50) as the rectangle (x1, y1)-(x2, y2).
void AddHotZone(uint8_t id, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Makes zone `id` inactive.
void RemoveHotZone(uint8_t id);
// Makes every zone inactive.
void ClearHotZones();
// The id of the highest active zone under the cursor, 0 for none.
uint8_t HotZoneAt();
