// HighScoreScreen.cpp -- the high-score screen (mode 18): the five best campaign commanders
#include "screens/HighScoreScreen.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "screens/Start.h"
#include "world/HighScores.h"
#include "world/State.h"
#include "world/TextTables.h"

// Lists the best commanders with score and rank, and opens the dossier of the one whose button is
// clicked. Entering draws the start picture, the panel and the title once and saves them, then
// enables the buttons of used table entries; drawing restores that picture and lets the hotspot
// list print the rows through DrawHighScoreRow. A button's index is its table place, and a row's
// index is that place plus HIGH_SCORE_ROW. gDossierShown and gCampaignRunning carry the choice
// over to the dossier screen.
enum {
    START_PICTURE_FRAME = 1,
    PANEL_X = 120,
    PANEL_Y = 170,
    PANEL_RIGHT = 679,
    TEXT_TITLE = 443,
    TEXT_NO_SCORES = 448,
};

static int16_t sHighScoreHover = -1;

static void ClickHighScoreRow();
static void HoverHighScores();
static void DrawHighScoreRow(int index);
static void LeaveHighScoreClick() { LeaveHighScoreScreen(); }

#define ROW_BUTTON(k)                                                                                                  \
    {                                                                                                                  \
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 133, int16_t(180 + 37 * (k)), 158, int16_t(205 + 37 * (k)), 79, 54, 0,       \
            nullptr, nullptr, ClickHighScoreRow, nullptr, HoverHighScores                                              \
    }
// Rows are not active and have no picture; the draw-after callback prints them. Button and row k
// share a line: k = 2 puts the top of both at y 254.
#define ROW(k)                                                                                                         \
    {                                                                                                                  \
        HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 169, int16_t(180 + 37 * (k)), 653, int16_t(195 + 37 * (k)), -1, -1, 0,   \
            nullptr, DrawHighScoreRow, nullptr, nullptr, HoverHighScores                                               \
    }

// Buttons hold indices 0 to 4, rows 5 to 9, then come the leave button and the full-screen entry;
// the drawing and click routines compute table places from this order.
static Hotspot sHighScoreList[] = {
    ROW_BUTTON(0),
    ROW_BUTTON(1),
    ROW_BUTTON(2),
    ROW_BUTTON(3),
    ROW_BUTTON(4),
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 627, 370, 652, 395, 98, 110, 0, nullptr, nullptr, LeaveHighScoreClick, nullptr,
     HoverHighScores},
    {HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverHighScores},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sHighScoreList / sizeof sHighScoreList[0] == HIGH_SCORE_LIST_ENTRIES + 1, "one name per entry");

// The index counts from the list's start: entry 7 is table place 2 and prints into text boxes 185,
// 190 and 195.
static void DrawHighScoreRow(int index) {
    int k = index - HIGH_SCORE_ROW;
    const HighScoreEntry& e = gHighScoreTable[k];
    if (!e.used)
        return;
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(183 + k, "%s", e.dossier.commander);
    PrintTextBox(188 + k, "%d", int(e.score));
    // The limits are inclusive: 150 is still a recruit, 151 to 250 an officer, 251 and above a
    // general.
    PrintTextBox(193 + k, "%s",
                 GetText(TEXT_GUI, e.score <= 150   ? GUI_RANK_RECRUIT
                                   : e.score <= 250 ? GUI_RANK_OFFICER
                                                    : GUI_RANK_GENERAL));
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static bool AnyHighScore() {
    for (const HighScoreEntry& e : gHighScoreTable)
        if (e.used)
            return true;
    return false;
}

static void InitHighScoreScreen() {
    SetHotspotList(sHighScoreList);
    sHighScoreHover = -1;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, START_PICTURE_FRAME, 0, 0);
    DrawShape(&gScreenTarget, &gCareerShapes, 0, PANEL_X, PANEL_Y);
    // The title in the picture's top band; an empty table says so in the panel.
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(0, 14, 799, 34, &gScreenTarget, "%s", GetText(TEXT_GUI, TEXT_TITLE));
    if (!AnyHighScore())
        PrintCentered(PANEL_X, 255, PANEL_RIGHT, 275, &gScreenTarget, "%s", GetText(TEXT_GUI, TEXT_NO_SCORES));
    SelectTextColor(COLOUR_PALE_YELLOW);
    // Title and empty-table notice are part of the saved picture, so DrawHighScoreScreen need not
    // print them again.
    SaveScreen();
    for (int k = 0; k < HIGH_SCORE_ENTRIES; k++)
        SetListButtonActive(sHighScoreList, k, gHighScoreTable[k].used != 0);
    RequestRedraw(false);
}

static void DrawHighScoreScreen() {
    if (!gFullRedraw)
        return;
    RestoreScreen();
    DrawHotspotList(sHighScoreList);
    gFullRedraw = 0;
    gDirtyOverflow = 1;
}

static void ClickHighScoreRow() {
    int k = gActiveButton;
    // Buttons stand first in the list, so the active index is the table place; an unused entry has
    // no dossier to open.
    if (k < 0 || k >= HIGH_SCORE_ENTRIES || !gHighScoreTable[k].used)
        return;
    // Set before the mode changes, because the dossier screen chooses its record by it.
    gDossierShown = k;
    gCampaignRunning = 1; // so that the medals show; the start screen clears it again
    SetGameMode(GAME_MODE_DOSSIER, true);
}

static void HoverHighScores() {
    int now = gActiveButton, old = sHighScoreHover;
    if (now == old || now < 0 || now >= gHotspotCount)
        return;
    // old is -1 just after entering; text rows are left out since they get no highlight that would
    // need wiping.
    if (old >= 0 && (old < HIGH_SCORE_ROW || old == HIGH_SCORE_LEAVE))
        RedrawHotspot(old);
    sHighScoreHover = int16_t(now);
    // Buttons of unused table entries are inactive and get no highlight.
    if ((now < HIGH_SCORE_ROW || now == HIGH_SCORE_LEAVE) && (sHighScoreList[now].flags & HOTSPOT_ACTIVE))
        DrawButtonHighlight();
    ShowHotspotHelp();
}

void LeaveHighScoreScreen() { SetGameMode(GAME_MODE_START_SCREEN, true); }

void RegisterHighScoreScreen() {
    RegisterGameMode(GAME_MODE_HIGH_SCORES, InitHighScoreScreen, DrawHighScoreScreen, LeaveHighScoreScreen,
                     PreGameProc);
    gSeams.loadHighScores = [] { LoadHighScores(); };
}
