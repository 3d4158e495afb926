// The program's title and credit line, shown on the setup screen and in the
// title notice.
#pragma once

constexpr const char* ProgramTitle = "BoomVale V2.07";
constexpr const char* CreditLine = "BoomVale - an artillery game for two to ten players";
