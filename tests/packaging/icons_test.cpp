// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's icons: a PNG file for each size of the icon theme, each the
// window icon's tank in player 1's colour on a transparent square (the large
// ones scaled by whole pixels, the small ones drawn to fill their square),
// and an SVG picture of the drawing's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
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
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        int width = 0, height = 0;
        std::vector<uint32_t> argb = testsupport::ReadPngWithAlpha(IconPath(size), width, height);
        ASSERT_FALSE(argb.empty()) << IconPath(size);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        size_t tank = static_cast<size_t>(std::count(argb.begin(), argb.end(), tankColour_));
        size_t clear = static_cast<size_t>(std::count(argb.begin(), argb.end(), Transparent));
        EXPECT_EQ(tank + clear, argb.size()) << size << ": a colour that is not the tank's";
        // The tank fills the width but for a narrow margin and leaves sky
        // around it.
        Box box = TankBox(argb, size, 1);
        EXPECT_GE(box.Width() * 8, size * 7) << size;
        EXPECT_LT(box.Width(), size) << size;
        EXPECT_GT(clear, argb.size() / 3) << size;
        EXPECT_EQ(argb[0], Transparent) << size;
    }
}

TEST_F(IconsTest, EachLargeIconIsTheWindowIconsDrawingScaledByWholePixels) {
    for (int size : {64, 128, 256}) {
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

// The pixels of the icon that show the tank, and how many 8-connected
// pieces they make.
int Pieces(const std::vector<uint32_t>& argb, int size) {
    std::vector<bool> seen(argb.size(), false);
    int pieces = 0;
    for (size_t start = 0; start < argb.size(); ++start) {
        if (argb[start] == Transparent || seen[start]) continue;
        ++pieces;
        std::vector<size_t> open{start};
        seen[start] = true;
        while (!open.empty()) {
            int x = static_cast<int>(open.back() % static_cast<size_t>(size));
            int y = static_cast<int>(open.back() / static_cast<size_t>(size));
            open.pop_back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                    size_t next = static_cast<size_t>(ny * size + nx);
                    if (argb[next] == Transparent || seen[next]) continue;
                    seen[next] = true;
                    open.push_back(next);
                }
            }
        }
    }
    return pieces;
}

// Drawn for their size, the small icons keep the tank's shape: one piece
// (the barrel joined to the turret), the drawing's proportions, the barrel
// raised to the upper right and the hull widest near the bottom.
TEST_F(IconsTest, EachSmallIconIsTheTankDrawnForItsSize) {
    for (int size : {16, 24, 32, 48}) {
        int width = 0, height = 0;
        std::vector<uint32_t> argb = testsupport::ReadPngWithAlpha(IconPath(size), width, height);
        ASSERT_EQ(width, size);
        EXPECT_EQ(Pieces(argb, size), 1) << size;
        Box box = TankBox(argb, size, 1);
        double drawn = static_cast<double>(box.Height()) / box.Width();
        double drawing = static_cast<double>(drawingHeight_) / drawingWidth_;
        EXPECT_NEAR(drawn, drawing, 1.5 / box.Width()) << size;
        // The barrel's tip: the topmost tank pixel, right of the middle.
        int tip = -1;
        for (int x = 0; x < size && tip < 0; ++x)
            if (argb[static_cast<size_t>(box.top * size + x)] != Transparent) tip = x;
        EXPECT_GT(tip, size / 2 + size / 8) << size;
        // Where the drawing's rows are widest, the icon's are too.
        int widestRow = 0, widest = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            int filled = 0;
            for (int x = 0; x < size; ++x) filled += argb[static_cast<size_t>(y * size + x)] != Transparent;
            if (filled > widest) widest = filled, widestRow = y;
        }
        EXPECT_EQ(widest, box.Width()) << size;
        EXPECT_GT(widestRow - box.top, box.Height() * 2 / 3) << size;
        // Each row of the hull and the turret is there, as wide as the
        // drawing's row scaled, give or take a pixel and a half.
        double scale = static_cast<double>(box.Width()) / drawingWidth_;
        for (int y = 0; y < drawingHeight_; ++y) {
            int drawnWidth = 0;
            for (int x = 0; x < drawingWidth_; ++x)
                drawnWidth += drawing_[static_cast<size_t>(y * drawingWidth_ + x)] != Transparent;
            if (drawnWidth < 3) continue;  // the barrel's rows
            int iconRow = box.top + static_cast<int>((y + 0.5) * scale);
            int filled = 0;
            for (int x = 0; x < size; ++x) filled += argb[static_cast<size_t>(iconRow * size + x)] != Transparent;
            EXPECT_NEAR(filled, drawnWidth * scale, scale + 1.5) << size << ": the drawing's row " << y;
        }
    }
}

// The scalable icon: a square view box whose rectangles, painted, give the
// drawing pixel for pixel in the tank's colour, in the middle.
TEST_F(IconsTest, TheScalableIconIsTheDrawingsPixels) {
    std::string path = std::string(BOOMVALE_ICON_FOLDER) + "/scalable/apps/" + BOOMVALE_APP_ID + ".svg";
    std::ifstream in(path);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(svg.empty()) << path;
    std::smatch viewBox;
    ASSERT_TRUE(std::regex_search(svg, viewBox, std::regex(R"re(viewBox="0 0 (\d+) (\d+)")re")));
    int side = std::stoi(viewBox[1]);
    ASSERT_EQ(std::stoi(viewBox[2]), side);
    ASSERT_GT(side, std::max(drawingWidth_, drawingHeight_));
    std::vector<uint32_t> painted(static_cast<size_t>(side * side), Transparent);
    std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9a-f]{6})"/>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        int x0 = std::stoi(m[1]), y0 = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
        ASSERT_LE(x0 + w, side);
        ASSERT_LE(y0 + h, side);
        uint32_t colour = static_cast<uint32_t>(std::stoul(m[5], nullptr, 16)) | 0xFF000000u;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) painted[static_cast<size_t>(y * side + x)] = colour;
    }
    Box box = TankBox(painted, side, 1);
    ASSERT_EQ(box.Width(), drawingWidth_);
    ASSERT_EQ(box.Height(), drawingHeight_);
    EXPECT_LE(std::abs(box.left - (side - 1 - box.right)), 1);
    EXPECT_LE(std::abs(box.top - (side - 1 - box.bottom)), 1);
    for (int y = 0; y < drawingHeight_; ++y)
        for (int x = 0; x < drawingWidth_; ++x)
            EXPECT_EQ(painted[static_cast<size_t>((box.top + y) * side + box.left + x)],
                      drawing_[static_cast<size_t>(y * drawingWidth_ + x)])
                << x << "," << y;
}

}  // namespace
