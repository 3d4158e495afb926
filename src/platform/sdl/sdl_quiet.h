// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps the standard error stream shut while system libraries start: ALSA,
// the sound servers' client libraries and the display libraries print their
// own complaints there (a missing card, no runtime folder), which the player
// cannot act on. The program says itself what failed.
#pragma once

namespace platform {

class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_;
};

}  // namespace platform
