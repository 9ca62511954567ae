// Hotspot.h -- hotspot records and lists, the mouse dispatcher scanbuttons and the button state setters
#pragma once
#include <cstdint>

enum : uint16_t {
    HOTSPOT_ACTIVE = 0x0001,
    HOTSPOT_CAPTION = 0x0002,
    HOTSPOT_VISIBLE = 0x0004,
    HOTSPOT_CHECKED = 0x0008,
    HOTSPOT_PRESSED = 0x0010,
    HOTSPOT_GREYED = 0x0020,
    HOTSPOT_BLINK_PHASE = 0x0040,
    HOTSPOT_PICTURE = 0x0080,
    HOTSPOT_CENTRED_CAPTION = 0x0100,
    HOTSPOT_KEEP_PRESS = 0x0200,
    HOTSPOT_TRANSPARENT = 0x0400,
    HOTSPOT_DRAW_AFTER = 0x0800,
    HOTSPOT_DRAW_BEFORE = 0x1000,
    HOTSPOT_BLINK = 0x2000,
    HOTSPOT_REPEAT = 0x4000,
    HOTSPOT_END = 0x8000,
};

// Private scanbuttons messages beside the window's mouse messages.
enum : uint32_t { SCAN_REPEAT = 1, SCAN_HIT_TEST = 2 };

// One clickable region; a list is a static array ending with an entry flagged HOTSPOT_END.
struct Hotspot {
    uint16_t flags;
    int16_t left, top, right, bottom; // all inclusive
    int16_t picture;                  // button picture id, -1 none
    int16_t text;                     // interface text id, -1 none
    int16_t spare;
    void (*drawBefore)(int index);
    void (*drawAfter)(int index);
    void (*onLeftClick)(); // reads gActiveButton for the entry
    void (*onRightClick)();
    void (*onHover)();
};

extern Hotspot* gHotspotList;   // nullptr until the first screen sets one
extern int16_t gHotspotCount;   // entries before the end entry; -1 in the map-backdrop mode
extern int16_t gActiveButton;   // entry hit by the last scan (or chosen by a key), -1 none
extern int16_t gPressedHotspot; // entry shown pressed while the left button is held, -1 none

void SetHotspotList(Hotspot* list);
// true when an entry took the event.
bool scanbuttons(uint32_t message, int x, int y);

// Index checks against the current list: an index outside 0..count-1 changes nothing.
void ToggleButtonChecked(int index);
void SetButtonActive(int index, bool on);
void SetListButtonActive(Hotspot* list, int index, bool on);
void SetButtonVisible(int index, bool on);
// Sets or clears flag of one entry (no redraw).
void SetHotspotFlag(Hotspot& h, uint16_t flag, bool on);
