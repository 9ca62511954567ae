// Cursor.h -- the software cursor with its save-under, the pop-up box that rides on it, the combat and busy cursors
#pragma once
#include <cstdint>

struct Unit;

extern int16_t gCursorShape; // frame of mouse.s16, -1 none; 3..10 the busy animation
extern int16_t gCursorHotX, gCursorHotY;
extern uint8_t gCursorDrawn;
extern uint8_t gPopupDrawn;
extern int gCursorTimer; // tick flag of the busy cursor, -1 none

void SetCursorShape(int shape);
// Saves what lies under the pop-up box and the cursor, then draws them; once per frame.
void DrawCursor();
// Puts back what the cursor and the pop-up covered and marks both dirty.
void EraseCursor();
// The attack cross, and the preview of both nations' flags and predicted losses.
void SetCombatCursor(const Unit* attacker, const Unit* defender, int attackerLoss, int defenderLoss);

// The attack preview of the hovered hex: composed in gCombatCursorSurface, drawn beside its hex.
struct CombatPreview {
    uint8_t shown;
    int16_t col, row; // the defender's hex
    int16_t width, height;
    int16_t attackerCol, attackerRow;
};
extern CombatPreview gCombatPreview;
void HideCombatPreview(); // any other cursor hides it too
// The preview's screen rectangle (inclusive), always whole inside the map window, beside the defender's hex and
// where it covers neither the attacker's counter nor the main screen's button column when it can; false when
// none is shown.
bool CombatPreviewRect(int* left, int* top, int* right, int* bottom);
// Draws the preview onto the back buffer; the map screen calls it after its counters.
void DrawCombatPreview();
void StartBusyCursor();
void StartCursorTimer();
void StopCursorTimer();
// Main thread: advances the busy animation when its tick came; true when it advanced.
bool ServeBusyCursor();
