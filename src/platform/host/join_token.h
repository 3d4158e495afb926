// SPDX-License-Identifier: GPL-2.0-or-later
// The secret part of the join link: 128 bits from the system's random source.
#pragma once

#include <string>

namespace platform::host {

// A fresh token as 32 lower-case hex digits; false with the reason when the
// system's random source fails.
bool MakeJoinToken(std::string& token, std::string& error);
// `given` is `token`, compared in time that does not depend on where they differ.
bool SameToken(const std::string& given, const std::string& token);

}  // namespace platform::host
