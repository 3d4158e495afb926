// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void KeepStandardStreamsTaken() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number: this one, as the lower ones
        // are taken already.
        int opened = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
        // The descriptor is meant to stay across exec like any standard one.
        if (opened >= 0) fcntl(fd, F_SETFD, 0);
    }
}

}  // namespace platform
