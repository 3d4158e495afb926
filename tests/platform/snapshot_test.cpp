// SPDX-License-Identifier: GPL-2.0-or-later
// The presented image: palette, the cursor drawn on top of it only, and the
// PNG files written from it.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fixture.h"
#include "support/pictures.h"

namespace {

using platform::ScreenHeight;
using platform::ScreenWidth;

// Writes small images and full frames to PNG files, reads them back and compares them pixel by
// pixel as 32-bit ARGB values. The cursor is first drawn into plain buffers, where its shape and
// clipping can be counted, then through the screen and mouse state. The last test joins both: the
// rendered image, cursor included, has to equal what the snapshot file holds.
constexpr size_t FramePixels = static_cast<size_t>(ScreenWidth) * ScreenHeight;

using testsupport::ReadPng;

// Both images must have the same size: the loop runs over the first and indexes the second without
// a check.
size_t CountDifferences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

TEST(WritePng, WritesWhatReadsBackTheSame) {
    const int width = 13, height = 7;
    std::vector<uint32_t> argb(width * height);
    // The odd multiplier gives each of the 91 pixels its own low 24 bits, so a pixel that moved
    // can't pass: pixel 0 is black, pixel 1 gets 0x3779B1.
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu);
    std::string path = testsupport::FreshFolder("png-round-trip") + "/image.png";
    std::string error;
    ASSERT_TRUE(platform::WritePng(path, argb.data(), width, height, error)) << error;
    int readWidth = 0, readHeight = 0;
    EXPECT_EQ(ReadPng(path, readWidth, readHeight), argb);
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
}

TEST(WritePng, KeepsTheAlphaWhenAsked) {
    // Transparent, half and opaque pixels: an icon's edges.
    const std::vector<uint32_t> argb = {0x00000000u, 0x80FF0000u, 0xFF00FF00u, 0xFF123456u, 0x7F0000FFu, 0x00000000u};
    std::string path = testsupport::FreshFolder("png-alpha") + "/icon.png";
    std::string error;
    ASSERT_TRUE(platform::WritePng(path, argb.data(), 3, 2, error, platform::PngWithAlpha)) << error;
    int width = 0, height = 0;
    EXPECT_EQ(testsupport::ReadPngWithAlpha(path, width, height), argb);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // Without the alpha the colours alone are kept, every pixel opaque.
    ASSERT_TRUE(platform::WritePng(path, argb.data(), 3, 2, error)) << error;
    std::vector<uint32_t> opaque = testsupport::ReadPngWithAlpha(path, width, height);
    ASSERT_EQ(opaque.size(), argb.size());
    // The colour must not be darkened by the lost alpha: 0x80FF0000 comes back as 0xFFFF0000, and
    // the transparent 0x00000000 as opaque black.
    for (size_t i = 0; i < argb.size(); ++i) EXPECT_EQ(opaque[i], argb[i] | 0xFF000000u) << i;
}

