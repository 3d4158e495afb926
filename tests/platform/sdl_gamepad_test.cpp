// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers through SDL, with SDL's virtual joystick as the pad: its
// buttons and axes reach the device state as the keys and mouse events of
// the pad's table, held directions repeat at their pace, a resting stick
// gives nothing, and a pad unplugged lets go of what it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/bios_keys.h"
#include "platform/input_state.h"
#include "platform/sdl/sdl_gamepad.h"
#include "support/fixture.h"
#include "support/pad_window.h"

namespace {

using namespace platform;

constexpr int64_t T0 = 7000000;

class SdlGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        input::ResetInput();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        pads_.Open();
    }
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        pads_.Close();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        input::ResetInput();
    }

    // Plugs in a virtual pad and opens it, as the game would find it.
    void PlugIn() {
        device_ = testsupport::AttachVirtualPad("test pad");
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        Take(T0);
        ASSERT_TRUE(pads_.AnyConnected());
    }
    void Unplug() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(device_);
        device_ = -1;
    }
    // SDL's events of the pad, handled at nowUs (no real time counts).
    bool Take(int64_t nowUs) {
        pads_.Read(nowUs);
        SDL_PumpEvents();
        SDL_Event event;
        bool buttonChanged = false;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            buttonChanged |= pads_.HandleEvent(event, nowUs);
        return buttonChanged;
    }
    void SetButton(int button, bool down, int64_t nowUs) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        Take(nowUs);
    }
    void SetAxis(int axis, int value, int64_t nowUs) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
        Take(nowUs);
    }
    // The keys pushed so far, taken, as "character/scan" words.
    static std::string Keys() {
        std::string text;
        uint8_t character, scan;
        while (input::PopKey(character, scan))
            text += (text.empty() ? "" : " ") + std::to_string(character) + "/" + std::to_string(scan);
        return text;
    }
    static std::string Key(BiosKey key) {
        return std::to_string(key.character) + "/" + std::to_string(key.scan);
    }

    SdlGamepads pads_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlGamepadTest, EachButtonGivesItsKeyOrMouseButton) {
    PlugIn();
    struct Case {
        int button;
        std::string key;
        int mouseBit;  // -1: none
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key(KeyOfEnter), -1},
        {SDL_CONTROLLER_BUTTON_B, Key(KeyOfEsc), -1},
        {SDL_CONTROLLER_BUTTON_X, Key(KeyOfTab), -1},
        {SDL_CONTROLLER_BUTTON_Y, "", 1},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "", 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key(KeyOfShiftTab), -1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key(KeyOfTab), -1},
        {SDL_CONTROLLER_BUTTON_BACK, Key({0, ScanF1}), -1},
        {SDL_CONTROLLER_BUTTON_START, Key(KeyOfSpace), -1},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key({0, ScanUp}), -1},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key({0, ScanDown}), -1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key({0, ScanLeft}), -1},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key({0, ScanRight}), -1},
        {SDL_CONTROLLER_BUTTON_GUIDE, "", -1},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualButton(joystick_, c.button, 1);
        EXPECT_EQ(Take(T0), c.mouseBit >= 0) << "button " << c.button;
        EXPECT_EQ(Keys(), c.key) << "button " << c.button;
        EXPECT_EQ(Mouse().buttons, c.mouseBit >= 0 ? 1 << c.mouseBit : 0) << "button " << c.button;
        SDL_JoystickSetVirtualButton(joystick_, c.button, 0);
        EXPECT_EQ(Take(T0 + 1), c.mouseBit >= 0) << "button " << c.button;
        EXPECT_EQ(Mouse().buttons, 0) << "button " << c.button;
        EXPECT_EQ(Keys(), "") << "button " << c.button << ": nothing on the release";
    }
}

TEST_F(SdlGamepadTest, TheAxesGiveTheirKeysAndTheRightStickMovesTheCursor) {
    PlugIn();
    // The virtual pad's triggers rest at its axes' lowest value (SDL makes
    // 0..32767 of the joystick's whole range), the sticks in the middle.
    struct Case {
        int axis, value, rest;
        std::string key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, Key({0, ScanLeft})},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 0, Key({0, ScanRight})},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, Key({0, ScanUp})},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, 0, Key({0, ScanDown})},
        {SDL_CONTROLLER_AXIS_LEFTX, PadDeadZone / 2, 0, ""},  // a resting stick
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -32768, Key({0, ScanPgDn})},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -32768, Key({0, ScanPgUp})},
    };
    for (const Case& c : cases) {
        SetAxis(c.axis, c.value, T0);
        EXPECT_EQ(Keys(), c.key) << "axis " << c.axis << " at " << c.value;
        SetAxis(c.axis, c.rest, T0 + 1);
        EXPECT_EQ(pads_.NextDueUs(), INT64_MAX) << "axis " << c.axis << ": let go";
    }
    int x = Mouse().x, y = Mouse().y;
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767, T0);
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768, T0);
    int64_t now = T0;
    for (int frame = 0; frame < 6; ++frame) {
        now = pads_.NextDueUs();
        ASSERT_LE(now, T0 + (frame + 1) * PadCursorStepUs + 1) << "the cursor moves frame by frame";
        pads_.Tick(now);
    }
    int moved = static_cast<int>(PadCursorFullSpeed * (now - T0) / 1000000);
    EXPECT_NEAR(Mouse().x - x, moved, 1);
    EXPECT_NEAR(Mouse().y - y, -moved, 1);
    EXPECT_EQ(Keys(), "");
}

