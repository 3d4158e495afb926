// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/state.h"

#include <algorithm>

// Holds the single shared copy of the run's state, which other code reads and writes directly.
// ResetGameState supplies the defaults that loaded files may then replace, while ClearGameState
// zeroes everything. The small queries work out their answers from Men and Ammo on each call, so
// they follow a direct write at once.
RangeArray<PlayerRecord, 1, MaxPlayers> Players;
RangeArray<WeaponRecord, 1, ItemCount> WeaponTable;

uint8_t ReflectingWalls;
uint8_t WallsThisRound;
uint8_t ShowTrace;
uint8_t SoundFx;
uint8_t FlightSoundFx;
uint8_t GamesPerMatch;
uint8_t PlayerCount;
int32_t StartMoney;
int16_t PresetPower;
double ErrorRate;
uint8_t MouseDisabled;
uint8_t DemoMode;
uint8_t ShowUsage;
uint8_t SettingsFileKept;
uint8_t ScoreFileKept;

RangeArray<ScoreEntry, 1, 10> ScoreTable;

uint8_t GameNumber;
uint8_t QuitMatch;
RangeArray<uint8_t, 1, MaxPlayers> TurnOrder;
uint8_t TurnPosition;
uint8_t AttemptNumber;
uint8_t TanksAlive;
int16_t Wind;
double BattleErrorRate;
int16_t ShotDamage;
RangeArray<int16_t, FieldLeft, FieldRight> SurfaceY;
uint8_t PlayerPanelShown;
uint8_t MousePanelShown;
uint8_t MousePanelWanted;
int32_t SpeedFactor;
ClockReading StartTime;
PaletteTable StandardPalette;
ImpactBoxRecord ImpactBox;

namespace {

// The order is the item numbering: entry w - 1 describes item w, so the ten weapons must stay
// ahead of the three defensive items.
const WeaponRecord DefaultWeapons[ItemCount] = {
    {"HandGrenade", 1000, 100, 4, KindBlast},
    {"5 kT Nuke", 2000, 10, 30, KindBlast},
    {"5 MT Nuke", 10000, 1, 100, KindBlast},
    {"Earthquake", 5000, 1, 30, KindEarthquake},
    {"Ping Pong Rook", 5000, 5, 10, KindBouncer},
    {"ChainReactionInducer 256", 5000, 1, 4, KindChainReaction},
    {"ChainReactionInducer 512", 10000, 1, 8, KindChainReaction},
    {"Julia 256", 5000, 1, 4, KindJulia},
    {"Julia 512", 10000, 1, 8, KindJulia},
    {"Captain Caveman", 20000, 1, 5, KindCaveman},
    {"Parachute", 10000, 1, 0, KindDefensive},
    {"Quake Protection", 10000, 1, 0, KindDefensive},
    {"Protection Shield", 20000, 1, 0, KindDefensive},
};

// "Tank" and the entry's number right-aligned in two places.
std::string DefaultScoreName(int entry) {
    // Entry 7 gives "Tank 7" and entry 10 "Tank10"; the padding length is unsigned, so a number
    // may have two digits at most.
    std::string number = std::to_string(entry);
    return "Tank" + std::string(2 - number.size(), ' ') + number;
}

}  // namespace

// Must run before LoadSettings and LoadScoreTable: it overwrites the values they read and clears
// the flags that keep an unreadable file from being replaced.
void ResetGameState() {
    ReflectingWalls = 1;
    ShowTrace = 1;
    SoundFx = 1;
    FlightSoundFx = 0;
    GamesPerMatch = 10;
    PlayerCount = 2;
    StartMoney = 0;
    PresetPower = 250;
    ErrorRate = 10.0;
    MouseDisabled = 0;
    DemoMode = 0;
    ShowUsage = 0;
    SettingsFileKept = ScoreFileKept = 0;
    for (int i = 1; i <= 10; ++i) {
        ScoreTable[i].Name = DefaultScoreName(i);
        // Runs from 10000 down to 1000, which keeps the table best first.
        ScoreTable[i].Score = 11000 - 1000 * i;
    }
    MousePanelWanted = 0;
    for (int w = 1; w <= ItemCount; ++w) WeaponTable[w] = DefaultWeapons[w - 1];
}

// Assigning fresh records also zeroes fields added to them later; a new plain variable needs its
// own line here.
void ClearGameState() {
    for (PlayerRecord& player : Players) player = PlayerRecord{};
    for (WeaponRecord& weapon : WeaponTable) weapon = WeaponRecord{};
    ReflectingWalls = WallsThisRound = ShowTrace = SoundFx = FlightSoundFx = 0;
    GamesPerMatch = PlayerCount = 0;
    StartMoney = 0;
    PresetPower = 0;
    ErrorRate = 0.0;
    MouseDisabled = DemoMode = ShowUsage = 0;
    SettingsFileKept = ScoreFileKept = 0;
    for (ScoreEntry& entry : ScoreTable) entry = ScoreEntry{};
    GameNumber = QuitMatch = TurnPosition = AttemptNumber = TanksAlive = 0;
    for (uint8_t& slot : TurnOrder) slot = 0;
    Wind = 0;
    BattleErrorRate = 0.0;
    ShotDamage = 0;
    for (int16_t& y : SurfaceY) y = 0;
    PlayerPanelShown = MousePanelShown = MousePanelWanted = 0;
    SpeedFactor = 0;
    StartTime = ClockReading{};
    StandardPalette = PaletteTable{};
    ImpactBox = ImpactBoxRecord{};
}

bool IsDestroyed(int p) { return Players[p].Men == 0; }

int MaxPower(int p) { return PowerPerMan * Players[p].Men; }

void CapPower(PlayerRecord& tank) {
    // With 25 men the limit is 250: a Power of 400 drops to 250, one of 200 stays.
    tank.Power = static_cast<int16_t>(std::min<int>(tank.Power, PowerPerMan * tank.Men));
}

bool LacksItem(int p, int w) { return Players[p].Ammo[w] == 0; }

// Stops at item 10, so a player left with only a parachute counts as out.
bool OutOfWeapons(int p) {
    for (int w = 1; w <= WeaponCount; ++w)
        if (!LacksItem(p, w)) return false;
    return true;
}

// Destroyed tanks are skipped, so ammunition they still hold does not count.
bool NobodyCanFire() {
    for (int p = 1; p <= PlayerCount; ++p)
        if (!IsDestroyed(p) && !OutOfWeapons(p)) return false;
    return true;
}

bool HasParachute(int p) { return Players[p].Ammo[ItemParachute] > 0; }
bool HasQuakeProtection(int p) { return Players[p].Ammo[ItemQuakeProtection] > 0; }
bool HasShield(int p) { return Players[p].Ammo[ItemShield] > 0; }

// The edges start crossed over, so the first painted pixel sets both sides: one at column 300
// gives 300..300. If nothing is painted, BoxLeft stays greater than BoxRight.
void ClearImpactBox(ImpactBoxRecord& box) {
    box.BoxLeft = FieldRight;
    box.BoxRight = FieldLeft;
    box.BoxBottom = FieldTop;
}
