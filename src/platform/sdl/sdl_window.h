// SPDX-License-Identifier: GPL-2.0-or-later
// The window: 640 x 480 logical pixels, scaled by whole numbers with
// nearest-neighbour sampling, so pixels stay sharp squares at any size. With
// the software renderer the program writes the scaled rows that changed
// straight into the window's own framebuffer and shows only those; the GPU
// renderer uploads the rows into a texture and draws the whole picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/frame_source.h"

namespace platform {

// The largest window scale BOOMVALE_SCALE may ask for.
constexpr int LargestWindowScale = 8;

// How the window is drawn: SDL's software renderer (the default: a
// 640 x 480 picture in 16 colours needs no GPU stack), or its GPU renderer.
enum RendererKind { RendererSoftware, RendererGpu };

// BOOMVALE_RENDERER: "software" or "gpu"; anything else (or nothing) leaves
// the choice to the program, which takes the software renderer.
RendererKind RendererFromSetting(const char* setting);
// BOOMVALE_SCALE: 1..LargestWindowScale, or 0 when it asks for nothing valid.
int ScaleFromSetting(const char* setting);
// The largest whole-number scale of the 640 x 480 screen whose window, with
// its decorations around it, fits the usable area; at least 1.
int FittingScale(int usableWidth, int usableHeight, int decorationWidth, int decorationHeight);

// Where the 640 x 480 picture lies in a window surface of a given size:
// centred, at the largest whole scale that fits (0 when even 1 does not,
// and then `picture` is the largest rectangle of the screen's shape).
struct SurfaceLayout {
    int scale = 1;
    SDL_Rect picture{0, 0, 0, 0};
};
SurfaceLayout LayOut(int width, int height);
// Writes the rows first..last of a frame, each pixel `layout.scale` times in
// both directions, into 32-bit pixels of the given pitch.
void WriteScaledRows(const uint32_t* argb, int firstRow, int lastRow, const SurfaceLayout& layout,
                     uint8_t* pixels, int pitch);

class SdlWindow {
public:
    ~SdlWindow() { Close(); }
    // Needs SDL's video started. Opens at BOOMVALE_SCALE where that fits the
    // display, or full screen with BOOMVALE_FULLSCREEN=1, or else at the
    // largest scale that fits. False with SDL's reason on failure.
    bool Open(std::string& error);
    void Close();
    // Forgets the window without a call to the display (its connection is lost).
    void Abandon() {
        window_ = nullptr;
        renderer_ = nullptr;
        texture_ = nullptr;
        lastFrame_ = nullptr;
    }
    bool IsOpen() const { return window_ != nullptr; }

    // Shows the rows first..last of a frame (640 * 480 ARGB values, kept by
    // the caller until the next Present: Redraw shows it again).
    void Present(const uint32_t* argb, int firstRow, int lastRow);
    // Shows the given runs of rows of a frame, top to bottom, the others
    // as they were; or, when `whole`, the entire window (it was exposed).
    void PresentRuns(const uint32_t* argb, const RowRun* runs, int count, bool whole = false);
    // The last present drew a framebuffer SDL had just made for a new
    // window size (so it wrote and sent all of it, on memory not yet used).
    bool DrewNewFramebuffer() const { return newFramebuffer_; }
    // Shows the last frame again, after the window was exposed or resized.
    void Redraw();
    void ToggleFullScreen();
    bool IsFullScreen() const;
    bool HasFocus() const;
    // Where the mouse's events place the 640 x 480 picture, in window
    // coordinates: its place in the window, or the screen itself where the
    // GPU renderer maps the events to its logical size already.
    SDL_Rect PictureInWindow() const;
    // The window's icon, from a picture of `width` x `height` ARGB values.
    void SetIcon(const uint32_t* argb, int width, int height);
    RendererKind Renderer() const { return rendererKind_; }
    SDL_Window* Window() const { return window_; }

private:
    // The software renderer's way: scaled rows into the window's surface.
    // Writes the runs of rows (or, when `whole`, the entire window).
    void PresentToSurface(const RowRun* runs, int count, bool whole);
    // Takes SDL's reason for a failed start and closes what was opened.
    bool Fail(std::string& error);
    // Once the window shows, its real decorations are known: the scale is
    // chosen again with them, the largest that fits or the one `asked` (0:
    // none) where that fits.
    void FitToDisplay(int asked);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    RendererKind rendererKind_ = RendererSoftware;
    const uint32_t* lastFrame_ = nullptr;
    bool newFramebuffer_ = false;
    int scale_ = 1;
};

}  // namespace platform
