// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/option_value.h"

namespace platform {

// Tries the joined form first, then an exact match that may consume the next argument, moving i
// onto it.
bool TakeOptionValue(const std::vector<char*>& arguments, size_t& i, const std::string& name,
                     std::string& value, bool valueMayFollow) {
    std::string argument = arguments[i] ? arguments[i] : "";
    std::string option = "--" + name;
    if (argument.rfind(option + "=", 0) == 0) {
        value = argument.substr(option.size() + 1);
        return true;
    }
    if (argument != option) return false;
    value.clear();
    // With no usable next argument the value stays empty, yet the option counts as found.
    if (i + 1 < arguments.size() && valueMayFollow && arguments[i + 1]) value = arguments[++i];
    return true;
}

}  // namespace platform
