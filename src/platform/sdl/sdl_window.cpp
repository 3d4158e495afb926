// SPDX-License-Identifier: GPL-2.0-or-later
// The window, its renderer and the frame texture.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/screen.h"
#include "platform/setting_notice.h"

namespace platform {

namespace {

// The updates of the window one request to the display carries at most.
constexpr int ChangedRectCount = 16;

// Room for a window manager's title bar until the real frame is
// known (it is only once the window shows).
constexpr int DecorationGuessWidth = 0;
constexpr int DecorationGuessHeight = 40;

bool SettingIs(const char* name, const char* value) {
    const char* setting = std::getenv(name);
    return setting && std::strcmp(setting, value) == 0;
}

int DisplayScale(int display, int decorationWidth, int decorationHeight) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
    return FittingScale(usable.w, usable.h, decorationWidth, decorationHeight);
}

}  // namespace

SurfaceLayout LayOut(int width, int height) {
    SurfaceLayout layout;
    layout.scale = std::min(width / ScreenWidth, height / ScreenHeight);
    int w, h;
    if (layout.scale >= 1) {
        w = ScreenWidth * layout.scale;
        h = ScreenHeight * layout.scale;
    } else if (width * ScreenHeight <= height * ScreenWidth) {
        // Smaller than the screen: the largest picture of its shape.
        w = width;
        h = width * ScreenHeight / ScreenWidth;
    } else {
        h = height;
        w = height * ScreenWidth / ScreenHeight;
    }
    layout.picture = {(width - w) / 2, (height - h) / 2, w, h};
    return layout;
}

namespace {

// One row widened `Scale` times; a constant scale lets the compiler turn the
// loop into vector stores.
template <int Scale>
void WidenRow(const uint32_t* in, uint32_t* out) {
    for (int x = 0; x < ScreenWidth; ++x)
        for (int k = 0; k < Scale; ++k) out[x * Scale + k] = in[x];
}

void WidenRowBy(int scale, const uint32_t* in, uint32_t* out) {
    switch (scale) {
    case 1: std::memcpy(out, in, ScreenWidth * sizeof(uint32_t)); return;
    case 2: WidenRow<2>(in, out); return;
    case 3: WidenRow<3>(in, out); return;
    case 4: WidenRow<4>(in, out); return;
    default:
        for (int x = 0; x < ScreenWidth; ++x)
            for (int k = 0; k < scale; ++k) *out++ = in[x];
    }
}

// Blackens the window around the picture; the picture itself is written
// over at once, so clearing it too would only cost time.
void FillMargins(SDL_Surface* surface, const SDL_Rect& picture) {
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const int right = picture.x + picture.w, bottom = picture.y + picture.h;
    const SDL_Rect margins[] = {
        {0, 0, surface->w, picture.y},                      // above
        {0, bottom, surface->w, surface->h - bottom},       // below
        {0, picture.y, picture.x, picture.h},               // left
        {right, picture.y, surface->w - right, picture.h},  // right
    };
    for (const SDL_Rect& margin : margins)
        if (margin.w > 0 && margin.h > 0) SDL_FillRect(surface, &margin, black);
}

}  // namespace

void WriteScaledRows(const uint32_t* argb, int firstRow, int lastRow, const SurfaceLayout& layout,
                     uint8_t* pixels, int pitch) {
    const int scale = layout.scale;
    const size_t lineBytes = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(scale) * sizeof(uint32_t);
    for (int y = firstRow; y <= lastRow; ++y) {
        uint8_t* line = pixels + static_cast<ptrdiff_t>(layout.picture.y + y * scale) * pitch +
                        static_cast<ptrdiff_t>(layout.picture.x) * 4;
        // The first line of the pixel row is widened once; the lines below
        // it repeat it.
        WidenRowBy(scale, argb + static_cast<size_t>(y) * ScreenWidth, reinterpret_cast<uint32_t*>(line));
        for (int k = 1; k < scale; ++k) std::memcpy(line + static_cast<ptrdiff_t>(k) * pitch, line, lineBytes);
    }
}

