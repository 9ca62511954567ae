// Hooks.cpp -- the one seam through which the rules reach the screen, sound, timing and network
#include "world/Hooks.h"

WorldHooks gHooks = {};

void ResetWorldHooks() { gHooks = WorldHooks{}; }

void HookRequestRedraw(bool now) {
    if (gHooks.requestRedraw)
        gHooks.requestRedraw(now);
}

void HookDebugBox(const char* title, const char* text) {
    if (gHooks.debugBox)
        gHooks.debugBox(title, text);
}

// Hex and Mapfile
bool HookLoadMapPicture(int number) { return gHooks.loadMapPicture && gHooks.loadMapPicture(number); }

void HookResetMapObjectsForMap() {
    if (gHooks.resetMapObjectsForMap)
        gHooks.resetMapObjectsForMap();
}

int HookLoadBridgeShapes(const char* name, int16_t* widths, int16_t* heights, int capacity) {
    return gHooks.loadBridgeShapes ? gHooks.loadBridgeShapes(name, widths, heights, capacity) : -1;
}

void HookRestoreObjectBackgrounds() {
    if (gHooks.restoreObjectBackgrounds)
        gHooks.restoreObjectBackgrounds();
}

void HookRedrawMapObjects(bool keepBackgrounds, bool runShadingHook) {
    if (gHooks.redrawMapObjects)
        gHooks.redrawMapObjects(keepBackgrounds, runShadingHook);
}

void HookToggleHexGridButton() {
    if (gHooks.toggleHexGridButton)
        gHooks.toggleHexGridButton();
}

void HookClearMouseButtons() {
    if (gHooks.clearMouseButtons)
        gHooks.clearMouseButtons();
}
