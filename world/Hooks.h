// Hooks.h -- the one seam through which the rules reach the screen, sound, timing and network
#pragma once
#include <cstdint>

// Each member is filled by the engine at start-up; a null member does nothing, so the
// rules run headless. Tests fill members with recorders. Call the Hook... wrappers, never
// the members directly, so an unset member is always safe.
struct WorldHooks {
    void (*requestRedraw)(bool now);
    void (*debugBox)(const char* title, const char* text);

    // Hex and Mapfile
    bool (*loadMapPicture)(int number);                     // (re)loads the map picture, sets gCurrentMap
    void (*resetMapObjectsForMap)();                        // clears bit 2 of every map object, frees the bridge set
    int (*loadBridgeShapes)(const char* name, int16_t* widths, int16_t* heights, int capacity); // frames, -1 failed
    void (*restoreObjectBackgrounds)();                     // takes the unit sprites off the map picture
    void (*redrawMapObjects)(bool keepBackgrounds, bool runShadingHook);
    void (*toggleHexGridButton)();                          // flips the pressed grid button's checked mark
    void (*clearMouseButtons)();
};

extern WorldHooks gHooks;

// Back to the defaults: every member null.
void ResetWorldHooks();

void HookRequestRedraw(bool now);
void HookDebugBox(const char* title, const char* text);

// Hex and Mapfile
bool HookLoadMapPicture(int number); // false when unset
void HookResetMapObjectsForMap();
int HookLoadBridgeShapes(const char* name, int16_t* widths, int16_t* heights, int capacity); // -1 when unset
void HookRestoreObjectBackgrounds();
void HookRedrawMapObjects(bool keepBackgrounds, bool runShadingHook);
void HookToggleHexGridButton();
void HookClearMouseButtons();
