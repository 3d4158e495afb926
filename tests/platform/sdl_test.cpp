// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL backend under SDL's dummy video and audio drivers: synthetic SDL
// events go in, the BIOS keys, the mouse driver's state and the quit request
// come out through the device calls; the window shows the presented image.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices.h"
#include "platform/input_state.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_mouse.h"
#include "support/fixture.h"

namespace {

using platform::Mouse;

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest sets these; a run of the test program by hand gets them too.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        testsupport::ResetGlobals();
        platform::InstallBackend(platform::MakeSdlBackend());
        ASSERT_EQ(platform::OpenGraphics(), 0) << platform::GraphicsError();
    }

    void TearDown() override {
        platform::CloseGraphics();
        platform::ResetDevices();
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static void PressKey(SDL_Scancode scancode, uint16_t mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = mod;
        Push(event);
    }

    static void Type(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        Push(event);
    }

    static void MoveMouse(int dx, int dy) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        Push(event);
    }

    // The window was uncovered: what it showed is to be drawn again.
    static void Expose() {
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(TheWindow());
        Push(exposed);
    }

    static void Button(uint8_t button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(event);
    }

    // Takes the pushed events in and reads every key the BIOS now holds.
    static std::vector<int> Keys() {
        platform::TheBackend().Pump();
        std::vector<int> keys;
        while (platform::KeysPending() > 0) keys.push_back(platform::ReadKey());
        return keys;
    }

    static void MousePosition(int& x, int& y, int& buttons) {
        platform::MouseGetState(x, y, buttons);  // takes the pushed events in
    }

    static SDL_Window* TheWindow() {
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
        return nullptr;
    }

    // The colour the window shows at a point of the 640 x 480 screen: read
    // from the GPU renderer, or from the window's framebuffer that the
    // software path writes.
    static uint32_t WindowPixel(int x, int y) {
        uint32_t pixel = 0;
        if (SDL_Renderer* renderer = SDL_GetRenderer(TheWindow())) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            SDL_Rect at{x * w / platform::ScreenWidth, y * h / platform::ScreenHeight, 1, 1};
            EXPECT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0)
                << SDL_GetError();
            return pixel | 0xFF000000u;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(TheWindow());
        EXPECT_NE(surface, nullptr) << SDL_GetError();
        if (!surface) return 0;
        platform::SurfaceLayout layout = platform::LayOut(surface->w, surface->h);
        int sx = layout.picture.x + x * layout.picture.w / platform::ScreenWidth;
        int sy = layout.picture.y + y * layout.picture.h / platform::ScreenHeight;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + sy * surface->pitch;
        Uint32 raw;
        std::memcpy(&raw, row + sx * surface->format->BytesPerPixel, sizeof raw);
        Uint8 r, g, b;
        SDL_GetRGB(raw, surface->format, &r, &g, &b);
        pixel = (Uint32{r} << 16) | (Uint32{g} << 8) | b;
        return pixel | 0xFF000000u;
    }
};

struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    uint16_t mod;
    std::vector<int> bios;  // what ReadKey returns, byte by byte
};

