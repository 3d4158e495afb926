// SPDX-License-Identifier: GPL-2.0-or-later
// The program's title and credit line, shown on the setup screen and in the
// title notice.
#pragma once

// The version number is written once, in the newest entry of
// debian/changelog: the build reads it from there (cmake/version.cmake) and
// gives it to every file, so the title, --version and the package agree.
#ifndef BOOMVALE_VERSION
#error "BOOMVALE_VERSION is given by the build: configure with CMake"
#endif
constexpr const char* ProgramVersion = BOOMVALE_VERSION;
constexpr const char* ProgramTitle = "BoomVale V" BOOMVALE_VERSION;
constexpr const char* CreditLine = "BoomVale - an artillery game for two to ten players";
