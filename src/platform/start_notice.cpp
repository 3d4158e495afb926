// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/start_notice.h"

#include <unistd.h>

namespace platform {

namespace {

// Null until a backend installs a shower; ShowStartNotice then returns without showing anything,
// so callers need not check for one first.
StartNoticeShower installedShower = nullptr;

}  // namespace

void SetStartNoticeShower(StartNoticeShower shower) { installedShower = shower; }

void ShowStartNotice(StartNoticeKind kind, const std::string& message) {
    if (installedShower && !isatty(STDERR_FILENO)) installedShower(kind, message);
}

}  // namespace platform
