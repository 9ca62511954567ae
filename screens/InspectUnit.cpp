// InspectUnit.cpp -- the inspect-unit screen (mode 20): one unit's nation, value, career and kill counters; the next campaign scenario's start
#include "screens/InspectUnit.h"
#include "screens/NewEquipment.h"
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "platform/Diag.h"
#include "world/Campaign.h"
#include "world/Combat.h"
#include "world/Leader.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstdio>

// Shows the unit in gInspectUnitPtr: flag, class, names, cost, career, kill counters and a card
// that opens the unit panel. Entering saves the map with the empty panel and fits the flag, leader
// and attachment entries of the static hotspot list to the unit; drawing prints the details and
// then the list, whose callbacks draw the card and clear behind the buttons. Hovering takes popup
// texts from those entries, so they must be set before. Two further routines lead into the next
// campaign scenario, either directly or by way of the new-equipment screen.
enum : int {
    PANEL_LEFT = 231,
    PANEL_TOP = 46,
    FLAG_CENTRE_X = 291,
    FLAG_TOP = 95,
    BIG_FLAGS = 19,
    POPUP_Y = 60,
    LINES_LEFT = 336,
    LINES_TOP = 158,
    LINE_STEP = 13,
    CARD_MARK_FRAME = 32,
    BOX_BEHIND = 263,
};

// Corners of the kill counters, four to a row: counter 6 stands at x 404, y 433. The help spots
// and the drawing both use them and so stay aligned.
static const int16_t COUNTER_X[4] = {268, 336, 404, 472};
static const int16_t COUNTER_Y[2] = {393, 433};

static void DrawCard(int entry);
static void DrawBehind(int entry);
static void HoverInspect();

constexpr uint16_t HELP = HOTSPOT_GREYED;
#define I_ENTRY(flags, l, t, r, b, pic, text, before, after, click)                                                    \
    {                                                                                                                  \
        uint16_t(flags), int16_t(l), int16_t(t), int16_t(r), int16_t(b), pic, text, 0, before, after, click,           \
            CloseInspectUnitScreen, HoverInspect                                                                       \
    }
#define I_COUNTER(i)                                                                                                   \
    I_ENTRY(HELP, COUNTER_X[(i) % 4], COUNTER_Y[(i) / 4], COUNTER_X[(i) % 4] + 36, COUNTER_Y[(i) / 4] + 40, -1,        \
            492 + (i), nullptr, nullptr, nullptr)

