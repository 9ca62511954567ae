// Hotspot.cpp -- hotspot lists, the mouse dispatcher scanbuttons and the button state setters
#include "engine/Hotspot.h"
#include "engine/MainLoop.h"
#include "engine/Seams.h"
#include "platform/Diag.h"
#include "platform/sdl/Messages.h"

// Keeps the current list of clickable regions and turns mouse messages into flag changes, redraws
// and callbacks. scanbuttons walks the list in order, records the hit in gActiveButton before a
// callback runs, and tracks the one held entry in gPressedHotspot. Both are indexes into
// gHotspotList, so SetHotspotList has to drop the press when the list changes. Drawing and sound
// go out through gSeams.
Hotspot* gHotspotList = nullptr;
int16_t gHotspotCount = 0;
int16_t gActiveButton = -1;
int16_t gPressedHotspot = -1;

static void Redraw(int index) { CallSeam(gSeams.redrawHotspot, index); }
static void ClickSound() { CallSeam(gSeams.playSoundEffect, 1, false); }

void SetHotspotList(Hotspot* list) {
    if (list == gHotspotList)
        return;
    // Done while the old list is still current, since the index belongs to it; otherwise that list
    // would come back later with a button stuck down.
    if (gPressedHotspot != -1 && gHotspotList && gPressedHotspot < gHotspotCount)
        gHotspotList[gPressedHotspot].flags &= ~HOTSPOT_PRESSED;
    gPressedHotspot = -1;
    gHotspotList = list;
    int count = 0;
    if (list)
        while (!(list[count].flags & HOTSPOT_END))
            count++;
    gHotspotCount = int16_t(count);
}

// Needs a pressed entry: the index is used unchecked.
static void ReleasePressed() {
    Hotspot& p = gHotspotList[gPressedHotspot];
    p.flags &= ~HOTSPOT_PRESSED;
    Redraw(gPressedHotspot);
    gPressedHotspot = -1;
}

// Earlier entries win where regions overlap; a continue passes the event on to entries further
// down the list.
bool scanbuttons(uint32_t message, int x, int y) {
    gActiveButton = -1;
    if (!gHotspotList) {
        DebugPrint("ERROR : bad hotspotlist in scanbuttons \n");
        return false;
    }
    for (int i = 0; !(gHotspotList[i].flags & HOTSPOT_END); i++) {
        Hotspot& h = gHotspotList[i];
        if (x < h.left || x > h.right || y < h.top || y > h.bottom)
            continue;
        // A visible, opaque button that is inactive swallows the click, while an invisible or
        // transparent one lets it through. Moves and hit tests still find inactive entries.
        if (!(h.flags & HOTSPOT_ACTIVE) && message != WM_MOUSEMOVE && message != SCAN_HIT_TEST) {
            if ((h.flags & HOTSPOT_VISIBLE) && !(h.flags & HOTSPOT_TRANSPARENT))
                return true;
            continue;
        }
        gActiveButton = int16_t(i);
        switch (message) {
        case SCAN_HIT_TEST: return true;
        case WM_LBUTTONDOWN:
            ClickSound();
            h.flags |= HOTSPOT_PRESSED;
            Redraw(i);
            gPressedHotspot = int16_t(i);
            // A repeating entry acts at once on the press and again on each SCAN_REPEAT; the
            // others wait for the button to come up.
            if (!(h.flags & HOTSPOT_REPEAT))
                return true;
            [[fallthrough]];
        case SCAN_REPEAT:
            if (h.onLeftClick && (h.flags & HOTSPOT_REPEAT))
                h.onLeftClick();
            return true;
        case WM_LBUTTONUP:
            h.flags &= ~HOTSPOT_PRESSED;
            Redraw(i);
            gPressedHotspot = -1;
            if (!h.onLeftClick)
                continue;
            if (!(h.flags & HOTSPOT_REPEAT))
                h.onLeftClick();
            return true;
        case WM_RBUTTONDOWN:
            if (!h.onRightClick)
                continue;
            h.onRightClick();
            return true;
        case WM_MOUSEMOVE: {
            // An entry with HOTSPOT_KEEP_PRESS holds on to the drag while the pointer crosses
            // other entries, so taken may differ from h.
            if (gPressedHotspot != -1 && (gHotspotList[gPressedHotspot].flags & HOTSPOT_KEEP_PRESS) && gLeftButtonDown)
                gActiveButton = gPressedHotspot;
            Hotspot& taken = gHotspotList[gActiveButton];
            // Dragging from entry 3 to active entry 5 releases 3 here, and the next block presses
            // 5.
            if (gPressedHotspot != -1 && gPressedHotspot != gActiveButton && (taken.flags & HOTSPOT_ACTIVE)) {
                gHotspotList[gPressedHotspot].flags &= ~HOTSPOT_PRESSED;
                ClickSound();
                Redraw(gPressedHotspot);
                gPressedHotspot = -1;
            }
            if (gLeftButtonDown && (taken.flags & HOTSPOT_ACTIVE) && !(taken.flags & HOTSPOT_PRESSED)) {
                gPressedHotspot = gActiveButton;
                taken.flags |= HOTSPOT_PRESSED;
                Redraw(gActiveButton);
            }
            // A transparent entry has its press handled but lets the scan go on, so one beneath it
            // can still get the hover.
            if (taken.flags & HOTSPOT_TRANSPARENT)
                continue;
            if (taken.onHover)
                taken.onHover();
            return true;
        }
        default: continue;
        }
    }
    // No entry took the move, so the pointer has left the pressed button.
    if (message == WM_MOUSEMOVE && gPressedHotspot != -1) {
        ClickSound();
        ReleasePressed();
    }
    return false;
}

static Hotspot* Entry(Hotspot* list, int count, int index) {
    if (!list || index < 0 || index >= count) {
        DebugPrint("ERROR bad button set active \n");
        return nullptr;
    }
    return &list[index];
}

static int ListCount(const Hotspot* list) {
    int n = 0;
    while (!(list[n].flags & HOTSPOT_END))
        n++;
    return n;
}

// Redraws at once, unlike the other setters below, whose callers must redraw to show the change.
void ToggleButtonChecked(int index) {
    if (Hotspot* h = Entry(gHotspotList, gHotspotCount, index)) {
        h->flags ^= HOTSPOT_CHECKED;
        Redraw(index);
    }
}

// Keeps ACTIVE and GREYED opposite, so a button set here is never both or neither.
static void SetActive(Hotspot* h, bool on) {
    if (on)
        h->flags = uint16_t((h->flags | HOTSPOT_ACTIVE) & ~HOTSPOT_GREYED);
    else
        h->flags = uint16_t((h->flags | HOTSPOT_GREYED) & ~HOTSPOT_ACTIVE);
}

void SetButtonActive(int index, bool on) {
    if (Hotspot* h = Entry(gHotspotList, gHotspotCount, index))
        SetActive(h, on);
}

void SetListButtonActive(Hotspot* list, int index, bool on) {
    // Tested before ListCount, which reads the list without a check.
    if (!list)
        return;
    if (Hotspot* h = Entry(list, ListCount(list), index))
        SetActive(h, on);
}

void SetHotspotFlag(Hotspot& h, uint16_t flag, bool on) { h.flags = uint16_t(on ? h.flags | flag : h.flags & ~flag); }

void SetButtonVisible(int index, bool on) {
    if (Hotspot* h = Entry(gHotspotList, gHotspotCount, index)) {
        if (on)
            h->flags |= HOTSPOT_VISIBLE;
        else
            h->flags &= ~HOTSPOT_VISIBLE;
    }
}
