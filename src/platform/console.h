// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen after the graphics is closed, as the terminal. Bytes are
// code page 437; the console shows them in the terminal's UTF-8. Columns and
// rows count from 1.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes one byte at the cursor; line feed, carriage return, backspace and
// bell act as on the PC.
void ConsoleWrite(uint8_t ch);
// Writes every byte of `text` as ConsoleWrite does.
void ConsoleWriteText(const std::string& text);
// The colour of what is written next: 7 light grey, 14 yellow, 15 white.
void ConsoleSetColour(int colour);
// The cursor's column.
int ConsoleColumn();
// The cursor's row.
int ConsoleRow();
// Columns of the terminal (80 when the text goes into a file or a pipe).
int ConsoleWidth();
// The text reaches a terminal, not a file or a pipe.
bool ConsoleIsTerminal();
// Moves the cursor to `column` of its row.
void ConsoleSetColumn(int column);

// The PC's text screen as the console has written it (80 x 25 cells of a
// character and its colour), for a window that shows the text after the
// graphics are closed when no terminal does.
constexpr int TextScreenColumns = 80;
constexpr int TextScreenRows = 25;
struct TextCell {
    uint8_t character;  // code page 437; 0 is blank
    uint8_t colour;     // 0..15
};
// Row `row` (1..25) of the text screen, TextScreenColumns cells.
const TextCell* ConsoleTextRow(int row);
// Counts the changes of the text screen, so a window redraws only on one.
uint64_t ConsoleTextVersion();

namespace detail {
// The console's start state (cursor at 1, 1, light grey), for ResetDevices.
void ResetConsole();
}  // namespace detail

}  // namespace platform
