// SPDX-License-Identifier: GPL-2.0-or-later
// The setup screen's names page: every player made a human with a typed name
// or a computer player with a personality, and reset for the match; and the
// ten computer players of the demonstration.
#include "screens/setup_names.h"

#include "core/format.h"
#include "core/glyphs.h"
#include "core/personalities.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/screen.h"
#include "screens/screen_text.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

// Takes the players one by one through the names page: reset for the match, asked human or
// computer, then given a typed name or a personality. The name a player already has steers the
// questions, since the reset leaves it alone and its first character decides which answer is
// preselected. SetUpDemoPlayers fills all players without asking anything. The two menus are
// shared and rebuilt before each use.
MenuList HumanMenu = {};
MenuList ComputerMenu = {};

namespace {

constexpr uint8_t ChoiceHuman = 1;
constexpr uint8_t ChoiceComputer = 2;
constexpr int StartAngle = AngleUpRight;
constexpr int StartMen = 100;
constexpr int StartGrenades = 20;
constexpr unsigned NameDoneToneHz = 400;
constexpr uint16_t NameDoneToneMs = 20;

// Rows are 35 pixels apart: player 1 at y 90, player 10 at y 405, inside the bevel from 70 to 440.
int16_t RowY(int i) { return static_cast<int16_t>(35 * i + 55); }

void DrawRowNumber(int i) { PutText(60, RowY(i), FormatInt(i, 3), static_cast<uint8_t>(i)); }

void DrawNamesPage() {
    DrawThickBevel(0, 0, 639, 479, false);
    platform::SetTextSize(2);
    PutShadowText(180, 20, "The names please", 14, 1);
    DrawThickBevel(20, 50, 619, 460, true);
    DrawBevel(50, 70, 400, 440, false);
    for (int i = 1; i <= PlayerCount; ++i) DrawRowNumber(i);
}

// An arrow with its shadow two pixels right and down. Drawing it again with both colours set to
// the background erases it, so the positions must not depend on the colours.
void DrawRowMarker(int i, uint8_t shadow, uint8_t colour) {
    platform::SetTextSize(2);
    PutText(70, RowY(i), std::string(1, ArrowRight), shadow);
    PutText(68, static_cast<int16_t>(RowY(i) - 2), std::string(1, ArrowRight), colour);
}

void ClearNameRow(int i) { FillBox(120, RowY(i), 390, static_cast<int16_t>(RowY(i) + 16), 0); }

// Typing a name: Backspace drops the last character, a character typed into
// a full name replaces its last one; Enter or a click ends the typing.
void TypeName(int i) {
    // Edits the stored name in place, so an earlier human name can be kept with Enter or changed.
    // The whole row is redrawn after each key, as a shorter name would leave old letters behind.
    PlayerRecord& player = Players[i];
    KeyCode k;
    do {
        k = ReadKeyCode();
        bool printable = k >= 32 && k <= 254;
        // Making room first keeps the name within MaxNameLength when the character is added below.
        // Backspace is not printable here, so it removes just one character from a full name.
        if (player.Name.size() >= MaxNameLength && printable) player.Name.pop_back();
        if (k == KeyBackspace) {
            if (!player.Name.empty()) player.Name.pop_back();
        } else if (printable) {
            player.Name.push_back(static_cast<char>(k));
        }
        ClearNameRow(i);
        DrawName(static_cast<uint8_t>(i), true);
    } while (k != KeyEnter && k != KeyClick);
    // The name is never left empty: player 10 becomes Player10.
    if (player.Name.empty()) player.Name = "Player" + FormatInt(i, 2);
    ClearNameRow(i);
    DrawName(static_cast<uint8_t>(i), false);
}

// Human must be tested before it is set: AskPlayer has just derived it from the old name, so 0
// means that name belongs to a computer player.
void AskHumanName(int i) {
    PlayerRecord& player = Players[i];
    // A player who was a personality starts with an empty name.
    if (player.Human == 0) player.Name.clear();
    player.Human = 1;
    ClearMenuFrame(HumanMenu);
    DrawName(static_cast<uint8_t>(i), true);
    TypeName(i);
}

void AskPersonality(int i) {
    PlayerRecord& player = Players[i];
    player.Human = 0;
    SetUpComputerMenu();
    uint8_t q = PersonalityIndex(player.Name);
    // A name that is no personality, such as one typed by a human, preselects the first item.
    if (q == 0) q = 1;
    DrawMenu(ComputerMenu);
    MoveMenuHighlight(q, 1, ComputerMenu);
    GlideToMenuItem(q, ComputerMenu);
    // q goes in as the preselected item and comes back as the chosen one, which then gives the
    // name.
    ChooseFromMenu(q, ComputerMenu);
    player.Name = ComputerMenu.Items[q];
    ClearMenuFrame(ComputerMenu);
    platform::SetTextSize(2);
    PutShadowText(120, RowY(i), player.Name, 14, static_cast<uint8_t>(i));
    // The human or computer menu stayed visible above the personalities until now; AskHumanName
    // clears it before the typing instead.
    ClearMenuFrame(HumanMenu);
}

void AskPlayer(int i) {
    ResetPlayerForMatch(i);
    PlayerRecord& player = Players[i];
    uint8_t h;
    // The mark at the start of a name tells a computer player from a human. This only sets the
    // starting answer; the branch taken below follows the player's choice.
    if (!player.Name.empty() && player.Name[0] == ComputerMark) {
        h = ChoiceComputer;
        player.Human = 0;
    } else {
        h = ChoiceHuman;
        player.Human = 1;
    }
    SetUpHumanMenu(i);
    DrawMenu(HumanMenu);
    MoveMenuHighlight(h, 1, HumanMenu);
    GlideToMenuItem(h, HumanMenu);
    ChooseFromMenu(h, HumanMenu);
    DrawRowMarker(i, 14, 6);
    if (h == ChoiceHuman) {
        AskHumanName(i);
    } else {
        AskPersonality(i);
    }
    DrawRowMarker(i, ColourScheme.Background, ColourScheme.Background);
    // The marker overlaps the "1" of row 10; erasing it would leave holes.
    DrawRowNumber(i);
    // The delay gives the tone its length, since Sound keeps on until NoSound.
    if (SoundFx) {
        Sound(NameDoneToneHz);
        Delay(NameDoneToneMs);
        NoSound();
    }
}

}  // namespace

