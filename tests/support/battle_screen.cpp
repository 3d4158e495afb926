// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/battle_screen.h"

#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/panels.h"

namespace battletest {

// Brings up a repeatable battle screen and fills in players and ground for a test. The order
// matters: the standard palette would overwrite the battle's colours if loaded after them, and the
// game values follow ResetGameState so that they last. If graphics fail to start, the ASSERT
// leaves this function at once with the rest undone.
void StartBattleScreen(const std::string& speakerLog) {
    testsupport::StartHeadless("", "12:00:00", speakerLog);
    ToolkitInit();
    ASSERT_TRUE(StartGraphics(ProgramColourScheme));
    ResetGameState();
    SetStandardPalette();
    // The battle's sky, white and dark blue.
    platform::SetColourRegister(11, 16, 51, 63);
    platform::SetColourRegister(15, 63, 63, 63);
    platform::SetColourRegister(14, 0, 0, 32);
    ClearScreen(11);
    SoundFx = 0;
    SpeedFactor = 25;
    PlayerCount = 2;
    for (int k = 1; k <= MaxPlayers; ++k) TurnOrder[k] = static_cast<uint8_t>(k);
    TurnPosition = 1;
}

// PlayerCount stays as it is, 2 after StartBattleScreen, so a test with more players must raise
// it.
void SetUpPlayer(uint8_t p, int16_t x, int16_t y, int16_t angle) {
    PlayerRecord& player = Players[p];
    player.Name = "Player " + std::to_string(p);
    player.Human = 1;
    player.Men = 100;
    player.Angle = angle;
    player.Power = 1000;
    player.Weapon = 1;
    for (int16_t& units : player.Ammo) units = 0;
    player.Ammo[1] = 20;
    player.Points = 0;
    player.Money = 0;
    player.Wins = 0;
    player.X = x;
    player.Y = y;
}

void PaintGround(int x1, int y1, int x2, int y2) {
    platform::SetFillColour(13);
    platform::FillBar(x1, y1, x2, y2);
}

}  // namespace battletest
