// Hooks.cpp -- the one seam through which the rules reach the screen, sound, timing and network
#include "world/Hooks.h"
#include "world/MoveAction.h"
#include "world/State.h"
#include <cstddef>
#include <cstring>

// Lets the game rules call out to the screen, sound and network through gHooks, a table of
// function pointers. Each wrapper tests its member before calling it, so the rules also run with
// an empty table: most calls then do nothing, and those with a result return a fixed fallback.
// HookMoveUnitComplete and HookSetGameMode are different, as they do the work themselves when
// their member is empty. WORLD_HOOK_NAMES pairs each member's name with its offset, so that
// IsMemberFilled can test it without knowing its type.
WorldHooks gHooks = {};

// A value-initialised struct has only null members, so afterwards all wrappers use their fallback.
void ResetWorldHooks() { gHooks = WorldHooks{}; }

// Takes name and offset from the same token, so a renamed member cannot keep its old name here.
#define HOOK(m)                                                                                                        \
    { #m, uint16_t(offsetof(WorldHooks, m)) }
// The size check after the table compares totals only: a member listed twice in place of another
// would still pass it.
const MemberName WORLD_HOOK_NAMES[] = {
    HOOK(requestRedraw),
    HOOK(pictureFrameSize),
    HOOK(createMapObject),
    HOOK(setUnitObject),
    HOOK(freeMapObject),
    HOOK(explodeMapObject),
    HOOK(sendDestroyUnit),
    HOOK(setAirLayerButton),
    HOOK(loadMapPicture),
    HOOK(resetMapObjectsForMap),
    HOOK(loadBridgeShapes),
    HOOK(restoreObjectBackgrounds),
    HOOK(redrawMapObjects),
    HOOK(toggleHexGridButton),
    HOOK(clearMouseButtons),
    HOOK(playCampaignMovie),
    HOOK(showCampaignResultText),
    HOOK(openCampaignScenario),
    HOOK(endCampaign),
    HOOK(openCampaignPurchase),
    HOOK(showTurnInfo),
    HOOK(showScenarioResult),
    HOOK(refreshMainButtons),
    HOOK(armTurnClock),
    HOOK(playSoundEffect),
    HOOK(playScenarioMusic),
    HOOK(sendEndOfTurn),
    HOOK(turnPassed),
    HOOK(sendSupply),
    HOOK(sendSetActiveUnit),
    HOOK(centreViewOnObject),
    HOOK(busyCursor),
    HOOK(loadUnitPictures),
    HOOK(setObjectHidden),
    HOOK(findFreeTrack),
    HOOK(buildMoveTrack),
    HOOK(placeUnitObject),
    HOOK(dropObjectBackground),
    HOOK(sendPlaceUnit),
    HOOK(sendPickUpUnit),
    HOOK(sortPlaceTable),
    HOOK(selectDeployListRow),
    HOOK(refreshDeployListRows),
    HOOK(setEntrenchEditButton),
    HOOK(showUnitStatus),
    HOOK(handleMapRightClick),
    HOOK(setObjectFacing),
    HOOK(animationRunning),
    HOOK(getObjectState),
    HOOK(setObjectState),
    HOOK(placeObjectAtHex),
    HOOK(refreshHoverStatus),
    HOOK(drawHexFlag),
    HOOK(sendReplacements),
    HOOK(sendAbortMove),
    HOOK(sendChangeMount),
    HOOK(sendEmbark),
    HOOK(sendDisembark),
    HOOK(sendPurchase),
    HOOK(sendSellUnit),
    HOOK(centreViewOnPair),
    HOOK(rotateUnitToward),
    HOOK(animateCombatMove),
    HOOK(animateFiring),
    HOOK(printTextBox),
    HOOK(clearTextBox),
    HOOK(drawVolleyFlag),
    HOOK(timedWaitSeconds),
    HOOK(formatCombatPreview),
    HOOK(showTimedMessage),
    HOOK(sendAttackUnit),
    HOOK(sendTrigger),
    HOOK(sendFireHiddenAda),
    HOOK(moveUnitComplete),
    HOOK(sendMoveUnit),
    HOOK(closeMainPanels),
    HOOK(setGameMode),
    HOOK(findFleeHex),
    HOOK(sendAirMission),
};
#undef HOOK
const int WORLD_HOOK_COUNT = int(sizeof WORLD_HOOK_NAMES / sizeof WORLD_HOOK_NAMES[0]);
// A member added to the struct must be named here too.
static_assert(sizeof WORLD_HOOK_NAMES / sizeof WORLD_HOOK_NAMES[0] * sizeof(void (*)()) == sizeof(WorldHooks));

// offset must come from offsetof on a function-pointer member of the same struct, as
// WORLD_HOOK_NAMES supplies it.
bool IsMemberFilled(const void* table, uint16_t offset) {
    void (*routine)();
    // The pointer is copied out as bytes because the members have different signatures; only null
    // or not null is asked, and the pointer is never called through this type.
    memcpy(&routine, static_cast<const char*>(table) + offset, sizeof routine);
    return routine != nullptr;
}

void HookRequestRedraw(bool now) {
    if (gHooks.requestRedraw)
        gHooks.requestRedraw(now);
}

// Unit table

void HookExplodeMapObject(int object) {
    // A negative object number is dropped here, so callers can pass a unit's object without
    // testing it first. The other wrappers with this test work the same way.
    if (gHooks.explodeMapObject && object >= 0)
        gHooks.explodeMapObject(object);
}

// Like the other send wrappers it returns nothing, so the caller cannot tell whether a message
// went out.
void HookSendDestroyUnit(int player, int unitIx, bool withEffects) {
    if (gHooks.sendDestroyUnit)
        gHooks.sendDestroyUnit(player, unitIx, withEffects);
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
    // -1 marks the missing routine, and widths and heights are then left unwritten. capacity tells
    // the routine how many elements the two arrays hold.
    return gHooks.loadBridgeShapes ? gHooks.loadBridgeShapes(name, widths, heights, capacity) : -1;
}

// DrawHexGrid calls this before it changes the picture and HookRedrawMapObjects when it is done.
void HookRestoreObjectBackgrounds() {
    if (gHooks.restoreObjectBackgrounds)
        gHooks.restoreObjectBackgrounds();
}

// runShadingHook asks for the hexes to be shaded again, which DrawHexGrid needs after it has
// restored them.
void HookRedrawMapObjects(bool keepBackgrounds, bool runShadingHook) {
    if (gHooks.redrawMapObjects)
        gHooks.redrawMapObjects(keepBackgrounds, runShadingHook);
}

// Flips the button instead of setting it, so it must be called exactly once per change of
// gHexGridOn, as ToggleHexGrid does. HookSetAirLayerButton passes the wanted state instead.
void HookToggleHexGridButton() {
    if (gHooks.toggleHexGridButton)
        gHooks.toggleHexGridButton();
}

void HookClearMouseButtons() {
    if (gHooks.clearMouseButtons)
        gHooks.clearMouseButtons();
}

// Turn
void HookShowTurnInfo(bool fromMessage) {
    if (gHooks.showTurnInfo)
        gHooks.showTurnInfo(fromMessage);
}

void HookPlayCampaignMovie(const char* name) {
    // A null or empty name means there is no movie to play, and the routine never sees it.
    if (gHooks.playCampaignMovie && name && name[0])
        gHooks.playCampaignMovie(name);
}

void HookShowCampaignResultText(int result) {
    if (gHooks.showCampaignResultText)
        gHooks.showCampaignResultText(result);
}

void HookOpenCampaignScenario() {
    if (gHooks.openCampaignScenario)
        gHooks.openCampaignScenario();
}

void HookEndCampaign(bool won) {
    if (gHooks.endCampaign)
        gHooks.endCampaign(won);
}

void HookOpenCampaignPurchase() {
    if (gHooks.openCampaignPurchase)
        gHooks.openCampaignPurchase();
}

void HookShowScenarioResult() {
    if (gHooks.showScenarioResult)
        gHooks.showScenarioResult();
}

void HookRefreshMainButtons() {
    if (gHooks.refreshMainButtons)
        gHooks.refreshMainButtons();
}

void HookArmTurnClock() {
    if (gHooks.armTurnClock)
        gHooks.armTurnClock();
}

void HookPlaySoundEffect(int id) {
    if (gHooks.playSoundEffect)
        gHooks.playSoundEffect(id);
}

void HookPlayScenarioMusic() {
    if (gHooks.playScenarioMusic)
        gHooks.playScenarioMusic();
}

void HookSendEndOfTurn() {
    if (gHooks.sendEndOfTurn)
        gHooks.sendEndOfTurn();
}

void HookTurnPassed() {
    if (gHooks.turnPassed)
        gHooks.turnPassed();
}

void HookSendSupply(int player, int unitIx) {
    if (gHooks.sendSupply)
        gHooks.sendSupply(player, unitIx);
}

void HookSendSetActiveUnit(int player, int unitIx) {
    if (gHooks.sendSetActiveUnit)
        gHooks.sendSetActiveUnit(player, unitIx);
}

void HookCentreViewOnObject(int object) {
    if (gHooks.centreViewOnObject && object >= 0)
        gHooks.centreViewOnObject(object);
}

// Scenario
void HookBusyCursor(bool on) {
    // No nesting is counted here: each call passes its flag straight on.
    if (gHooks.busyCursor)
        gHooks.busyCursor(on);
}

// EquipImport
void HookLoadUnitPictures() {
    if (gHooks.loadUnitPictures)
        gHooks.loadUnitPictures();
}
// HideHexOccupant and ShowHexOccupant end here with the occupant's mapObject.
void HookSetObjectHidden(int object, bool hidden) {
    if (gHooks.setObjectHidden && object >= 0)
        gHooks.setObjectHidden(object, hidden);
}

// Unitmove

int HookFindFreeTrack() {
    // 10 is one past the last track number and stands for no track.
    if (!gHooks.findFreeTrack)
        return 10;
    int t = gHooks.findFreeTrack();
    // Any answer outside 0..9 becomes 10, so -1 and 12 both reach the caller as 10 and it has one
    // value to test.
    return t >= 0 && t < 10 ? t : 10;
}

// The track number goes through unchecked, including the 10 from HookFindFreeTrack.
void HookBuildMoveTrack(int player, int unitIx, int track) {
    if (gHooks.buildMoveTrack)
        gHooks.buildMoveTrack(player, unitIx, track);
}

// Place

void HookDropObjectBackground(int object) {
    if (gHooks.dropObjectBackground && object >= 0)
        gHooks.dropObjectBackground(object);
}

void HookSendPlaceUnit(int col, int row, int player, int unitIx, bool force) {
    if (gHooks.sendPlaceUnit)
        gHooks.sendPlaceUnit(col, row, player, unitIx, force);
}

void HookSendPickUpUnit(int player, int unitIx) {
    if (gHooks.sendPickUpUnit)
        gHooks.sendPickUpUnit(player, unitIx);
}

void HookSortPlaceTable() {
    if (gHooks.sortPlaceTable)
        gHooks.sortPlaceTable();
}

// The row is passed on as it comes, with no range test, because the length of the list is not
// known here.
void HookSelectDeployListRow(int row) {
    if (gHooks.selectDeployListRow)
        gHooks.selectDeployListRow(row);
}

void HookRefreshDeployListRows() {
    if (gHooks.refreshDeployListRows)
        gHooks.refreshDeployListRows();
}

void HookSetEntrenchEditButton(bool checked) {
    if (gHooks.setEntrenchEditButton)
        gHooks.setEntrenchEditButton(checked);
}

void HookShowUnitStatus(int player, int unitIx) {
    if (gHooks.showUnitStatus)
        gHooks.showUnitStatus(player, unitIx);
}

void HookHandleMapRightClick(int col, int row) {
    if (gHooks.handleMapRightClick)
        gHooks.handleMapRightClick(col, row);
}

void HookSetObjectFacing(int object, int facing) {
    if (gHooks.setObjectFacing && object >= 0)
        gHooks.setObjectFacing(object, facing);
}

// False without a routine, so a loop that waits for animations to finish ends at once.
bool HookAnimationRunning() { return gHooks.animationRunning && gHooks.animationRunning(); }
// Spotting, supply, undo, mounts

bool HookGetObjectState(int object, int16_t* x, int16_t* y, int16_t* frame) {
    *x = *y = *frame = 0;
    // The three results were set to 0 first, so the caller has defined values even when the answer
    // is false. None of the three pointers may be null.
    return gHooks.getObjectState && object >= 0 && gHooks.getObjectState(object, x, y, frame);
}

// Takes x, y and frame in the order HookGetObjectState returns them, but as plain ints.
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

// image and size go on as a pair; nothing is copied here, so the bytes must stay valid for the
// length of the call.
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

// equipment comes before player here, while most of the send wrappers start with the player. All
// six arguments are ints, so the compiler does not notice a swap.
void HookSendPurchase(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade) {
    if (gHooks.sendPurchase)
        gHooks.sendPurchase(equipment, player, attachment1, attachment2, auxiliary, grade);
}

void HookSendSellUnit(int player, int unitIx, int price) {
    if (gHooks.sendSellUnit)
        gHooks.sendSellUnit(player, unitIx, price);
}

// Combat and support fire

void HookCentreViewOnPair(int col1, int row1, int col2, int row2) {
    // Both hexes are given as column then row, the first hex before the second.
    if (gHooks.centreViewOnPair)
        gHooks.centreViewOnPair(col1, row1, col2, row2);
}

void HookRotateUnitToward(int object, int col, int row) {
    if (gHooks.rotateUnitToward && object >= 0)
        gHooks.rotateUnitToward(object, col, row);
}

bool HookAnimateCombatMove(int player, int unitIx, int col, int row) {
    // False tells the caller that nothing was animated.
    if (!gHooks.animateCombatMove)
        return false;
    gHooks.animateCombatMove(player, unitIx, col, row);
    // True says only that a routine was called, not how the animation went.
    return true;
}

void HookAnimateFiring(int object, int soundId) {
    // A negative object is not filtered here, unlike in HookRotateUnitToward, so the routine gets
    // it together with the sound.
    if (gHooks.animateFiring)
        gHooks.animateFiring(object, soundId);
}

void HookPrintTextBox(int box, const char* text) {
    // A null text becomes an empty one, so the routine can always read a string.
    // HookShowTimedMessage passes its text on unchanged.
    if (gHooks.printTextBox)
        gHooks.printTextBox(box, text ? text : "");
}

void HookClearTextBox(int box) {
    if (gHooks.clearTextBox)
        gHooks.clearTextBox(box);
}

void HookDrawVolleyFlag(int box, int nation, int left) {
    if (gHooks.drawVolleyFlag)
        gHooks.drawVolleyFlag(box, nation, left);
}

// Without a routine this returns at once, so the rules run through with no pauses.
void HookTimedWaitSeconds(int seconds) {
    if (gHooks.timedWaitSeconds)
        gHooks.timedWaitSeconds(seconds);
}

void HookFormatCombatPreview(int attackerLosses, int defenderLosses) {
    if (gHooks.formatCombatPreview)
        gHooks.formatCombatPreview(attackerLosses, defenderLosses);
}
void HookShowTimedMessage(const char* text, int seconds) {
    if (gHooks.showTimedMessage)
        gHooks.showTimedMessage(text, seconds);
}
// Attacker and defender are each a player followed by a unit index. These are four ints in a row,
// and swapping the pairs would reverse the attack.
void HookSendAttackUnit(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range, bool ambush,
                        bool showMessages) {
    if (gHooks.sendAttackUnit)
        gHooks.sendAttackUnit(attackerPlayer, attackerIx, defenderPlayer, defenderIx, range, ambush, showMessages);
}
void HookSendTrigger(int col, int row, int player, int unitIx, bool startedRecord) {
    if (gHooks.sendTrigger)
        gHooks.sendTrigger(col, row, player, unitIx, startedRecord);
}
void HookSendFireHiddenAda(int player, int unitIx, bool fromAirMission) {
    if (gHooks.sendFireHiddenAda)
        gHooks.sendFireHiddenAda(player, unitIx, fromAirMission);
}

// Computer opponent

bool HookMoveUnitComplete(Unit* unit, int col, int row, bool send, bool fromMessage) {
    // The routine replaces the move below rather than adding to it, so it has to carry out the
    // move itself, and its answer is returned unchanged.
    if (gHooks.moveUnitComplete)
        return gHooks.moveUnitComplete(unit, col, row, send, fromMessage);
    // With no routine set, the move is carried out directly by the rules, with null as the last
    // argument.
    return CarryOutMove(unit, col, row, send, fromMessage, nullptr);
}

void HookSendMoveUnit(int player, int unitIx, int col, int row) {
    if (gHooks.sendMoveUnit)
        gHooks.sendMoveUnit(player, unitIx, col, row);
}

void HookCloseMainPanels() {
    if (gHooks.closeMainPanels)
        gHooks.closeMainPanels();
}

// Air missions

void HookSetGameMode(int mode, bool redraw) {
    // A filled routine takes over completely: gGameMode is not set here in that case, so the
    // routine has to do it. The fallback sets the mode and ignores redraw.
    if (gHooks.setGameMode)
        gHooks.setGameMode(mode, redraw);
    else
        gGameMode = mode;
}
bool HookFindFleeHex(Unit* unit, int* col, int* row) {
    // Without a routine the answer is false and col and row keep the caller's values, so they are
    // to be used only after true.
    return gHooks.findFleeHex && gHooks.findFleeHex(unit, col, row);
}
// type and cargoIx stand between the player and the hex, and airLayer is an int, not a bool, so
// the order of the six needs care.
void HookSendAirMission(int player, int type, int cargoIx, int col, int row, int airLayer) {
    if (gHooks.sendAirMission)
        gHooks.sendAirMission(player, type, cargoIx, col, row, airLayer);
}
