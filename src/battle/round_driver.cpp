// SPDX-License-Identifier: GPL-2.0-or-later
// The round driver: sets up a game, runs its turns until it is over and pays
// the survivors.
#include "battle/round_driver.h"

#include <cmath>

#include "battle/battle_keys.h"
#include "battle/battle_mouse.h"
#include "battle/battle_payout.h"
#include "battle/computer_turn.h"
#include "battle/fire_shot.h"
#include "core/rounding.h"
#include "core/state.h"
#include "field/landscape.h"
#include "field/panels.h"
#include "field/tank_fall.h"
#include "field/tanks.h"
#include "platform/devices.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "screens/title_notice.h"
#include "toolkit/awaited.h"
#include "toolkit/graphics.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/timing.h"

namespace {

constexpr int MaxWind = 1000;
// The battle's sky and the frame's light and dark edges (red, green, blue).
constexpr uint8_t SkyRGB[3] = {SkyRed, SkyGreen, SkyBlue};
constexpr uint8_t BevelLightRGB[3] = {63, 63, 63};
constexpr uint8_t BevelDarkRGB[3] = {0, 0, 32};

void ChooseWalls() {
    bool randomWalls = ReflectingWalls == 1 && platform::Random(20) % 2 == 1;
    WallsThisRound = (ReflectingWalls == 2 || randomWalls) ? 1 : 0;
}

// A random permutation of the players: each tank's place from the left.
void ShuffleTurnOrder() {
    for (int i = 1; i <= PlayerCount; ++i) {
        bool repeated;
        do {
            TurnOrder[i] = static_cast<uint8_t>(platform::Random(PlayerCount) + 1);
            repeated = false;
            for (int j = 1; j < i; ++j) repeated = repeated || TurnOrder[j] == TurnOrder[i];
        } while (repeated);
    }
}

// The leftmost tank that holds a weapon begins; the match loop starts a
// battle only when somebody holds one.
void ChooseFirstPlayer(BattleTurn& turn) {
    TurnPosition = 1;
    while (OutOfWeapons(TurnOrder[TurnPosition])) TurnPosition = static_cast<uint8_t>(TurnPosition + 1);
    turn.ActivePlayer = TurnOrder[TurnPosition];
}

// The fifth power keeps most winds gentle and a few near the full 1000.
void ChooseWind() {
    double w = 2 * platform::RandomReal() - 1;
    Wind = static_cast<int16_t>(RoundToInt(MaxWind * std::pow(w, 5)));
}

void SetColour(uint8_t index, const uint8_t rgb[3]) { platform::SetColourRegister(index, rgb[0], rgb[1], rgb[2]); }

void DrawBattlefield() {
    SetColour(ColourScheme.Background, SkyRGB);
    SetColour(ColourScheme.BevelLight, BevelLightRGB);
    SetColour(ColourScheme.BevelDark, BevelDarkRGB);
    ClearScreen(ColourScheme.Background);
    DrawThickBevel(0, 59, 639, 479, true);
    WaitRetrace();
    GenerateLandscape();
    PlaceTanks();
    SettleTanks(0, 0);
}

// The mouse panel only for a human who asked for it, and never while the
// mouse is switched off: nobody could use it or take it away again.
void ChooseMousePanel(const BattleTurn& turn) {
    MousePanelShown = MousePanelWanted && Players[turn.ActivePlayer].Human && !MouseDisabled;
}

void PlayComputerTurn(BattleTurn& turn) {
    if (turn.LeaveGame) return;
    ComputerTurn(turn.ActivePlayer);
    ShowInfoBar(static_cast<uint8_t>(turn.ActivePlayer));
    FireShot(turn.ActivePlayer);
}

// Nothing came in while a human is to move: the loop sleeps until input
// arrives or the next frame is due instead of polling flat out.
bool NothingHappened(const BattleTurn& turn) {
    if (!Players[turn.ActivePlayer].Human || turn.PassKey != KeyNone) return false;
    if (platform::KeyWaiting()) return false;
    return MouseDisabled || !MouseButtonDown();
}

}  // namespace

void SetUpBattle(BattleTurn& turn) {
    platform::Randomize();
    ChooseWalls();
    ShuffleTurnOrder();
    ChooseFirstPlayer(turn);
    TanksAlive = PlayerCount;
    turn.LeaveGame = false;
    turn.PassKey = KeyNone;
    turn.ClickRepeat = RepeatNone;
    turn.LastClick = 0;
    MousePanelShown = 0;
    MouseCursor(CursorOff);
    AttemptNumber = 1;
    ChooseWind();
    BattleErrorRate = ErrorRate;
    RhythmPause();
    SpeedFactor = Calibrate() / 100;
    DrawBattlefield();
    ChooseMousePanel(turn);
    if (GameNumber == 1) ShowTitleNotice();
    while (MouseButtonDown()) platform::WaitForInput();
    ShowInfoBar(static_cast<uint8_t>(turn.ActivePlayer));
}

void PlayTurnPass(BattleTurn& turn) {
    AwaitPlayer(Players[turn.ActivePlayer].Human ? turn.ActivePlayer : 0);
    turn.PassKey = ReadPassKey();
    StepClickRepeat(turn);
    if (DemoMode) {
        turn.LeaveGame = turn.PassKey != KeyNone;
        QuitMatch = turn.LeaveGame ? 1 : 0;
    } else {
        ActOnCommonKey(turn);
    }
    if (Players[turn.ActivePlayer].Human) {
        ActOnHumanKey(turn);
    } else {
        PlayComputerTurn(turn);
    }
}

bool BattleIsOver(const BattleTurn& turn) {
    return turn.LeaveGame || TanksAlive < 2 || AttemptNumber > MaxAttempts || NobodyCanFire();
}

void RunBattle() {
    BattleTurn turn{};
    SetUpBattle(turn);
    do {
        PlayTurnPass(turn);
        if (!BattleIsOver(turn) && NothingHappened(turn)) platform::WaitForInput();
    } while (!BattleIsOver(turn));
    AwaitPlayer(0);
    PayOutGame();
}
