// SPDX-License-Identifier: GPL-2.0-or-later
// The records and tables of the whole run: players, weapons, settings, the
// lucky shots and the variables of the current match, game and turn. Every
// subsystem reads and writes them directly, players by number 1..10 and
// weapon-table items by number 1..13.
#pragma once

#include <cstdint>
#include <string>

#include "core/range_array.h"

constexpr int MaxPlayers = 10;
constexpr int ItemCount = 13;
constexpr int WeaponCount = 10;  // items 1..10 are weapons, 11..13 defensive
constexpr int ItemHandGrenade = 1;
constexpr int ItemSmallNuke = 2;  // "5 kT Nuke"
constexpr int ItemBigNuke = 3;    // "5 MT Nuke"
constexpr int ItemPingPongRook = 5;
constexpr int ItemParachute = 11;
constexpr int ItemQuakeProtection = 12;
constexpr int ItemShield = 13;
constexpr int MaxNameLength = 15;
constexpr int MaxWeaponNameLength = 30;
constexpr int32_t MaxStartMoney = 100000;
constexpr int MaxAttempts = 20;
// A tank fires with at most this much power per man it has left.
constexpr int PowerPerMan = 10;

// The battlefield proper.
constexpr int FieldLeft = 4;
constexpr int FieldRight = 635;
constexpr int FieldTop = 63;
constexpr int FieldBottom = 475;
// The colour index of the ground; everything else on the field is sky,
// tanks or drawings.
constexpr uint8_t GroundColour = 13;
// The battlefield's sky (red, green, blue of 0..63).
constexpr int SkyRed = 16, SkyGreen = 51, SkyBlue = 63;

// The character in front of a computer personality's name.
constexpr char ComputerMark = static_cast<char>(254);

struct PlayerRecord {
    std::string Name;  // at most 15 characters, code page 437
    uint8_t Human;
    int16_t Men;
    int16_t Angle;
    int16_t Power;
    uint8_t Weapon;
    RangeArray<int16_t, 1, ItemCount> Ammo;
    int32_t Points;
    int32_t Money;
    uint8_t Wins;
    int16_t X;
    int16_t Y;
};

// How the firing routine treats an item.
constexpr uint8_t KindBlast = 0;
constexpr uint8_t KindEarthquake = 1;
constexpr uint8_t KindBouncer = 2;
constexpr uint8_t KindChainReaction = 3;
constexpr uint8_t KindJulia = 4;
constexpr uint8_t KindCaveman = 5;
constexpr uint8_t KindDefensive = 6;

struct WeaponRecord {
    std::string Name;  // at most 30 characters
    int16_t Price;
    uint8_t Amount;
    int16_t Radius;
    uint8_t Kind;
};

struct ScoreEntry {
    std::string Name;  // at most 15 characters
    int32_t Score;
};

struct ImpactBoxRecord {
    int16_t BoxLeft;
    int16_t BoxRight;
    int16_t BoxBottom;
};

struct ClockReading {
    uint16_t Hour, Minute, Second, Hundredth;
};

struct PaletteTable {
    uint8_t Red[16];
    uint8_t Green[16];
    uint8_t Blue[16];
};

// Players and weapons.
extern RangeArray<PlayerRecord, 1, MaxPlayers> Players;
extern RangeArray<WeaponRecord, 1, ItemCount> WeaponTable;

// Settings.
extern uint8_t ReflectingWalls;  // 0 no, 1 random per game, 2 yes
extern uint8_t WallsThisRound;
extern uint8_t ShowTrace;
extern uint8_t SoundFx;
extern uint8_t FlightSoundFx;
extern uint8_t GamesPerMatch;
extern uint8_t PlayerCount;
extern int32_t StartMoney;
extern int16_t PresetPower;
extern double ErrorRate;
extern uint8_t MouseDisabled;
extern uint8_t DemoMode;
extern uint8_t ShowUsage;
// 1 when the settings or score file exists but could not be read at start:
// the save at the end then leaves the player's file alone.
extern uint8_t SettingsFileKept;
extern uint8_t ScoreFileKept;

// The lucky shots, highest score first.
extern RangeArray<ScoreEntry, 1, 10> ScoreTable;

// Match, game and turn.
extern uint8_t GameNumber;
extern uint8_t QuitMatch;
extern RangeArray<uint8_t, 1, MaxPlayers> TurnOrder;
extern uint8_t TurnPosition;
extern uint8_t AttemptNumber;
extern uint8_t TanksAlive;
extern int16_t Wind;
extern double BattleErrorRate;
extern int16_t ShotDamage;
extern RangeArray<int16_t, FieldLeft, FieldRight> SurfaceY;
extern uint8_t PlayerPanelShown;
extern uint8_t MousePanelShown;
extern uint8_t MousePanelWanted;
extern int32_t SpeedFactor;
extern ClockReading StartTime;
extern PaletteTable StandardPalette;
extern ImpactBoxRecord ImpactBox;

// Sets the defaults of the settings (all but WallsThisRound), the default
// lucky shots, MousePanelWanted = 0, and fills the weapon table.
void ResetGameState();
// Brings every record of this file into its state at program start (tests).
void ClearGameState();

// Player p's tank has no men left.
bool IsDestroyed(int p);
// Player p holds none of item w.
bool LacksItem(int p, int w);
// Player p holds none of the ten weapons.
bool OutOfWeapons(int p);
// No player of the match holds a weapon.
bool NobodyCanFire();
// Player p holds a parachute.
bool HasParachute(int p);
// Player p holds a quake protection.
bool HasQuakeProtection(int p);
// Player p holds a protection shield.
bool HasShield(int p);
// The greatest launch power of player p's tank: PowerPerMan x Men.
int MaxPower(int p);
// Cuts the tank's Power to what its Men can still give after a loss of men.
void CapPower(PlayerRecord& tank);

// An empty impact box: BoxLeft 635, BoxRight 4, BoxBottom 63.
void ClearImpactBox(ImpactBoxRecord& box);
