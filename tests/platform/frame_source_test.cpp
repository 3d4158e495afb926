// SPDX-License-Identifier: GPL-2.0-or-later
// The presented image the window gets: after any change only the changed rows
// are converted, yet the image is always the one a full render gives, and the
// runs of changed rows cover every changed row.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/screen.h"
#include "platform/frame_source.h"
#include "platform/snapshot.h"
#include "support/fixture.h"

namespace {

using platform::RowRun;
using platform::ScreenHeight;
using platform::ScreenWidth;

// The frame source's image and a full render differ in this many pixels.
int PixelsUnlikeFullRender(const uint32_t* argb) {
    // A full-size image, a million bytes and more, so it goes on the heap; argb must hold as many
    // pixels, row after row with no gap.
    std::vector<uint32_t> reference(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    platform::RenderPresented(reference.data());
    int wrong = 0;
    // The comparison adds 0 or 1 for each pixel, so the result is a count: 0 means the partly
    // converted image is the same as one rendered from scratch.
    for (size_t i = 0; i < reference.size(); ++i) wrong += argb[i] != reference[i];
    return wrong;
}

// Puts up a known picture with the cursor shown and renders it once, so a test body starts with
// nothing left to report and sees only its own changes. The table tests call SetUp again between
// cases: the device state starts over while the same frame object lives on, its image carried from
// case to case.
class FrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartHeadless();
        // The red part i * 4 differs for each register, so no two hold the same colour and a pixel
        // given another colour number really looks different.
        for (int i = 0; i < platform::ColourCount; ++i)
            platform::SetColourRegister(i, i * 4, 63 - i * 4, (i * 17) % 64);
        // A row of 640 pixels runs through some 90 steps of x / 7, so every row holds all 16
        // colours.
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) platform::PutPixel(x, y, (x / 7 + y / 5) % 16);
        platform::MouseSetPosition(630, 470);  // the cursor partly off the screen
        platform::MouseShow();
        // Takes up everything drawn above; without it the first check of a test would find the
        // whole picture changed.
        frame.Render();
    }

    // Alters one pixel of row y by going to the next colour, 15 wrapping to 0, so it never stays
    // the same. The column lies in 600..639 and depends on the row: row 3 uses 636, row 200 uses
    // 639, row 479 uses 600.
    static void ChangeRow(int y) {
        platform::PutPixel(ScreenWidth - 1 - y % 40, y, (platform::GetPixel(ScreenWidth - 1 - y % 40, y) + 1) % 16);
    }

    platform::FrameSource frame;
};

TEST_F(FrameSourceTest, OnlyTheChangedRowsAreShownInFewRunsAndTheImageStaysWhole) {
    // Five changed rows give three runs: the 3 unchanged rows between 3 and 7 and the 7 between
    // 471 and 479 are bridged, while 8..199 and 201..470 are left out.
    for (int y : {3, 7, 200, 471, 479}) ChangeRow(y);  // 471 and 479 under the cursor
    const uint32_t* argb = frame.Render();
    EXPECT_EQ(PixelsUnlikeFullRender(argb), 0);
    std::vector<RowRun> runs = frame.ChangedRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, 3);
    EXPECT_EQ(runs[0].last, 7);
    EXPECT_EQ(runs[1].first, 200);
    EXPECT_EQ(runs[1].last, 200);
    EXPECT_EQ(runs[2].first, 471);
    EXPECT_EQ(runs[2].last, 479);
}

TEST_F(FrameSourceTest, ManyScatteredRowsGoInABoundedNumberOfRunsCoveringThemAll) {
    std::vector<int> changed;
    // Rows 1, 24, 47 up to 461: 21 rows, more than the 16 runs allowed, so some runs must take in
    // unchanged rows between them.
    for (int y = 1; y < ScreenHeight; y += 23) changed.push_back(y);
    for (int y : changed) ChangeRow(y);
    const uint32_t* argb = frame.Render();
    EXPECT_EQ(PixelsUnlikeFullRender(argb), 0);
    const std::vector<RowRun>& runs = frame.ChangedRuns();
    EXPECT_LE(runs.size(), 16u);
    // Runs come in rising order and never overlap, so no row is handed out twice.
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_GT(runs[i].first, runs[i - 1].last);
    for (int y : changed) {
        bool covered = false;
        for (RowRun run : runs) covered = covered || (run.first <= y && y <= run.last);
        EXPECT_TRUE(covered) << "row " << y;
    }
}

