// SPDX-License-Identifier: GPL-2.0-or-later
// The controls of a replay shown in the window: pause and go on, faster and
// slower, one frame at a time, stop; the replay's clock that follows them;
// the window's title that tells them; and the notice a replay that cannot go
// on leaves over its last picture.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What a viewer's key asks for beyond what ReplayViewer keeps itself.
enum ViewerAction : uint8_t { ViewerGoOn, ViewerStop };

class ReplayViewer {
public:
    // Space pauses and goes on, Right or + doubles the speed, Left or -
    // halves it (1/4 to 16), . while paused lets one frame pass, Esc stops.
    ViewerAction TakeKey(uint8_t character, uint8_t scanCode);
    // The moment of the recorded game the viewer has reached when the real
    // clock (any clock of microseconds) reads `realUs`: real time at the
    // chosen speed, standing still while paused.
    int64_t ViewUs(int64_t realUs);
    // Real microseconds in which `recordedUs` more of the game pass at the
    // speed chosen (paused: as at the speed, for a wait to look again).
    int64_t RealFor(int64_t recordedUs) const;
    // The window's title: "Replay", the speed or the pause, and the file.
    std::string Title(const std::string& fileName) const;
    // The title has changed since the last call.
    bool TakeTitleChange();

    bool Paused() const { return paused_; }
    // The speed as a power of two: -2 (a quarter) to 4 (sixteen times).
    int SpeedShift() const { return shift_; }

private:
    int shift_ = 0;
    bool paused_ = false;
    int64_t stepLeftUs_ = 0;  // paused: recorded time still let through
    int64_t viewUs_ = 0;
    int64_t lastRealUs_ = -1;
    bool titleChanged_ = false;
};

// Writes `message` over the picture on the screen, in a framed box at its
// foot, so that a viewer sees why the replay stopped.
void DrawReplayNotice(const std::string& message);

}  // namespace platform
