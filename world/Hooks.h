// Hooks.h -- the one seam through which the rules reach the screen, sound, timing and network
#pragma once
#include <cstdint>

struct Unit;

// Each member is filled at start-up by the module that owns the routine (the engine, the
// screens' Register... routines, the network's install); a null member does nothing, so the
// rules run headless. Tests fill members with recorders. Call the Hook... wrappers, never
// the members directly, so an unset member is always safe. The line over each member names
// the routines that call it and, after "by", the one that fills it.
struct WorldHooks {
    // Rules and message appliers after a change the map shows; by DoInit (RequestRedraw)
    void (*requestRedraw)(bool now);

    // Unit table: the units' screen objects and the DESTROY_UNIT message.
    // CreateUnitObject, PlaceUnit, ChangeMount; by InstallMapDrawing
    bool (*pictureFrameSize)(uint16_t pictureSet, int frame, int* width, int* height);
    // CreateUnitObject, as a unit enters the table; by InstallMapDrawing
    int (*createMapObject)(int width, int height, int player, int unitIx); // object index, -1 none free
    // InitCheckedUnit, ChangeMount; by InstallMapDrawing
    void (*setUnitObject)(int object, int facing, int hotX, int hotY);
    // DestroyUnit, RemoveAllUnits; by InstallMapDrawing (FreeMapObject)
    void (*freeMapObject)(int object);
    // TakeUnitOff, a unit destroyed with effects; by InstallMapDrawing (AnimateExplosion)
    void (*explodeMapObject)(int object);
    // DestroyUnit, when not from a message; by InstallNetworkPlay
    void (*sendDestroyUnit)(int player, int unitIx, bool withEffects);
    // ToggleAirLayer; by RegisterScreenModes
    void (*setAirLayerButton)(bool checked);

    // Hex and Mapfile
    // InstallMap, ToggleHexGridNoButton, RebuildAfterSurfacesRestored; by InstallMapDrawing
    bool (*loadMapPicture)(int number); // (re)loads the map picture, sets gCurrentMap
    // InstallMap; by InstallMapDrawing
    void (*resetMapObjectsForMap)(); // clears bit 2 of every map object, frees the bridge set
    // LoadBridges, as a map is installed; by InstallMapDrawing
    int (*loadBridgeShapes)(const char* name, int16_t* widths, int16_t* heights, int capacity); // frames, -1 failed
    // DrawHexGrid, CaptureHex, AbortMove, RestoreUndoState; by InstallMapDrawing
    void (*restoreObjectBackgrounds)(); // takes the unit sprites off the map picture
    // Rules, screens and appliers after units moved or changed; by InstallMapDrawing
    void (*redrawMapObjects)(bool keepBackgrounds, bool runShadingHook);
    // ToggleHexGrid; by RegisterScreenModes
    void (*toggleHexGridButton)(); // the grid button's checked mark follows gHexGridOn
    // SaveMapFile, after the file is written; by InstallRulesView
    void (*clearMouseButtons)();

    // Turn
    // StartNewRound, StartNextPlayerTurn; by RegisterTurnScreens
    void (*showTurnInfo)(bool fromMessage); // the turn information screen
    // StartNewRound, FinishScenario; by RegisterTurnScreens
    void (*showScenarioResult)(); // the result screen
    // StartNewRound, StartNextPlayerTurn, EndUnitAction, FireOpportunityAttacks; by RegisterMainScreen
    void (*refreshMainButtons)();
    // StartNewRound, StartNextPlayerTurn; by InstallTurnClockSeams
    void (*armTurnClock)(); // with the turn time limit
    // EndTurn, GiveTriggerReward, TryCreateLeader; by InstallSoundSeams
    void (*playSoundEffect)(int id);
    // CommitSaveImage, after a saved game is loaded; by InstallMusicSeams
    void (*playScenarioMusic)(); // the game track of the first player's side
    // EndTurn, when not from a message; by InstallNetworkPlay
    void (*sendEndOfTurn)(); // END_OF_TURN with gDiceRecord
    // StartNewRound, StartNextPlayerTurn; by InstallNetworkPlay
    void (*turnPassed)(); // the rules of a turn end are done, before any screen
    // OrderSupply, the computer's supply order; by InstallNetworkPlay
    void (*sendSupply)(int player, int unitIx); // SUPPLY, for a supply order
    // SetUnitActive, when not from a message; by InstallNetworkPlay
    void (*sendSetActiveUnit)(int player, int unitIx);
    // SetUnitActive, AbortMove, the appliers' CentreOnUnit; by InstallMapDrawing
    void (*centreViewOnObject)(int object);