// The flag, leader and attachment entries are placeholders here, filled in per unit by
// InitInspectUnitScreen; the order must match the INSPECT_ indices.
static Hotspot sInspectList[] = {
    I_ENTRY(0, 0, 0, 0, 0, -1, -1, nullptr, nullptr, nullptr),
    I_ENTRY(HELP, 337, 101, 355, 118, -1, 192, nullptr, nullptr, nullptr),
    I_ENTRY(HELP, 337, 126, 355, 143, -1, -1, nullptr, nullptr, nullptr),
    I_ENTRY(HELP, 428, 101, 446, 118, -1, -1, nullptr, nullptr, nullptr),
    I_ENTRY(HELP, 428, 126, 446, 143, -1, -1, nullptr, nullptr, nullptr),
    I_ENTRY(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_AFTER, 333, 95, 450, 150, -1, 63, nullptr, DrawCard,
            OpenInspectedUnitPanel),
    I_COUNTER(0),
    I_COUNTER(1),
    I_COUNTER(2),
    I_COUNTER(3),
    I_COUNTER(4),
    I_COUNTER(5),
    I_COUNTER(6),
    I_COUNTER(7),
    I_ENTRY(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE, 439, 496, 464, 521, 80, 63, DrawBehind, nullptr,
            OpenInspectedUnitPanel),
    I_ENTRY(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE, 481, 496, 506, 521, 98, 110, DrawBehind, nullptr,
            CloseInspectUnitScreen),
    I_ENTRY(HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, 457, nullptr, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sInspectList / sizeof sInspectList[0] == INSPECT_ENTRIES + 1, "one name per entry");

// Nation n uses frame n + 19, so nation 3 takes frame 22. Nation 0, a missing unit or a frame past
// the loaded ones gives null, and the callers then show no flag.
static const ShapeFrame* BigFlag(const Unit* u) {
    return u && u->nation && u->nation + BIG_FLAGS < int(gFlagShapes.count) ? &gFlagShapes.frames[u->nation + BIG_FLAGS]
                                                                            : nullptr;
}

static void DrawBehind(int entry) { ClearBehindEntry(sInspectList, INSPECT_ENTRIES, entry, BOX_BEHIND); }

static void DrawCard(int entry) {
    if (gHotspotList == sInspectList)
        DrawUnitCard(gInspectUnitPtr, entry);
}

void InitInspectUnitScreen() {
    SetHotspotList(sInspectList);
    RequestRedraw(true);
    DrawMapUnderPanels();
    DrawShape(&gScreenTarget, &gAirSetShapes, 0, PANEL_LEFT, PANEL_TOP);
    SaveScreen();
    const Unit* u = gInspectUnitPtr;
    // After a timed wait or a text entry the list keeps the texts it already has; without a unit
    // there is nothing to derive them from.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY || !u)
        return;
    // The spot is centred on FLAG_CENTRE_X: a flag 60 wide covers x 261 to 321. Without a flag the
    // entry is switched off, or the spot of a unit shown earlier would stay.
    Hotspot& flag = sInspectList[INSPECT_FLAG];
    if (const ShapeFrame* f = BigFlag(u)) {
        flag = I_ENTRY(HELP, FLAG_CENTRE_X - f->width / 2, FLAG_TOP, FLAG_CENTRE_X + f->width / 2, FLAG_TOP + f->height,
                       -1, int16_t(u->nation - 1), nullptr, nullptr, nullptr);
    } else {
        flag.flags = 0;
        flag.text = -1;
    }
    const Leader* l = u->leaderSlot ? GetUnitLeader(u) : nullptr;
    // A leader with a random power shows the text for that power, power 4 giving 273; otherwise
    // text 193 serves. -1 means no text.
    sInspectList[INSPECT_LEADER].text = !l ? -1 : l->randomPower ? int16_t(269 + l->randomPower) : int16_t(193);
    sInspectList[INSPECT_ATTACH1].text = u->attachment1 ? int16_t(19 + u->attachment1) : int16_t(-1);
    sInspectList[INSPECT_ATTACH2].text = u->attachment2 ? int16_t(19 + u->attachment2) : int16_t(-1);
}

// A core unit of the campaign's person: each level it reached, with the title of the scenario
// it was reached in, under a heading shown only when there is a line.
static void DrawCareerLines(const Unit* u) {
    if (!gCampaignRunning || u->player != 0 || (u->flags & UNIT_AUXILIARY) || u->unitIx < 0 ||
        u->unitIx >= CAMPAIGN_CORE_UNITS)
        return;
    int y = 252;
    for (int level = 0; level < CAMPAIGN_LEVELS; level++) {
        int block = gCampaignProgress.levelHistory[u->unitIx][level];
        // Blocks count from 1, so block 1 reads titles[0]; a level whose value is out of range
        // gets no line and takes up no space.
        if (block < 1 || block > CAMPAIGN_MAX_BLOCKS)
            continue;
        DrawShape(&gScreenTarget, &gInspectUnitShapes, 0, 299, y);
        PrintXY(316, y, &gScreenTarget, "%.*s", CAMPAIGN_TITLE_SIZE - 1, gCampaignProgress.titles[block - 1]);
        y += 16;
    }
    if (y > 252)
        PrintXY(336, 232, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_CAREER));
}

void DrawInspectUnitScreen() {
    const Unit* u = gInspectUnitPtr;
    if (!u) {
        DebugPrint("ERROR : gInspectUnitPtr is null \n");
        return;
    }
    BeginPanelRedraw();
    if (const ShapeFrame* f = BigFlag(u))
        DrawShape(&gScreenTarget, &gFlagShapes, u->nation + BIG_FLAGS, FLAG_CENTRE_X - f->width / 2, FLAG_TOP);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    int y = LINES_TOP;
    PrintXY(LINES_LEFT, y, &gScreenTarget, "%s", GetClassName(u->equipment));
    PrintXY(LINES_LEFT, y += LINE_STEP, &gScreenTarget, "%s", GetEquipmentName(u));
    // A reward unit gets no name line and the cost moves up into its place, to y 184 instead of
    // 197.
    if (!gUnitPanel.rewardUnitShown)
        PrintXY(LINES_LEFT, y += LINE_STEP, &gScreenTarget, "%s", GetUnitName(u));
    // The price is for full strength: a unit cost of 24 and a maxStrength of 10 print 240,
    // whatever strength remains.
    PrintXY(LINES_LEFT, y + LINE_STEP, &gScreenTarget, "%s %d", GetText(TEXT_GUI, GUI_COST),
            int(GetUnitCost(u)) * u->maxStrength);
    DrawCareerLines(u);
    PrintCentered(280, 378, 497, 390, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_ENEMY_UNITS_DESTROYED));
    for (int i = 0; i < KILL_GROUPS; i++) {
        int x = COUNTER_X[i % 4], top = COUNTER_Y[i / 4];
        // Group 2 draws frame 3 when it has kills and frame 11 when it has none.
        DrawShape(&gScreenTarget, &gInspectUnitShapes, u->kills[i] ? i + 1 : i + 9, x, top);
        PrintCentered(x, top + 27, x + 37, top + 40, &gScreenTarget, "%d", int(u->kills[i]));
    }
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(sInspectList);
}

