// SPDX-License-Identifier: GPL-2.0-or-later
// The shortest click of a real mouse: a button's release that comes sooner
// than ShortestClickUs after its press is held back until then, so that a
// game that polls the buttons sees every click, however quick.
#pragma once

#include <cstdint>

namespace platform {

class ClickHold {
public:
    // Button `bit` (0 left, 1 right) went down or up at `nowUs`. True when
    // the button's state is to change now; false when the release is held
    // back (or the bit is no button).
    bool Change(int bit, bool down, int64_t nowUs);
    // A release is held back: true, with the moment it falls due. (A new
    // press ends such a click: take its release first, with any time.)
    bool ReleaseHeld(int64_t& dueUs) const;
    // The held release once it is due: true, with its button.
    bool TakeDueRelease(int64_t nowUs, int& bit);
    // Forgets a held release (both buttons are let go some other way).
    void DropHeldRelease() { heldBit_ = -1; }

private:
    int64_t pressedAtUs_[2] = {0, 0};
    int heldBit_ = -1;
    int64_t heldDueUs_ = 0;
};

}  // namespace platform
