// SPDX-License-Identifier: GPL-2.0-or-later
// The page calls of the browser build. The page hands its parts to the
// module as Module.boomvale = {screen, speaker, wake, showGraphics, setIcon,
// ended, recordingWritten}
// (see web/boomvale-page.js); a part it lacks is skipped.
#include "platform/web/web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(double, boomvale_page_now_ms, (), { return performance.now(); });

EM_JS(double, boomvale_page_time_of_day_ms, (), {
    const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

// A timer, or an input event through Module.boomvale.wake, resumes the
// program (Asyncify rewinds the stack that waited).
// Module.boomvale.waits counts the waits, so a test can see an idle
// program wake rarely (counted inside handleSleep: Asyncify calls this
// function a second time when it resumes the program).
EM_JS(void, boomvale_page_wait, (double ms, int wakeOnInput), {
    Asyncify.handleSleep(function(wakeUp) {
        Module.boomvale.waits = (Module.boomvale.waits || 0) + 1;
        let done = false;
        let timer = 0;
        const finish = function() {
            if (done) return;
            done = true;
            clearTimeout(timer);
            if (Module.boomvale.wake === finish) Module.boomvale.wake = null;
            wakeUp();
        };
        timer = setTimeout(finish, ms);
        if (wakeOnInput) Module.boomvale.wake = finish;
    });
});

EM_JS(void, boomvale_page_put_rows, (const uint8_t* rgba, int firstRow, int rows), {
    const screen = Module.boomvale.screen;
    if (screen) screen.putRows(firstRow, HEAPU8.subarray(rgba, rgba + rows * 640 * 4));
});

EM_JS(void, boomvale_page_speaker, (unsigned hz, double atMs), {
    const speaker = Module.boomvale.speaker;
    if (!speaker) return;
    if (hz > 0) speaker.on(hz, atMs); else speaker.off(atMs);
});

EM_JS(void, boomvale_page_show_graphics, (int graphics), {
    if (Module.boomvale.showGraphics) Module.boomvale.showGraphics(!!graphics);
});

EM_JS(void, boomvale_page_set_icon, (const uint8_t* rgba, int width, int height), {
    if (Module.boomvale.setIcon) {
        Module.boomvale.setIcon(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
    }
});
EM_JS(void, boomvale_page_recording_written, (), {
    if (Module.boomvale.recordingWritten) Module.boomvale.recordingWritten();
});
EM_JS(void, boomvale_page_ended, (int code), {
    if (Module.boomvale.ended) Module.boomvale.ended(code);
});
// clang-format on

namespace platform::web {

double PageNowMs() { return boomvale_page_now_ms(); }
double PageTimeOfDayMs() { return boomvale_page_time_of_day_ms(); }
void PageWait(double ms, bool wakeOnInput) { boomvale_page_wait(ms, wakeOnInput ? 1 : 0); }
void PagePutRows(const uint8_t* rgba, int firstRow, int rows) { boomvale_page_put_rows(rgba, firstRow, rows); }
void PageSpeaker(unsigned hz, double atMs) { boomvale_page_speaker(hz, atMs); }
void PageShowGraphics(bool graphics) { boomvale_page_show_graphics(graphics ? 1 : 0); }
void PageSetIcon(const uint8_t* rgba, int width, int height) { boomvale_page_set_icon(rgba, width, height); }
void PageRecordingWritten() { boomvale_page_recording_written(); }
void PageEnded(int code) { boomvale_page_ended(code); }

}  // namespace platform::web
