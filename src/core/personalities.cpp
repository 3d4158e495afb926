// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the computer personalities.
#include "core/personalities.h"

#include "core/state.h"

namespace {

// Turns a personality number into a player name and back; the reverse search compares whole names,
// mark included. The blank entry 0 lets q index the words directly.
const char* const PersonalityWords[PersonalityCount + 1] = {
    "", "Obliterant", "Parabolo", "Rook", "Vexor", "Pudge",
};

}  // namespace

std::string PersonalityName(int q) {
    if (q < 1 || q > PersonalityCount) return "";
    return std::string(1, ComputerMark) + PersonalityWords[q];
}

uint8_t PersonalityOf(const std::string& name) {
    for (uint8_t q = 1; q <= PersonalityCount; ++q) {
        if (name == PersonalityName(q)) return q;
    }
    return 0;
}