void OpenInspectedUnitPanel() {
    Unit* u = gInspectUnitPtr;
    if (!u)
        return;
    // Unless a reward unit is shown, the mode goes back to the one before this screen, and this
    // must happen before the panel opens; for a reward unit the mode is left alone.
    if (!gUnitPanel.rewardUnitShown)
        gGameMode = gLastGameMode;
    OpenUnitPanel(u);
}

void CloseInspectUnitScreen() {
    RestoreGameMode();
    RequestRedraw(true);
}

static bool InCardGroup(int entry) { return entry >= INSPECT_EXPERIENCE && entry <= INSPECT_CARD; }

static void HoverInspect() {
    int now = gActiveButton, before = gHelpHotspot;
    if (now == before || now < 0 || now >= INSPECT_ENTRIES || gHotspotList != sInspectList)
        return;
    const Hotspot& card = sInspectList[INSPECT_CARD];
    if (before >= 0 && before < INSPECT_ENTRIES) {
        // Moving between the card and its help spots keeps the mark; leaving the group repaints
        // the card to remove it.
        if (InCardGroup(before) && !InCardGroup(now))
            RedrawHotspot(INSPECT_CARD);
        if (before == INSPECT_PANEL || before == INSPECT_OK)
            RedrawHotspot(before);
    }
    if (InCardGroup(now) && !InCardGroup(before))
        DrawShape(&gScreenTarget, &gInfoIconShapes, CARD_MARK_FRAME, card.left, card.top);
    if (now == INSPECT_PANEL || now == INSPECT_OK)
        DrawButtonHighlight();
    const Unit* u = gInspectUnitPtr;
    const Hotspot& h = sInspectList[now];
    char text[POPUP_TEXT_MAX + 1] = "";
    // Experience and leader texts depend on the unit and are formatted here; other entries use
    // their list text. If none applies, text stays empty and the popup is hidden.
    if (now == INSPECT_EXPERIENCE)
        FormatCardHelp(u, CARD_HELP_EXPERIENCE, text, sizeof text);
    else if (now == INSPECT_LEADER && u && u->leaderSlot)
        FormatCardHelp(u, CARD_HELP_LEADER, text, sizeof text);
    else if (h.text >= 0)
        snprintf(text, sizeof text, "%s", GetText(TEXT_GUI, h.text));
    if (!*text) {
        HidePopupText();
    } else {
        int half = gAirSetShapes.count ? gAirSetShapes.frames[0].width / 2 : 0;
        ShowPopupText(PANEL_LEFT + half - GetTextWidth(text) / 2, POPUP_Y, 0, "%s", text);
    }
    gHelpHotspot = int16_t(now);
}

// When there is new equipment to list, this sets that screen's mode and returns without starting
// the scenario; otherwise the scenario starts at once.
void ListNewEquipmentAndStartTurn(int nation, int fromYear, int fromMonth, int toYear, int toMonth) {
    if (ListNewEquipment(nation, fromYear, fromMonth, toYear, toMonth)) {
        SetGameMode(GAME_MODE_NEW_EQUIPMENT, true);
        return;
    }
    StartCampaignScenario();
}

// Player 1 is handed to the computer except in multiplayer. This and the fog setting come before
// StartFirstRound, so that the round begins with them in force.
void StartCampaignScenario() {
    if (!gMultiPlayerActive)
        gPlayerTable[1].computer = 1;
    RequestRedraw(true);
    gFogOfWar = 1; // as at a scenario start: the viewed side decides what is seen
    StartFirstRound(true, false);
}

void RegisterInspectUnitScreen() {
    RegisterGameMode(GAME_MODE_INSPECT_UNIT, InitInspectUnitScreen, DrawInspectUnitScreen, CloseInspectUnitScreen,
                     nullptr);
}
