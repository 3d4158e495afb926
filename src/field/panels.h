// The battle's information bar, weapon row, mouse control panel and status
// panel, and the angle and power controls.
#pragma once

#include <cstdint>

void ShowInfoBar(uint8_t p);
void ShowWeaponPanel(uint8_t p);
void ShowMousePanel(uint8_t p);
void ShowPlayerStatus(uint8_t p);
char AngleArrow(int16_t angle);
char WindArrow(int16_t wind);
void SetAngle(int16_t newAngle, bool withSound);
void SetPower(int16_t newPower, bool withSound);
// The player whose turn it is (TurnOrder[TurnPosition]).
uint8_t CurrentPlayer();
