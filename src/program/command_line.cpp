#include "program/command_line.h"

#include "core/format.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/devices.h"

namespace {

char UpperFirst(const std::string& text) {
    if (text.empty()) return '\0';
    char first = text[0];
    return first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
}

const char* const UsageLines[] = {
    "Syntax :   BoomVale < D | Fx | M | ? >",
    "           D....................Demomode",
    "           Fx....Computer error rate x %",
    "           M...............disable mouse",
    "           ?......................Syntax",
};

}  // namespace

void ApplyArgument(const std::string& argument) {
    switch (UpperFirst(argument)) {
        case 'D': DemoMode = 1; break;
        case 'F': ErrorRate = static_cast<double>(ParseNumber(argument)); break;
        case 'M': MouseDisabled = 1; break;
        case '?': ShowUsage = 1; break;
        default: break;  // "/d", "-f25" and the like are not switches
    }
}

void ParseCommandLine() {
    for (int i = 1; i <= platform::ArgumentCount(); ++i) ApplyArgument(platform::Argument(i));
}

void PrintUsage() {
    std::string text;
    for (const char* line : UsageLines) text += std::string(TextLineBreak) + line;
    text += std::string(TextLineBreak) + TextLineBreak;
    platform::ConsoleWriteText(text);
}
