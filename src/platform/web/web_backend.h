// SPDX-License-Identifier: GPL-2.0-or-later
// The browser: the screen on the page's canvas, keys and the pointer from
// the page, the speaker as a WebAudio square wave, waits that yield to the
// browser (Asyncify), the browser's clocks.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// The backend of the browser page.
std::unique_ptr<Backend> MakeWebBackend();

}  // namespace platform
