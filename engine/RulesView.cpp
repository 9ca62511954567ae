// RulesView.cpp -- the rules' hooks of combat, moves, undo, capture and placement reach the map, the text boxes and the waits; the turn seams
#include "engine/RulesView.h"
#include "engine/Animate.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/MapEffects.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "opponent/TurnDriver.h"
#include "world/Combat.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Turn.h"
#include "world/Unit.h"

// The status line under the map where the attack preview's expected losses go.
constexpr int PREVIEW_TEXT_BOX = 6;

static void CentreOnPairHook(int col1, int row1, int col2, int row2) {
    if (CentreViewOnHexPair(col1, row1, col2, row2))
        RequestRedraw(true);
}

// The fire sound is the equipment's; the firing routine plays it itself.
static void AnimateFiringHook(int object, int) { AnimateFiring(object); }

static void PrintTextBoxHook(int box, const char* text) { PrintTextBox(box, "%s", text); }

static void DrawVolleyFlagHook(int box, int nation, int left) {
    if (box < 0 || box >= TEXT_BOX_COUNT || nation <= 0)
        return;
    DrawShape(&gScreenTarget, &gFlagShapes, nation - 1, gTextBoxes[box].left - left, gTextBoxes[box].top + 2);
}

// The wait shows what was drawn before it; a key or a click ends it early.
static void TimedWaitHook(int seconds) { TimedWaitSeconds(seconds, true); }

static void CombatPreviewHook(int attackerLosses, int defenderLosses) {
    const Unit& d = gCombatSlots[SLOT_DEFENDER].unit;
    FormatCombatPreview(0, GetUnitPtr(d.player, d.unitIx), attackerLosses, defenderLosses);
    PrintTextBox(PREVIEW_TEXT_BOX, "%s", gScratchText);
}

static void TimedMessageHook(const char* text, int seconds) { ShowTimedMessage(text, seconds, true); }

static bool GetObjectStateHook(int object, int16_t* x, int16_t* y, int16_t* frame) {
    const MapObject* o = GetMapObject(object);
    if (!o)
        return false;
    *x = o->x;
    *y = o->y;
    *frame = o->facing;
    return true;
}

// Moves a resting sprite: every sprite comes off the map picture first, so none leaves a copy behind
// or puts back a stale background over another; a moving one is drawn where it is each frame.
static void MoveObject(int object, int x, int y, int facing) {
    MapObject* o = GetMapObject(object);
    if (!o)
        return;
    bool resting = !(o->flags & OBJ_MOVING);
    if (resting)
        RestoreObjectBackgrounds();
    o->x = int16_t(x);
    o->y = int16_t(y);
    if (facing >= 0 && facing < 16)
        o->facing = int16_t(facing);
    if (resting)
        RedrawMapObjects(true, true);
    RequestRedraw(false);
}

static void SetObjectStateHook(int object, int x, int y, int frame) { MoveObject(object, x, y, frame); }

static void PlaceObjectAtHexHook(int object, int col, int row) {
    int x, y;
    HexToMapPixel(col, row, &x, &y);
    MoveObject(object, x, y, -1);
}

static void ShowUnitStatusHook(int player, int unitIx) { ShowUnitStatus(GetUnitPtr(player, unitIx), false); }

static void LoadUnitPicturesHook() { LoadUnitPictures(); }

static void CombatMoveHook(int player, int unitIx, int col, int row) {
    AnimateCombatMove(GetUnitPtr(player, unitIx), col, row);
}

static void ClearMouseButtonsHook() { gLeftButtonDown = gRightButtonDown = 0; }

void InstallRulesView() {
    gHooks.centreViewOnPair = CentreOnPairHook;
    gHooks.rotateUnitToward = RotateObjectTowardHex;
    gHooks.animateFiring = AnimateFiringHook;
    gHooks.printTextBox = PrintTextBoxHook;
    gHooks.clearTextBox = ClearTextBox;
    gHooks.drawVolleyFlag = DrawVolleyFlagHook;
    gHooks.timedWaitSeconds = TimedWaitHook;
    gHooks.formatCombatPreview = CombatPreviewHook;
    gHooks.showTimedMessage = TimedMessageHook;
    gHooks.getObjectState = GetObjectStateHook;
    gHooks.setObjectState = SetObjectStateHook;
    gHooks.placeObjectAtHex = PlaceObjectAtHexHook;
    gHooks.drawHexFlag = DrawHexFlag;
    gHooks.showUnitStatus = ShowUnitStatusHook;
    gHooks.loadUnitPictures = LoadUnitPicturesHook;
    gHooks.clearMouseButtons = ClearMouseButtonsHook;
    gHooks.moveUnitComplete = MoveUnitComplete;
    gHooks.animateCombatMove = CombatMoveHook;
    // The main loop hands the turn of a computer slot to the opponent, then starts the next player.
    gSeams.playComputerTurn = PlayComputerTurn;
    gSeams.startNextPlayerTurn = StartNextPlayerTurn;
    gSeams.startNewRound = StartNewRound;
}
