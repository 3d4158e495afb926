// SPDX-License-Identifier: GPL-2.0-or-later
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

// The PC's text screen is TextScreenColumns x TextScreenRows; a terminal
// tells its own width.
constexpr uint8_t ByteBell = 7, ByteBackspace = 8, ByteLineFeed = 10, ByteReturn = 13;

int column = 1;
int row = 1;
int colour = 7;
// What the PC's text screen shows; the terminal shows the same text.
TextCell textScreen[TextScreenRows][TextScreenColumns];
uint64_t textVersion = 0;

// Puts a glyph at the cursor (beyond the 80 columns a wider terminal shows,
// the PC's screen has no room).
void PutCell(uint8_t ch) {
    if (column > TextScreenColumns) return;
    textScreen[row - 1][column - 1] = {ch, static_cast<uint8_t>(colour)};
    ++textVersion;
}

// The line feed at the bottom row scrolls the screen up by a row.
void ScrollText() {
    for (int r = 1; r < TextScreenRows; ++r)
        std::copy(textScreen[r], textScreen[r] + TextScreenColumns, textScreen[r - 1]);
    std::fill(textScreen[TextScreenRows - 1], textScreen[TextScreenRows - 1] + TextScreenColumns, TextCell{0, 7});
    ++textVersion;
}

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
    return TextScreenColumns;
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
            if (row == TextScreenRows) ScrollText();
            row = std::min(row + 1, TextScreenRows);  // the screen scrolls at the bottom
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
            PutCell(ch);
            if (++column > Width()) {
                column = 1;
                if (row == TextScreenRows) ScrollText();
                row = std::min(row + 1, TextScreenRows);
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

const TextCell* ConsoleTextRow(int r) { return textScreen[std::clamp(r, 1, TextScreenRows) - 1]; }

uint64_t ConsoleTextVersion() { return textVersion; }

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
    for (auto& line : textScreen) std::fill(line, line + TextScreenColumns, TextCell{0, 7});
    ++textVersion;
}
}  // namespace detail

}  // namespace platform
