// SPDX-License-Identifier: GPL-2.0-or-later
// Up to 50 numbered rectangles for mouse clicks, and the hit test.
#include "toolkit/hot_zones.h"

#include "toolkit/mouse.h"

#include "toolkit/graphics.h"

uint8_t HotZoneCount = 0;
HotZone HotZones[HotZoneLimit + 1];

namespace {

bool ValidZone(uint8_t id) { return id >= 1 && id <= HotZoneLimit; }

}  // namespace

void AddHotZone(uint8_t id, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!ValidZone(id)) return;
    HotZones[id] = HotZone{static_cast<uint16_t>(x1), static_cast<uint16_t>(y1),
                           static_cast<uint16_t>(x2), static_cast<uint16_t>(y2), true};
    HotZoneCount = static_cast<uint8_t>(Max(HotZoneCount, id));
}

// Only the highest zone lowers the count, and only by one.
void RemoveHotZone(uint8_t id) {
    if (!ValidZone(id)) return;
    HotZones[id].Active = false;
    if (id == HotZoneCount) --HotZoneCount;
}

void ClearHotZones() {
    HotZoneCount = HotZoneLimit;
    for (uint8_t id = HotZoneLimit; id >= 1; --id) RemoveHotZone(id);
}

// The highest-numbered active zone under the cursor wins; borders belong to
// the zone.
uint8_t HotZoneAt() {
    if (!MouseActive) return 0;
    uint16_t mx, my, buttons;
    MouseGetState(mx, my, buttons);
    for (int i = HotZoneCount; i >= 1; --i) {
        const HotZone& zone = HotZones[i];
        if (zone.Active && zone.X1 <= mx && mx <= zone.X2 && zone.Y1 <= my && my <= zone.Y2) {
            return static_cast<uint8_t>(i);
        }
    }
    return 0;
}
