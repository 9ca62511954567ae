// Hooks.h -- the one seam through which the rules reach the screen, sound, timing and network
#pragma once
#include <cstdint>

struct Unit;

// Each member is filled at start-up by the module that owns the routine (the engine, the
// screens' Register... routines, the network's install); a null member does nothing, so the
// rules run headless. Tests fill members with recorders. Call the Hook... wrappers, never
// the members directly, so an unset member is always safe.
struct WorldHooks {
    void (*requestRedraw)(bool now);

    // Unit table: the units' screen objects and the DESTROY_UNIT message.
    bool (*pictureFrameSize)(uint16_t pictureSet, int frame, int* width, int* height);
    int (*createMapObject)(int width, int height, int player, int unitIx); // object index, -1 none free
    void (*setUnitObject)(int object, int facing, int hotX, int hotY);
    void (*freeMapObject)(int object);
    void (*explodeMapObject)(int object);
    void (*sendDestroyUnit)(int player, int unitIx, bool withEffects);
    void (*setAirLayerButton)(bool checked);

    // Hex and Mapfile
    bool (*loadMapPicture)(int number); // (re)loads the map picture, sets gCurrentMap
    void (*resetMapObjectsForMap)();    // clears bit 2 of every map object, frees the bridge set
    int (*loadBridgeShapes)(const char* name, int16_t* widths, int16_t* heights, int capacity); // frames, -1 failed
    void (*restoreObjectBackgrounds)(); // takes the unit sprites off the map picture
    void (*redrawMapObjects)(bool keepBackgrounds, bool runShadingHook);
    void (*toggleHexGridButton)(); // the grid button's checked mark follows gHexGridOn
    void (*clearMouseButtons)();

    // Turn
    void (*showTurnInfo)(bool fromMessage); // the turn information screen
    void (*showScenarioResult)();           // the result screen
    void (*refreshMainButtons)();
    void (*armTurnClock)(); // with the turn time limit
    void (*playSoundEffect)(int id);
    void (*playScenarioMusic)();                // the game track of the first player's side
    void (*sendEndOfTurn)();                    // END_OF_TURN with gDiceRecord
    void (*turnPassed)();                       // the rules of a turn end are done, before any screen
    void (*sendSupply)(int player, int unitIx); // SUPPLY, for a supply order
    void (*sendSetActiveUnit)(int player, int unitIx);
    void (*centreViewOnObject)(int object);

    // Scenario
    void (*busyCursor)(bool on);

    // EquipImport
    void (*loadUnitPictures)();                       // fills picture and movePicture of gEquipTable
    void (*setObjectHidden)(int object, bool hidden); // the hidden-under-fog mark; showing also makes it visible

    // Unitmove: the move animation's tracks
    int (*findFreeTrack)();                                    // 0..9, 10 when none is free
    void (*buildMoveTrack)(int player, int unitIx, int track); // fills the track from the path slot of that number

    // Place
    void (*placeUnitObject)(int object, int x, int y, int halfWidth, int halfHeight, int facing);
    void (*dropObjectBackground)(int object); // clears the saved-background mark
    void (*sendPlaceUnit)(int col, int row, int player, int unitIx, bool force);
    void (*sendPickUpUnit)(int player, int unitIx);
    void (*sortPlaceTable)(); // the screens' unit-list order
    void (*selectDeployListRow)(int row);
    void (*refreshDeployListRows)();
    void (*setEntrenchEditButton)(bool checked);
    void (*showUnitStatus)(int player, int unitIx);
    void (*handleMapRightClick)(int col, int row);
    void (*setObjectFacing)(int object, int facing);
    bool (*animationRunning)();
    // Spotting, supply, undo, mounts: object state, redraws and the messages they send
    bool (*getObjectState)(int object, int16_t* x, int16_t* y, int16_t* frame);
    void (*setObjectState)(int object, int x, int y, int frame);
    void (*placeObjectAtHex)(int object, int col, int row); // also steps it through the moving list
    void (*refreshHoverStatus)();
    void (*drawHexFlag)(int col, int row);
    void (*sendReplacements)(int player, int unitIx, int points, int cost);
    void (*sendAbortMove)(int player, int unitIx, const uint8_t* image, int size);
    void (*sendChangeMount)(int player, int unitIx, int slot);
    void (*sendEmbark)(int player, int unitIx);
    void (*sendDisembark)(int player, int unitIx, int col, int row);

    // Purchase
    void (*sendPurchase)(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade);
    void (*sendSellUnit)(int player, int unitIx, int price);

    // Combat and support fire: the volley on screen, the text boxes and the one-second waits
    void (*centreViewOnPair)(int col1, int row1, int col2, int row2);
    void (*rotateUnitToward)(int object, int col, int row);
    // A retreat or an advance: the table's unit shown moving to the neighbouring hex, which it then stands on
    void (*animateCombatMove)(int player, int unitIx, int col, int row);
    void (*animateFiring)(int object, int soundId); // the fire frames with sound 2000 + fire sound
    void (*printTextBox)(int box, const char* text);
    void (*clearTextBox)(int box);
    void (*drawVolleyFlag)(int box, int nation, int left); // the nation flag left of the box
    void (*timedWaitSeconds)(int seconds);                 // cut short by a key or a click

    // Attack sequence, hex capture and trigger rewards: the status line, messages and what peers repeat
    void (*formatCombatPreview)(int attackerLosses, int defenderLosses);
    void (*showTimedMessage)(const char* text, int seconds);
    void (*sendAttackUnit)(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range,
                           bool ambush, bool showMessages);                            // with gDiceRecord
    void (*sendTrigger)(int col, int row, int player, int unitIx, bool startedRecord); // with gDiceRecord
    void (*sendFireHiddenAda)(int player, int unitIx, bool fromAirMission);            // with gDiceRecord

    // Computer opponent: the animated move a person's click makes, and the map screen's panels
    bool (*moveUnitComplete)(Unit* unit, int col, int row, bool send, bool fromMessage);
    void (*sendMoveUnit)(int player, int unitIx, int col, int row);
    void (*closeMainPanels)(); // also switches the strategic map off
    // Air missions: the screens they pass through, the fleeing helicopter and the AIR_MISSION message
    void (*setGameMode)(int mode, bool redraw);
    bool (*findFleeHex)(Unit* unit, int* col, int* row);
    void (*sendAirMission)(int player, int type, int cargoIx, int col, int row, int airLayer); // with gDiceRecord

    // Campaign: the screens between its scenarios
    void (*playCampaignMovie)(const char* name); // a missing movie is skipped
    void (*showCampaignResultText)(int result);  // returns when the panel is closed
    void (*openCampaignScenario)();              // opening text, reward, then the first turn
    void (*endCampaign)(bool won);               // the high scores or the start screen
    void (*openCampaignPurchase)();              // the army screen before a later scenario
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

// Unit table. Headless (no createMapObject) every unit gets object -1 and creation succeeds.
bool HookPictureFrameSize(uint16_t pictureSet, int frame, int* width, int* height);
bool HookCreateMapObject(int width, int height, int player, int unitIx, int16_t* outObject);
void HookSetUnitObject(int object, int facing, int hotX, int hotY);
void HookFreeMapObject(int object);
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
void HookPlaceUnitObject(int object, int x, int y, int halfWidth, int halfHeight, int facing);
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
