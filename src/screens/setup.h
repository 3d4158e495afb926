// The setup screen: the options page and the names page.
#pragma once

#include <cstdint>

void RunSetup();
void BuildOptionItems();
void RefreshOption(uint8_t k);
void DrawName(uint8_t i, bool withCursor);
