// The program's title and credit line, shown on the setup screen and in the
// title notice.
#pragma once

// The version number, written once: the title, --version and the package
// build (which reads this line) all take it from here.
#define BOOMVALE_VERSION "2.07"
constexpr const char* ProgramVersion = BOOMVALE_VERSION;
constexpr const char* ProgramTitle = "BoomVale V" BOOMVALE_VERSION;
constexpr const char* CreditLine = "BoomVale - an artillery game for two to ten players";
