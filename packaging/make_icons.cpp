// Draws the game's icons for the desktop's icon theme: the tank of the
// window icon, cut to the tank itself and scaled by whole pixels, each size
// as SIZExSIZE/apps/NAME.png below the output folder.
//
//   boomvale_icons FOLDER NAME SIZE...
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/snapshot.h"
#include "program/window_icon.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace {

// The window icon doubles each pixel of the drawing.
constexpr int IconZoom = 2;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y * width + x)]; }
};

// The drawing at one pixel per pixel, cut to the tank's box.
Picture TankDrawing(const std::vector<uint32_t>& icon) {
    int left = TankIconSize, right = -1, top = TankIconSize, bottom = -1;
    for (int y = 0; y < TankIconSize; y += IconZoom) {
        for (int x = 0; x < TankIconSize; x += IconZoom) {
            if (icon[static_cast<size_t>(y * TankIconSize + x)] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    Picture tank;
    if (right < 0) return tank;
    tank.width = (right - left) / IconZoom + 1;
    tank.height = (bottom - top) / IconZoom + 1;
    for (int y = top; y <= bottom; y += IconZoom)
        for (int x = left; x <= right; x += IconZoom) tank.argb.push_back(icon[static_cast<size_t>(y * TankIconSize + x)]);
    return tank;
}

// The tank in the middle of a transparent square of `size`: each of its
// pixels a square of the largest whole number of pixels that fits. Where not
// even one pixel per pixel fits, every second pixel is kept (a pixel shows
// the tank when any of the four it stands for does), still whole pixels.
Picture IconOfSize(const Picture& tank, int size) {
    int longest = std::max(tank.width, tank.height);
    int zoom = size / longest;
    int shrink = 1;
    if (zoom == 0) {
        zoom = 1;
        shrink = 2;
    }
    int width = (tank.width + shrink - 1) / shrink * zoom, height = (tank.height + shrink - 1) / shrink * zoom;
    int left = (size - width) / 2, top = (size - height) / 2;
    Picture icon{size, size, std::vector<uint32_t>(static_cast<size_t>(size * size), 0)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            for (int dy = 0; dy < shrink; ++dy) {
                for (int dx = 0; dx < shrink; ++dx) {
                    int sx = x / zoom * shrink + dx, sy = y / zoom * shrink + dy;
                    if (sx < tank.width && sy < tank.height && tank.At(sx, sy) != 0) pixel = tank.At(sx, sy);
                }
            }
            icon.argb[static_cast<size_t>((top + y) * size + left + x)] = pixel;
        }
    }
    return icon;
}

bool MakeFolders(const std::string& path) {
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) return true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: boomvale_icons FOLDER NAME SIZE...\n");
        return 2;
    }
    ToolkitInit();
    if (!StartGraphics(ProgramColourScheme)) return 1;
    SetStandardPalette();
    ResetGameState();
    Picture tank = TankDrawing(DrawTankIcon());
    if (tank.argb.empty()) {
        std::fprintf(stderr, "boomvale_icons: the tank drawing is empty\n");
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        std::string folder = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        std::string error;
        Picture icon = IconOfSize(tank, size);
        if (size <= 0 || !MakeFolders(folder) ||
            !platform::WritePng(folder + "/" + argv[2] + ".png", icon.argb.data(), size, size, error,
                               platform::PngWithAlpha)) {
            std::fprintf(stderr, "boomvale_icons: cannot write the %s pixel icon in %s %s\n", argv[i],
                         folder.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
