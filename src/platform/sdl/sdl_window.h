// The window: 640 x 480 logical pixels, scaled by nearest neighbour to any
// window size, with the whole frame uploaded to a streaming texture at each
// present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform {

class SdlWindow {
public:
    ~SdlWindow() { Close(); }
    // Needs SDL's video started. False with SDL's reason on failure.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // Uploads a whole frame (640 * 480 ARGB values) and shows it.
    void Present(const uint32_t* argb);
    // Shows the last frame again, after the window was exposed or resized.
    void Redraw();
    void ToggleFullScreen();
    bool IsFullScreen() const;
    bool HasFocus() const;
    SDL_Window* Window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace platform
