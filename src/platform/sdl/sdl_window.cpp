// The window, its renderer and the frame texture.
#include "platform/sdl/sdl_window.h"

#include <algorithm>

#include "platform/screen.h"

namespace platform {

namespace {

// Room left on the desktop for panels and the window's frame.
constexpr int DesktopMargin = 80;

// The largest whole multiple of 640 x 480 that fits the desktop.
int WindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int scale = std::min((usable.w - DesktopMargin) / ScreenWidth,
                         (usable.h - DesktopMargin) / ScreenHeight);
    return std::max(scale, 1);
}

}  // namespace

bool SdlWindow::Open(std::string& error) {
    // Nearest neighbour: the pixels stay sharp squares at any size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int scale = WindowScale();
    window_ = SDL_CreateWindow("BoomVale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScreenWidth * scale, ScreenHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight) == 0) {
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
    return true;
}

void SdlWindow::Close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::Present(const uint32_t* argb) {
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, argb, ScreenWidth * static_cast<int>(sizeof(uint32_t)));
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

}  // namespace platform
