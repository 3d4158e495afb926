// BoomVale in the browser: the page has given the arguments (from its
// address) and the folder with the saved files; the web backend shows the
// game on the page's canvas.
#include <sys/stat.h>

#include "platform/devices.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "program/program.h"

int main(int argc, char** argv) {
    // Emscripten's C library starts with the mask 0777, under which every
    // file the game saves would be made unreadable; a process usually
    // starts with 022.
    umask(022);
    platform::SetCommandLine(argc, argv);
    platform::InstallBackend(platform::MakeWebBackend());
    // After a wait the program runs on a stack Asyncify rebuilt, and what
    // main returns no longer reaches the page: the page is told itself.
    int code = RunProgram();
    platform::web::PageEnded(code);
    return code;
}
