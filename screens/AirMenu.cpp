// AirMenu.cpp -- the air-mission menu (mode 34) and the air-supremacy screen (mode 37)
#include "screens/AirMenu.h"
#include "engine/Animate.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "platform/Diag.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Values.h"

// Runs two full-screen dialogs as game modes: a menu where the current player queues air missions
// and flies one, and a slider that buys air supremacy in steps of five percent. Opening a mode
// draws the map and panel once and saves that picture; the draw function restores it and lays the
// changing figures and buttons on top. Clicks arrive through hotspot lists and gActiveButton,
// change the player's queue or the supremacy, refresh the button flags and request a redraw.
// RegisterAirScreens connects both modes, and some air-mission functions, to the rest of the game.
enum : int {
    SLOT_PITCH = 68,
    BADGE_FRAME = 186,
    HIGHLIGHT_FRAME = 0,
    PANEL_X = 264,
    PANEL_Y = 48,
    HEADING_X = 299,
    HEADING_Y = 73,
    BAR_WIDTH = 64,
    BAR_EMPTY_FRAME = 1,
    BAR_FULL_FRAME = 2,
    TRACK_FRAME = 3,
    HEADING_FRAME = 4,
    ROW_FRAME = 5,
    EXPERIENCE_TEXT = 192,
    LEFT_TEXT = 485,
    USED_TEXT = 486,
    WEATHER_TEXT = 583,
    SUPREMACY_TEXT = 505,
    WARNING_COLOUR = COLOUR_FLAME,
    HANDLE_X = 491,
    HANDLE_RIGHT = 516,
    HANDLE_HEIGHT = 26,
    SUP_PANEL_X = 236,
    SUP_PANEL_Y = 69,
    TRACK_X = 493,
    FLAG_CENTRE = 503,
};

static void SelectSlot();
static void FlyMission();
static void FewerMissions();
static void MoreMissions();
static void ClearMissions();
static void CloseAirMissionScreen();
static void HoverAirMission();

// Gives the menu's entries the same close and hover functions, so an entry states only its flags,
// rectangle, picture, help text and click function.
#define MENU_ENTRY(flags, l, t, r, b, pic, text, click)                                                                \
    { uint16_t(flags), l, t, r, b, pic, text, 0, nullptr, nullptr, click, CloseAirMissionScreen, HoverAirMission }
constexpr uint16_t BTN = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE;

// The order is fixed: handlers subtract AIR_FEWER or AIR_MORE from gActiveButton to get the slot,
// and the four mission pictures come first so that their index is the slot itself. Rows lie
// SLOT_PITCH apart, 167, 235, 303 and 371, matching the text positions in DrawAirMissionScreen.
static Hotspot sAirMissionList[] = {
    MENU_ENTRY(BTN, 299, 167, 363, 207, 266, -1, SelectSlot),
    MENU_ENTRY(BTN, 299, 235, 363, 275, 267, -1, SelectSlot),
    MENU_ENTRY(BTN, 299, 303, 363, 343, 268, -1, SelectSlot),
    MENU_ENTRY(BTN, 299, 371, 363, 411, 270, -1, SelectSlot),
    MENU_ENTRY(BTN, 520, 499, 545, 524, 271, 596, FlyMission),
    MENU_ENTRY(BTN, 274, 197, 290, 205, 109, 488, FewerMissions),
    MENU_ENTRY(BTN, 274, 265, 290, 273, 109, 488, FewerMissions),
    MENU_ENTRY(BTN, 274, 333, 290, 341, 109, 488, FewerMissions),
    MENU_ENTRY(BTN, 274, 401, 290, 409, 109, 488, FewerMissions),
    MENU_ENTRY(BTN, 274, 168, 290, 176, 110, 489, MoreMissions),
    MENU_ENTRY(BTN, 274, 236, 290, 244, 110, 489, MoreMissions),
    MENU_ENTRY(BTN, 274, 304, 290, 312, 110, 489, MoreMissions),
    MENU_ENTRY(BTN, 274, 372, 290, 380, 110, 489, MoreMissions),
    MENU_ENTRY(BTN, 368, 175, 386, 192, 186, -1, nullptr),
    MENU_ENTRY(BTN, 368, 243, 386, 260, 186, -1, nullptr),
    MENU_ENTRY(BTN, 368, 311, 386, 328, 186, -1, nullptr),
    MENU_ENTRY(BTN, 368, 379, 386, 396, 186, -1, nullptr),
    MENU_ENTRY(BTN, 299, 499, 324, 524, 71, 490, ClearMissions),
    MENU_ENTRY(BTN, 338, 499, 363, 524, 88, 597, CloseAirMissionScreen),
    MENU_ENTRY(HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, nullptr),
    MENU_ENTRY(HOTSPOT_END, 0, 0, 0, 0, -1, -1, nullptr),
};
// The extra entry is the HOTSPOT_END terminator. The check catches a missing entry, but not two
// that have changed places.
static_assert(sizeof sAirMissionList / sizeof sAirMissionList[0] == AIR_ENTRIES + 1, "one name per entry");

