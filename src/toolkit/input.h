// One source of input for every polling loop: keys and mouse clicks folded
// into a one-byte KeyCode, the mouse cursor hidden and shown in nested pairs,
// the mouse driver calls and the 50 hot zones.
#pragma once

#include <cstdint>

using KeyCode = uint8_t;

constexpr KeyCode KeyNone = 0;
constexpr KeyCode KeyBackspace = 8;
constexpr KeyCode KeyTab = 9;
constexpr KeyCode KeyF1 = 11;
constexpr KeyCode KeyF10 = 12;
constexpr KeyCode KeyEnter = 13;
constexpr KeyCode KeyDown = 14;
constexpr KeyCode KeyUp = 15;
constexpr KeyCode KeyLeft = 16;
constexpr KeyCode KeyRight = 17;
constexpr KeyCode KeyPgUp = 18;
constexpr KeyCode KeyPgDn = 19;
constexpr KeyCode KeyHome = 20;
constexpr KeyCode KeyEnd = 21;
constexpr KeyCode KeyIns = 22;
constexpr KeyCode KeyDel = 23;
constexpr KeyCode KeyClick = 24;
constexpr KeyCode KeyShiftTab = 25;
constexpr KeyCode KeyEsc = 27;
constexpr KeyCode KeySpace = 32;

constexpr uint8_t CursorOff = 0;
constexpr uint8_t CursorOn = 1;
constexpr uint8_t CursorHide = 2;
constexpr uint8_t CursorShow = 3;

constexpr int HotZoneLimit = 50;

struct HotZone {
    uint16_t X1, Y1, X2, Y2;
    bool Active;
};

extern bool MousePresent;
extern bool MouseActive;
extern uint8_t HideDepth;
extern uint8_t ClickState;
extern uint8_t HotZoneCount;
extern HotZone HotZones[HotZoneLimit + 1];  // 1..50; entry 0 unused

void ToolkitInit();
KeyCode ReadKeyCode();

bool MouseReset();
void MouseCursor(uint8_t mode);
void MouseSetPos(int16_t x, int16_t y);
void MouseGetState(uint16_t& x, uint16_t& y, uint16_t& buttons);
void MouseSetRange(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void MouseFullRange();
uint16_t MouseButtons();
uint16_t MouseX();
uint16_t MouseY();
bool MouseButtonDown();
void MouseGlideTo(int16_t x, int16_t y);

void AddHotZone(uint8_t id, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void RemoveHotZone(uint8_t id);
void ClearHotZones();
uint8_t HotZoneAt();

// Reads and drops every key that is waiting.
void DiscardKeys();
