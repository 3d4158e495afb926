// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's message box for what the program says at its start.
#pragma once

#include <string>

#include "platform/start_notice.h"

namespace platform {

// Shows `message` in SDL's simple message box (an error or a warning, titled
// with the game's name) and waits until the player closes it. Shows nothing
// where no display is named or SDL is asked for a driver that shows nothing
// (dummy, offscreen): the standard error is all there is then.
void ShowSdlStartNotice(StartNoticeKind kind, const std::string& message);

}  // namespace platform