static int16_t sHover = -1; // entry whose highlight is drawn

// Looks at the mode just left. After a wait, a question or a text entry the screen is resumed
// rather than opened, so the init functions keep its state.
static bool ReturningFromOverlay() {
    int last = gLastGameMode;
    return last == GAME_MODE_TIMED_WAIT || last == GAME_MODE_YES_NO || last == GAME_MODE_TEXT_ENTRY;
}

static int Player() { return gCurrentPlayer; }
// The mask keeps the index within four slots, but it also turns any number into a valid slot: 5
// reads entry 1. Callers must therefore rule out MISSION_NO_SLOT first.
static int SlotType(int slot) { return MENU_SLOT_MISSION[slot & 3]; }

// Draws from back to front, map, moving objects, then the blended panel, and saves the result
// last. The draw functions start from that saved picture, so nothing that changes while the screen
// is open belongs here. A panel that fails to draw is reported and the screen still opens.
static void DrawBackdrop(int panelX, int panelY, const char* failure) {
    DrawMapView(gMapScrollX, gMapScrollY, false);
    DrawMovingObjects();
    if (!DrawShapeBlended(&gScreenTarget, &gAirSetShapes, 0, panelX, panelY))
        DebugPrint("%s\n", failure);
    SaveScreen();
}

// The side's share of the air: the filled part of a 64-pixel bar and the percent beside it.
static void DrawSupremacyBar(int x, int y, int side) {
    int percent = GetAirSupremacy(side);
    DrawShape(&gScreenTarget, &gAirSetShapes, BAR_EMPTY_FRAME, x, y);
    if (percent > 0 && BAR_FULL_FRAME < int(gAirSetShapes.count)) {
        // The full bar is drawn through a target narrowed to the filled part, which cuts off the
        // rest. At 50 percent the width is 64 * 50 / 100 = 32, so the right edge is x + 31; the
        // shape's 0, 0 is relative to this target.
        DrawTarget part{int16_t(x), int16_t(y), int16_t(x + BAR_WIDTH * percent / 100 - 1), int16_t(y + 20),
                        gScreenTarget.surface};
        DrawShape(&part, &gAirSetShapes, BAR_FULL_FRAME, 0, 0);
    }
    PrintXY(x + BAR_WIDTH + 6, y - 1, &gScreenTarget, "%d%%", percent);
}