// The picture of the colour tests: colours 0..10 everywhere, colour 12
// only in rows 100..119 and 300..302, colours 11 and 13..15 nowhere;
// register 13 holds what register 12 holds.
void PaintColourBands() {
    // Modulo 11 keeps the ground to colours 0..10, each of them present in every row; only the
    // bars below bring in colour 12.
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) platform::PutPixel(x, y, (x / 7 + y / 5) % 11);
    platform::SetFillColour(12);
    // Both corners belong to the bar, so this covers rows 100 to 119. The second bar is just four
    // pixels wide: a few pixels of a colour are enough to make their row count.
    platform::FillBar(200, 100, 239, 119);
    platform::FillBar(0, 300, 3, 302);
    platform::ColourRegister twelve = platform::GetColourRegister(12);
    platform::SetColourRegister(13, twelve.red, twelve.green, twelve.blue);
}

// Renders after `change` and checks the image, the runs against `expected`,
// and that Changed told beforehand the rows Render changed.
void ExpectRenderedRuns(platform::FrameSource& frame, const std::vector<RowRun>& expected,
                        const char* name) {
    // Changed has to be asked before Render, which uses up the changes. It gives one span from the
    // first changed row to the last, with the gaps inside it, where ChangedRuns gives the separate
    // pieces.
    int first = -1, last = -1;
    bool changed = frame.Changed(first, last);
    EXPECT_EQ(changed, !expected.empty()) << name;
    // Guards front() and back(), which must not be called on an empty vector.
    if (changed && !expected.empty()) {
        EXPECT_EQ(first, expected.front().first) << name;
        EXPECT_EQ(last, expected.back().last) << name;
    }
    const uint32_t* argb = frame.Render();
    EXPECT_EQ(PixelsUnlikeFullRender(argb), 0) << name;
    const std::vector<RowRun>& runs = frame.ChangedRuns();
    // Leaves this helper on a mismatch, since the loop indexes both lists; the caller goes on with
    // its next case.
    ASSERT_EQ(runs.size(), expected.size()) << name;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, expected[i].first) << name << ", run " << i;
        EXPECT_EQ(runs[i].last, expected[i].last) << name << ", run " << i;
    }
    EXPECT_FALSE(frame.Changed(first, last)) << name << ": nothing left after the render";
}

TEST_F(FrameSourceTest, AColourChangeRendersOnlyTheRowsShowingThatColour) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain pointer; they work on the global screen
        // and mouse, not on the fixture.
        void (*change)();
        std::vector<RowRun> expected;
    };
    const std::vector<RowRun> bands = {{100, 119}, {300, 302}};
    const Case cases[] = {
        {"register of colour 12", [] { platform::SetColourRegister(12, 63, 0, 63); }, bands},
        {"entry 12 shows another register", [] { platform::SetPaletteEntry(12, 3); }, bands},
        {"register 12 and a pixel of row 400",
         [] {
             // The new pixel stays within colours 0..10, so row 400 is reported for its pixel
             // alone and shows no colour 12.
             platform::SetColourRegister(12, 1, 2, 3);
             platform::PutPixel(600, 400, (platform::GetPixel(600, 400) + 1) % 11);
         },
         {{100, 119}, {300, 302}, {400, 400}}},
        {"registers 11..15, of which only 12 is shown",
         [] {
             for (int reg = 11; reg <= 15; ++reg) platform::SetColourRegister(reg, 0, reg, 63);
         },
         bands},
        {"colour 0 shows colour 12's register", [] { platform::SetBackgroundColour(12); },
         {{0, ScreenHeight - 1}}},
        {"register 12 rewritten with its own value",
         [] {
             platform::ColourRegister r = platform::GetColourRegister(12);
             platform::SetColourRegister(12, r.red, r.green, r.blue);
         },
         {}},
        {"register of a colour no pixel shows", [] { platform::SetColourRegister(14, 9, 9, 9); }, {}},
        {"entry 12 shows a register of the same colour", [] { platform::SetPaletteEntry(12, 13); }, {}},
        {"entry 13 (shown nowhere) changed", [] { platform::SetPaletteEntry(13, 2); }, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Painted after the render in SetUp, so the bands need a render of their own before the
        // change under test.
        PaintColourBands();
        frame.Render();
        c.change();
        ExpectRenderedRuns(frame, c.expected, c.name);
    }
}