// Name and Human are left untouched, because AskPlayer and SetUpDemoPlayers depend on them across
// the reset. The selected weapon is 1, the one item the player gets a stock of.
void ResetPlayerForMatch(int i) {
    PlayerRecord& player = Players[i];
    player.Money = StartMoney;
    player.Power = PresetPower;
    player.Angle = StartAngle;
    player.Wins = 0;
    player.Points = 0;
    player.Men = StartMen;
    player.Ammo[1] = StartGrenades;
    for (int w = 2; w <= ItemCount; ++w) player.Ammo[w] = 0;
    player.Weapon = 1;
}

void SetUpDemoPlayers() {
    PlayerCount = MaxPlayers;
    for (int i = 1; i <= MaxPlayers; ++i) {
        // Two players of each personality, in the order of the computer menu.
        Players[i].Name = PersonalityName((i + 1) / 2);
        Players[i].Human = 0;
        ResetPlayerForMatch(i);
        // Must follow the reset, which sets the money to StartMoney.
        Players[i].Money = MaxStartMoney;
    }
}

void SetUpHumanMenu(int i) {
    HumanMenu = {};
    HumanMenu.Title = "Player Nr." + FormatInt(i, 2);
    HumanMenu.Count = 2;
    HumanMenu.Items[1] = " Human";
    HumanMenu.Items[2] = " Computer";
    HumanMenu.FrameX = 420;
    HumanMenu.FrameY = 70;
    HumanMenu.FrameW = 160;
    HumanMenu.FrameH = 100;
    HumanMenu.ItemX = 445;
    HumanMenu.ItemY = 105;
    HumanMenu.LastItemY = 130;
    HumanMenu.ItemPitch = 20;
    HumanMenu.ItemW = 110;
    HumanMenu.ItemH = 20;
}

void SetUpComputerMenu() {
    ComputerMenu = {};
    ComputerMenu.Title = "Computerplayer";
    ComputerMenu.Count = PersonalityCount;
    for (int q = 1; q <= PersonalityCount; ++q) ComputerMenu.Items[q] = PersonalityName(q);
    ComputerMenu.FrameX = 420;
    ComputerMenu.FrameY = 210;
    ComputerMenu.FrameW = 160;
    ComputerMenu.FrameH = 240;
    ComputerMenu.ItemX = 440;
    ComputerMenu.ItemY = 255;
    ComputerMenu.ItemPitch = 35;
    // Derived from the count, so the last item follows the number of personalities: five give 255
    // + 4 * 35 = 395.
    ComputerMenu.LastItemY = static_cast<uint16_t>(ComputerMenu.ItemY + (PersonalityCount - 1) * ComputerMenu.ItemPitch);
    ComputerMenu.ItemW = 120;
    ComputerMenu.ItemH = 25;
}

uint8_t PersonalityIndex(const std::string& name) { return PersonalityOf(name); }

void DrawName(uint8_t i, bool withCursor) {
    std::string text = Players[i].Name;
    // A full name shows no cursor, as the next character replaces its last one instead of
    // following it.
    if (withCursor && text.size() < MaxNameLength) text += '_';
    PutShadowText(120, RowY(i), text, 14, i);
}

void RunNamesPage() {
    DrawNamesPage();
    MouseCursor(CursorShow);
    // PlayerCount must be settled before this page, since it fixes both the rows drawn and the
    // players asked.
    for (int i = 1; i <= PlayerCount; ++i) AskPlayer(i);
}
