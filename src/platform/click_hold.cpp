// SPDX-License-Identifier: GPL-2.0-or-later
// Releases held back until the shortest click has passed.
#include "platform/click_hold.h"

#include "platform/input_state.h"

namespace platform {

bool ClickHold::Change(int bit, bool down, int64_t nowUs) {
    if (bit < 0 || bit > 1) return false;
    if (down) {
        pressedAtUs_[bit] = nowUs;
        return true;
    }
    // A release exactly ShortestClickUs after the press is no longer held back.
    if (nowUs - pressedAtUs_[bit] < ShortestClickUs) {
        heldBit_ = bit;
        // Counted from the press, not from this release, so holding back never stretches a click
        // beyond the minimum.
        heldDueUs_ = pressedAtUs_[bit] + ShortestClickUs;
        return false;
    }
    return true;
}

bool ClickHold::ReleaseHeld(int64_t& dueUs) const {
    // Written even when nothing is held; meaningful only on true.
    dueUs = heldDueUs_;
    return heldBit_ >= 0;
}

bool ClickHold::TakeDueRelease(int64_t nowUs, int& bit) {
    if (heldBit_ < 0 || nowUs < heldDueUs_) return false;
    bit = heldBit_;
    // Emptying the slot hands each held release out once.
    heldBit_ = -1;
    return true;
}

}  // namespace platform
