// SPDX-License-Identifier: GPL-2.0-or-later
// The browser build has no PNG writer (the page shows the picture itself):
// a snapshot asked of it fails with this reason. Linked in place of
// platform/snapshot.cpp, only there.
#include "platform/snapshot.h"

namespace platform {

bool WritePng(const std::string& /*path*/, const uint32_t* /*argb*/, int /*width*/, int /*height*/,
              std::string& error, PngChannels /*channels*/) {
    error = "this build writes no PNG files";
    return false;
}

bool WriteSnapshot(const std::string& path, std::string& error) { return WritePng(path, nullptr, 0, 0, error, PngOpaque); }

}  // namespace platform
