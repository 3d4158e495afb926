// The real thing: a window, the keyboard, the mouse and the speaker through
// SDL. Only the files of this folder include SDL.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace platform
