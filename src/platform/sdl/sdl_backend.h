// SPDX-License-Identifier: GPL-2.0-or-later
// The real thing: a window, the keyboard, the mouse and the speaker through
// SDL. Only the files of this folder include SDL.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// The backend of the real window, keyboard, mouse and speaker.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace platform
