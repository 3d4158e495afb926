// SPDX-License-Identifier: GPL-2.0-or-later
// The window's arithmetic: the scale that fits a display, the settings that
// override it, where the picture lies in a window, and the scaled rows the
// software path writes into the window's framebuffer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/screen.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_window.h"

namespace {

using platform::FittingScale;
using platform::LayOut;

// Scale n needs 640n by 480n pixels plus the frame. With 1280 x 1024 usable, scale 2 fits under a
// 40-pixel title (960 + 40 = 1000), but an 8-pixel frame width makes 1288 and drops it to 1. The
// result never falls below 1 in these cases, even at 320 x 200, where a full-size picture doesn't
// fit.
TEST(WindowScale, TheLargestWholeScaleWhoseWindowAndFrameFit) {
    struct Case {
        int usableW, usableH, frameW, frameH, scale;
    } cases[] = {
        {1280, 1024, 0, 0, 2},   {1280, 1024, 0, 40, 2}, {1280, 1024, 8, 40, 1},
        {1920, 1080, 0, 0, 2},
        {1920, 1440, 0, 0, 3},   {1920, 1440, 8, 40, 2}, {2560, 1600, 0, 0, 3},
        {3840, 2160, 0, 0, 4},   {800, 600, 0, 0, 1},    {640, 480, 0, 30, 1},
        {320, 200, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.usableW, c.usableH, c.frameW, c.frameH), c.scale)
            << c.usableW << "x" << c.usableH << " frame " << c.frameW << "x" << c.frameH;
}

// A scale of 0 means the setting gives no usable scale. The number must be the whole string, so
// "2x" yields 0 rather than 2, and 9 is rejected instead of being clamped to 8.
TEST(WindowSettings, ScaleRendererAndGrabAreReadStrictly) {
    struct ScaleCase {
        const char* setting;
        int scale;
    } scales[] = {{nullptr, 0}, {"", 0}, {"1", 1}, {"3", 3}, {"8", 8}, {"9", 0},
                  {"0", 0},     {"-2", 0}, {"2x", 0}, {"two", 0}};
    for (const ScaleCase& c : scales)
        EXPECT_EQ(platform::ScaleFromSetting(c.setting), c.scale) << (c.setting ? c.setting : "(none)");
    EXPECT_EQ(platform::RendererFromSetting(nullptr), platform::RendererSoftware);
    EXPECT_EQ(platform::RendererFromSetting("software"), platform::RendererSoftware);
    EXPECT_EQ(platform::RendererFromSetting("gpu"), platform::RendererGpu);
    // An unknown renderer name falls back to software, the same result as no setting.
    EXPECT_EQ(platform::RendererFromSetting("opengl"), platform::RendererSoftware);
    // The grab is on when nothing is set; "0" turns it off.
    EXPECT_TRUE(platform::GrabFromSetting(nullptr));
    EXPECT_TRUE(platform::GrabFromSetting("1"));
    EXPECT_FALSE(platform::GrabFromSetting("0"));
}

// Spare space is split evenly: 1920 x 1080 at scale 2 leaves 640 and 120, hence the offsets 320
// and 60. A window too small for 640 x 480 gets scale 0 and a 4:3 picture limited by the tighter
// side: 400 x 240 gives 320 x 240 at x = 40, and 320 x 400 gives it at y = 80.
TEST(WindowLayout, ThePictureIsCentredAtAWholeScaleOrShrunkToTheWindowsShape) {
    struct Case {
        int w, h, scale, x, y, pw, ph;
    } cases[] = {
        {640, 480, 1, 0, 0, 640, 480},       {1280, 960, 2, 0, 0, 1280, 960},
        {1920, 1080, 2, 320, 60, 1280, 960}, {1300, 1000, 2, 10, 20, 1280, 960},
        {320, 240, 0, 0, 0, 320, 240},       {400, 240, 0, 40, 0, 320, 240},
        {320, 400, 0, 0, 80, 320, 240},
    };
    for (const Case& c : cases) {
        platform::SurfaceLayout layout = LayOut(c.w, c.h);
        EXPECT_EQ(layout.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(layout.picture.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(layout.picture.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(layout.picture.w, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(layout.picture.h, c.ph) << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, OnlyTheChangedRowsAreWrittenEachPixelAsASquare) {
    constexpr int W = platform::ScreenWidth, H = platform::ScreenHeight;
    std::vector<uint32_t> frame(static_cast<size_t>(W) * H);
    // Each pixel holds its own index, so a value copied from the wrong row or column can't match.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i);
    // A 1300 x 1000 surface: scale 2, the picture at (10, 20).
    platform::SurfaceLayout layout = LayOut(1300, 1000);
    // The pitch is in bytes, four per pixel, while the surface vector is indexed in pixels.
    const int pitch = 1300 * 4;
    std::vector<uint32_t> surface(1300u * 1000u, 0xDEADu);
    platform::WriteScaledRows(frame.data(), 5, 6, layout, reinterpret_cast<uint8_t*>(surface.data()), pitch);
    auto at = [&](int x, int y) { return surface[static_cast<size_t>(y) * 1300 + static_cast<size_t>(x)]; };
    for (int row = 5; row <= 6; ++row) {
        for (int x : {0, 1, 319, 639}) {
            uint32_t expected = frame[static_cast<size_t>(row * W + x)];
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    EXPECT_EQ(at(10 + 2 * x + dx, 20 + 2 * row + dy), expected) << x << ", " << row;
        }
    }
    // Rows 4 and 7 of the screen and the margins stay as they were.
    EXPECT_EQ(at(10, 20 + 2 * 4 + 1), 0xDEADu);
    EXPECT_EQ(at(10, 20 + 2 * 7), 0xDEADu);
    EXPECT_EQ(at(9, 20 + 2 * 5), 0xDEADu);
    EXPECT_EQ(at(10 + 2 * W, 20 + 2 * 5), 0xDEADu);
}

// Every pixel of a surface against the plain definition: inside the centred
// picture the screen pixel it covers, outside it untouched.
TEST(WindowLayout, AWholeFrameScaledMatchesEveryPixelOfAStraightReference) {
    constexpr int W = platform::ScreenWidth, H = platform::ScreenHeight;
    std::vector<uint32_t> frame(static_cast<size_t>(W) * H);
    uint32_t seed = 12345;
    for (uint32_t& pixel : frame) {
        // The unsigned multiply wraps modulo 2^32 by definition, and the fixed seed gives the same
        // frame on every run.
        seed = seed * 1103515245u + 12345u;
        pixel = seed;
    }
    struct Case {
        int w, h, scale;
    };
    // One size for each scale from 2 to 5, all with margins on every side; 1930 x 1450 leaves just
    // 5 pixels around a 1920 x 1440 picture.
    for (Case c : {Case{1920, 1080, 2}, Case{1930, 1450, 3}, Case{2600, 1930, 4}, Case{3300, 2410, 5}}) {
        platform::SurfaceLayout layout = LayOut(c.w, c.h);
        // Stops the test on a mismatch, since the reference below divides by the expected scale.
        ASSERT_EQ(layout.scale, c.scale);
        std::vector<uint32_t> surface(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), 0xDEADu);
        platform::WriteScaledRows(frame.data(), 0, H - 1, layout, reinterpret_cast<uint8_t*>(surface.data()),
                                  c.w * 4);
        // Mismatches are counted so that a broken scaler reports one failure per size, not one per
        // pixel.
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                int sx = x - layout.picture.x, sy = y - layout.picture.y;
                // The sign checks matter because division truncates toward zero: without them sx =
                // -1 would map to column 0 and the margin would look like picture.
                bool inside = sx >= 0 && sy >= 0 && sx < W * c.scale && sy < H * c.scale;
                uint32_t expected =
                    inside ? frame[static_cast<size_t>(sy / c.scale) * W + static_cast<size_t>(sx / c.scale)]
                           : 0xDEADu;
                if (surface[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)] != expected)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " at scale " << c.scale;
    }
}

}  // namespace
