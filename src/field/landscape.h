// A new random landscape for every game, and the tanks' places on it.
#pragma once

void GenerateLandscape();
void PlaceTanks();