    // Scenario
    // LoadScenarioFile and its FailLoad; by InstallMapDrawing
    void (*busyCursor)(bool on);

    // EquipImport
    // ImportEquipmentText; by InstallRulesView
    void (*loadUnitPictures)(); // fills picture and movePicture of gEquipTable
    // Hide/ShowHexOccupant, as spotting changes; by InstallMapDrawing
    void (*setObjectHidden)(int object, bool hidden); // the hidden-under-fog mark; showing also makes it visible

    // Unitmove: the move animation's tracks
    // MoveUnit; by InstallMapDrawing
    int (*findFreeTrack)(); // 0..9, 10 when none is free
    // MoveUnit, with the free track; by InstallMapDrawing
    void (*buildMoveTrack)(int player, int unitIx, int track); // fills the track from the path slot of that number

    // Place
    // PlaceUnit; by InstallMapDrawing
    void (*placeUnitObject)(int object, int x, int y, int halfWidth, int halfHeight, int facing);
    // UnplaceUnit, FlyAircraftToTarget; by InstallMapDrawing
    void (*dropObjectBackground)(int object); // clears the saved-background mark
    // PlaceUnit, when it is to tell the peers; by InstallNetworkPlay
    void (*sendPlaceUnit)(int col, int row, int player, int unitIx, bool force);
    // UnplaceUnit, when not from a message; by InstallNetworkPlay
    void (*sendPickUpUnit)(int player, int unitIx);
    // BuildPlaceTable; by RegisterArmyScreen
    void (*sortPlaceTable)(); // the screens' unit-list order
    // RemoveFromPlaceTable; by RegisterDeployScreens
    void (*selectDeployListRow)(int row);
    // RemoveFromPlaceTable; by RegisterDeployScreens
    void (*refreshDeployListRows)();
    // ToggleEntrenchEdit; by RegisterDeployScreens
    void (*setEntrenchEditButton)(bool checked);
    // HandleDeployRightClick, HandleDeployMapClick; by InstallRulesView
    void (*showUnitStatus)(int player, int unitIx);
    // HandleDeployRightClick, off the deploy zone; by RegisterScreenModes
    void (*handleMapRightClick)(int col, int row);
    // HandleDeployRightClick, TurnToFaces; by InstallMapDrawing (SetObjectFacing)
    void (*setObjectFacing)(int object, int facing);
    // HandleDeployRightClick, HandleDeployMapClick; by InstallMapDrawing
    bool (*animationRunning)();
    // Spotting, supply, undo, mounts: object state, redraws and the messages they send
    // SaveUndoState; by InstallRulesView
    bool (*getObjectState)(int object, int16_t* x, int16_t* y, int16_t* frame);
    // RestoreUndoState; by InstallRulesView
    void (*setObjectState)(int object, int x, int y, int frame);
    // CombatMove, DisembarkUnit, FlyAirTransportMissionToTarget; by InstallRulesView
    void (*placeObjectAtHex)(int object, int col, int row); // also steps it through the moving list
    // EndUnitAction, the deploy screen's MapHover; by RegisterMainScreen
    void (*refreshHoverStatus)();
    // CaptureHex, AbortMove; by InstallRulesView (DrawHexFlag)
    void (*drawHexFlag)(int col, int row);
    // TakeReplacements, when not from a message; by InstallNetworkPlay
    void (*sendReplacements)(int player, int unitIx, int points, int cost);
    // AbortMove, when not from a message; by InstallNetworkPlay
    void (*sendAbortMove)(int player, int unitIx, const uint8_t* image, int size);
    // ChangeMount, when it is to send; by InstallNetworkPlay
    void (*sendChangeMount)(int player, int unitIx, int slot);
    // EmbarkUnit, when not from a message; by InstallNetworkPlay
    void (*sendEmbark)(int player, int unitIx);
    // DisembarkUnit, when not from a message; by InstallNetworkPlay
    void (*sendDisembark)(int player, int unitIx, int col, int row);

