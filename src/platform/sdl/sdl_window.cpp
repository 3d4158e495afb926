// The window, its renderer and the frame texture.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/screen.h"

namespace platform {

namespace {

// Room for a window manager's frame and title bar until the real one is
// known (it is only once the window shows).
constexpr int DecorationGuessWidth = 8;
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
    rendererKind_ = RendererFromSetting(std::getenv("BOOMVALE_RENDERER"));
    int asked = ScaleFromSetting(std::getenv("BOOMVALE_SCALE"));
    scale_ = asked ? asked : DisplayScale(0, DecorationGuessWidth, DecorationGuessHeight);
    // The window is made for its renderer at once: a GPU renderer on a window
    // made without OpenGL would make SDL destroy it and map a second one.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    Uint32 rendererFlags = SDL_RENDERER_SOFTWARE;
    if (rendererKind_ == RendererGpu) {
        flags |= SDL_WINDOW_OPENGL;
        rendererFlags = SDL_RENDERER_ACCELERATED;
    } else {
        // The software renderer draws into the window's own framebuffer,
        // which then must not be an OpenGL texture either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SettingIs("BOOMVALE_FULLSCREEN", "1")) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("BoomVale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScreenWidth * scale_, ScreenHeight * scale_, flags);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer_ && SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight) == 0 &&
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE) == 0) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    }
    if (!texture_) {
        error = SDL_GetError();
        Close();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(window_, ScreenWidth / 2, ScreenHeight / 2);
    SDL_ShowWindow(window_);
    if (!asked && !IsFullScreen()) FitToDisplay();
    return true;
}

void SdlWindow::FitToDisplay() {
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without a window manager there are no decorations, and SDL says so
    // with an error or with zeros.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    int scale = DisplayScale(display, left + right, top + bottom);
    if (scale == scale_) return;
    scale_ = scale;
    SDL_SetWindowSize(window_, ScreenWidth * scale_, ScreenHeight * scale_);
    int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display));
    SDL_SetWindowPosition(window_, centred, centred);
}

void SdlWindow::Close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::Present(const uint32_t* argb, int firstRow, int lastRow) {
    if (!texture_) return;
    SDL_Rect rows{0, firstRow, ScreenWidth, lastRow - firstRow + 1};
    constexpr int Pitch = ScreenWidth * static_cast<int>(sizeof(uint32_t));
    SDL_UpdateTexture(texture_, &rows, argb + static_cast<size_t>(firstRow) * ScreenWidth, Pitch);
    Redraw();
}

void SdlWindow::Redraw() {
    if (!texture_) return;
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
