// SPDX-License-Identifier: GPL-2.0-or-later
// The devices of the old PC that the game talks to: graphics start, the BIOS
// keyboard, the int 33h mouse driver, the time of day, the vertical retrace,
// the speaker and the command line (the text console and the random
// generator have headers of their own).
// Every call goes to the backend installed at start (a real window, or the
// headless backend of the tests); the game never knows which one runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Backend;

// Thrown, once, by the calls that poll or wait (keyboard, mouse, clock waits,
// retrace) after the player closed the window, pressed Ctrl+C, or a headless
// script ran out while the program waited for input. The program catches it
// at the top and takes its normal way out (score saved, farewell written);
// the device calls made on that way do not throw again.
struct QuitRequested {};

// Installs the backend; main does this first. Without one, a headless
// backend with an empty script is used.
void InstallBackend(std::unique_ptr<Backend> backend);
// The installed backend.
Backend& TheBackend();
// Drops the backend and every device state (tests start each case fresh).
void ResetDevices();

// Graphics start: 0 on success, a negative result code on failure, with the
// cause in GraphicsError(). CloseGraphics returns to the text screen.
constexpr int GraphicsNotDetected = -2;  // the result code of a failed start
// Opens the graphics screen: 0, or a negative result code.
int OpenGraphics();
// Back to the text screen.
void CloseGraphics();
// The graphics screen is open.
bool GraphicsOpen();
// Why the last OpenGraphics failed.
std::string GraphicsError();
// Gives the open window an icon of `width` x `height` ARGB values.
void SetWindowIcon(const uint32_t* argb, int width, int height);

// BIOS keyboard. ReadKey waits for a key; an extended key arrives as 0
// followed by its scan code.
// A key is waiting in the buffer.
bool KeyWaiting();
// Takes the next key, waiting for one.
uint8_t ReadKey();

// int 33h mouse driver.
bool MouseReset();                                 // function 0: a mouse is there
void MouseShow();                                  // function 1
void MouseHide();                                  // function 2
void MouseGetState(int& x, int& y, int& buttons);  // function 3: bit 0 left, bit 1 right
void MouseSetPosition(int x, int y);               // function 4
void MouseHorizontalLimits(int low, int high);     // function 7
void MouseVerticalLimits(int low, int high);       // function 8

// Clock and waits.
struct TimeOfDay {
    uint16_t hour, minute, second, hundredth;
};
// The clock of the PC, in hundredths: the program sees no finer time.
constexpr int64_t ClockResolutionUs = 10000;
TimeOfDay GetTimeOfDay();
// Lets `ms` milliseconds pass (virtual time when headless).
void SleepMilliseconds(unsigned ms);
// Lets `us` microseconds pass (virtual time when headless).
void SleepMicroseconds(int64_t us);
void WaitVerticalRetrace();  // returns at the next frame of the 60 Hz display
// Idles until input may have arrived or the next frame is due, without
// spinning. Loops that wait for a key call it between polls; time passes
// even while keys wait, so a loop that waits for a button's release ends.
void WaitForInput();

// Nobody plays (a demonstration): the program only polls for the key that
// ends it and never waits for input, so the headless backend lets the end
// of its script close the window at a poll. Kept with the input state.
void SetUnattended(bool unattended);
bool Unattended();

// One player of the match, for the pages of a hosted game.
struct PlayerSeat {
    std::string name;  // code page 437
    bool human = false;
    bool operator==(const PlayerSeat&) const = default;
};
// Whom the program waits for: player 1..10 (a human whose turn it is in a
// battle or in the shop), or 0 for anybody (menus, questions, the screens
// between games); `players` are the match's players in order. A host then
// hears only the page seated as that player; other backends ignore it.
// Kept with the input state.
void SetAwaitedPlayer(int player, const std::vector<PlayerSeat>& players);
// The last player set (0: anybody) and the match's players.
int AwaitedPlayer();
const std::vector<PlayerSeat>& MatchPlayers();

// PC speaker: a square wave; frequencies below 19 Hz are silence.
// Sounds hz until the next change.
void SpeakerOn(unsigned hz);
// Silence.
void SpeakerOff();

// Command line, as given to main.
void SetCommandLine(int argc, char** argv);
int ArgumentCount();                   // without the program name
std::string Argument(int index);       // 1..ArgumentCount()

}  // namespace platform