    // Purchase
    // BuyUnit, when not from a message; by InstallNetworkPlay
    void (*sendPurchase)(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade);
    // The purchase screen's ClickDisband; by InstallNetworkPlay
    void (*sendSellUnit)(int player, int unitIx, int price);

    // Combat and support fire: the volley on screen, the text boxes and the one-second waits
    // FireVolley, the appliers' PlayPlaceUnit; by InstallRulesView
    void (*centreViewOnPair)(int col1, int row1, int col2, int row2);
    // FireVolley, Overrun, FireOpportunityAttacks, EndUnitAction; by InstallRulesView
    void (*rotateUnitToward)(int object, int col, int row);
    // A retreat or an advance: the table's unit shown moving to the neighbouring hex, which it then stands on
    // CombatMove; by InstallRulesView
    void (*animateCombatMove)(int player, int unitIx, int col, int row);
    // FireVolley; by InstallRulesView
    void (*animateFiring)(int object, int soundId); // the fire frames with sound 2000 + fire sound
    // The attack, volley and support-fire texts; by InstallRulesView
    void (*printTextBox)(int box, const char* text);
    // The attack, volley and support-fire texts; by InstallRulesView (ClearTextBox)
    void (*clearTextBox)(int box);
    // ShowVolleyResult; by InstallRulesView
    void (*drawVolleyFlag)(int box, int nation, int left); // the nation flag left of the box
    // The attack's Wait, IsAttackCalledOff, FinishSupport; by InstallRulesView
    void (*timedWaitSeconds)(int seconds); // cut short by a key or a click

    // Attack sequence, hex capture and trigger rewards: the status line, messages and what peers repeat
    // PerformAttack; by InstallRulesView
    void (*formatCombatPreview)(int attackerLosses, int defenderLosses);
    // GiveTriggerReward, ScareOffHelicopter, FlyAirTransportMissionToTarget; by InstallRulesView
    void (*showTimedMessage)(const char* text, int seconds);
    // PerformAttack, when not from a message; by InstallNetworkPlay
    void (*sendAttackUnit)(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range,
                           bool ambush, bool showMessages); // with gDiceRecord
    // GiveTriggerReward, outside a recorded action; by InstallNetworkPlay
    void (*sendTrigger)(int col, int row, int player, int unitIx, bool startedRecord); // with gDiceRecord
    // FireHiddenADA, when not from a message; by InstallNetworkPlay
    void (*sendFireHiddenAda)(int player, int unitIx, bool fromAirMission); // with gDiceRecord

