// The desktop's icons: a PNG file for each size of the icon theme, each the
// window icon's tank in player 1's colour on a transparent square, scaled
// by whole pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/screen.h"
#include "program/window_icon.h"
#include "support/fixture.h"
#include "support/pictures.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace {

constexpr uint32_t Transparent = 0;

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Box TankBox(const std::vector<uint32_t>& argb, int side, int step) {
    Box box;
    for (int y = 0; y < side; y += step) {
        for (int x = 0; x < side; x += step) {
            if (argb[static_cast<size_t>(y * side + x)] == Transparent) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

class IconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartHeadless();
        ToolkitInit();
        ASSERT_TRUE(StartGraphics(ProgramColourScheme));
        SetStandardPalette();
        ResetGameState();
        tankColour_ = platform::PresentedColour(platform::TheScreen(), 1) | 0xFF000000u;
        // The window icon doubles each pixel; the drawing is every second one.
        std::vector<uint32_t> icon = DrawTankIcon();
        Box box = TankBox(icon, TankIconSize, 2);
        drawingWidth_ = box.Width() / 2 + 1;
        drawingHeight_ = box.Height() / 2 + 1;
        for (int y = box.top; y <= box.bottom; y += 2)
            for (int x = box.left; x <= box.right; x += 2) drawing_.push_back(icon[static_cast<size_t>(y * TankIconSize + x)]);
    }

    static std::string IconPath(int size) {
        std::string side = std::to_string(size);
        return std::string(BOOMVALE_ICON_FOLDER) + "/" + side + "x" + side + "/apps/" + BOOMVALE_APP_ID + ".png";
    }

    uint32_t tankColour_ = 0;
    int drawingWidth_ = 0, drawingHeight_ = 0;
    std::vector<uint32_t> drawing_;
};

TEST_F(IconsTest, EachSizeIsThereInThePlayersColourOnATransparentSquare) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        int width = 0, height = 0;
        std::vector<uint32_t> argb = testsupport::ReadPngWithAlpha(IconPath(size), width, height);
        ASSERT_FALSE(argb.empty()) << IconPath(size);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        size_t tank = static_cast<size_t>(std::count(argb.begin(), argb.end(), tankColour_));
        size_t clear = static_cast<size_t>(std::count(argb.begin(), argb.end(), Transparent));
        EXPECT_EQ(tank + clear, argb.size()) << size << ": a colour that is not the tank's";
        // The tank fills most of the width and leaves sky around it.
        Box box = TankBox(argb, size, 1);
        EXPECT_GE(box.Width() * 2, size) << size;
        EXPECT_GT(clear, argb.size() / 3) << size;
        EXPECT_EQ(argb[0], Transparent) << size;
    }
}

TEST_F(IconsTest, EachIconIsTheWindowIconsDrawingScaledByWholePixels) {
    for (int size : {32, 48, 64, 128, 256}) {
        int width = 0, height = 0;
        std::vector<uint32_t> argb = testsupport::ReadPngWithAlpha(IconPath(size), width, height);
        ASSERT_EQ(width, size);
        Box box = TankBox(argb, size, 1);
        int zoom = box.Width() / drawingWidth_;
        ASSERT_GE(zoom, 1) << size;
        EXPECT_EQ(box.Width(), zoom * drawingWidth_) << size;
        EXPECT_EQ(box.Height(), zoom * drawingHeight_) << size;
        EXPECT_GT(2 * (zoom + 1) * std::max(drawingWidth_, drawingHeight_), 2 * size) << size << ": the largest zoom";
        // Every pixel of the icon's box shows the drawing's pixel it stands for.
        size_t differences = 0;
        for (int y = 0; y < box.Height(); ++y)
            for (int x = 0; x < box.Width(); ++x)
                differences += argb[static_cast<size_t>((box.top + y) * size + box.left + x)] !=
                               drawing_[static_cast<size_t>(y / zoom * drawingWidth_ + x / zoom)];
        EXPECT_EQ(differences, 0u) << size;
        // In the middle, give or take a pixel.
        EXPECT_LE(std::abs(box.left - (size - 1 - box.right)), 1) << size;
    }
}

}  // namespace
