// Hooks.cpp -- the one seam through which the rules reach the screen, sound, timing and network
#include "world/Hooks.h"

WorldHooks gHooks = {};

void ResetWorldHooks() { gHooks = WorldHooks{}; }

void HookRequestRedraw(bool now) {
    if (gHooks.requestRedraw)
        gHooks.requestRedraw(now);
}

// Unit table

bool HookPictureFrameSize(uint16_t pictureSet, int frame, int* width, int* height) {
    *width = *height = 0;
    return gHooks.pictureFrameSize && gHooks.pictureFrameSize(pictureSet, frame, width, height);
}

bool HookCreateMapObject(int width, int height, int player, int unitIx, int16_t* outObject) {
    *outObject = -1;
    if (!gHooks.createMapObject)
        return true;
    int object = gHooks.createMapObject(width, height, player, unitIx);
    if (object < 0)
        return false;
    *outObject = int16_t(object);
    return true;
}

void HookSetUnitObject(int object, int facing, int hotX, int hotY) {
    if (gHooks.setUnitObject && object >= 0)
        gHooks.setUnitObject(object, facing, hotX, hotY);
}

void HookFreeMapObject(int object) {
    if (gHooks.freeMapObject && object >= 0)
        gHooks.freeMapObject(object);
}

void HookExplodeMapObject(int object) {
    if (gHooks.explodeMapObject && object >= 0)
        gHooks.explodeMapObject(object);
}

void HookSendDestroyUnit(int player, int unitIx) {
    if (gHooks.sendDestroyUnit)
        gHooks.sendDestroyUnit(player, unitIx);
}

void HookSetAirLayerButton(bool checked) {
    if (gHooks.setAirLayerButton)
        gHooks.setAirLayerButton(checked);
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

// Spotting, supply, undo, mounts

bool HookGetObjectState(int object, int16_t* x, int16_t* y, int16_t* frame) {
    *x = *y = *frame = 0;
    return gHooks.getObjectState && object >= 0 && gHooks.getObjectState(object, x, y, frame);
}

void HookSetObjectState(int object, int x, int y, int frame) {
    if (gHooks.setObjectState && object >= 0)
        gHooks.setObjectState(object, x, y, frame);
}

void HookPlaceObjectAtHex(int object, int col, int row) {
    if (gHooks.placeObjectAtHex && object >= 0)
        gHooks.placeObjectAtHex(object, col, row);
}

void HookRefreshHoverStatus() {
    if (gHooks.refreshHoverStatus)
        gHooks.refreshHoverStatus();
}

void HookDrawHexFlag(int col, int row) {
    if (gHooks.drawHexFlag)
        gHooks.drawHexFlag(col, row);
}

void HookSendReplacements(int player, int unitIx, int points, int cost) {
    if (gHooks.sendReplacements)
        gHooks.sendReplacements(player, unitIx, points, cost);
}

void HookSendAbortMove(int player, int unitIx, const uint8_t* image, int size) {
    if (gHooks.sendAbortMove)
        gHooks.sendAbortMove(player, unitIx, image, size);
}

void HookSendChangeMount(int player, int unitIx, int slot) {
    if (gHooks.sendChangeMount)
        gHooks.sendChangeMount(player, unitIx, slot);
}

void HookSendEmbark(int player, int unitIx) {
    if (gHooks.sendEmbark)
        gHooks.sendEmbark(player, unitIx);
}

void HookSendDisembark(int player, int unitIx, int col, int row) {
    if (gHooks.sendDisembark)
        gHooks.sendDisembark(player, unitIx, col, row);
}
