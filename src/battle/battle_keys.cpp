// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the battle. The pages that the keys for everybody show stay on
// the top bar for a while or until a key, then the player's panel returns.
#include "battle/battle_keys.h"

#include "battle/aim_actions.h"
#include "battle/battle_mouse.h"
#include "battle/fire_shot.h"
#include "core/state.h"
#include "field/panels.h"
#include "field/player_status.h"
#include "field/tanks.h"
#include "platform/devices.h"
#include "screens/dialogs_questions.h"
#include "screens/game_status.h"
#include "screens/help_page.h"
#include "screens/lucky_shots.h"
#include "screens/title_notice.h"
#include "toolkit/mouse.h"
#include "toolkit/graphics.h"
#include "toolkit/timing.h"

namespace {

constexpr int32_t HelpPageHundredths = 1000;
constexpr int32_t StatusPageHundredths = 500;
constexpr uint16_t PagePollMilliseconds = 10;
constexpr int16_t PowerStep = 100;
constexpr int16_t AngleStep = 45;

// Keeps a page on the top bar until more than `hundredths` have passed or a
// key is waiting. A mouse button does not end it.
void HoldPage(int32_t hundredths) {
    int32_t start = ClockHundredths();
    while (ElapsedHundredths(start, ClockHundredths()) <= hundredths) {
        if (platform::KeyWaiting()) return;
        Delay(PagePollMilliseconds);
    }
}

// The cursor would stand over the page; the panel brings it back.
void HideCursorForPage() {
    if (MousePanelShown) MouseCursor(CursorOff);
}

// The page stays up for a while, the key that ended it is dropped, and the
// player's panel comes back.
void EndPage(const BattleTurn& turn, int32_t hundredths) {
    HoldPage(hundredths);
    DiscardKeys();
    ShowInfoBar(static_cast<uint8_t>(turn.ActivePlayer));
}

// The digits count tanks from the left: 1..9, and 0 for the tenth.
int TankPositionOfKey(KeyCode key) {
    if (key >= '1' && key <= '9') return key - '0';
    if (key == '0') return MaxPlayers;
    return 0;
}

void AskToLeave(BattleTurn& turn) {
    uint8_t p = static_cast<uint8_t>(turn.ActivePlayer);
    if (!PlayerPanelShown) {
        ShowInfoBar(p);
        return;
    }
    turn.LeaveGame = AskQuitGame();
    if (!turn.LeaveGame) ShowInfoBar(p);
}

}  // namespace

KeyCode ReadPassKey() {
    KeyCode key = KeyNone;
    while (platform::KeyWaiting()) key = ReadKeyCode();
    return key;
}

void ActOnCommonKey(BattleTurn& turn) {
    uint8_t p = static_cast<uint8_t>(turn.ActivePlayer);
    KeyCode key = turn.PassKey;
    int position = TankPositionOfKey(key);
    if (position > 0) {
        if (position > PlayerCount) return;
        HideCursorForPage();
        ShowPlayerStatus(TurnOrder[position]);
        EndPage(turn, StatusPageHundredths);
        return;
    }
    switch (key) {
    case KeyF1:
        HideCursorForPage();
        ShowHelpPage();
        EndPage(turn, HelpPageHundredths);
        break;
    case KeySpace:
        HideCursorForPage();
        ShowGameStatus(AttemptNumber, BattleErrorRate);
        EndPage(turn, StatusPageHundredths);
        break;
    case 'A':
    case 'a':
        ShowTitleNotice();
        ShowInfoBar(p);
        break;
    case 'L':
    case 'l':
        ShowLuckyShots(1);
        ShowInfoBar(p);
        break;
    case KeyEsc:
        AskToLeave(turn);
        break;
    default:
        break;
    }
}

void ActOnHumanKey(BattleTurn& turn) {
    uint8_t p = static_cast<uint8_t>(turn.ActivePlayer);
    const PlayerRecord& player = Players[p];
    switch (turn.PassKey) {
    case KeyEnter: FireShot(turn.ActivePlayer); break;
    case KeyTab: StepWeapon(p, +1); break;
    case KeyShiftTab: StepWeapon(p, -1); break;
    case KeyUp: SetPower(static_cast<int16_t>(player.Power + 1), SoundFx); break;
    case KeyDown: SetPower(static_cast<int16_t>(player.Power - 1), SoundFx); break;
    case KeyLeft: SetAngle(static_cast<int16_t>(player.Angle + 1), SoundFx); break;
    case KeyRight: SetAngle(static_cast<int16_t>(player.Angle - 1), SoundFx); break;
    case KeyPgUp: SetPower(static_cast<int16_t>(player.Power + PowerStep), SoundFx); break;
    case KeyPgDn: SetPower(static_cast<int16_t>(player.Power - PowerStep), SoundFx); break;
    case KeyHome: FullPower(p); break;
    case KeyEnd: PresetPowerAgain(); break;
    case KeyIns: SetAngle(static_cast<int16_t>(Min(player.Angle + AngleStep, AngleLeft)), SoundFx); break;
    case KeyDel: SetAngle(static_cast<int16_t>(Max(player.Angle - AngleStep, AngleRight)), SoundFx); break;
    case 'I':
    case 'i': MirrorBarrel(p); break;
    case 'W':
    case 'w': BarrelToDiagonal(p); break;
    case KeyClick: ActOnClick(turn); break;
    default: break;
    }
}