TEST(WritePng, ReportsFailuresInsteadOfWriting) {
    // Four pixels are enough for the 2 by 2 rows. The huge row claims 2^40 pixels, more than a
    // 32-bit int can count, so it has to be refused before anything past these four is read.
    std::vector<uint32_t> argb(4, 0xFF123456u);
    std::string folder = testsupport::FreshFolder("png-failures");
    struct Case {
        std::string path;
        const uint32_t* pixels;
        int width, height;
    };
    const Case cases[] = {{folder + "/missing/folder/x.png", argb.data(), 2, 2},
                          {folder, argb.data(), 2, 2},  // a folder, not a file
                          {folder + "/null.png", nullptr, 2, 2},
                          {folder + "/empty.png", argb.data(), 0, 2},
                          {folder + "/negative.png", argb.data(), 2, -1},
                          {folder + "/huge.png", argb.data(), 1 << 20, 1 << 20}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::WritePng(c.path, c.pixels, c.width, c.height, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

// A device that takes no data (a full disk) is an error, not a success.
TEST(WritePng, ReportsAWriteThatFailsOnTheWay) {
    // On Linux this device opens for writing but fails each write with no space left, so the error
    // comes after a successful open. Systems without it skip the test.
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::vector<uint32_t> argb(FramePixels, 0xFF00FF00u);
    std::string error;
    EXPECT_FALSE(platform::WritePng("/dev/full", argb.data(), ScreenWidth, ScreenHeight, error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

TEST(CursorOverlay, ArrowHasItsTipAtThePointWithBlackOutlineAndWhiteInside) {
    std::vector<uint32_t> frame(FramePixels, 0xFF336699u), before = frame;
    platform::DrawCursorOverlay(frame.data(), 100, 50);
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * ScreenWidth + x)]; };
    EXPECT_EQ(at(100, 50), 0xFF000000u);
    EXPECT_EQ(at(101, 52), 0xFFFFFFFFu);
    EXPECT_EQ(at(99, 50), 0xFF336699u);
    EXPECT_EQ(at(100, 49), 0xFF336699u);
    // Every changed pixel lies in the box right of and below the tip.
    size_t changed = 0, white = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (at(x, y) != 0xFF336699u) {
                ++changed;
                white += at(x, y) == 0xFFFFFFFFu;
                EXPECT_TRUE(x >= 100 && x < 116 && y >= 50 && y < 74) << x << "," << y;
            }
    EXPECT_GT(white, 20u);
    EXPECT_GT(changed - white, 20u);
}

TEST(CursorOverlay, IsClippedAtTheEdges) {
    // An arrow well inside the screen gives the full pixel count. The background is 0, alpha
    // included, so the black outline, 0xFF000000, counts as a change too.
    std::vector<uint32_t> whole(FramePixels, 0u);
    platform::DrawCursorOverlay(whole.data(), 300, 200);
    size_t full = CountDifferences(whole, std::vector<uint32_t>(FramePixels, 0u));
    struct Case {
        int x, y;
        bool someVisible;
    };
    // At 639,479 only the tip's corner is on the screen; at -3,-4 the tip is off it but lower rows
    // still show. With INT_MAX, adding a pixel offset in int would overflow.
    for (Case c : {Case{639, 479, true}, Case{634, 470, true}, Case{-3, -4, true}, Case{-100, 10, false},
                   Case{INT_MAX, INT_MAX, false}, Case{INT_MIN, INT_MIN, false}, Case{0, 479, true}}) {
        std::vector<uint32_t> frame(FramePixels, 0u);
        platform::DrawCursorOverlay(frame.data(), c.x, c.y);
        size_t changed = CountDifferences(frame, std::vector<uint32_t>(FramePixels, 0u));
        EXPECT_EQ(changed > 0, c.someVisible) << c.x << "," << c.y;
        // A partly visible arrow must change fewer pixels than the whole one. For a hidden arrow
        // the check above already asks for no change.
        EXPECT_LT(changed, full + (c.someVisible ? 0 : 1)) << c.x << "," << c.y;
    }
}

class PresentedTest : public HeadlessTest {};

TEST_F(PresentedTest, CursorIsDrawnOnThePresentedImageOnly) {
    platform::SetColourRegister(4, 0, 40, 0);
    platform::SetFillColour(4);
    platform::FillBar(0, 0, 639, 479);
    std::vector<uint32_t> plain(FramePixels), presented(FramePixels);
    platform::RenderArgb(platform::TheScreen(), plain.data());

    platform::RenderPresented(presented.data());
    EXPECT_EQ(presented, plain);  // the driver starts with its cursor hidden

    platform::MouseSetPosition(200, 100);
    platform::MouseShow();
    platform::RenderPresented(presented.data());
    EXPECT_EQ(presented[100 * ScreenWidth + 200], 0xFF000000u);
    EXPECT_GT(CountDifferences(presented, plain), 40u);
    // Every pixel in screen memory still holds colour 4, so the arrow went into the output buffer
    // alone.
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(platform::GetPixel(x, y), 4);

    platform::MouseHide();
    platform::RenderPresented(presented.data());
    EXPECT_EQ(presented, plain);
}

TEST_F(PresentedTest, SnapshotFileHoldsThePresentedImage) {
    platform::SetColourRegister(15, 63, 63, 63);
    platform::SetColourRegister(2, 10, 20, 30);
    platform::SetBackgroundColour(2);
    platform::DrawText(10, 10, "Snap");
    platform::MouseSetPosition(20, 12);
    platform::MouseShow();
    std::vector<uint32_t> presented(FramePixels);
    platform::RenderPresented(presented.data());
    std::string path = testsupport::FreshFolder("snapshot") + "/snap.png";
    std::string error;
    ASSERT_TRUE(platform::WriteSnapshot(path, error)) << error;
    int width = 0, height = 0;
    EXPECT_EQ(ReadPng(path, width, height), presented);
    EXPECT_EQ(width, ScreenWidth);
    EXPECT_EQ(height, ScreenHeight);
    // Pixel 0,0 lies above and left of both text and arrow, so it shows the background. Colour
    // registers count to 63 and are widened to 8 bits: 10, 20, 30 become 40, 81, 121, or 0x28,
    // 0x51, 0x79.
    EXPECT_EQ(presented[0], 0xFF285179u);
}

}  // namespace
