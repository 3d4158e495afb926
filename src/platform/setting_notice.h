// SPDX-License-Identifier: GPL-2.0-or-later
// The player's settings from the environment (BOOMVALE_VOLUME and the like):
// a value that cannot be used is never dropped silently. One line names the
// variable, the value and what is used instead.
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

// True when `value` (set and not empty) is none of `usable`; then says so
// on stderr, with `used`, the value taken instead.
bool ReportUnlessOneOf(const char* name, const char* value, std::initializer_list<const char*> usable,
                       const std::string& used);
// True when `value` (set and not empty) is no whole number from `lowest` to
// `highest`; then says so on stderr, with `used`.
bool ReportUnlessWithin(const char* name, const char* value, long lowest, long highest,
                        const std::string& used);

}  // namespace platform
