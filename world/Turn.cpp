// Turn.cpp -- player slots and the turn state that the unit rules read
#include "world/Turn.h"

PlayerSlot gPlayerTable[MAX_PLAYERS];
int16_t gCurrentPlayer = -1;
int16_t gSelectedUnit = -1;
uint16_t gTurn = 0;
uint8_t gViewSide = 0;