// Which entries may be clicked now; the figures follow the queue.
static void UpdateMenuButtons() {
    int player = Player();
    // Both calls come first because the loop reads the slot and point figures they bring up to
    // date.
    UpdateAirMissionSlots(player);
    CountAirMissionPoints(player);
    for (int i = 0; i < MISSION_MENU_SLOTS; i++) {
        int type = SlotType(i);
        bool usable = gMenuSlotUsable[i];
        SetListButtonActive(sAirMissionList, i, usable);
        // Fewer depends on the queue alone, so a mission already queued can be taken back even
        // when its slot is no longer usable. More needs a usable slot and enough points for one
        // more mission.
        SetListButtonActive(sAirMissionList, AIR_FEWER + i, gPlayerTable[player].queuedMissions[type] > 0);
        SetListButtonActive(sAirMissionList, AIR_MORE + i, usable && gAirPointsLeft >= MISSION_COST[type]);
        // One badge per 100 experience, capped at the seventh: 250 gives 2 and frame 188, while
        // 900 gives 9, is cut to 6 and shows frame 192.
        int exp = gPlayerTable[player].missionExperience[type] / 100;
        sAirMissionList[AIR_BADGE + i].picture = int16_t(BADGE_FRAME + (exp > 6 ? 6 : exp));
        uint16_t& f = sAirMissionList[i].flags;
        f = uint16_t(gSelectedMissionSlot == i ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
    }
    int sel = gSelectedMissionSlot;
    // Flying needs a selected slot with a mission queued, or points to pay for one, since
    // FlyMission queues the first itself. The MISSION_NO_SLOT test must stay in front of the
    // SlotType calls.
    bool fly = sel != MISSION_NO_SLOT && (gPlayerTable[player].queuedMissions[SlotType(sel)] > 0 ||
                                          gAirPointsLeft >= MISSION_COST[SlotType(sel)]);
    SetListButtonActive(sAirMissionList, AIR_FLY, fly);
    SetListButtonActive(sAirMissionList, AIR_CLEAR, gAirPointsUsed > 0);
}

// The list is installed and the hover cleared even on a return from an overlay. The backdrop and
// the button flags are then left as they were, the flags living on in sAirMissionList.
static void InitAirMissionScreen() {
    SetHotspotList(sAirMissionList);
    sHover = -1;
    if (ReturningFromOverlay())
        return;
    // The player number indexes gPlayerTable in UpdateMenuButtons, so a number out of range goes
    // back to the map before anything is drawn.
    if (Player() < 0 || Player() >= MAX_PLAYERS) {
        SetGameMode(GAME_MODE_MAP, true);
        return;
    }
    DrawBackdrop(PANEL_X, PANEL_Y, "ERROR : Drawing the air mission menu shape failed #1");
    UpdateMenuButtons();
    RequestRedraw(false);
}

static void DrawAirMissionScreen() {
    CallSeam(gSeams.clearScreenBars);
    // Wipes the previous figures and highlight; without it new numbers would be printed over old
    // ones.
    RestoreScreen();
    int player = Player();
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    DrawShape(&gScreenTarget, &gAirSetShapes, HEADING_FRAME, HEADING_X, HEADING_Y);
    SelectTextColor(COLOUR_PALE_YELLOW);
    PrintXY(HEADING_X + 12, HEADING_Y + 8, &gScreenTarget, "%s", GetText(TEXT_GUI, SUPREMACY_TEXT));
    DrawSupremacyBar(HEADING_X + 12, HEADING_Y + 30, GetPlayerSide(player));
    for (int i = 0; i < MISSION_MENU_SLOTS; i++) {
        int type = SlotType(i);
        PrintXY(398, 175 + SLOT_PITCH * i, &gScreenTarget, "%s", GetText(TEXT_GUI, MISSION_NAME_TEXT[type]));
        PrintXY(398, 189 + SLOT_PITCH * i, &gScreenTarget, "%s   %d", GetText(TEXT_GUI, GUI_COST), MISSION_COST[type]);
        PrintXY(277, 180 + SLOT_PITCH * i, &gScreenTarget, "%d", gPlayerTable[player].queuedMissions[type]);
    }
    PrintRightAligned(300, 446, 540, 460, &gScreenTarget, "%s", GetText(TEXT_GUI, LEFT_TEXT));
    PrintRightAligned(300, 464, 540, 478, &gScreenTarget, "%s", GetText(TEXT_GUI, USED_TEXT));
    PrintXY(550, 446, &gScreenTarget, "%d", gAirPointsLeft);
    PrintXY(550, 464, &gScreenTarget, "%d", gAirPointsUsed);
    if (gWeather == WEATHER_RAIN || gWeather == WEATHER_SNOW) {
        SelectTextColor(WARNING_COLOUR);
        PrintXY(299, 424, &gScreenTarget, "%s", GetText(TEXT_GUI, WEATHER_TEXT));
    }
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(sAirMissionList);
    // Drawn after the hotspot list so that it lies over the mission picture. Hovering an inactive
    // slot, or an entry that is no mission picture, shows no highlight.
    if (sHover >= 0 && sHover < MISSION_MENU_SLOTS && (sAirMissionList[sHover].flags & HOTSPOT_ACTIVE))
        DrawShape(&gScreenTarget, &gMouseShapes, HIGHLIGHT_FRAME, sAirMissionList[sHover].left,
                  sAirMissionList[sHover].top);
}

static void MenuChanged() {
    UpdateMenuButtons();
    RequestRedraw(false);
}

// Marks the clicked slot as the one Fly will use. It repeats the check marks and the Fly test
// after the refresh, because UpdateMenuButtons ran while the old selection still stood.
static void SelectSlot() {
    int i = gActiveButton;
    if (i < 0 || i >= MISSION_MENU_SLOTS || !(sAirMissionList[i].flags & HOTSPOT_ACTIVE))
        return;
    UpdateMenuButtons();
    gSelectedMissionSlot = uint8_t(i);
    for (int k = 0; k < MISSION_MENU_SLOTS; k++) {
        uint16_t& f = sAirMissionList[k].flags;
        f = uint16_t(k == i ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
    }
    int sel = gSelectedMissionSlot;
    int player = Player();
    SetListButtonActive(sAirMissionList, AIR_FLY,
                        gPlayerTable[player].queuedMissions[SlotType(sel)] > 0 ||
                            gAirPointsLeft >= MISSION_COST[SlotType(sel)]);
    RequestRedraw(false);
}

// Flies the selected slot's mission for the current player. Handlers test the active flag
// themselves before acting.
static void FlyMission() {
    if (!(sAirMissionList[AIR_FLY].flags & HOTSPOT_ACTIVE) || gSelectedMissionSlot == MISSION_NO_SLOT)
        return;
    int player = Player(), type = SlotType(gSelectedMissionSlot);
    // With an empty queue one mission is booked on the spot; the active Fly button has already
    // established that the points cover it.
    if (gPlayerTable[player].queuedMissions[type] == 0)
        gPlayerTable[player].queuedMissions[type] = 1;
    StartAirMission(player, type, nullptr, false);
}

// Takes one mission off the queue and selects that slot, so the check mark and the Fly button
// follow the row last reduced. MoreMissions leaves the selection alone.
static void FewerMissions() {
    int i = gActiveButton - AIR_FEWER;
    if (i < 0 || i >= MISSION_MENU_SLOTS)
        return;
    uint16_t& q = gPlayerTable[Player()].queuedMissions[SlotType(i)];
    // The count is unsigned: taking one from 0 would wrap to 65535.
    if (!q)
        return;
    q--;
    UpdateMenuButtons();
    gSelectedMissionSlot = uint8_t(i);
    MenuChanged();
}

static void MoreMissions() {
    int i = gActiveButton - AIR_MORE;
    if (i < 0 || i >= MISSION_MENU_SLOTS || !(sAirMissionList[AIR_MORE + i].flags & HOTSPOT_ACTIVE))
        return;
    // The points are counted again before spending, so the decision rests on the present queue and
    // not on the flag set at the last refresh. With 3 points left and a cost of 4 nothing is
    // added.
    CountAirMissionPoints(Player());
    if (!gMenuSlotUsable[i] || gAirPointsLeft < MISSION_COST[SlotType(i)])
        return;
    gPlayerTable[Player()].queuedMissions[SlotType(i)]++;
    MenuChanged();
}

static void ClearMissions() {
    if (!(sAirMissionList[AIR_CLEAR].flags & HOTSPOT_ACTIVE))
        return;
    // Runs over the player's whole queue array instead of going through the menu slots.
    for (uint16_t& q : gPlayerTable[Player()].queuedMissions)
        q = 0;
    MenuChanged();
}

static void CloseAirMissionScreen() {
    HidePopupText();
    SetGameMode(GAME_MODE_MAP, true);
}

// Reacts when the pointer moves to another entry: removes the old popup, redraws, and shows the
// new entry's help or experience.
static void HoverAirMission() {
    int now = gActiveButton;
    // An unchanged entry needs no new redraw or popup. When another list is installed,
    // gActiveButton does not index this one and must be ignored.
    if (now == sHover || gHotspotList != sAirMissionList)
        return;
    sHover = int16_t(now);
    HidePopupText();
    CallSeam(gSeams.clearScreenBars);
    RequestRedraw(false);
    // Badges have no help text of their own, so their popup is built from the experience figure.
    // It is centred on column 400: a text 120 pixels wide starts at 340.
    if (now >= AIR_BADGE && now < AIR_BADGE + int(MISSION_MENU_SLOTS)) {
        int type = SlotType(now - AIR_BADGE);
        char text[96];
        snprintf(text, sizeof text, "%s %d", GetText(TEXT_GUI, EXPERIENCE_TEXT),
                 gPlayerTable[Player()].missionExperience[type]);
        ShowPopupText(400 - GetTextWidth(text) / 2, 5, 0, "%s", text);
    } else if (now == AIR_FLY || now == AIR_CLEAR || now == AIR_CLOSE) {
        DrawButtonHighlight();
        ShowHotspotHelp();
    } else if (now >= 0 && now < AIR_BADGE + int(MISSION_MENU_SLOTS))
        ShowHotspotHelp();
}

// ---- air supremacy ----------------------------------------------------------------------------

static void MoveHandle();
static void CloseAirSupremacyScreen();
static void HoverSupremacy();

// The handle's rows here are just starting values, replaced by PlaceHandle and MoveHandle. The
// track has no picture in the list because DrawAirSupremacyScreen draws it, and both of its click
// functions move the handle.
static Hotspot sSupremacyList[] = {
    {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, HANDLE_X, 393, HANDLE_RIGHT, 418, 105, -1, 0, nullptr, nullptr, MoveHandle,
     CloseAirSupremacyScreen, HoverSupremacy},
    {HOTSPOT_ACTIVE, HANDLE_X, SLIDER_TRACK_TOP, HANDLE_RIGHT, SLIDER_TRACK_BOTTOM, -1, -1, 0, nullptr, nullptr,
     MoveHandle, MoveHandle, HoverSupremacy},
    {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, 491, 491, 516, 516, 88, 440, 0, nullptr, nullptr, CloseAirSupremacyScreen,
     CloseAirSupremacyScreen, HoverSupremacy},
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, CloseAirSupremacyScreen, HoverSupremacy},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sSupremacyList / sizeof sSupremacyList[0] == SUPREMACY_ENTRIES + 1, "one name per entry");

static uint8_t sSupremacySide = 0;
static int sLowRow = 0, sHighRow = 0; // the handle's centre rows of the two limits

// Turns a percentage into the row of the handle's middle. Steps are five percent, so 40 percent is
// step 8, and the centre lies 13 rows below that step's top.
static int CentreRow(int percent) { return SupremacyStepTop(percent / 5) + HANDLE_HEIGHT / 2; }

// Puts the handle exactly on a step. The bottom row is inclusive, hence the 1 taken off: top 287
// gives bottom 312, 26 rows.
static void PlaceHandle(int percent) {
    int top = SupremacyStepTop(percent / 5);
    sSupremacyList[SUPREMACY_HANDLE].top = int16_t(top);
    sSupremacyList[SUPREMACY_HANDLE].bottom = int16_t(top + HANDLE_HEIGHT - 1);
}

static void InitAirSupremacyScreen() {
    SetHotspotList(sSupremacyList);
    if (ReturningFromOverlay())
        return;
    // This screen works for player 0, not the current player. A side other than 0 or 1 falls back
    // to 0, which keeps the 1 - side used for the other flag valid. The side must be set before
    // the limits and the handle, which are computed from it.
    sSupremacySide = uint8_t(gPlayerTable[0].side < 2 ? gPlayerTable[0].side : 0);
    sLowRow = CentreRow(StartingSupremacyOfSide(sSupremacySide));
    sHighRow = CentreRow(HighestAffordableSupremacy(sSupremacySide, 0));
    PlaceHandle(GetAirSupremacy(sSupremacySide));
    DrawBackdrop(SUP_PANEL_X, SUP_PANEL_Y, "ERROR : Drawing the air supremacy menu shape failed #1");
    RequestRedraw(false);
}

// The flag of a side's main nation: the first nation of the first used slot of that side.
static void DrawSideFlag(int side, int y) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p) || GetPlayerSide(p) != side)
            continue;
        int nation = gScenarioHeader.players[p].nations[0];
        // Nations 1 to 20 map to frames 20 to 39. The second test guards against a shape set with
        // fewer frames, in which case no flag is drawn.
        if (nation > 0 && nation < 21 && nation + 19u < gFlagShapes.count)
            DrawShape(&gScreenTarget, &gFlagShapes, nation + 19,
                      FLAG_CENTRE - gFlagShapes.frames[nation + 19].width / 2, y);
        // The search ends at the side's first playing slot even if its nation has no flag; later
        // slots are not tried.
        return;
    }
}

