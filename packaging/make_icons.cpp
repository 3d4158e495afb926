// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the game's icons for the desktop's icon theme: the tank of the
// window icon, cut to the tank itself, each size as SIZExSIZE/apps/NAME.png
// below the output folder (large ones scaled by whole pixels, small ones
// drawn to fill their square) and as scalable/apps/NAME.svg.
//
//   boomvale_icons FOLDER NAME SIZE...
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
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
// pixels a square of the largest whole number of pixels that fits.
Picture ZoomedIcon(const Picture& tank, int size, int zoom) {
    int width = tank.width * zoom, height = tank.height * zoom;
    int left = (size - width) / 2, top = (size - height) / 2;
    Picture icon{size, size, std::vector<uint32_t>(static_cast<size_t>(size * size), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            icon.argb[static_cast<size_t>((top + y) * size + left + x)] = tank.At(x / zoom, y / zoom);
    return icon;
}

// The first row of the hull and turret: the rows above it hold only the
// barrel, a line one pixel thick.
int BodyTop(const Picture& tank) {
    for (int y = 0; y < tank.height; ++y) {
        int filled = 0;
        for (int x = 0; x < tank.width; ++x) filled += tank.At(x, y) != 0;
        if (filled >= 3) return y;
    }
    return 0;
}

// The tank drawn for a small square: scaled to fill its width but for a
// narrow margin, by any factor. The hull and the turret take the drawing's
// pixel under each pixel's middle; the barrel, which that would break into
// dots, is drawn as a line from inside the turret to its tip, as thick as
// one of the drawing's pixels (at least one pixel).
Picture DrawnIcon(const Picture& tank, int size) {
    int margin = std::max(1, size / 16);
    double scale = static_cast<double>(size - 2 * margin) / tank.width;
    int width = static_cast<int>(tank.width * scale + 0.5), height = static_cast<int>(tank.height * scale + 0.5);
    int left = (size - width) / 2, top = (size - height) / 2;
    int bodyTop = BodyTop(tank);
    // The barrel's lowest and highest pixels.
    int baseX = -1, baseY = -1, tipX = -1, tipY = -1;
    for (int y = 0; y < bodyTop; ++y) {
        for (int x = 0; x < tank.width; ++x) {
            if (tank.At(x, y) == 0) continue;
            if (tipY < 0) tipX = x, tipY = y;
            baseX = x, baseY = y;
        }
    }
    uint32_t barrelColour = tipY >= 0 ? tank.At(tipX, tipY) : 0;
    // The line starts one step further down, inside the turret.
    double x0 = baseX + 0.5 - (tipX - baseX) / static_cast<double>(std::max(1, baseY - tipY));
    double y0 = baseY + 1.5, x1 = tipX + 0.5, y1 = tipY + 0.5;
    double reach = 0.375 * std::max(1.0, scale);  // half the line's width, in icon pixels
    Picture icon{size, size, std::vector<uint32_t>(static_cast<size_t>(size * size), 0)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double cx = (x + 0.5) / scale, cy = (y + 0.5) / scale;
            int sx = std::min(tank.width - 1, static_cast<int>(cx)), sy = std::min(tank.height - 1, static_cast<int>(cy));
            uint32_t pixel = sy >= bodyTop ? tank.At(sx, sy) : 0;
            if (tipY >= 0) {
                // The distance from the middle of this pixel to the barrel's line.
                double vx = x1 - x0, vy = y1 - y0;
                double t = std::clamp(((cx - x0) * vx + (cy - y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
                if (std::hypot(cx - (x0 + t * vx), cy - (y0 + t * vy)) * scale <= reach) pixel = barrelColour;
            }
            icon.argb[static_cast<size_t>((top + y) * size + left + x)] = pixel;
        }
    }
    return icon;
}

// From this zoom on the drawing's own pixels, each a square of whole
// pixels, fill the square well enough; smaller icons are drawn for their
// size.
constexpr int SmallestWholeZoom = 3;

Picture IconOfSize(const Picture& tank, int size) {
    int zoom = size / std::max(tank.width, tank.height);
    return zoom >= SmallestWholeZoom ? ZoomedIcon(tank, size, zoom) : DrawnIcon(tank, size);
}

// The drawing as an SVG picture: one square of the view box per pixel, each
// row's runs of one colour as one rectangle, the tank in the middle of a
// square view box with a pixel to spare on each side.
std::string SvgIcon(const Picture& tank) {
    int side = std::max(tank.width, tank.height) + 2;
    int left = (side - tank.width) / 2, top = (side - tank.height) / 2;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " +
                      std::to_string(side) + " " + std::to_string(side) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < tank.height; ++y) {
        for (int x = 0; x < tank.width;) {
            uint32_t colour = tank.At(x, y);
            int run = 1;
            while (x + run < tank.width && tank.At(x + run, y) == colour) ++run;
            if (colour != 0) {
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%06x", colour & 0xFFFFFFu);
                svg += "<rect x=\"" + std::to_string(left + x) + "\" y=\"" + std::to_string(top + y) +
                       "\" width=\"" + std::to_string(run) + "\" height=\"1\" fill=\"" + fill + "\"/>\n";
            }
            x += run;
        }
    }
    return svg + "</svg>\n";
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
    std::string folder = std::string(argv[1]) + "/scalable/apps";
    std::string path = folder + "/" + argv[2] + ".svg";
    std::ofstream svg;
    if (MakeFolders(folder)) svg.open(path, std::ios::binary);
    if (!(svg << SvgIcon(tank)) || !(svg.close(), svg)) {
        std::fprintf(stderr, "boomvale_icons: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
