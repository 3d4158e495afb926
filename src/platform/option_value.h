// SPDX-License-Identifier: GPL-2.0-or-later
// The long options the mains take off the command line before the program
// sees them (hosting, recording): one way to read `--NAME VALUE` and
// `--NAME=VALUE` for all of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The value of `--NAME VALUE` or `--NAME=VALUE` at arguments[i] (i moves past
// a separate value, taken only when `valueMayFollow`); false when
// arguments[i] is not that option.
bool TakeOptionValue(const std::vector<char*>& arguments, size_t& i, const std::string& name,
                     std::string& value, bool valueMayFollow);

}  // namespace platform