static void DrawAirSupremacyScreen() {
    CallSeam(gSeams.clearScreenBars);
    RestoreScreen();
    DrawShape(&gScreenTarget, &gAirSetShapes, HEADING_FRAME, SUP_PANEL_X + 20, SUP_PANEL_Y + 10);
    DrawShape(&gScreenTarget, &gAirSetShapes, TRACK_FRAME, TRACK_X, SLIDER_TRACK_TOP);
    DrawSideFlag(sSupremacySide, 115);
    DrawSideFlag(1 - sSupremacySide, 453);
    SelectTextColor(COLOUR_PALE_YELLOW);
    PrintXY(SUP_PANEL_X + 32, SUP_PANEL_Y + 18, &gScreenTarget, "%s", GetText(TEXT_GUI, SUPREMACY_TEXT));
    DrawSupremacyBar(SUP_PANEL_X + 32, SUP_PANEL_Y + 40, sSupremacySide);
    static const uint8_t ROWS[6] = {MISSION_AIR_DEFENCE_STRIKE, MISSION_STRIKE,   MISSION_RECON, MISSION_COVER,
                                    MISSION_AIR_TRANSPORT,      MISSION_AIRMOBILE};
    // Indexed by mission type, not by row, and counted from frame 7: type 1 holds 7 and so draws
    // frame 14. Reordering ROWS needs no change here.
    static const uint8_t ROW_PICTURE[8] = {0, 7, 10, 11, 5, 6, 9, 8};
    PrintRightAligned(SUP_PANEL_X + 20, 140, 470, 154, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_COST));
    PrintRightAligned(SUP_PANEL_X + 20, 402, 470, 416, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_PRESTIGE));
    for (int r = 0; r < 6; r++) {
        int type = ROWS[r], y = 165 + r * 40;
        DrawShape(&gScreenTarget, &gAirSetShapes, ROW_PICTURE[type] + 7, SUP_PANEL_X + 20, y);
        PrintXY(SUP_PANEL_X + 130, y + 2, &gScreenTarget, "%s", GetText(TEXT_GUI, MISSION_NAME_TEXT[type]));
        PrintXY(SUP_PANEL_X + 130, y + 16, &gScreenTarget, "%s%d", GetText(TEXT_GUI, GUI_COST), MISSION_COST[type]);
    }
    // The price of the steps above the starting supremacy. It multiplies before dividing by the
    // five percent of a step: from 40 to 55 percent at a cost of 10 is 15 * 10 / 5 = 30.
    int spent = (GetAirSupremacy(sSupremacySide) - StartingSupremacyOfSide(sSupremacySide)) *
                gScenarioHeader.airCost[sSupremacySide] / 5;
    PrintXY(SUP_PANEL_X + 20, 420, &gScreenTarget, "%d  /  %d", int(gPrestige[0]), spent);
    PrintXY(SUP_PANEL_X + 20, 438, &gScreenTarget, "%d  /  %d", GetBaseAirPoints(0), GetBaseAirPoints(1));
    DrawHotspotList(sSupremacyList);
}