TEST_F(FrameSourceTest, ACursorChangeRendersOnlyTheRowsOfTheOldAndTheNewCursor) {
    // The cursor stands at (630, 470): rows 470..479, cut by the bottom and
    // the right edge.
    struct Case {
        const char* name;
        void (*change)();
        std::vector<RowRun> expected;
    };
    // An uncut cursor takes 17 rows, so y = 20 gives 20..36. Moved to 460 it covers 460..476,
    // which overlaps the old 470..479 and makes one run. Moved to 443 it ends at 459, and the 10
    // untouched rows 460..469 keep the runs apart.
    const Case cases[] = {
        {"moved up and left", [] { platform::MouseSetPosition(10, 20); }, {{20, 36}, {470, 479}}},
        {"moved to the top row", [] { platform::MouseSetPosition(100, 0); }, {{0, 16}, {470, 479}}},
        {"moved to the top right corner", [] { platform::MouseSetPosition(639, 0); },
         {{0, 16}, {470, 479}}},
        {"moved partly off the right edge", [] { platform::MouseSetPosition(635, 200); },
         {{200, 216}, {470, 479}}},
        {"moved along its row", [] { platform::MouseSetPosition(300, 470); }, {{470, 479}}},
        {"moved to the bottom row", [] { platform::MouseSetPosition(0, 479); }, {{470, 479}}},
        {"moved a few rows up", [] { platform::MouseSetPosition(630, 460); }, {{460, 479}}},
        {"moved out of reach of a join", [] { platform::MouseSetPosition(630, 443); },
         {{443, 459}, {470, 479}}},
        {"moved and a pixel of row 100 changed",
         [] {
             platform::MouseSetPosition(50, 300);
             ChangeRow(100);
         },
         {{100, 100}, {300, 316}, {470, 479}}},
        {"hidden", [] { platform::MouseHide(); }, {{470, 479}}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change();
        ExpectRenderedRuns(frame, c.expected, c.name);
    }
    // A hidden cursor's moves cost nothing; shown again, it takes its rows.
    SetUp();
    platform::MouseHide();
    // Uses up the rows the hidden cursor gave back, so that the move is checked by itself.
    frame.Render();
    platform::MouseSetPosition(50, 100);
    ExpectRenderedRuns(frame, {}, "moved while hidden");
    platform::MouseShow();
    ExpectRenderedRuns(frame, {{100, 116}}, "shown");
    platform::MouseSetPosition(50, 100);
    ExpectRenderedRuns(frame, {}, "set where it stands");
}

// Random frames of every kind of change: pixels, raw bytes above 15,
// registers (rewritten or changed, one or many), palette entries, cursor
// moves, showing and hiding. After each the image equals a full render,
// every row that changed lies in the runs and in Changed's rows, and
// nothing is left changed.
TEST_F(FrameSourceTest, RandomChangesKeepTheImageWholeAndReportEveryChangedRow) {
    // Each colour in a few bands of rows, so a colour change spares rows.
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) platform::PutPixel(x, y, (y / 24 + x / 213) % 16);
    // In this pattern a row shows only three or four colours, unlike the one from SetUp, where any
    // register change would touch all rows.
    const uint32_t* start = frame.Render();
    // A copy rather than the pointer, so last frame's pixels survive even if Render writes into
    // the same buffer.
    std::vector<uint32_t> before(start, start + ScreenWidth * ScreenHeight);
    // The fixed seed repeats the same steps on every run, so a failing step number can be reached
    // again.
    std::mt19937 random(20261217);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Half of the positions fall on the first or last row or column, where the cursor is cut or
    // just fits; a plain draw would seldom hit them.
    auto edgeOr = [&](int size) {
        int pick = below(4);
        return pick == 0 ? 0 : pick == 1 ? size - 1 : below(size);
    };
    platform::Screen& screen = platform::TheScreen();
    int partial = 0;
    for (int step = 0; step < 400; ++step) {
        std::string done;
        for (int action = 0, actions = 1 + below(2); action < actions; ++action) {
            switch (below(10)) {
            case 0:
                for (int n = 1 + below(3); n > 0; --n) platform::PutPixel(below(ScreenWidth), below(ScreenHeight), below(16));
                done += " pixels";
                break;
            case 1: {
                platform::SetFillColour(below(16));
                int x = below(ScreenWidth), y = below(ScreenHeight);
                // The far corner may lie off the screen, up to 668 across and 508 down.
                platform::FillBar(x, y, x + below(30), y + below(30));
                done += " bar";
                break;
            }
            case 2:
                platform::SetColourRegister(below(16), below(64), below(64), below(64));
                done += " register";
                break;
            case 3: {
                int reg = below(16);
                platform::ColourRegister r = platform::GetColourRegister(reg);
                platform::SetColourRegister(reg, r.red, r.green, r.blue);
                done += " same register";
                break;
            }
            case 4:
                // The stride is drawn anew each time, so between 6 and 16 registers change in one
                // go.
                for (int reg = 0; reg < 16; reg += 1 + below(3))
                    platform::SetColourRegister(reg, below(64), below(64), below(64));
                done += " many registers";
                break;
            case 5:
                platform::SetPaletteEntry(below(16), below(16));
                done += " entry";
                break;
            case 6:
            case 7:
                platform::MouseSetPosition(edgeOr(ScreenWidth), edgeOr(ScreenHeight));
                done += " cursor moved";
                break;
            case 8:
                // Hides only a shown cursor, so the driver's hide counter never goes deeper than
                // one and a single show brings it back.
                if (platform::Mouse().cursorShown) {
                    platform::MouseHide();
                    done += " cursor hidden";
                } else {
                    platform::MouseShow();
                    done += " cursor shown";
                }
                break;
            default:
                // Stores 16..255 straight into the pixel array, with no drawing call to announce
                // the change.
                screen.pixels[below(ScreenHeight)][below(ScreenWidth)] = static_cast<uint8_t>(16 + below(240));
                done += " raw byte";
                break;
            }
        }
        SCOPED_TRACE("step " + std::to_string(step) + ":" + done);
        int first = -1, last = -1;
        bool changed = frame.Changed(first, last);
        const uint32_t* argb = frame.Render();
        ASSERT_EQ(PixelsUnlikeFullRender(argb), 0);
        const std::vector<RowRun>& runs = frame.ChangedRuns();
        if (!changed) {
            EXPECT_TRUE(runs.empty());
        }
        int rendered = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_LE(runs[i].first, runs[i].last);
            if (i > 0) {
                // Stricter than not overlapping: at least one row lies between two runs, as
                // touching ones should have been joined.
                EXPECT_GT(runs[i].first, runs[i - 1].last + 1);
            }
            EXPECT_GE(runs[i].first, first);
            EXPECT_LE(runs[i].last, last);
            rendered += runs[i].last - runs[i].first + 1;
        }
        EXPECT_LE(runs.size(), 16u);
        // Counts the frames that had a change but converted fewer rows than the screen has.
        partial += changed && rendered < ScreenHeight;
        for (int y = 0; y < ScreenHeight; ++y) {
            size_t at = static_cast<size_t>(y) * ScreenWidth;
            // Only rows that differ from the last frame must be covered; a run may also hold rows
            // that came out the same.
            if (std::equal(argb + at, argb + at + ScreenWidth, before.begin() + static_cast<std::ptrdiff_t>(at))) continue;
            bool covered = false;
            for (RowRun run : runs) covered = covered || (run.first <= y && y <= run.last);
            EXPECT_TRUE(covered) << "row " << y << " changed outside the runs";
        }
        before.assign(argb, argb + ScreenWidth * ScreenHeight);
        EXPECT_FALSE(frame.Changed(first, last)) << "changed right after a render";
    }
    // The steps did take the partial way, not only whole frames.
    EXPECT_GT(partial, 100);
}

}  // namespace