    // Computer opponent: the animated move a person's click makes, and the map screen's panels
    // ComputerMoveUnit and the air missions' flights; by InstallRulesView (MoveUnitComplete)
    bool (*moveUnitComplete)(Unit* unit, int col, int row, bool send, bool fromMessage);
    // CarryOutMove, when it is to send; by InstallNetworkPlay
    void (*sendMoveUnit)(int player, int unitIx, int col, int row);
    // PlayComputerTurn, as the computer's turn starts; by RegisterMainScreen
    void (*closeMainPanels)(); // also switches the strategic map off
    // Air missions: the screens they pass through, the fleeing helicopter and the AIR_MISSION message
    // StartAirMission, CancelAirMission, DoTheAirMission, EnterHexEditDeploy; by RegisterAirScreens
    void (*setGameMode)(int mode, bool redraw);
    // ScareOffHelicopter; by RegisterAirScreens
    bool (*findFleeHex)(Unit* unit, int* col, int* row);
    // DoTheAirMission, the computer's FlyMission; by InstallNetworkPlay
    void (*sendAirMission)(int player, int type, int cargoIx, int col, int row, int airLayer); // with gDiceRecord

    // Campaign: the screens between its scenarios
    // AdvanceCampaign, PlayVictoryMovie; by RegisterCampaignFlow
    void (*playCampaignMovie)(const char* name); // a missing movie is skipped
    // AdvanceCampaign; by RegisterCampaignFlow
    void (*showCampaignResultText)(int result); // returns when the panel is closed
    // AdvanceCampaign, the next scenario loaded; by RegisterCampaignFlow
    void (*openCampaignScenario)(); // opening text, reward, then the first turn
    // AdvanceCampaign, at the last scenario or a loss; by RegisterCampaignFlow
    void (*endCampaign)(bool won); // the high scores or the start screen
    // StartFirstRound, a later scenario of a campaign; by RegisterCampaignFlow
    void (*openCampaignPurchase)(); // the army screen before a later scenario
};

extern WorldHooks gHooks;

// Every member of a table of routines by name and place, so a test can list the empty ones after start-up.
struct MemberName {
    const char* name;
    uint16_t offset;
};
extern const MemberName WORLD_HOOK_NAMES[];
extern const int WORLD_HOOK_COUNT;
// Whether the routine at offset of a table of routines (gHooks, gSeams) is filled.
bool IsMemberFilled(const void* table, uint16_t offset);

// Back to the defaults: every member null.
void ResetWorldHooks();

void HookRequestRedraw(bool now);

// Unit table. Headless (no createMapObject) every unit gets object -1 and creation succeeds. Inline, as
// the placing hook: a load runs them for each of its 400 units.
inline bool HookPictureFrameSize(uint16_t pictureSet, int frame, int* width, int* height) {
    *width = *height = 0;
    return gHooks.pictureFrameSize && gHooks.pictureFrameSize(pictureSet, frame, width, height);
}
inline bool HookCreateMapObject(int width, int height, int player, int unitIx, int16_t* outObject) {
    *outObject = -1;
    if (!gHooks.createMapObject)
        return true;
    int object = gHooks.createMapObject(width, height, player, unitIx);
    if (object < 0)
        return false;
    *outObject = int16_t(object);
    return true;
}
inline void HookSetUnitObject(int object, int facing, int hotX, int hotY) {
    if (gHooks.setUnitObject && object >= 0)
        gHooks.setUnitObject(object, facing, hotX, hotY);
}
inline void HookFreeMapObject(int object) {
    if (gHooks.freeMapObject && object >= 0)
        gHooks.freeMapObject(object);
}
void HookExplodeMapObject(int object);
void HookSendDestroyUnit(int player, int unitIx, bool withEffects);
void HookSetAirLayerButton(bool checked);

// Hex and Mapfile
bool HookLoadMapPicture(int number); // false when unset
void HookResetMapObjectsForMap();
int HookLoadBridgeShapes(const char* name, int16_t* widths, int16_t* heights, int capacity); // -1 when unset
void HookRestoreObjectBackgrounds();
void HookRedrawMapObjects(bool keepBackgrounds, bool runShadingHook);
void HookToggleHexGridButton();
void HookClearMouseButtons();

// Campaign
void HookPlayCampaignMovie(const char* name);
void HookShowCampaignResultText(int result);
void HookOpenCampaignScenario();
void HookEndCampaign(bool won);
void HookOpenCampaignPurchase();