TEST_F(SdlBackendTest, KeysTakenByScancodeGiveTheBiosCodes) {
    const KeyCase cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, {13}},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, {13}},
        {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, {27}},
        {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, {9}},
        {"Shift+Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, {0, 15}},
        {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8}},
        {"F1", SDL_SCANCODE_F1, KMOD_NONE, {0, 59}},
        {"F2", SDL_SCANCODE_F2, KMOD_NONE, {0, 60}},
        {"F3", SDL_SCANCODE_F3, KMOD_NONE, {0, 61}},
        {"F4", SDL_SCANCODE_F4, KMOD_NONE, {0, 62}},
        {"F5", SDL_SCANCODE_F5, KMOD_NONE, {0, 63}},
        {"F6", SDL_SCANCODE_F6, KMOD_NONE, {0, 64}},
        {"F7", SDL_SCANCODE_F7, KMOD_NONE, {0, 65}},
        {"F8", SDL_SCANCODE_F8, KMOD_NONE, {0, 66}},
        {"F9", SDL_SCANCODE_F9, KMOD_NONE, {0, 67}},
        {"F10", SDL_SCANCODE_F10, KMOD_NONE, {0, 68}},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, {0, 133}},
        {"F12", SDL_SCANCODE_F12, KMOD_NONE, {0, 134}},
        {"Shift+F1", SDL_SCANCODE_F1, KMOD_RSHIFT, {0, 84}},
        {"Ctrl+F10", SDL_SCANCODE_F10, KMOD_LCTRL, {0, 103}},
        {"Alt+F2", SDL_SCANCODE_F2, KMOD_LALT, {0, 105}},
        {"Home", SDL_SCANCODE_HOME, KMOD_NONE, {0, 71}},
        {"Up", SDL_SCANCODE_UP, KMOD_NONE, {0, 72}},
        {"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, {0, 73}},
        {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, {0, 75}},
        {"Right", SDL_SCANCODE_RIGHT, KMOD_NONE, {0, 77}},
        {"End", SDL_SCANCODE_END, KMOD_NONE, {0, 79}},
        {"Down", SDL_SCANCODE_DOWN, KMOD_NONE, {0, 80}},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {0, 81}},
        {"Ins", SDL_SCANCODE_INSERT, KMOD_NONE, {0, 82}},
        {"Del", SDL_SCANCODE_DELETE, KMOD_NONE, {0, 83}},
        {"Ctrl+Right", SDL_SCANCODE_RIGHT, KMOD_LCTRL, {0, 77}},
        {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, KMOD_NONE, {0, 71}},
        {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}},
        {"keypad 9, Num Lock off", SDL_SCANCODE_KP_9, KMOD_NONE, {0, 73}},
        {"keypad 4, Num Lock off", SDL_SCANCODE_KP_4, KMOD_NONE, {0, 75}},
        {"keypad 6, Num Lock off", SDL_SCANCODE_KP_6, KMOD_NONE, {0, 77}},
        {"keypad 1, Num Lock off", SDL_SCANCODE_KP_1, KMOD_NONE, {0, 79}},
        {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, KMOD_NONE, {0, 80}},
        {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, KMOD_NONE, {0, 81}},
        {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, KMOD_NONE, {0, 82}},
        {"keypad point, Num Lock off", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, {0, 83}},
        {"Ctrl+A", SDL_SCANCODE_A, KMOD_LCTRL, {1}},
        {"Ctrl+I", SDL_SCANCODE_I, KMOD_RCTRL, {9}},
        {"Ctrl+M", SDL_SCANCODE_M, KMOD_LCTRL, {13}},
        {"Ctrl+X", SDL_SCANCODE_X, KMOD_LCTRL, {24}},
        {"Ctrl+Shift+Z", SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, {26}},
        {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, {27}},
        {"Alt+X", SDL_SCANCODE_X, KMOD_LALT, {0, 45}},
        {"Alt+Q", SDL_SCANCODE_Q, KMOD_LALT, {0, 16}},
        {"Alt+1", SDL_SCANCODE_1, KMOD_LALT, {0, 120}},
        {"Alt+0", SDL_SCANCODE_0, KMOD_LALT, {0, 129}},
        // Characters come as text, not from the key press.
        {"A", SDL_SCANCODE_A, KMOD_NONE, {}},
        {"Shift+A", SDL_SCANCODE_A, KMOD_LSHIFT, {}},
        {"Space", SDL_SCANCODE_SPACE, KMOD_NONE, {}},
        {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, KMOD_NUM, {}},
        {"AltGr+Q", SDL_SCANCODE_Q, KMOD_RALT, {}},
        {"Ctrl+1", SDL_SCANCODE_1, KMOD_LCTRL, {}},
    };
    for (const KeyCase& c : cases) {
        PressKey(c.scancode, c.mod);
        EXPECT_EQ(Keys(), c.bios) << c.name;
    }
}

TEST_F(SdlBackendTest, TextArrivesAsCodePage437) {
    struct TextCase {
        const char* utf8;
        std::vector<int> bios;
    };
    const TextCase cases[] = {
        {"a", {'a'}},
        {" ", {32}},
        {"Z", {'Z'}},
        {"H\xC3\xA9!", {'H', 130, '!'}},          // é is 130
        {"\xC3\xBC\xC3\x9F", {129, 225}},          // ü ß
        {"\xE2\x82\xAC", {}},                      // the euro sign has no glyph
        {"\xE2\x98\xBA", {}},                      // ☺ sits on byte 1: not typed as Ctrl+A
        {"\xE2\x99\xAA", {}},                      // ♪ sits on 13: not typed as Enter
    };
    for (const TextCase& c : cases) {
        Type(c.utf8);
        EXPECT_EQ(Keys(), c.bios) << c.utf8;
    }
}

