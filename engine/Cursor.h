// Cursor.h -- the software cursor with its save-under, the pop-up box that rides on it, the combat and busy cursors
#pragma once
#include <cstdint>

struct Unit;

extern int16_t gCursorShape;      // frame of mouse.s16, -1 none; 3..10 the busy animation
extern int16_t gCursorHotX, gCursorHotY;
extern uint8_t gCursorDrawn;
extern uint8_t gPopupDrawn;
extern int gCursorTimer;          // tick flag of the busy cursor, -1 none

void SetCursorShape(int shape);
// Saves what lies under the pop-up box and the cursor, then draws them; once per frame.
void DrawCursor();
// Puts back what the cursor and the pop-up covered and marks both dirty.
void EraseCursor();
void SetCombatCursor(const Unit* attacker, const Unit* defender, int attackerLoss, int defenderLoss);
void StartBusyCursor();
void StartCursorTimer();
void StopCursorTimer();
// Main thread: advances the busy animation when its tick came; true when it advanced.
bool ServeBusyCursor();
