// DossierScreen.cpp -- the dossier screen (mode 17): a commander's kills, losses, results and medals
#include "screens/DossierScreen.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Modes.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "world/Campaign.h"
#include "world/Dossier.h"
#include "world/HighScores.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstdio>
#include <cstring>

// Shows one commander's dossier on a panel over the map or, when reached from the high scores,
// over the start picture. Entering installs the hotspot list, saves the bare panel picture and
// lets SelectDossierToShow switch medal spots on; drawing restores that picture and prints name,
// counts and results over it. ShownDossier picks the record from gDossierShown for drawing,
// hovering and renaming alike. The medal spots and sMedalSlot are filled together and read by the
// hover routine, so both must be set again whenever another dossier is shown.
enum {
    PANEL_X = 242,
    PANEL_Y = 54,
    PANEL_FRAME = 3,
    POPUP_Y = 67,
    MEDAL_PICTURE = 11,
    NAME_ENTRY_MAX = 20,
};

// Entry the pointer was last handled on, -1 for none; HoverDossier compares against it so that a
// resting pointer causes no repeated redraw.
static int16_t sDossierHover = -1;

static void LeaveDossierClick() { LeaveDossierScreen(); }
static void RenameDossier();
static void HoverDossier();

// Medal spots stand nine to a row, 30 pixels apart: k = 10 falls in the second row at x 295..324,
// y 448..506. With no flags at first, they stay hidden until SelectDossierToShow uses them.
#define MEDAL(k)                                                                                                       \
    {                                                                                                                  \
        0, int16_t(265 + 30 * ((k) % 9)), int16_t((k) < 9 ? 383 : 448), int16_t(294 + 30 * ((k) % 9)),                 \
            int16_t(((k) < 9 ? 383 : 448) + 58), MEDAL_PICTURE, -1, 0, nullptr, nullptr, nullptr, nullptr,             \
            HoverDossier                                                                                               \
    }

// The order must follow DossierEntry, whose values index this array. Flags and pictures of the
// medal entries change at run time and outlast the screen.
static Hotspot sDossierList[] = {
    {0, 265, 87, 531, 103, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverDossier},
    MEDAL(0),
    MEDAL(1),
    MEDAL(2),
    MEDAL(3),
    MEDAL(4),
    MEDAL(5),
    MEDAL(6),
    MEDAL(7),
    MEDAL(8),
    MEDAL(9),
    MEDAL(10),
    MEDAL(11),
    MEDAL(12),
    MEDAL(13),
    MEDAL(14),
    MEDAL(15),
    MEDAL(16),
    MEDAL(17),
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 472, 507, 498, 533, 95, 506, 0, nullptr, nullptr, RenameDossier, nullptr,
     HoverDossier},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 516, 507, 542, 533, 98, 110, 0, nullptr, nullptr, LeaveDossierClick, nullptr,
     HoverDossier},
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, LeaveDossierClick, HoverDossier},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sDossierList / sizeof sDossierList[0] == DOSSIER_ENTRIES + 1, "one name per entry");

// The medal place of each shown medal: the campaign result slot whose citation it shows.
static int8_t sMedalSlot[DOSSIER_CAMPAIGN_RESULTS];

Dossier* ShownDossier() {
    if (gDossierShown >= 0 && gDossierShown < HIGH_SCORE_ENTRIES)
        return &gHighScoreTable[gDossierShown].dossier;
    int p = gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : 0;
    return &gDossierTable[p];
}

// Packs the medals without gaps and notes which result each came from. In a campaign, results 3,
// 1, 0 in slots 0 to 2 give two medals: the first with picture 12 and sMedalSlot 1, the second
// with picture 11 and sMedalSlot 2.
int SelectDossierToShow() {
    bool own = gDossierShown < 0 || gDossierShown >= HIGH_SCORE_ENTRIES;
    SetListButtonActive(sDossierList, DOSSIER_RENAME, own);
    const Dossier* d = ShownDossier();
    int shown = 0;
    // All spots are cleared first, or medals of a dossier shown earlier would remain behind the
    // new ones.
    for (int k = 0; k < DOSSIER_MEDALS; k++)
        sDossierList[DOSSIER_MEDAL + k].flags &= ~(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE);
    for (int i = 0; gCampaignRunning && i < DOSSIER_CAMPAIGN_RESULTS && shown < DOSSIER_MEDALS; i++) {
        int r = d->campaignResults[i];
        if (r > 2)
            continue;
        Hotspot& h = sDossierList[DOSSIER_MEDAL + shown];
        h.picture = int16_t(MEDAL_PICTURE + r);
        h.flags |= HOTSPOT_VISIBLE | HOTSPOT_ACTIVE;
        sMedalSlot[shown++] = int8_t(i);
    }
    return shown;
}

static void InitDossierScreen() {
    SetHotspotList(sDossierList);
    sDossierHover = -1;
    // Coming back from a text entry or a timed wait keeps the saved picture and the medal spots as
    // they are; the list and the hover state are all that is set again.
    if (gLastGameMode == GAME_MODE_TEXT_ENTRY || gLastGameMode == GAME_MODE_TIMED_WAIT)
        return;
    gRedrawNeeded = 1;
    if (gLastGameMode == GAME_MODE_HIGH_SCORES)
        DrawShape(&gScreenTarget, &gStartBackgroundShapes, 1, 0, 0);
    else
        DrawMapView(gMapScrollX, gMapScrollY, true);
    DrawShape(&gScreenTarget, &gDossierShapes, PANEL_FRAME, PANEL_X, PANEL_Y);
    // Saved before any name or count is printed: DrawDossierScreen and RedrawNameEntry restore
    // this picture to wipe old text.
    SaveScreen();
    SelectDossierToShow();
    RequestRedraw(false);
}

