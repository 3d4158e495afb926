// SPDX-License-Identifier: GPL-2.0-or-later
// The files of the remote page (web/), built into the program so that a
// host needs nothing installed beside it.
#pragma once

#include <cstddef>
#include <string>

namespace platform::host {

struct PageFile {
    const char* path;          // as requested, e.g. "/remote.js"
    const char* type;          // its Content-Type
    const unsigned char* bytes;
    size_t size;
};

// The built-in file served at `path`; null when there is none.
const PageFile* FindPageFile(const std::string& path);

}  // namespace platform::host