TEST_F(SdlBackendTest, KeyTakenByScancodeDoesNotArriveAgainAsText) {
    PressKey(SDL_SCANCODE_A, KMOD_LCTRL);
    Type("a");
    PressKey(SDL_SCANCODE_X, KMOD_LALT);
    Type("x");
    PressKey(SDL_SCANCODE_B);  // an ordinary press: its text is typed
    Type("b");
    PressKey(SDL_SCANCODE_RETURN);
    Type("\r");
    EXPECT_EQ(Keys(), (std::vector<int>{1, 0, 45, 'b', 13}));
}

TEST_F(SdlBackendTest, HeldKeyRepeats) {
    for (int i = 0; i < 3; ++i) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = i > 0;
        event.key.keysym.scancode = SDL_SCANCODE_LEFT;
        Push(event);
    }
    EXPECT_EQ(Keys(), (std::vector<int>{0, 75, 0, 75, 0, 75}));
}

TEST_F(SdlBackendTest, AltEnterTogglesFullScreenAndIsNoKey) {
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    PressKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(Keys(), std::vector<int>{});
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    PressKey(SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    EXPECT_EQ(Keys(), std::vector<int>{});
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(SdlBackendTest, WindowIsResizableAndHidesThePointer) {
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w % platform::ScreenWidth, 0);
    EXPECT_EQ(w / platform::ScreenWidth, h / platform::ScreenHeight);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(SdlBackendTest, MotionMovesTheCursorWithinTheLimits) {
    int x, y, buttons;
    MousePosition(x, y, buttons);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);

    MoveMouse(10, -5);
    MoveMouse(3, 1);
    MousePosition(x, y, buttons);
    EXPECT_EQ(x, 333);
    EXPECT_EQ(y, 236);

    platform::MouseHorizontalLimits(100, 200);
    platform::MouseVerticalLimits(50, 60);
    MoveMouse(-1000, -1000);
    MousePosition(x, y, buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    MoveMouse(1000, 1000);
    MousePosition(x, y, buttons);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 60);
    // Back inside at once: the cursor does not remember the overshoot.
    MoveMouse(-7, -2);
    MousePosition(x, y, buttons);
    EXPECT_EQ(x, 193);
    EXPECT_EQ(y, 58);
}

TEST_F(SdlBackendTest, SetPositionMovesTheCursorThatMotionThenMoves) {
    platform::MouseSetPosition(150, 55);
    MoveMouse(3, 2);
    int x, y, buttons;
    MousePosition(x, y, buttons);
    EXPECT_EQ(x, 153);
    EXPECT_EQ(y, 57);
}

TEST_F(SdlBackendTest, ButtonsSetTheDriverBits) {
    struct Step {
        uint8_t button;
        bool down;
        int bits;
    };
    const Step steps[] = {
        {SDL_BUTTON_LEFT, true, 1},    {SDL_BUTTON_RIGHT, true, 3},  {SDL_BUTTON_MIDDLE, true, 3},
        {SDL_BUTTON_LEFT, false, 2},   {SDL_BUTTON_RIGHT, false, 0}, {SDL_BUTTON_RIGHT, true, 2},
    };
    for (const Step& s : steps) {
        platform::SleepMilliseconds(60);  // a player's pace: no click is held back
        Button(s.button, s.down);
        int x, y, buttons;
        MousePosition(x, y, buttons);
        EXPECT_EQ(buttons, s.bits) << int(s.button) << (s.down ? " down" : " up");
    }
}

TEST_F(SdlBackendTest, LosingTheFocusLetsTheButtonsGo) {
    Button(SDL_BUTTON_LEFT, true);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
    int x, y, buttons;
    MousePosition(x, y, buttons);  // the press itself is seen first
    EXPECT_EQ(buttons, 1);
    MousePosition(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

TEST_F(SdlBackendTest, ClosingTheWindowRequestsTheQuit) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
    EXPECT_FALSE(platform::QuitWasRequested());
    EXPECT_THROW(platform::KeyWaiting(), platform::QuitRequested);
    EXPECT_TRUE(platform::QuitWasRequested());
}

TEST_F(SdlBackendTest, WaitingForInputReturnsWithTheKey) {
    PressKey(SDL_SCANCODE_ESCAPE);
    platform::WaitForInput();
    EXPECT_EQ(platform::KeysPending(), 1);
    EXPECT_EQ(platform::ReadKey(), 27);
}

TEST_F(SdlBackendTest, RetraceShowsPaletteChangesOnEveryPixel) {
    platform::SetColourRegister(3, 63, 0, 0);
    platform::PutPixel(10, 10, 3);
    platform::PutPixel(600, 400, 3);
    platform::WaitVerticalRetrace();
    EXPECT_EQ(WindowPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(600, 400), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(11, 10), 0xFF000000u);

    // Only the register changes: the next frame shows it everywhere.
    platform::SetColourRegister(3, 0, 0, 63);
    platform::WaitVerticalRetrace();
    EXPECT_EQ(WindowPixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(WindowPixel(600, 400), 0xFF0000FFu);
}

TEST_F(SdlBackendTest, RowsChangedFarApartAreAllShown) {
    platform::SetColourRegister(3, 63, 0, 0);
    platform::WaitVerticalRetrace();
    // Three separate runs of rows, the picture already on the window.
    for (int y : {2, 240, 479}) platform::PutPixel(600 - y, y, 3);
    platform::WaitVerticalRetrace();
    for (int y : {2, 240, 479}) {
        EXPECT_EQ(WindowPixel(600 - y, y), 0xFFFF0000u) << "row " << y;
        EXPECT_EQ(WindowPixel(601 - y, y), 0xFF000000u) << "row " << y;
    }
}

TEST_F(SdlBackendTest, CursorIsDrawnOnTheWindowOnly) {
    platform::SetColourRegister(0, 0, 0, 0);
    platform::MouseSetPosition(100, 100);
    platform::MouseShow();
    platform::WaitVerticalRetrace();
    bool cursorShown = false;
    for (int dy = 0; dy < 12; ++dy)
        cursorShown = cursorShown || WindowPixel(101, 100 + dy) != 0xFF000000u;
    EXPECT_TRUE(cursorShown);
    for (int dy = 0; dy < 12; ++dy) EXPECT_EQ(platform::GetPixel(101, 100 + dy), 0);

    platform::MouseHide();
    platform::WaitVerticalRetrace();
    for (int dy = 0; dy < 12; ++dy) EXPECT_EQ(WindowPixel(101, 100 + dy), 0xFF000000u);
}

TEST_F(SdlBackendTest, AWindowDrawnAgainIsBlackAroundThePicture) {
    platform::SetColourRegister(3, 63, 0, 0);
    for (int y = 0; y < platform::ScreenHeight; ++y) platform::PutPixel(0, y, 3);
    platform::WaitVerticalRetrace();
    // A window larger than the picture, its framebuffer full of old pixels.
    SDL_SetWindowSize(TheWindow(), 700, 500);
    SDL_Surface* surface = SDL_GetWindowSurface(TheWindow());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255)), 0);
    Expose();
    platform::TheBackend().Pump();
    platform::WaitVerticalRetrace();

    surface = SDL_GetWindowSurface(TheWindow());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    platform::SurfaceLayout layout = platform::LayOut(surface->w, surface->h);
    ASSERT_EQ(layout.picture.x, 30);
    ASSERT_EQ(layout.picture.y, 10);
    auto at = [&](int x, int y) {
        Uint32 raw;
        std::memcpy(&raw, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(raw, surface->format, &r, &g, &b);
        return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    };
    // Each margin, at its corners and middle, is black.
    for (int x : {0, 29, 350, 670, 699}) {
        EXPECT_EQ(at(x, 0), 0u) << "above, x " << x;
        EXPECT_EQ(at(x, 9), 0u) << "above, x " << x;
        EXPECT_EQ(at(x, 490), 0u) << "below, x " << x;
        EXPECT_EQ(at(x, 499), 0u) << "below, x " << x;
    }
    for (int y : {10, 250, 489}) {
        EXPECT_EQ(at(0, y), 0u) << "left, y " << y;
        EXPECT_EQ(at(29, y), 0u) << "left, y " << y;
        EXPECT_EQ(at(670, y), 0u) << "right, y " << y;
        EXPECT_EQ(at(699, y), 0u) << "right, y " << y;
    }
    // The picture is all there: its red left column and black elsewhere.
    for (int y : {10, 250, 489}) {
        EXPECT_EQ(at(30, y), 0xFF0000u) << "y " << y;
        EXPECT_EQ(at(31, y), 0u) << "y " << y;
        EXPECT_EQ(at(669, y), 0u) << "y " << y;
    }
}

// A window uncovered while the picture changes (in the same frame) gets all
// of its picture again, not only the changed rows.
TEST_F(SdlBackendTest, AnExposedWindowGetsItsWholePictureAlongWithAChange) {
    platform::SetColourRegister(3, 63, 0, 0);
    platform::PutPixel(5, 5, 3);
    platform::WaitVerticalRetrace();
    SDL_Surface* surface = SDL_GetWindowSurface(TheWindow());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // What the display lost while the window was covered.
    ASSERT_EQ(SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255)), 0);
    Expose();
    platform::PutPixel(600, 400, 3);
    platform::TheBackend().Pump();
    platform::WaitVerticalRetrace();
    EXPECT_EQ(WindowPixel(600, 400), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(6, 5), 0xFF000000u);
    EXPECT_EQ(WindowPixel(320, 100), 0xFF000000u);
}

