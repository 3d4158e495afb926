// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/window_icon.h"

#include <cstring>
#include <memory>

#include "core/state.h"
#include "field/tanks.h"
#include "platform/devices.h"
#include "platform/screen.h"

namespace {

constexpr uint8_t IconPlayer = 1;
constexpr int16_t IconAngle = AngleUpRight;  // the barrel raised to the upper right
constexpr int IconZoom = 2;
constexpr int IconArea = TankIconSize / IconZoom;
// The tank's place on the screen: its hull's bottom row in the area's lower
// part, so that the barrel fits above it.
constexpr int16_t TankX = IconArea / 2 - 1;
constexpr int16_t TankY = IconArea - 5;

}  // namespace

std::vector<uint32_t> DrawTankIcon() {
    platform::Screen& screen = platform::TheScreen();
    auto before = std::make_unique<platform::Screen>(screen);
    PlayerRecord saved = Players[IconPlayer];
    Players[IconPlayer].X = TankX;
    Players[IconPlayer].Y = TankY;
    Players[IconPlayer].Angle = IconAngle;
    Players[IconPlayer].Men = 100;
    Players[IconPlayer].Ammo[1] = 1;  // armed: no white flag on the barrel
    platform::SetFillColour(0);
    platform::FillBar(0, 0, IconArea - 1, IconArea - 1);
    DrawTank(IconPlayer, 1, PoseStanding);

    std::vector<uint32_t> icon(static_cast<size_t>(TankIconSize) * TankIconSize);
    for (int y = 0; y < TankIconSize; ++y) {
        for (int x = 0; x < TankIconSize; ++x) {
            auto index = static_cast<uint8_t>(platform::GetPixel(x / IconZoom, y / IconZoom));
            // The sky around the tank is left transparent.
            icon[static_cast<size_t>(y * TankIconSize + x)] =
                index == 0 ? 0 : platform::PresentedColour(screen, index) | 0xFF000000u;
        }
    }
    Players[IconPlayer] = saved;
    screen = *before;
    return icon;
}

void ShowTankIcon() {
    std::vector<uint32_t> icon = DrawTankIcon();
    platform::SetWindowIcon(icon.data(), TankIconSize, TankIconSize);
}
