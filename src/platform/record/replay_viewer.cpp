// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/replay_viewer.h"

#include <algorithm>
#include <vector>

#include "platform/bios_keys.h"
#include "platform/screen.h"

namespace platform {

namespace {

constexpr int SlowestShift = -2;  // a quarter of the recorded pace
constexpr int FastestShift = 4;   // sixteen times
// One frame of the window, the step of "." while paused.
constexpr int64_t FrameStepUs = 16667;

// The notice: the brightest colour shown on the darkest, in a framed box
// at the screen's foot.
constexpr int NoticeColumns = 76;
constexpr int NoticeMargin = 8;
// A full line of 76 glyphs is 608 pixels wide and starts at x = 16 (margin plus one glyph), so it
// ends at 623; more columns or a larger glyph must still fit inside the right edge.
constexpr int GlyphSize = 8;
constexpr int LineHeight = 10;

// How bright colour index `index` is shown now (the sum of its levels).
int Brightness(const Screen& screen, int index) {
    uint32_t argb = PresentedColour(screen, static_cast<uint8_t>(index));
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// A shift of 3 turns 1000 into 8000, a shift of -2 turns it into 250, dropping any remainder. The
// callers clamp `us` to zero or more first.
int64_t Scaled(int64_t us, int shift) { return shift >= 0 ? us << shift : us >> -shift; }

// `text` cut into lines of at most `columns`, at blanks where it can be.
std::vector<std::string> WrapWords(const std::string& text, size_t columns) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > columns) {
        // The search may hit the blank just past the last column, so a word that fills the line
        // exactly stays whole: "hello world" at 5 columns gives "hello" and "world".
        size_t cut = rest.rfind(' ', columns);
        // Without a blank, or with one only at the front (which would give an empty line), the
        // word is cut at the full width.
        if (cut == std::string::npos || cut == 0) cut = columns;
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
    }
    // Runs for empty text too, so the result has at least one line.
    lines.push_back(rest);
    return lines;
}

}  // namespace

// The state before the key is compared with the state after it, so a key that changes nothing,
// such as + at the fastest speed, does not mark the title as changed.
ViewerAction ReplayViewer::TakeKey(uint8_t character, uint8_t scanCode) {
    int shift = shift_;
    bool paused = paused_;
    if (character == KeyOfEsc.character && scanCode == KeyOfEsc.scan) return ViewerStop;
    if (character == ' ') {
        paused_ = !paused_;
        // What is left of a step is dropped, so the next pause starts standing still.
        stepLeftUs_ = 0;
    } else if (character == '+' || (character == 0 && scanCode == ScanRight)) {
        shift_ = std::min(shift_ + 1, FastestShift);
    } else if (character == '-' || (character == 0 && scanCode == ScanLeft)) {
        shift_ = std::max(shift_ - 1, SlowestShift);
    } else if (character == '.' && paused_) {
        // Steps add up: three quick presses let 50001 microseconds of the game through.
        stepLeftUs_ += FrameStepUs;
    }
    // An earlier change that nobody has taken yet is kept.
    titleChanged_ = titleChanged_ || shift != shift_ || paused != paused_;
    return ViewerGoOn;
}

// Adds only the time since the previous call, at the speed in force now, so a new speed never
// rescales what was already shown. At shift 1, calls at 1000 and 3000 advance the view by 4000.
int64_t ReplayViewer::ViewUs(int64_t realUs) {
    // The first call only sets the starting point, so the view begins at 0 whatever the clock
    // reads.
    if (lastRealUs_ < 0) lastRealUs_ = realUs;
    int64_t passed = Scaled(std::max<int64_t>(realUs - lastRealUs_, 0), shift_);
    // Moves on during a pause as well; otherwise the whole pause would be caught up in one jump
    // afterwards.
    lastRealUs_ = realUs;
    if (paused_) {
        // While paused, time passes only out of the step: with 16667 left and 10000 passed, 6667
        // remain for later calls.
        passed = std::min(passed, stepLeftUs_);
        stepLeftUs_ -= passed;
    }
    viewUs_ += passed;
    return viewUs_;
}

// The inverse of the scaling in ViewUs: 16000 recorded microseconds take 4000 real ones at shift 2
// and 64000 at shift -2. A moment already past gives a wait of 0.
int64_t ReplayViewer::RealFor(int64_t recordedUs) const {
    return Scaled(std::max<int64_t>(recordedUs, 0), -shift_);
}

// A pause hides the speed, and normal speed shows no brackets at all; shift 3 reads "x8", shift -2
// "x1/4".
std::string ReplayViewer::Title(const std::string& fileName) const {
    std::string speed;
    if (paused_) {
        speed = "paused";
    } else if (shift_ > 0) {
        speed = "x" + std::to_string(1 << shift_);
    } else if (shift_ < 0) {
        speed = "x1/" + std::to_string(1 << -shift_);
    }
    return "Replay" + (speed.empty() ? "" : " (" + speed + ")") + " - " + fileName + " - BoomVale";
}

bool ReplayViewer::TakeTitleChange() {
    bool changed = titleChanged_;
    titleChanged_ = false;
    return changed;
}

void DrawReplayNotice(const std::string& message) {
    std::vector<std::string> lines = WrapWords(message, NoticeColumns);
    // Two lines of text make a box 2 * 10 + 2 * 8 = 36 pixels high. The foot stays fixed, so a
    // longer message grows upwards.
    int height = static_cast<int>(lines.size()) * LineHeight + 2 * NoticeMargin;
    int top = ScreenHeight - NoticeMargin - height;
    int left = NoticeMargin, right = ScreenWidth - 1 - NoticeMargin;
    Screen& screen = TheScreen();
    // Only the pixels change: the game's drawing state stays as it was.
    uint8_t drawColour = screen.drawColour, fillColour = screen.fillColour;
    uint8_t writeMode = screen.writeMode, textSize = screen.textSize;
    int currentX = screen.currentX, currentY = screen.currentY;
    // The game may have set any palette, so the colours are picked by how they look now and not by
    // fixed index; on a tie the lowest index wins.
    int darkest = 0, brightest = 0;
    for (int i = 1; i < ColourCount; ++i) {
        if (Brightness(screen, i) < Brightness(screen, darkest)) darkest = i;
        if (Brightness(screen, i) > Brightness(screen, brightest)) brightest = i;
    }
    // The game may have left another write mode or text size behind, which would spoil the box.
    SetWriteMode(WriteCopy);
    SetTextSize(1);
    SetFillColour(darkest);
    FillBar(left, top, right, ScreenHeight - 1 - NoticeMargin);
    SetDrawColour(brightest);
    DrawLine(left, top, right, top);
    DrawLine(left, ScreenHeight - 1 - NoticeMargin, right, ScreenHeight - 1 - NoticeMargin);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(left + GlyphSize, top + NoticeMargin + static_cast<int>(i) * LineHeight, lines[i]);
    screen.drawColour = drawColour;
    screen.fillColour = fillColour;
    screen.writeMode = writeMode;
    screen.textSize = textSize;
    screen.currentX = currentX;
    screen.currentY = currentY;
}

}  // namespace platform