RendererKind RendererFromSetting(const char* setting) {
    if (setting && std::strcmp(setting, "gpu") == 0) return RendererGpu;
    return RendererSoftware;
}

int ScaleFromSetting(const char* setting) {
    if (!setting || !*setting) return 0;
    char* end = nullptr;
    long scale = std::strtol(setting, &end, 10);
    if (*end != '\0' || scale < 1 || scale > LargestWindowScale) return 0;
    return static_cast<int>(scale);
}

int FittingScale(int usableWidth, int usableHeight, int decorationWidth, int decorationHeight) {
    int scale = std::min((usableWidth - decorationWidth) / ScreenWidth,
                         (usableHeight - decorationHeight) / ScreenHeight);
    return std::max(scale, 1);
}

bool SdlWindow::Open(std::string& error) {
    // Nearest neighbour: the pixels stay sharp squares at any size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const char* renderer = std::getenv("BOOMVALE_RENDERER");
    rendererKind_ = RendererFromSetting(renderer);
    ReportUnlessOneOf("BOOMVALE_RENDERER", renderer, {"software", "gpu"}, "software");
    const char* scale = std::getenv("BOOMVALE_SCALE");
    int asked = ScaleFromSetting(scale);
    ReportUnlessWithin("BOOMVALE_SCALE", scale, 1, LargestWindowScale, "the largest scale that fits");
    ReportUnlessOneOf("BOOMVALE_FULLSCREEN", std::getenv("BOOMVALE_FULLSCREEN"), {"0", "1"}, "a window");
    scale_ = DisplayScale(0, DecorationGuessWidth, DecorationGuessHeight);
    if (asked) scale_ = std::min(asked, scale_);
    // The window is made for its renderer at once: a GPU renderer on a window
    // made without OpenGL would make SDL destroy it and map a second one.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (rendererKind_ == RendererGpu) {
        flags |= SDL_WINDOW_OPENGL;
    } else {
        // The window's framebuffer in plain memory (shared with the X
        // server), not an OpenGL texture: no GPU stack is loaded.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    window_ = SDL_CreateWindow("BoomVale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScreenWidth * scale_, ScreenHeight * scale_, flags);
    bool ready = window_ != nullptr;
    if (ready && rendererKind_ == RendererGpu) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ && SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight) == 0 &&
            SDL_RenderSetIntegerScale(renderer_, SDL_TRUE) == 0) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
        }
        ready = texture_ != nullptr;
        if (ready) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    if (!ready) return Fail(error);
    SDL_SetWindowMinimumSize(window_, ScreenWidth / 2, ScreenHeight / 2);
    SDL_ShowWindow(window_);
    // Full screen is asked for once the window shows, as Alt+Enter does: a
    // window mapped straight into full screen can leave SDL waiting for the
    // window manager's answer for ever.
    if (SettingIs("BOOMVALE_FULLSCREEN", "1")) {
        ToggleFullScreen();
    } else {
        FitToDisplay(asked);
    }
    // The framebuffer (megabytes shared with the display) is made once the
    // window shows, at its final size: it is not needed to show the window,
    // and full screen would make it again.
    if (!texture_ && !SDL_GetWindowSurface(window_)) return Fail(error);
    return true;
}

bool SdlWindow::Fail(std::string& error) {
    error = SDL_GetError();
    Close();
    return false;
}

void SdlWindow::FitToDisplay(int asked) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without a window manager there are no decorations, and SDL says so
    // with an error or with zeros.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    int scale = DisplayScale(display, left + right, top + bottom);
    // A scale asked for is taken where it fits: a larger window would put
    // its title bar and the picture's edges out of reach.
    if (asked && asked <= scale) {
        scale = asked;
    } else if (asked) {
        std::fprintf(stderr, "boomvale: BOOMVALE_SCALE=%d does not fit the desktop; the window opens at scale %d\n",
                     asked, scale);
    }
    if (scale == scale_) return;
    scale_ = scale;
    SDL_SetWindowSize(window_, ScreenWidth * scale_, ScreenHeight * scale_);
    int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display));
    SDL_SetWindowPosition(window_, centred, centred);
}

