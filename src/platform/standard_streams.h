// SPDX-License-Identifier: GPL-2.0-or-later
// The three standard descriptors, kept taken for the whole run.
#pragma once

namespace platform {

// Opens /dev/null onto any of the descriptors 0, 1 and 2 that the program
// was started without (`>&-`, `2>&-`), read-only, so that a file, socket or
// display connection opened later cannot take that number and receive what
// is meant for the standard streams; writes there fail as they would have.
// Called first thing, before anything opens a file.
void KeepStandardStreamsTaken();

}  // namespace platform