TEST_F(SdlGamepadTest, AHeldDirectionRepeatsAtItsPace) {
    PlugIn();
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767, T0);
    EXPECT_EQ(Keys(), Key({0, ScanRight}));
    EXPECT_EQ(pads_.NextDueUs(), T0 + PadRepeatDelayUs);
    pads_.Tick(T0 + PadRepeatDelayUs - 1);
    EXPECT_EQ(Keys(), "");
    for (int i = 0; i < 3; ++i) {
        int64_t due = pads_.NextDueUs();
        EXPECT_EQ(due, T0 + PadRepeatDelayUs + i * PadRepeatIntervalUs) << i;
        pads_.Tick(due);
        EXPECT_EQ(Keys(), Key({0, ScanRight})) << i;
    }
}

TEST_F(SdlGamepadTest, APadUnpluggedLetsGoOfWhatItHeld) {
    PlugIn();
    SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, T0);
    SetButton(SDL_CONTROLLER_BUTTON_Y, true, T0);
    EXPECT_EQ(Keys(), Key({0, ScanLeft}));
    EXPECT_EQ(Mouse().buttons, 2);
    Unplug();
    EXPECT_TRUE(Take(T0 + 1)) << "the right button's release";
    EXPECT_FALSE(pads_.AnyConnected());
    EXPECT_EQ(Mouse().buttons, 0);
    EXPECT_EQ(pads_.NextDueUs(), INT64_MAX);
    pads_.Tick(T0 + 10 * PadRepeatDelayUs);
    EXPECT_EQ(Keys(), "") << "no repeats from a pad that is gone";
}

// SDL lets go of a vanishing pad's buttons itself on the way; a removal
// that comes without those releases lets go all the same.
TEST_F(SdlGamepadTest, ARemovalWithoutReleasesLetsGoOfWhatThePadHeld) {
    PlugIn();
    SetButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true, T0);
    SetButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true, T0);
    EXPECT_EQ(Mouse().buttons, 1);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickInstanceID(joystick_);
    EXPECT_TRUE(pads_.HandleEvent(removed, T0 + 1));
    EXPECT_EQ(Mouse().buttons, 0);
    EXPECT_FALSE(pads_.AnyConnected());
    EXPECT_EQ(pads_.NextDueUs(), INT64_MAX);
}

TEST_F(SdlGamepadTest, BoomvalePadMappingsAddsTheMappingsOfAFile) {
    PlugIn();
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), guid, sizeof guid);
    // Mapping files name a pad by its id without the checksum of its name
    // (the id's third and fourth bytes), as SDL's database does.
    for (int i = 4; i < 8; ++i) guid[i] = '0';
    Unplug();
    pads_.Close();
    // A pad whose south and east buttons are wired the other way round.
    std::string file = testsupport::FreshFolder("pad_mappings") + "/pad-mappings.txt";
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "w");
    ASSERT_NE(out, nullptr) << file;
    std::string line = std::string(guid) + ",swapped pad,a:b1,b:b0,platform:Linux,\n";
    SDL_RWwrite(out, line.data(), 1, line.size());
    SDL_RWclose(out);
    setenv("BOOMVALE_PAD_MAPPINGS", file.c_str(), 1);
    pads_.Open();
    unsetenv("BOOMVALE_PAD_MAPPINGS");
    PlugIn();
    SetButton(0, true, T0);
    SetButton(1, true, T0);
    EXPECT_EQ(Keys(), Key(KeyOfEsc) + " " + Key(KeyOfEnter));
}

TEST_F(SdlGamepadTest, AnyNumberOfPadsSteerTogether) {
    PlugIn();
    int second = testsupport::AttachVirtualPad("second pad");
    ASSERT_GE(second, 0) << SDL_GetError();
    SDL_Joystick* other = SDL_JoystickOpen(second);
    ASSERT_NE(other, nullptr);
    Take(T0);
    SDL_JoystickSetVirtualButton(other, SDL_CONTROLLER_BUTTON_A, 1);
    Take(T0);
    SetButton(SDL_CONTROLLER_BUTTON_B, true, T0);
    EXPECT_EQ(Keys(), Key(KeyOfEnter) + " " + Key(KeyOfEsc));
    SDL_JoystickClose(other);
    SDL_JoystickDetachVirtual(second);
    Take(T0);
    EXPECT_TRUE(pads_.AnyConnected()) << "the first pad stays";
}

// SDL reads the pads only when asked: every frame while one is in use, a
// few times a second once it rests; a stick trembling inside its dead zone
// does not count as use.
TEST_F(SdlGamepadTest, APadIsReadEveryFrameInUseAndSeldomAtRest) {
    EXPECT_EQ(pads_.NextReadUs(), INT64_MAX) << "no pad, no reading";
    PlugIn();
    EXPECT_EQ(pads_.NextReadUs(), T0 + PadReadUs) << "a pad just plugged in";
    int64_t rested = T0 + PadRestAfterUs;
    Take(rested);
    EXPECT_EQ(pads_.NextReadUs(), rested + PadRestingReadUs);
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, PadDeadZone / 2, rested + 1);
    EXPECT_EQ(pads_.NextReadUs(), rested + 1 + PadRestingReadUs) << "a trembling stick";
    int64_t pressed = rested + 2;
    SetButton(SDL_CONTROLLER_BUTTON_A, true, pressed);
    EXPECT_EQ(pads_.NextReadUs(), pressed + PadReadUs);
    int64_t held = pressed + 2 * PadRestAfterUs;
    Take(held);
    EXPECT_EQ(pads_.NextReadUs(), held + PadReadUs) << "a button held is in use";
    SetButton(SDL_CONTROLLER_BUTTON_A, false, held + 1);
    EXPECT_EQ(pads_.NextReadUs(), held + 1 + PadRestingReadUs) << "let go after a long hold";
}

}  // namespace