// Serves both clicks and drags: the mouse row is limited, turned into a step and bought, and the
// handle is placed at that row.
static void MoveHandle() {
    int row = gMouseY;
    // Rows grow downwards, so the lowest percentage has the largest row. With sLowRow 380 and
    // sHighRow 200, a mouse at 450 gives 380 and one at 150 gives 200.
    row = row > sLowRow ? sLowRow : row < sHighRow ? sHighRow : row;
    int step = SupremacyStepOfTop(row - HANDLE_HEIGHT / 2);
    BuySupremacyStep(sSupremacySide, 0, step);
    // The handle follows the mouse row and does not snap to the step; the next opening of the
    // screen places it on the step through PlaceHandle. Row 300 gives 287 to 312, the same height
    // as there.
    sSupremacyList[SUPREMACY_HANDLE].top = int16_t(row - 13);
    sSupremacyList[SUPREMACY_HANDLE].bottom = int16_t(row + 12);
    RequestRedraw(false);
}

// Dragging has no state of its own: it is the left button held while the handle or track is the
// active entry. There is no early return for an unchanged entry, as in the mission menu, because a
// drag stays within one.
static void HoverSupremacy() {
    if (gHotspotList != sSupremacyList)
        return;
    if (gLeftButtonDown && (gActiveButton == SUPREMACY_HANDLE || gActiveButton == SUPREMACY_TRACK))
        MoveHandle();
    else if (gActiveButton == SUPREMACY_CLOSE)
        ShowHotspotHelp();
}