void SdlWindow::Close() {
    lastFrame_ = nullptr;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::Present(const uint32_t* argb, int firstRow, int lastRow) {
    RowRun rows{firstRow, lastRow};
    PresentRuns(argb, &rows, 1);
}

void SdlWindow::PresentRuns(const uint32_t* argb, const RowRun* runs, int count, bool whole) {
    if (!window_ || count <= 0) return;
    lastFrame_ = argb;
    // A new window's framebuffer is new too: it is drawn whole anyway.
    if (!texture_) {
        PresentToSurface(runs, count, whole);
        return;
    }
    int firstRow = runs[0].first, lastRow = runs[count - 1].last;
    SDL_Rect rows{0, firstRow, ScreenWidth, lastRow - firstRow + 1};
    constexpr int Pitch = ScreenWidth * static_cast<int>(sizeof(uint32_t));
    SDL_UpdateTexture(texture_, &rows, argb + static_cast<size_t>(firstRow) * ScreenWidth, Pitch);
    Redraw();
}

void SdlWindow::PresentToSurface(const RowRun* runs, int count, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    newFramebuffer_ = false;
    if (!surface || !lastFrame_) return;
    // SDL makes a new framebuffer whenever the window's size changes; until
    // the program has drawn all of it once it holds no picture. The mark
    // tells the ones already drawn.
    if (surface->userdata != this) {
        surface->userdata = this;
        newFramebuffer_ = true;
        whole = true;
    }
    SurfaceLayout layout = LayOut(surface->w, surface->h);
    RowRun all{0, ScreenHeight - 1};
    if (whole) {
        FillMargins(surface, layout.picture);
        runs = &all;
        count = 1;
    }
    bool direct = layout.scale >= 1 && surface->format->BytesPerPixel == 4 &&
                  (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                   surface->format->format == SDL_PIXELFORMAT_RGB888);
    if (direct) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        for (int i = 0; i < count; ++i)
            WriteScaledRows(lastFrame_, runs[i].first, runs[i].last, layout,
                            static_cast<uint8_t*>(surface->pixels), surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // Another pixel format, or a window smaller than the screen: SDL
        // converts and scales (nearest neighbour), the whole picture.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(lastFrame_), ScreenWidth, ScreenHeight, 32,
            ScreenWidth * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
        if (!source) return;
        SDL_Rect target = layout.picture;
        SDL_BlitScaled(source, nullptr, surface, &target);
        SDL_FreeSurface(source);
        whole = true;
    }
    if (whole) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    // Only the changed rows of the picture go to the display.
    SDL_Rect changed[ChangedRectCount];
    int rects = 0;
    for (int i = 0; i < count; ++i) {
        SDL_Rect& rect = changed[rects++];
        rect = {layout.picture.x, layout.picture.y + runs[i].first * layout.scale, layout.picture.w,
                (runs[i].last - runs[i].first + 1) * layout.scale};
        if (rects == ChangedRectCount || i == count - 1) {
            SDL_UpdateWindowSurfaceRects(window_, changed, rects);
            rects = 0;
        }
    }
}

void SdlWindow::Redraw() {
    if (!window_) return;
    if (!texture_) {
        PresentToSurface(nullptr, 0, true);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullScreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::IsFullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::HasFocus() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

SDL_Rect SdlWindow::PictureInWindow() const {
    if (!window_ || texture_) return {0, 0, ScreenWidth, ScreenHeight};
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
    if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return {0, 0, ScreenWidth, ScreenHeight};
    // The picture is laid out on the framebuffer's pixels; a high-density
    // display has more of them than window coordinates.
    SDL_Rect picture = LayOut(pixelWidth, pixelHeight).picture;
    return {picture.x * width / pixelWidth, picture.y * height / pixelHeight,
            picture.w * width / pixelWidth, picture.h * height / pixelHeight};
}

void SdlWindow::SetIcon(const uint32_t* argb, int width, int height) {
    if (!window_) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), width, height, 32,
        width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

}  // namespace platform
