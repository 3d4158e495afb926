// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit's drawing and hit tests on the headless backend: drawing a
// whole menu, moving its highlight, and finding the hot zone under the cursor.
#include <benchmark/benchmark.h>

#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/hot_zones.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu.h"
#include "toolkit/mouse.h"

namespace {

// Each benchmark calls this before its timed loop, so the setup cost stays out of the measured
// time.
void StartToolkit() {
    testsupport::StartHeadless();
    ToolkitInit();
    StartGraphics(ProgramColourScheme);
    SetStandardPalette();
}

MenuList BenchMenu() {
    MenuList menu{};
    menu.Title = "Choose a weapon";
    menu.Count = 15;
    // Items are numbered from 1, so entry 0 stays empty.
    for (int i = 1; i <= 15; ++i) menu.Items[i] = "  Item number " + std::to_string(i);
    menu.FrameX = 100;
    menu.FrameY = 20;
    menu.FrameW = 440;
    menu.FrameH = 440;
    menu.ItemX = 130;
    menu.ItemY = 60;
    menu.LastItemY = 430;
    menu.ItemPitch = 26;
    menu.ItemW = 380;
    menu.ItemH = 22;
    return menu;
}

void BM_DrawMenu(benchmark::State& state) {
    StartToolkit();
    MenuList menu = BenchMenu();
    for (auto _ : state) DrawMenu(menu);
}
BENCHMARK(BM_DrawMenu);

void BM_MoveMenuHighlight(benchmark::State& state) {
    StartToolkit();
    MenuList menu = BenchMenu();
    // The whole menu is drawn once before timing starts, so the loop measures highlight moves
    // alone.
    DrawMenu(menu);
    uint8_t item = 1;
    for (auto _ : state) {
        // Steps through 1 to 15 and wraps: item 1 gives 2, item 15 gives 1. The 15 must match the
        // menu's Count.
        uint8_t next = static_cast<uint8_t>(item % 15 + 1);
        MoveMenuHighlight(next, item, menu);
        item = next;
    }
}
BENCHMARK(BM_MoveMenuHighlight);

void BM_HotZoneAtFullTable(benchmark::State& state) {
    StartToolkit();
    MouseCursor(CursorOn);
    // Zones start 10 pixels apart and end 5 pixels on, so they never overlap: zone 1 runs from x
    // 10 to 15, zone 2 from 20.
    for (uint8_t id = 1; id <= HotZoneLimit; ++id) {
        AddHotZone(id, static_cast<int16_t>(id * 10), 0, static_cast<int16_t>(id * 10 + 5), 5);
    }
    MouseSetPos(15, 3);  // zone 1, tried last
    // DoNotOptimize keeps the compiler from discarding the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(HotZoneAt());
}
BENCHMARK(BM_HotZoneAtFullTable);

}  // namespace
