// The devices of the old PC that the game talks to: graphics start, the BIOS
// keyboard, the int 33h mouse driver, the time of day, the vertical retrace,
// the speaker, the text console, the command line and a random generator.
// Every call goes to the backend installed at start (a real window, or the
// headless backend of the tests); the game never knows which one runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
Backend& TheBackend();
// Drops the backend and every device state (tests start each case fresh).
void ResetDevices();

// Graphics start: 0 on success, a negative result code on failure, with the
// cause in GraphicsError(). CloseGraphics returns to the text screen.
constexpr int GraphicsNotDetected = -2;  // the result code of a failed start
int OpenGraphics();
void CloseGraphics();
bool GraphicsOpen();
std::string GraphicsError();

// BIOS keyboard. ReadKey waits for a key; an extended key arrives as 0
// followed by its scan code.
bool KeyWaiting();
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
TimeOfDay GetTimeOfDay();
void SleepMilliseconds(unsigned ms);
void SleepMicroseconds(int64_t us);
void WaitVerticalRetrace();  // returns at the next frame of the 60 Hz display
// Idles until input may have arrived or the next frame is due, without
// spinning. Loops that wait for a key call it between polls.
void WaitForInput();

// PC speaker: a square wave; frequencies below 19 Hz are silence.
void SpeakerOn(unsigned hz);
void SpeakerOff();

// Text console after graphics. Bytes are code page 437; the console shows
// them in the terminal's UTF-8. Columns and rows count from 1.
void ConsoleWrite(uint8_t ch);
void ConsoleWriteText(const std::string& text);
void ConsoleSetColour(int colour);  // 7 light grey, 14 yellow, 15 white
int ConsoleColumn();
int ConsoleRow();
void ConsoleSetColumn(int column);  // same row

// Command line, as given to main.
void SetCommandLine(int argc, char** argv);
int ArgumentCount();                   // without the program name
std::string Argument(int index);       // 1..ArgumentCount()

// Random numbers of our own generator.
void Randomize();                      // seed from the time of day
void SeedRandom(uint64_t seed);
int Random(int n);                     // 0..n-1; 0 when n <= 0
double RandomReal();                   // [0, 1)

}  // namespace platform
