// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: the headless input script reader on any bytes. A script it
// accepts holds only events the backend can act on; an error names the line
// and carries no control character to the terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

bool HasControl(const std::string& text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::headless;
    std::vector<ScriptEvent> events;
    std::string error;
    bool ok = ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", events, error);
    if (!ok) {
        if (!events.empty() || error.rfind("fuzz.txt:", 0) != 0 || HasControl(error)) std::abort();
        return 0;
    }
    for (const ScriptEvent& event : events) {
        if (event.kind == EventSnap &&
            (event.name.empty() || event.name.find('/') != std::string::npos || HasControl(event.name) ||
             event.name == "." || event.name == "..")) {
            std::abort();
        }
        if (event.kind == EventWait && event.milliseconds < 0) std::abort();
        if ((event.kind == EventPress || event.kind == EventRelease) && event.button != 0 && event.button != 1)
            std::abort();
    }
    return 0;
}
