// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/farewell.h"

#include "core/credits.h"
#include "core/format.h"
#include "core/glyphs.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

constexpr uint8_t ColourLightGrey = 7;
constexpr uint8_t ColourYellow = 14;

constexpr uint16_t CharacterPauseMs = 10;
constexpr uint16_t TypingPauseMs = 50;
constexpr unsigned ClickHz = 200;
constexpr uint16_t ClickMs = 1;
constexpr uint16_t EndOfTextPauseMs = 300;
constexpr uint16_t ClosingPauseMs = 1000;

// The comment on the minutes played (seconds not counted).
std::string PlayTimeComment(int minutes) {
    if (minutes <= 5) return "Not your game ?";
    if (minutes <= 59) return "Nice game, isn't it ?";
    if (minutes <= 119) return "It seems to me that you like it.";
    return std::string("Well, you could have done your homework, washed the dishes, cleaned the windows, ") +
           TextLineBreak + "made your flat looking like the polished chrome of a Harley Davidson " +
           TextLineBreak + ". . . and in between " + FormatInt(minutes / 3, 3) +
           " times have pleased your wife (husband ?) !" + TextLineBreak + TextLineBreak +
           "But boy, you chose the right thing.";
}

ClockReading ReadClock() {
    platform::TimeOfDay now = platform::GetTimeOfDay();
    return {now.hour, now.minute, now.second, now.hundredth};
}

bool Hurried() { return platform::KeyWaiting() || MouseButtonDown(); }

// The block and the step back over it are for the eye: written into a file
// or a pipe they would only be noise around the text. In the terminal's last
// column the block is left out: the cursor stays there until the next
// character, so the step back would land one column short and the block
// would stay behind.
bool StrikeBlock() {
    return platform::ConsoleIsTerminal() && platform::ConsoleColumn() < platform::ConsoleWidth();
}

}  // namespace

std::vector<std::string> FarewellTexts(const ClockReading& start, const ClockReading& now) {
    std::vector<std::string> texts;
    int h = now.Hour, m = now.Minute, s = now.Second;
    int h0 = start.Hour, m0 = start.Minute, s0 = start.Second;
    // Borrow from the next larger unit, the way one subtracts on paper; an
    // hour below the start hour means the clock went past midnight.
    if (s < s0) {
        s += 60;
        if (++m0 > 59) {
            m0 -= 60;
            ++h0;
        }
    }
    if (m < m0) {
        m += 60;
        if (++h0 > 23) h0 -= 24;
    }
    if (h < h0) {
        texts.push_back("Oooops, it is already \"tomorrow\" !");
        h += 24;
    }
    texts.push_back("You played");
    if (h > h0) texts.push_back(FormatInt(h - h0, 2) + " hour" + PluralS(static_cast<int16_t>(h - h0)) + ",");
    if (m > m0) texts.push_back(FormatInt(m - m0, 3) + " minute" + PluralS(static_cast<int16_t>(m - m0)));
    if (s > s0 && (h > h0 || m > m0)) texts.push_back(" and");
    if (s > s0) texts.push_back(FormatInt(s - s0, 3) + " second" + PluralS(static_cast<int16_t>(s - s0)));
    texts.push_back(std::string(" ") + ProgramTitle + TextLineBreak);
    texts.push_back(PlayTimeComment((h - h0) * 60 + (m - m0)));
    return texts;
}

void TypeText(const std::string& text) {
    for (char ch : text) {
        Delay(CharacterPauseMs);
        if (static_cast<uint8_t>(ch) >= 32) {
            // The block stands where the letter will be struck.
            if (StrikeBlock()) {
                platform::ConsoleWrite(static_cast<uint8_t>(FullBlock));
                int column = platform::ConsoleColumn();
                platform::ConsoleSetColumn(column > 1 ? column - 1 : 1);
            }
            if (!Hurried()) Delay(TypingPauseMs);
            Sound(ClickHz);
            Delay(ClickMs);
        }
        platform::ConsoleWrite(static_cast<uint8_t>(ch));
        NoSound();
    }
    if (!platform::KeyWaiting()) Delay(EndOfTextPauseMs);
}

void Farewell() {
    platform::ConsoleWriteText(DosLineEnd);
    platform::ConsoleSetColour(ColourYellow);
    DiscardKeys();
    if (!DemoMode) {
        for (const std::string& text : FarewellTexts(StartTime, ReadClock())) TypeText(text);
    }
    DiscardKeys();
    Delay(ClosingPauseMs);
    platform::ConsoleSetColour(ColourLightGrey);
    platform::ConsoleWriteText(DosLineEnd);
}
