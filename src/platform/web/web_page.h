// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the game: the few calls the browser build makes into the
// page's JavaScript (web/*.js), defined as EM_JS functions. Only this file's
// source knows the names the page uses.
#pragma once

#include <cstdint>

namespace platform::web {

// Milliseconds of the browser's steady clock (performance.now()).
double PageNowMs();
// Milliseconds since local midnight, from the browser's clock.
double PageTimeOfDayMs();
// Waits `ms` milliseconds, yielding to the browser; with `wakeOnInput` a key
// or a pointer event ends the wait early.
void PageWait(double ms, bool wakeOnInput);
// Puts `rows` rows of 640 RGBA pixels at row `firstRow` of the canvas.
void PagePutRows(const uint8_t* rgba, int firstRow, int rows);
// The speaker sounds `hz` (0: silence) from `atMs` on (PageNowMs's clock).
void PageSpeaker(unsigned hz, double atMs);
// The graphics screen opens (true) or the text screen returns (false).
void PageShowGraphics(bool graphics);
// The page's icon, `width` x `height` RGBA pixels.
void PageSetIcon(const uint8_t* rgba, int width, int height);

// The recorder has written to its file (platform::SetRecordingWrittenHook):
// the page keeps what the file holds now (web/recordings.js).
void PageRecordingWritten();

// The program has ended with `code`: the page shows its text screen and
// the button to play again.
void PageEnded(int code);

}  // namespace platform::web
