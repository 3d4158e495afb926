// SPDX-License-Identifier: GPL-2.0-or-later
// The page's files, from the table the build writes (page_files.inc).
#include "platform/host/page_files.h"

namespace platform::host {

namespace {
#include "page_files.inc"
}  // namespace

const PageFile* FindPageFile(const std::string& path) {
    for (const PageFile& file : PageFiles)
        if (path == file.path) return &file;
    return nullptr;
}

}  // namespace platform::host
