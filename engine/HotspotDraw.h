// HotspotDraw.h -- hotspot entries in their states, captions, help texts in the pop-up box, unit cards
#pragma once
#include <cstdint>
#include "engine/DrawTarget.h"
#include "engine/Hotspot.h"

struct ShapeSet;
struct Unit;

enum { BUTTON_PICTURE_COUNT = 310, SCRATCH_TEXT_SIZE = 128 };

// State offsets of the set last resolved: frame = resolved frame + offset.
extern int16_t gNormalOffset, gPressedOffset, gGreyedOffset;
extern int16_t gHelpHotspot;                 // entry whose help text is shown, -1 none
extern uint8_t gSuppressHotspotDraw;         // screens set it while they build themselves
extern char gScratchText[SCRATCH_TEXT_SIZE]; // FormatCombatPreview's result

// The picture set of a button picture id; *id becomes the frame (may be negative: draws nothing).
// nullptr for an id outside 0..309.
const ShapeSet* ResolveButtonFrame(int* id);

void DrawHotspot(Hotspot* list, int index);
void RedrawHotspot(int index); // ignored outside the current list
void DrawCurrentHotspots();
void DrawHotspotList(Hotspot* list);
void DrawButtonHighlight(); // ignored while gActiveButton is outside the list
void SetHelpHotspot(int index);
void ShowHotspotHelp();
void ShowUnitStatus(const Unit* unit, bool toPanel);
void FormatCombatPreview(int ignored, const Unit* unit, int lossA, int lossB);
void DrawUnitCard(const Unit* unit, int entry);
void DrawUnitPictureAndStars(int entry, int equipment, int level, int style);
// Fills the hotspot drawing seams of the engine core.
void InitHotspotDrawSeams();
