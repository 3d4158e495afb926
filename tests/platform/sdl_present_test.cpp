// The presented image the window gets: after any change only the changed rows
// are converted, yet the image is always the one a full render gives, and the
// runs of changed rows cover every changed row.
#include <gtest/gtest.h>

#include <vector>

#include "platform/devices.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_present.h"
#include "platform/snapshot.h"
#include "support/fixture.h"

namespace {

using platform::RowRun;
using platform::ScreenHeight;
using platform::ScreenWidth;

class FrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartHeadless();
        // Red is i * 4, from 0 to 60 over the sixteen colours drawn below, so no two of them have
        // equal registers.
        for (int i = 0; i < platform::ColourCount; ++i)
            platform::SetColourRegister(i, i * 4, 63 - i * 4, (i * 17) % 64);
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) platform::PutPixel(x, y, (x / 7 + y / 5) % 16);
        platform::MouseSetPosition(630, 470);  // the cursor partly off the screen
        platform::MouseShow();
        // This render is the starting point: the tests then see only what changed after it.
        frame.Render();
    }

    // The frame source's image and a full render differ in this many pixels.
    int PixelsUnlikeAFullRender(const uint32_t* argb) {
        std::vector<uint32_t> reference(static_cast<size_t>(ScreenWidth) * ScreenHeight);
        platform::RenderPresented(reference.data());
        int wrong = 0;
        for (size_t i = 0; i < reference.size(); ++i) wrong += argb[i] != reference[i];
        return wrong;
    }

    static void ChangeRow(int y) {
        // The column varies with the row: row 3 gets x 636, row 479 gets x 600. Adding 1 modulo 16
        // gives a different colour whatever was there, 15 becoming 0.
        platform::PutPixel(ScreenWidth - 1 - y % 40, y, (platform::GetPixel(ScreenWidth - 1 - y % 40, y) + 1) % 16);
    }

    platform::SdlFrameSource frame;
};

TEST_F(FrameSourceTest, OnlyTheChangedRowsAreShownInFewRunsAndTheImageStaysWhole) {
    for (int y : {3, 7, 200, 471, 479}) ChangeRow(y);  // 471 and 479 under the cursor
    const uint32_t* argb = frame.Render();
    EXPECT_EQ(PixelsUnlikeAFullRender(argb), 0);
    std::vector<RowRun> runs = frame.ChangedRuns();
    // Near rows share a run although the rows between them are unchanged: 3 and 7 join, 471 and
    // 479 join, and 200 stands alone.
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
    // Rows 1, 24, 47 and so on up to 461 make 21 changed rows, more than the 16 runs allowed
    // below, so some runs must span unchanged rows.
    for (int y = 1; y < ScreenHeight; y += 23) changed.push_back(y);
    for (int y : changed) ChangeRow(y);
    const uint32_t* argb = frame.Render();
    EXPECT_EQ(PixelsUnlikeAFullRender(argb), 0);
    const std::vector<RowRun>& runs = frame.ChangedRuns();
    EXPECT_LE(runs.size(), 16u);
    // Runs come in ascending order and do not overlap, so no row is listed twice.
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_GT(runs[i].first, runs[i - 1].last);
    for (int y : changed) {
        bool covered = false;
        for (RowRun run : runs) covered = covered || (run.first <= y && y <= run.last);
        EXPECT_TRUE(covered) << "row " << y;
    }
}

TEST_F(FrameSourceTest, APaletteOrCursorChangeRendersEveryRow) {
    struct Case {
        const char* name;
        void (*change)();
    };
    const Case cases[] = {
        {"register", [] { platform::SetColourRegister(5, 63, 63, 0); }},
        {"cursor moved", [] { platform::MouseSetPosition(10, 20); }},
        {"cursor hidden", [] { platform::MouseHide(); }},
    };
    // The cases share one frame source, each render being the baseline for the next, so their
    // order matters: the cursor is moved while shown and hidden last. No pixel is put, so the
    // single full run comes from the palette or cursor alone.
    for (const Case& c : cases) {
        c.change();
        const uint32_t* argb = frame.Render();
        EXPECT_EQ(PixelsUnlikeAFullRender(argb), 0) << c.name;
        const std::vector<RowRun>& runs = frame.ChangedRuns();
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_EQ(runs[0].first, 0) << c.name;
        EXPECT_EQ(runs[0].last, ScreenHeight - 1) << c.name;
    }
}

}  // namespace
