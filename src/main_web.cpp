// BoomVale in the browser: the page has given the arguments (from its
// address) and the folder with the saved files; the web backend shows the
// game on the page's canvas.
#include "platform/devices.h"
#include "platform/web/web_backend.h"
#include "program/program.h"

int main(int argc, char** argv) {
    platform::SetCommandLine(argc, argv);
    platform::InstallBackend(platform::MakeWebBackend());
    return RunProgram();
}
