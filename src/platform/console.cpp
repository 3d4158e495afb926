// The text screen after the graphics is closed, as the terminal. Bytes are
// code page 437 and reach the terminal as UTF-8; line feed, carriage return
// and backspace move the cursor as they did on the PC. Colours become ANSI
// escapes only on a terminal, so piped output is exactly the program's text.
#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/device_tap.h"

namespace platform {

namespace {

// The PC's text screen; a terminal tells its own width.
constexpr int ConsoleColumns = 80;
constexpr int ConsoleRows = 25;
constexpr uint8_t ByteBell = 7, ByteBackspace = 8, ByteLineFeed = 10, ByteReturn = 13;

int column = 1;
int row = 1;
int colour = 7;

// A write the terminal refused is not lost silently: the program ends.
void WriteOut(const std::string& bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        int err = errno;
        std::fprintf(stderr, "boomvale: cannot write to the text screen: %s\n",
                     std::strerror(err));
        std::exit(1);
    }
}

int AskIsTerminal() { return isatty(STDOUT_FILENO) == 1 ? 1 : 0; }

int AskWidth() {
    winsize size{};
    if (AskIsTerminal() && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return ConsoleColumns;
}

// Both answers pass the device tap: a replay gives back what the terminal
// of the recorded game said.
bool OnTerminal() { return AskTerminal(TerminalIsTerminal, AskIsTerminal) != 0; }

int Width() { return AskTerminal(TerminalWidth, AskWidth); }

// The sixteen text colours of the PC as ANSI escapes; 7, the normal one,
// restores the terminal's own colours.
std::string ColourEscape(int c) {
    static const char* const Codes[16] = {"30", "34", "32", "36", "31", "35", "33", "0",
                                          "90", "94", "92", "96", "91", "95", "93", "97"};
    return std::string("\x1b[0;") + Codes[c & 15] + "m";
}

}  // namespace

void ConsoleWrite(uint8_t ch) {
    std::string out;
    switch (ch) {
        case ByteLineFeed:
            out += static_cast<char>(ch);
            row = std::min(row + 1, ConsoleRows);  // the screen scrolls at the bottom
            break;
        case ByteReturn:
            out += static_cast<char>(ch);
            column = 1;
            break;
        case ByteBackspace:
            out += static_cast<char>(ch);
            column = std::max(column - 1, 1);
            break;
        case ByteBell:
            out += static_cast<char>(ch);
            break;
        default:
            // Every other byte is a glyph, the control bytes included; the
            // blank of byte 0 is a space.
            out = ch == 0 ? std::string(" ") : Utf8Glyph(ch);
            if (++column > Width()) {
                column = 1;
                row = std::min(row + 1, ConsoleRows);
            }
            break;
    }
    WriteOut(out);
}

void ConsoleWriteText(const std::string& text) {
    for (char c : text) ConsoleWrite(static_cast<uint8_t>(c));
}

void ConsoleSetColour(int c) {
    colour = c & 15;
    if (OnTerminal()) WriteOut(ColourEscape(colour));
}

int ConsoleColumn() { return column; }

int ConsoleWidth() { return Width(); }

bool ConsoleIsTerminal() { return OnTerminal(); }

int ConsoleRow() { return row; }

void ConsoleSetColumn(int target) {
    target = std::clamp(target, 1, Width());
    if (target < column) {
        WriteOut(std::string(static_cast<size_t>(column - target), '\b'));
    } else if (target > column) {
        // Forward without overwriting on a terminal; piped, spaces keep the layout.
        WriteOut(OnTerminal() ? "\x1b[" + std::to_string(target - column) + "C"
                              : std::string(static_cast<size_t>(target - column), ' '));
    }
    column = target;
}

namespace detail {
void ResetConsole() {
    column = 1;
    row = 1;
    colour = 7;
}
}  // namespace detail

}  // namespace platform