// SDL makes a new framebuffer for a new window size; it holds no picture
// until drawn whole, whether or not the program saw the size change.
TEST_F(SdlBackendTest, ANewFramebufferIsDrawnWhole) {
    platform::SetColourRegister(3, 63, 0, 0);
    for (int y = 0; y < platform::ScreenHeight; ++y) platform::PutPixel(0, y, 3);
    platform::WaitVerticalRetrace();
    SDL_SetWindowSize(TheWindow(), platform::ScreenWidth * 2, platform::ScreenHeight * 2);
    SDL_FlushEvent(SDL_WINDOWEVENT);  // the program never hears of it
    platform::PutPixel(600, 400, 3);
    platform::WaitVerticalRetrace();
    EXPECT_EQ(WindowPixel(600, 400), 0xFFFF0000u);
    for (int y : {0, 200, 479}) EXPECT_EQ(WindowPixel(0, y), 0xFFFF0000u) << "row " << y;
}

// The sound device is opened at the first wait for the player, which can
// take a tenth of a second with sound servers to ask: the screen drawn by
// then shows first, even when it was drawn within the frame just shown.
TEST_F(SdlBackendTest, TheFirstWaitShowsThePictureBeforeTheSoundStarts) {
    platform::SetColourRegister(3, 63, 0, 0);
    platform::WaitVerticalRetrace();
    platform::PutPixel(320, 240, 3);
    // A click waiting: the wait returns as soon as the speaker is open.
    Button(SDL_BUTTON_LEFT, true);
    platform::TheBackend().Pump();
    platform::WaitForInput();
    EXPECT_EQ(WindowPixel(320, 240), 0xFFFF0000u);
}

