// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/setting_notice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/regular_file.h"

namespace platform {

namespace {

// Tells the player on stderr when a setting cannot be used. The two public checks pass over an
// unset or empty value, return false for a usable one, and otherwise send the text of the usable
// choices here and return true.
void Report(const char* name, const char* value, const std::string& usable, const std::string& used) {
    std::fprintf(stderr, "boomvale: %s=%s cannot be used (%s); using %s\n", name,
                 EscapedText(value).c_str(), usable.c_str(), used.c_str());
}

}  // namespace

bool ReportUnlessOneOf(const char* name, const char* value, std::initializer_list<const char*> usable,
                       const std::string& used) {
    if (!value || !*value) return false;
    std::string choices;
    for (const char* choice : usable) {
        if (std::strcmp(value, choice) == 0) return false;
        choices += (choices.empty() ? "" : " or ") + std::string(choice);
    }
    Report(name, value, choices, used);
    return true;
}

bool ReportUnlessWithin(const char* name, const char* value, long lowest, long highest,
                        const std::string& used) {
    if (!value || !*value) return false;
    char* end = nullptr;
    errno = 0;
    // strtol leaves errno alone on success, hence the reset above. `end` must reach the
    // terminator: "50x" stops at the x and is reported, while "+5" passes if 5 is in range.
    long number = std::strtol(value, &end, 10);
    if (*end == '\0' && errno == 0 && number >= lowest && number <= highest) return false;
    Report(name, value, std::to_string(lowest) + " to " + std::to_string(highest), used);
    return true;
}

}  // namespace platform
