// SPDX-License-Identifier: GPL-2.0-or-later
// The standard error stream shut for a while, and opened again.
#include "platform/sdl/sdl_quiet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

QuietErrors::QuietErrors() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
}

QuietErrors::~QuietErrors() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace platform