// A tone started after the program fell behind its waits (drawing that took
// longer than they asked for, as on the names page before its answer tone)
// still lasts its whole length: the behind is not taken out of the tone.
TEST_F(SdlBackendTest, AToneLastsItsWholeLengthAfterTheProgramFellBehind) {
    std::string log = testsupport::FreshFolder("sdl-tone-length") + "/speaker.log";
    setenv("BOOMVALE_SPEAKER_LOG", log.c_str(), 1);
    platform::SpeakerOff();  // opens the speaker and its log
    unsetenv("BOOMVALE_SPEAKER_LOG");
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // work without a wait
        platform::SpeakerOn(400);
        platform::SleepMilliseconds(20);
        platform::SpeakerOff();
    }
    std::ifstream lines(log);
    long long ms, onMs = -1;
    std::string what;
    int tones = 0;
    while (lines >> ms >> what) {
        if (what == "400") {
            onMs = ms;
        } else if (onMs >= 0) {
            EXPECT_GE(ms - onMs, 20) << "tone " << tones;
            ++tones;
            onMs = -1;
        }
    }
    EXPECT_EQ(tones, 5);
}

TEST(SdlBackendOpen, UnavailableDisplayIsACleanFailure) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);

    auto backend = platform::MakeSdlBackend();
    std::string error;
    EXPECT_FALSE(backend->Open(error));
    EXPECT_NE(error.find("nosuchdriver"), std::string::npos) << error;
    backend->Close();  // closing what never opened does nothing

    platform::ResetDevices();
    platform::InstallBackend(platform::MakeSdlBackend());
    EXPECT_LT(platform::OpenGraphics(), 0);
    EXPECT_FALSE(platform::GraphicsOpen());
    EXPECT_FALSE(platform::GraphicsError().empty());
    platform::ResetDevices();

    if (old) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace

