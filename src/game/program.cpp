// Placeholder until the program frame lands.
#include "game/program.h"

int RunProgram() { return 0; }