// Goes back to the army screen, whereas the mission menu closes to the map.
static void CloseAirSupremacyScreen() {
    gRedrawNeeded = 1;
    SetGameMode(GAME_MODE_ARMY, true);
}

// ---- seams ------------------------------------------------------------------------------------

static bool CanFlySeam(Unit* unit, int mission, int player) { return CanFlyAirMission(unit, mission, player); }
// More than a query: it runs the same slot update that the menu uses for its buttons.
static bool MissionPossibleSeam(int player) { return UpdateAirMissionSlots(player); }
static void DoTheAirMissionSeam(int col, int row) { DoTheAirMission(col, row, false); }

// Registers the two modes and fills the function pointers through which other code reaches the
// air-mission functions, so it has to run before either mode is entered or those pointers are
// used.
void RegisterAirScreens() {
    RegisterGameMode(GAME_MODE_AIR_MISSION, InitAirMissionScreen, DrawAirMissionScreen, CloseAirMissionScreen, nullptr);
    RegisterGameMode(GAME_MODE_AIR_SUPREMACY, InitAirSupremacyScreen, DrawAirSupremacyScreen, CloseAirSupremacyScreen,
                     nullptr);
    gSeams.canFlyAirMission = CanFlySeam;
    gSeams.airMissionPossible = MissionPossibleSeam;
    gSeams.cancelAirMission = CancelAirMission;
    gSeams.doTheAirMission = DoTheAirMissionSeam;
    gHooks.setGameMode = SetGameMode;
    gHooks.findFleeHex = FindFleeHex;
}