static void DrawDossierScreen() {
    if (!gFullRedraw)
        return;
    RestoreScreen();
    const Dossier* d = ShownDossier();
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(265, 87, 531, 102, &gScreenTarget, "%s", d->commander);
    PrintCentered(265, 167, 531, 182, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_ATTACKER));
    PrintCentered(265, 270, 531, 285, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_DEFENDER));
    // Each group's icon stands on its count's line, left of the count: an icon above a count of the second row
    // would lie over the count of the first.
    static const int LEFT[4] = {306, 355, 404, 453};
    int iconWidth = 0, iconHeight = 0;
    GetShapeSize(&gInspectUnitShapes, 1, &iconWidth, &iconHeight);
    for (int g = 0; g < DOSSIER_GROUPS; g++) {
        // Four groups to a line: g = 5 gives column 1 and row 1, so left is 355, with kills at y
        // 240 and losses at y 343.
        int c = g % 4, row = g / 4, left = LEFT[c], countLeft = left + iconWidth + 2;
        int kills = 207 + 33 * row, losses = 310 + 33 * row;
        DrawShape(&gScreenTarget, &gInspectUnitShapes, g + 1, left, kills);
        DrawShape(&gScreenTarget, &gInspectUnitShapes, g + 1, left, losses);
        PrintCentered(countLeft, kills, left + 43, kills + 13, &gScreenTarget, "%d", int(d->kills[g]));
        PrintCentered(countLeft, losses, left + 43, losses + 13, &gScreenTarget, "%d", int(d->losses[g]));
    }
    if (gCampaignRunning) {
        PrintCentered(265, 367, 531, 382, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_CAMPAIGN_MEDALS));
        for (int i = 0; i < 3; i++) {
            char count[16];
            snprintf(count, sizeof count, "%d", int(d->results[i]));
            PrintXY(321 - GetTextWidth(count), 107 + 16 * i, &gScreenTarget, "%s", count);
            PrintXY(357, 107 + 16 * i, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_DECISIVE_VICTORY + i));
        }
    }
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(sDossierList);
    gFullRedraw = 0;
    gDirtyOverflow = 1;
}

static void HoverDossier() {
    int now = gActiveButton, old = sDossierHover;
    if (now == old || now < 0 || now >= gHotspotCount)
        return;
    // The two buttons alone get a highlight, so they alone need repainting when the pointer
    // leaves.
    if (old == DOSSIER_RENAME || old == DOSSIER_LEAVE)
        RedrawHotspot(old);
    sDossierHover = int16_t(now);
    const char* text = nullptr;
    // sMedalSlot is current just for the spots SelectDossierToShow switched on, hence the
    // visibility test before it is read.
    if (now >= DOSSIER_MEDAL && now < DOSSIER_MEDAL + DOSSIER_MEDALS && (sDossierList[now].flags & HOTSPOT_VISIBLE))
        text = ShownDossier()->citations[sMedalSlot[now - DOSSIER_MEDAL]];
    else if (now == DOSSIER_RENAME || now == DOSSIER_LEAVE) {
        if (sDossierList[now].flags & HOTSPOT_ACTIVE)
            DrawButtonHighlight();
        text = GetText(TEXT_GUI, sDossierList[now].text);
    }
    if (!text || !*text) {
        HidePopupText();
        return;
    }
    // The popup is centred on the panel; if the shapes lack that frame, half stays 0 and the text
    // centres on PANEL_X instead.
    int half = gDossierShapes.count > PANEL_FRAME ? gDossierShapes.frames[PANEL_FRAME].width / 2 : 0;
    ShowPopupText(PANEL_X + half - GetTextWidth(text) / 2, POPUP_Y, 0, "%s", text);
}

// Restoring the saved picture erases the previous state of the text, but also the counts and
// results, which stay gone until DrawDossierScreen runs in full; hence the redraw request at the
// end of RenameDossier.
static void RedrawNameEntry(const char* text) {
    const Hotspot& h = sDossierList[DOSSIER_NAME];
    RestoreScreen();
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(h.left, h.top, h.right, h.bottom - 1, &gScreenTarget, "%s", text);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void RenameDossier() {
    Dossier* d = ShownDossier();
    if (gDossierShown >= 0 && gDossierShown < HIGH_SCORE_ENTRIES)
        return;
    bool entered =
        EnterText(NAME_ENTRY_MAX, false, gCampaignProgress.commander[0] ? gCampaignProgress.commander : d->commander,
                  RedrawNameEntry);
    // A cancelled or empty entry keeps the old name.
    if (entered && !gEntryCancelled && gEntryBuffer[0]) {
        snprintf(d->commander, DOSSIER_NAME_SIZE, "%.*s", NAME_ENTRY_MAX, gEntryBuffer);
        // In a campaign the name also goes into the campaign's progress, which the next rename
        // offers first.
        if (gCampaignRunning)
            snprintf(gCampaignProgress.commander, CAMPAIGN_COMMANDER_SIZE, "%.*s", CAMPAIGN_COMMANDER_SIZE - 1,
                     gEntryBuffer);
    }
    ReplayTextEntryClick();
    RequestRedraw(false);
}

void LeaveDossierScreen() {
    gRedrawNeeded = 1;
    HidePopupText();
    RestoreGameMode();
    RequestRedraw(true);
}

void RegisterDossierScreen() {
    RegisterGameMode(GAME_MODE_DOSSIER, InitDossierScreen, DrawDossierScreen, LeaveDossierScreen, nullptr);
}
