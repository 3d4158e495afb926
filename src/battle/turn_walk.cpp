// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/turn_walk.h"

#include "core/state.h"
#include "platform/random.h"

namespace {

bool PositionAlive(int k) { return !IsDestroyed(TurnOrder[k]); }

int16_t PositionY(int k) { return Players[TurnOrder[k]].Y; }

// The player q != p whose living tank stands highest above the bottom row;
// ties go to the smaller number; 0 when there is none.
int HighestPlayer(int p, bool skipParachutes) {
    int best = 0;
    int bestY = FieldBottom;
    for (int q = 1; q <= PlayerCount; ++q) {
        if (q == p || IsDestroyed(q)) continue;
        if (skipParachutes && HasParachute(q)) continue;
        if (Players[q].Y < bestY) {
            best = q;
            bestY = Players[q].Y;
        }
    }
    return best;
}

}  // namespace

int NextAlivePosition(int k) {
    int d = k;
    do {
        d = d % PlayerCount + 1;
    } while (d != k && !PositionAlive(d));
    return d;
}

int PrevAlivePosition(int k) {
    int d = k;
    do {
        d = d == 1 ? PlayerCount : d - 1;
    } while (d != k && !PositionAlive(d));
    return d;
}

int LeaderPosition(int k) {
    int best = 0;
    uint8_t bestWins = 0;
    int32_t bestPoints = 0;
    for (int i = 1; i <= PlayerCount; ++i) {
        if (i == k || !PositionAlive(i)) continue;
        const PlayerRecord& tank = Players[TurnOrder[i]];
        if (tank.Wins > bestWins || (tank.Wins == bestWins && tank.Points >= bestPoints)) {
            best = i;
            bestWins = tank.Wins;
            bestPoints = tank.Points;
        }
    }
    // With no other tank alive there is nobody to lead; the caller's own
    // position keeps every use of the result inside TurnOrder.
    return best == 0 ? k : best;
}

int HighestTarget(int p) {
    int q = HighestPlayer(p, true);
    if (q == 0) q = HighestPlayer(p, false);
    if (q != 0) return q;
    do {
        q = platform::Random(PlayerCount) + 1;
    } while (q == p || IsDestroyed(q));
    return q;
}

uint16_t HeightAboveRight(int k) {
    const int16_t y0 = PositionY(k);
    uint16_t sum = 0;
    for (int d = NextAlivePosition(k); d > k; d = NextAlivePosition(d)) {
        if (PositionY(d) < y0) sum = static_cast<uint16_t>(sum + (y0 - PositionY(d)));
    }
    return sum;
}

uint16_t HeightAboveLeft(int k) {
    const int16_t y0 = PositionY(k);
    uint16_t sum = 0;
    for (int d = PrevAlivePosition(k); d < k; d = PrevAlivePosition(d)) {
        if (PositionY(d) < y0) sum = static_cast<uint16_t>(sum + (y0 - PositionY(d)));
    }
    return sum;
}