// Turn
void HookShowTurnInfo(bool fromMessage);
void HookShowScenarioResult();
void HookRefreshMainButtons();
void HookArmTurnClock();
void HookPlaySoundEffect(int id);
void HookPlayScenarioMusic();
void HookSendEndOfTurn();
void HookTurnPassed();
void HookSendSupply(int player, int unitIx);
void HookSendSetActiveUnit(int player, int unitIx);
void HookCentreViewOnObject(int object);

// Scenario
void HookBusyCursor(bool on);

// EquipImport
void HookLoadUnitPictures();
void HookSetObjectHidden(int object, bool hidden);

// Unitmove
int HookFindFreeTrack(); // 10 when unset
void HookBuildMoveTrack(int player, int unitIx, int track);

// Place
inline void HookPlaceUnitObject(int object, int x, int y, int halfWidth, int halfHeight, int facing) {
    if (gHooks.placeUnitObject && object >= 0)
        gHooks.placeUnitObject(object, x, y, halfWidth, halfHeight, facing);
}
void HookDropObjectBackground(int object);
void HookSendPlaceUnit(int col, int row, int player, int unitIx, bool force);
void HookSendPickUpUnit(int player, int unitIx);
void HookSortPlaceTable();
void HookSelectDeployListRow(int row);
void HookRefreshDeployListRows();
void HookSetEntrenchEditButton(bool checked);
void HookShowUnitStatus(int player, int unitIx);
void HookHandleMapRightClick(int col, int row);
void HookSetObjectFacing(int object, int facing);
bool HookAnimationRunning(); // false when unset
// Spotting, supply, undo, mounts
bool HookGetObjectState(int object, int16_t* x, int16_t* y, int16_t* frame); // zeros when unset
void HookSetObjectState(int object, int x, int y, int frame);
void HookPlaceObjectAtHex(int object, int col, int row);
void HookRefreshHoverStatus();
void HookDrawHexFlag(int col, int row);
void HookSendReplacements(int player, int unitIx, int points, int cost);
void HookSendAbortMove(int player, int unitIx, const uint8_t* image, int size);
void HookSendChangeMount(int player, int unitIx, int slot);
void HookSendEmbark(int player, int unitIx);
void HookSendDisembark(int player, int unitIx, int col, int row);
// Purchase
void HookSendPurchase(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade);
void HookSendSellUnit(int player, int unitIx, int price);

// Combat and support fire
void HookCentreViewOnPair(int col1, int row1, int col2, int row2);
void HookRotateUnitToward(int object, int col, int row);
bool HookAnimateCombatMove(int player, int unitIx, int col, int row); // false when unset
void HookAnimateFiring(int object, int soundId);
void HookPrintTextBox(int box, const char* text);
void HookClearTextBox(int box);
void HookDrawVolleyFlag(int box, int nation, int left);
void HookTimedWaitSeconds(int seconds); // returns at once when unset
// Attack sequence
void HookFormatCombatPreview(int attackerLosses, int defenderLosses);
void HookShowTimedMessage(const char* text, int seconds);
void HookSendAttackUnit(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range, bool ambush,
                        bool showMessages);
void HookSendTrigger(int col, int row, int player, int unitIx, bool startedRecord);
void HookSendFireHiddenAda(int player, int unitIx, bool fromAirMission);
// Computer opponent. Unset, the move is carried out without showing it (CarryOutMove).
bool HookMoveUnitComplete(Unit* unit, int col, int row, bool send, bool fromMessage);
void HookSendMoveUnit(int player, int unitIx, int col, int row);
void HookCloseMainPanels();
// Air missions. Unset, the mode is only noted in gGameMode and no hex is found to flee to.
void HookSetGameMode(int mode, bool redraw);
bool HookFindFleeHex(Unit* unit, int* col, int* row);
void HookSendAirMission(int player, int type, int cargoIx, int col, int row, int airLayer);