// A quick click or a touchpad tap brings its press and release in one batch
// of events, milliseconds apart; the program polls the button's state, so the
// press must be seen, and stay down long enough for a loop to look twice.
// How long it stays down is checked on the mouse's own clock below; here the
// order in which the backend hands the events on.
TEST_F(SdlBackendTest, QuickClickIsSeenThenReleasedThenTheEventsBehindIt) {
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    Button(SDL_BUTTON_RIGHT, true);
    int x, y, buttons;
    MousePosition(x, y, buttons);
    EXPECT_EQ(buttons, 1);
    platform::SleepMilliseconds(60);  // longer than the shortest click
    MousePosition(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    MousePosition(x, y, buttons);
    EXPECT_EQ(buttons, 2) << "the events behind the release follow it";
}

// The shortest click on a clock the test sets: a release that comes sooner
// than ShortestClickUs after its press is held back until then, to the
// microsecond; a later one goes through at once.
constexpr SDL_Rect Whole{0, 0, 640, 480};

TEST(SdlMouseClick, ReleaseIsHeldBackUntilTheShortestClickHasPassed) {
    struct Case {
        const char* name;
        uint8_t button;
        int bit;
        int64_t pressUs, releaseUs;
        bool held;
    };
    const int64_t t = 7000000;  // any time of the steady clock
    const Case cases[] = {
        {"tap 3 ms", SDL_BUTTON_LEFT, 1, t, t + 3000, true},
        {"release at once", SDL_BUTTON_LEFT, 1, t, t, true},
        {"one microsecond short", SDL_BUTTON_RIGHT, 2, t, t + platform::ShortestClickUs - 1, true},
        {"exactly the shortest click", SDL_BUTTON_LEFT, 1, t, t + platform::ShortestClickUs, false},
        {"a slow click", SDL_BUTTON_RIGHT, 2, t, t + 400000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetDevices();
        platform::SdlMouse mouse;
        SDL_MouseButtonEvent event{};
        event.button = c.button;
        event.state = SDL_PRESSED;
        EXPECT_TRUE(mouse.Button(event, Whole, c.pressUs));
        EXPECT_EQ(Mouse().buttons, c.bit);
        event.state = SDL_RELEASED;
        EXPECT_TRUE(mouse.Button(event, Whole, c.releaseUs));
        int64_t dueUs = 0;
        EXPECT_EQ(mouse.ReleaseHeld(dueUs), c.held);
        if (!c.held) {
            EXPECT_EQ(Mouse().buttons, 0);
            continue;
        }
        EXPECT_EQ(dueUs, c.pressUs + platform::ShortestClickUs);
        EXPECT_EQ(Mouse().buttons, c.bit) << "released before the shortest click";
        EXPECT_FALSE(mouse.ApplyDueRelease(dueUs - 1));
        EXPECT_EQ(Mouse().buttons, c.bit);
        EXPECT_TRUE(mouse.ApplyDueRelease(dueUs));
        EXPECT_EQ(Mouse().buttons, 0);
        EXPECT_FALSE(mouse.ReleaseHeld(dueUs));
    }
}

// Where the picture lies in a window of a given size: at scale 1, 2 and 3,
// in a window resized between two scales, and in full screen with borders.
struct PictureCase {
    const char* what;
    int windowWidth, windowHeight;
    SDL_Rect picture;
};
const PictureCase PictureCases[] = {
    {"scale 1", 640, 480, {0, 0, 640, 480}},
    {"scale 2", 1280, 960, {0, 0, 1280, 960}},
    {"scale 3", 1920, 1440, {0, 0, 1920, 1440}},
    {"resized, borders all round", 1500, 1000, {110, 20, 1280, 960}},
    {"full screen 1920x1080", 1920, 1080, {320, 60, 1280, 960}},
};

// A window point maps to the screen pixel beneath it, through the scale and
// the borders; points on the borders go to the picture's nearest edge.
TEST(SdlMousePlace, AWindowPointIsTheScreenPixelBeneathIt) {
    for (const PictureCase& c : PictureCases) {
        SCOPED_TRACE(c.what);
        SDL_Rect picture = platform::LayOut(c.windowWidth, c.windowHeight).picture;
        ASSERT_TRUE(SDL_RectEquals(&picture, &c.picture));
        int scale = picture.w / 640;
        struct Probe {
            int screenX, screenY;
        };
        for (Probe p : {Probe{0, 0}, Probe{200, 105}, Probe{639, 479}, Probe{321, 17}}) {
            for (int inside : {0, scale - 1}) {
                SDL_Point at = platform::ScreenPointAt(picture, picture.x + p.screenX * scale + inside,
                                                       picture.y + p.screenY * scale + inside);
                EXPECT_EQ(at.x, p.screenX) << p.screenX << "," << p.screenY << " +" << inside;
                EXPECT_EQ(at.y, p.screenY) << p.screenX << "," << p.screenY << " +" << inside;
            }
        }
        SDL_Point corner = platform::ScreenPointAt(picture, 0, 0);
        EXPECT_EQ(corner.x, 0);
        EXPECT_EQ(corner.y, 0);
        SDL_Point far = platform::ScreenPointAt(picture, c.windowWidth - 1, c.windowHeight - 1);
        EXPECT_EQ(far.x, 639);
        EXPECT_EQ(far.y, 479);
    }
}

// A held pointer's motion moves the cursor by the screen pixels the hand
// crossed on the picture: a hundred window pixels at scale 2 are fifty, and
// the parts of a pixel add up instead of being lost or counted whole.
TEST(SdlMousePlace, RelativeMotionKeepsPaceWithTheHand) {
    struct Case {
        int scale;
        std::vector<int> steps;  // window pixels, one motion each
        int moved;               // screen pixels in all
    };
    const Case cases[] = {
        {1, {100}, 100},
        {2, {100}, 50},
        {3, {100}, 33},
        {3, {1, 1, 1, 1, 1, 1}, 2},
        {2, {1, 1, 1, 1, 1, 1, 1}, 3},
        {3, {-1, -1, -1, -1}, -1},
        {2, {3, -1, -1, 3}, 2},
        {2, {-100}, -50},
    };
    for (const Case& c : cases) {
        SDL_Rect picture{0, 0, 640 * c.scale, 480 * c.scale};
        platform::MotionScaler scaler;
        int sumX = 0, sumY = 0;
        for (int step : c.steps) {
            int dx, dy;
            scaler.Scale(picture, step, -step, dx, dy);
            sumX += dx;
            sumY += dy;
        }
        EXPECT_EQ(sumX, c.moved) << "scale " << c.scale << ", " << c.steps.size() << " steps";
        EXPECT_EQ(sumY, -c.moved) << "scale " << c.scale << ", " << c.steps.size() << " steps";
    }
}

// A pointer that is never held is met where it stands when the window gets
// the focus back (it may have come in while another window had it).
TEST(SdlMousePlace, AFreePointerPlacesTheCursorWhenTheFocusComes) {
    platform::ResetDevices();
    setenv("BOOMVALE_GRAB", "0", 1);
    platform::SdlMouse free;
    unsetenv("BOOMVALE_GRAB");
    for (const PictureCase& c : PictureCases) {
        int scale = c.picture.w / 640;
        free.FocusGained(c.picture, c.picture.x + 321 * scale, c.picture.y + 17 * scale + scale - 1);
        EXPECT_EQ(Mouse().x, 321) << c.what;
        EXPECT_EQ(Mouse().y, 17) << c.what;
    }
    platform::MouseSetPosition(5, 5);
    platform::SdlMouse held;  // a held pointer moves the cursor by steps only
    held.FocusGained(PictureCases[1].picture, 800, 800);
    EXPECT_EQ(Mouse().x, 5);
    EXPECT_EQ(Mouse().y, 5);
}

// The window under SDL's dummy driver, made larger as a player would: with
// BOOMVALE_GRAB=0 motions and clicks put the cursor on the pixel under the
// pointer; a held pointer's steps are divided by the scale.
TEST(SdlMouseWindow, ThePointerMeetsTheCursorAtEveryScale) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (bool grab : {false, true}) {
        for (const PictureCase& c : PictureCases) {
            SCOPED_TRACE(std::string(c.what) + (grab ? ", held" : ", free"));
            testsupport::ResetGlobals();
            if (!grab) setenv("BOOMVALE_GRAB", "0", 1);
            platform::InstallBackend(platform::MakeSdlBackend());
            unsetenv("BOOMVALE_GRAB");
            ASSERT_EQ(platform::OpenGraphics(), 0) << platform::GraphicsError();
            SDL_Window* window = SDL_GetWindowFromID(1);
            for (Uint32 id = 1; !window && id < 256; ++id) window = SDL_GetWindowFromID(id);
            ASSERT_NE(window, nullptr);
            SDL_SetWindowSize(window, c.windowWidth, c.windowHeight);
            platform::WaitVerticalRetrace();
            int scale = c.picture.w / 640;
            SDL_Event event{};
            int x, y, buttons;
            if (!grab) {
                event.type = SDL_MOUSEMOTION;
                event.motion.x = c.picture.x + 200 * scale + scale / 2;
                event.motion.y = c.picture.y + 105 * scale;
                SDL_PushEvent(&event);
                platform::MouseGetState(x, y, buttons);
                EXPECT_EQ(x, 200);
                EXPECT_EQ(y, 105);
                event = SDL_Event{};
                event.type = SDL_MOUSEBUTTONDOWN;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = SDL_PRESSED;
                event.button.x = c.picture.x + 400 * scale;
                event.button.y = c.picture.y + 300 * scale + scale - 1;
                SDL_PushEvent(&event);
                platform::MouseGetState(x, y, buttons);
                EXPECT_EQ(buttons, 1);
                EXPECT_EQ(x, 400) << "a click counts where it was made";
                EXPECT_EQ(y, 300);
            } else {
                platform::MouseSetPosition(100, 100);
                event.type = SDL_MOUSEMOTION;
                event.motion.xrel = 120;
                event.motion.yrel = 60;
                SDL_PushEvent(&event);
                platform::MouseGetState(x, y, buttons);
                EXPECT_EQ(x, 100 + 120 / scale);
                EXPECT_EQ(y, 100 + 60 / scale);
            }
            platform::CloseGraphics();
            platform::ResetDevices();
        }
    }
}

TEST_F(SdlBackendTest, WaitingForInputEndsWhenAHeldReleaseFallsDue) {
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    int x, y, buttons;
    MousePosition(x, y, buttons);
    ASSERT_EQ(buttons, 1);
    for (int i = 0; i < 20 && buttons != 0; ++i) {
        platform::WaitForInput();
        MousePosition(x, y, buttons);
    }
    EXPECT_EQ(buttons, 0);
}

namespace {

// The pointer is held only while the window has the focus and the game shows
// its cursor (a hide for drawing is bridged for a second); a lost focus lets
// it go at once, and BOOMVALE_GRAB=0 never holds it.
TEST_F(SdlBackendTest, ThePointerIsHeldOnlyWithTheFocusAndTheCursorOn) {
    struct Step {
        const char* what;
        bool cursor, focused;
        int64_t atUs;
        bool held;
    };
    const Step steps[] = {
        {"cursor off", false, true, 0, false},
        {"cursor on, no focus", true, false, 10, false},
        {"cursor on with the focus", true, true, 20, true},
        {"cursor hidden a moment", false, true, 500000, true},
        {"cursor hidden for a second", false, true, 1000020, false},
        {"cursor on again", true, true, 1100000, true},
        {"focus gone", true, false, 1200000, false},
    };
    platform::SdlMouse mouse;
    for (const Step& step : steps) {
        if (step.cursor && !Mouse().cursorShown) platform::MouseShow();
        if (!step.cursor && Mouse().cursorShown) platform::MouseHide();
        mouse.UpdateCapture(step.focused, step.atUs);
        EXPECT_EQ(mouse.IsCaptured(), step.held) << step.what;
    }
    mouse.UpdateCapture(true, 1300000);
    ASSERT_TRUE(mouse.IsCaptured());
    mouse.FocusLost();
    EXPECT_FALSE(mouse.IsCaptured()) << "let go when the focus goes";

    setenv("BOOMVALE_GRAB", "0", 1);
    platform::SdlMouse free;
    unsetenv("BOOMVALE_GRAB");
    free.UpdateCapture(true, 0);
    EXPECT_FALSE(free.IsCaptured());
}

}  // namespace
