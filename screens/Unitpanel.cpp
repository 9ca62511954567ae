// Unitpanel.cpp -- the unit panel (mode 31): one unit's card, values and the player's orders for it
#include "screens/Unitpanel.h"
#include "screens/TurnScreens.h"
#include "screens/CampaignFlow.h"
#include "screens/UnitDetail.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "platform/Memory.h"
#include "world/EndAction.h"
#include "world/Leader.h"
#include "world/Purchase.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>

// Shows one unit's card, values and help texts over the map and carries out the orders given from
// its buttons. OpenUnitPanel stores the unit in gUnitPanelPtr and switches the mode; InitUnitPanel
// then saves a backdrop and fits the static hotspot list to the unit, and DrawUnitPanel paints
// over that backdrop. Button handlers act on the same pointer and leave the panel through
// CloseUnitPanel or RestoreGameMode, except for renaming and inspecting. Unit names are kept in
// shared text tables, where an entry may be rewritten only while no other unit uses it.
Unit* gUnitPanelPtr = nullptr;
// rewardUnitShown turns the panel into a display without orders that closes into the campaign's
// equipment list. fromMap stands in for a last mode of GAME_MODE_MAP while a name is being
// entered.
UnitPanelState gUnitPanel;

// UNIT_NAME_SIZE is UNIT_NAME_MAX plus the terminating zero, so the two must change together.
// TEXT_BOX_ENTRY is a scratch box that ClearUnitPanelEntry overwrites on use.
enum : int {
    PANEL_LEFT = 231,
    PANEL_TOP = 46,
    POPUP_Y = 60,
    FLAG_CENTRE_X = 291,
    FLAG_TOP = 95,
    CARD_MARK_FRAME = 32,
    TEXT_BOX_ENTRY = 263,
    UNIT_NAME_SIZE = 21,
    UNIT_NAME_MAX = 20,
};

static void ClearUnitPanelEntry(int entry);
static void DrawUnitPanelEntry(int entry);
static void HoverUnitPanel();

constexpr uint16_t BTN = HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE;
constexpr uint16_t HOVER = HOTSPOT_GREYED; // help text only: draws nothing, passes clicks on
// Gives the entries common clear, draw, close and hover handlers, so that a row states only its
// flags, area, picture, text and click.
#define UP_ENTRY(flags, l, t, r, b, pic, text, click)                                                                  \
    {                                                                                                                  \
        uint16_t(flags), l, t, r, b, pic, text, 0, ClearUnitPanelEntry, DrawUnitPanelEntry, click, CloseUnitPanel,     \
            HoverUnitPanel                                                                                             \
    }

// The order of the rows is fixed: they are addressed by the UNIT_PANEL_ names, and the hover code
// relies on ranges, with buttons at 0 to 5, the 16 cells at 13 to 28 and the 4 ability slots at 29
// to 32. The slots are not in screen order: the first icon stands at x 352, the next at 408, then
// 296 and 464. Rows with flags 0 or picture -1 are filled in for the unit by InitUnitPanel.
static Hotspot sUnitPanelList[] = {
    UP_ENTRY(BTN | HOTSPOT_GREYED, 271, 496, 296, 521, 72, 42, OrderAirTransport),
    UP_ENTRY(BTN | HOTSPOT_ACTIVE, 355, 496, 380, 521, 73, 43, SupplyPanelUnit),
    UP_ENTRY(BTN | HOTSPOT_ACTIVE, 313, 496, 338, 521, 74, 44, ReinforcePanelUnit),
    UP_ENTRY(BTN | HOTSPOT_ACTIVE, 397, 496, 422, 521, 95, 432, RenamePanelUnit),
    UP_ENTRY(BTN | HOTSPOT_ACTIVE, 439, 496, 464, 521, 100, 491, InspectPanelUnit),
    UP_ENTRY(BTN | HOTSPOT_ACTIVE, 481, 496, 506, 521, 98, 110, CloseUnitPanel),
    UP_ENTRY(HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 336, 158, 530, 173, -1, -1, nullptr),
    UP_ENTRY(HOVER, 337, 101, 355, 118, -1, 192, nullptr),
    UP_ENTRY(HOVER, 337, 126, 355, 143, 0, -1, nullptr),
    UP_ENTRY(HOVER, 428, 101, 446, 118, 0, -1, nullptr),
    UP_ENTRY(HOVER, 428, 126, 446, 143, 0, -1, nullptr),
    UP_ENTRY(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, 333, 95, 450, 150, -1, 491,
             InspectPanelUnit),
    UP_ENTRY(0, 0, 0, 0, 0, -1, -1, nullptr),
    UP_ENTRY(0, 285, 213, 328, 265, -1, -1, nullptr),
    UP_ENTRY(BTN, 341, 213, 384, 265, -1, -1, nullptr),
    UP_ENTRY(BTN, 397, 213, 440, 265, 225, 75, nullptr),
    UP_ENTRY(BTN, 453, 213, 496, 265, 226, 78, nullptr),
    UP_ENTRY(BTN, 285, 266, 328, 318, 227, 94, nullptr),
    UP_ENTRY(BTN, 341, 266, 384, 318, -1, -1, nullptr),
    UP_ENTRY(BTN, 397, 266, 440, 318, 232, 76, nullptr),
    UP_ENTRY(BTN, 453, 266, 496, 318, 233, 88, nullptr),
    UP_ENTRY(BTN, 285, 319, 328, 371, 234, 77, nullptr),
    UP_ENTRY(BTN, 341, 319, 384, 371, 235, 90, nullptr),
    UP_ENTRY(BTN, 397, 319, 440, 371, 236, 87, nullptr),
    UP_ENTRY(BTN, 453, 319, 496, 371, 237, 89, nullptr),
    UP_ENTRY(BTN, 285, 372, 328, 424, 238, 74, nullptr),
    UP_ENTRY(BTN, 341, 372, 384, 424, 239, 91, nullptr),
    UP_ENTRY(BTN, 397, 372, 440, 424, 240, 92, nullptr),
    UP_ENTRY(BTN, 453, 372, 496, 424, 241, 93, nullptr),
    UP_ENTRY(0, 352, 446, 372, 466, -1, -1, nullptr),
    UP_ENTRY(0, 408, 446, 428, 466, -1, -1, nullptr),
    UP_ENTRY(0, 296, 446, 316, 466, -1, -1, nullptr),
    UP_ENTRY(0, 464, 446, 484, 466, -1, -1, nullptr),
    {HOTSPOT_ACTIVE, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, nullptr, CloseUnitPanel, HoverUnitPanel},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra one is the HOTSPOT_END row, which has no name.
static_assert(sizeof sUnitPanelList / sizeof sUnitPanelList[0] == UNIT_PANEL_ENTRIES + 1, "one name per entry");

// Always hands over two numbers; a format with a single %d uses a and ignores b. Going through
// FormatText keeps a format read from a text file from reaching printf.
void FormatIntText(char* out, size_t size, const char* format, int a, int b) {
    const int values[2] = {a, b};
    FormatText(out, size, format, nullptr, 0, values, 2);
}

// The target's origin is the entry's corner, so drawing into it takes coordinates relative to the
// entry.
static DrawTarget EntryTarget(int entry) {
    const Hotspot& h = sUnitPanelList[entry];
    return {h.left, h.top, h.right, h.bottom, gBackBuffer};
}

// The pointer is set before the mode changes, because InitUnitPanel reads it to set up the list.
void OpenUnitPanel(Unit* unit) {
    if (!unit)
        return;
    gUnitPanelPtr = unit;
    SetGameMode(GAME_MODE_UNIT_VIEW, true);
}

// SaveScreen comes last, so the saved screen holds the map with the bare panel on it. Restoring
// it, or clearing a box from it, then removes values and icons but not the panel.
static void DrawUnitPanelBackdrop() {
    DrawMapUnderPanels();
    DrawShape(&gScreenTarget, &gAirSetShapes, 0, PANEL_LEFT, PANEL_TOP);
    SaveScreen();
}

// A hook, when set, replaces the built-in check entirely; the two are not combined. CanReinforce
// follows the same pattern.
static bool CanResupply(Unit* unit) {
    return gSeams.canResupplyUnit ? gSeams.canResupplyUnit(unit) : CheckSupply(unit);
}

static bool CanReinforce(Unit* unit) {
    return gSeams.canReinforceUnit ? gSeams.canReinforceUnit(unit) : CheckReplacements(unit);
}

// The list is static and keeps what the last unit left in it, so whatever depends on the unit is
// set again here, also for a null unit.
void InitUnitPanel() {
    SetHotspotList(sUnitPanelList);
    gRedrawNeeded = 1;
    DrawUnitPanelBackdrop();
    Unit* u = gUnitPanelPtr;
    int grade = u ? GetUnitGrade(u) : 0;
    sUnitPanelList[UNIT_PANEL_REINFORCE].picture = grade == 1 ? 141 : grade == 2 ? 140 : 74;

    // Orders need the local player's turn, a unit of the player whose turn it is, and a panel
    // opened from the map. The reward unit takes none. Renaming and inspecting depend on this
    // alone, the other orders also on their own check.
    bool orders = u && IsLocalTurn() && !gUnitPanel.rewardUnitShown &&
                  (gLastGameMode == GAME_MODE_MAP || gUnitPanel.fromMap) && u->player == gCurrentPlayer;
    SetListButtonActive(sUnitPanelList, UNIT_PANEL_AIR_TRANSPORT,
                        orders && AskSeam(gSeams.canFlyAirMission, false, u, 2, int(u->player)));
    SetListButtonActive(sUnitPanelList, UNIT_PANEL_SUPPLY, orders && CanResupply(u));
    SetListButtonActive(sUnitPanelList, UNIT_PANEL_REINFORCE, orders && CanReinforce(u));
    SetListButtonActive(sUnitPanelList, UNIT_PANEL_RENAME, orders);
    SetListButtonActive(sUnitPanelList, UNIT_PANEL_INSPECT, orders);

    const Leader* leader = u && u->leaderSlot ? GetUnitLeader(u) : nullptr;
    // An index of -1 makes HelpText show nothing. For a leader with a power the index only opens
    // that way, as HelpText then builds the text from the powers; without one, text 193 is what
    // appears.
    sUnitPanelList[UNIT_PANEL_LEADER].text = !leader               ? -1
                                             : leader->randomPower ? int16_t(269 + leader->randomPower)
                                                                   : int16_t(193);
    // Code 1 gives text 20; code 0 means no attachment and no help.
    sUnitPanelList[UNIT_PANEL_ATTACH1].text = u && u->attachment1 ? int16_t(19 + u->attachment1) : int16_t(-1);
    sUnitPanelList[UNIT_PANEL_ATTACH2].text = u && u->attachment2 ? int16_t(19 + u->attachment2) : int16_t(-1);

    Hotspot& flag = sUnitPanelList[UNIT_PANEL_FLAG];
    // Flags start at frame 20 for nation 1. The test against count keeps a nation without a
    // picture from indexing past the frames; it then gets neither flag nor help.
    const ShapeFrame* f =
        u && u->nation && u->nation + 19u < gFlagShapes.count ? &gFlagShapes.frames[u->nation + 19] : nullptr;
    if (f) {
        // The help area follows the picture's size around the fixed centre: a flag 40 wide spans
        // 271 to 311.
        flag.left = int16_t(FLAG_CENTRE_X - f->width / 2);
        flag.right = int16_t(FLAG_CENTRE_X + f->width / 2);
        flag.top = FLAG_TOP;
        flag.bottom = int16_t(FLAG_TOP + f->height);
        flag.text = int16_t(u->nation - 1);
        // HOVER leaves out HOTSPOT_VISIBLE, as the picture itself is painted by DrawUnitPanel and
        // not by the list.
        flag.flags = HOVER;
    } else {
        flag.text = -1;
        flag.flags = 0;
    }

    FillStatGrid(sUnitPanelList, UNIT_PANEL_TRANSPORT, UNIT_PANEL_ABILITY, u, BTN);
}

// The text is formatted first and then printed through "%s", so it is not read as a format again.
// It is cut to the 32-byte buffer.
static void PrintValue(int left, int top, int right, int bottom, const char* format, int a, int b = 0) {
    char text[32];
    FormatIntText(text, sizeof text, format, a, b);
    PrintCentered(left, top, right, bottom, &gScreenTarget, "%s", text);
}

// The value just computed in stat colour, bracketed when the equipment defends with it.
static void PrintStat(int left, int top, int right, int bottom, int value, bool bracketed) {
    SelectStatColor();
    PrintValue(left, top, right, bottom, bracketed ? "[%d]" : "%d", value);
}

// The caller makes sure the unit has equipment. The order follows gStatBoosted: each stat is
// fetched and printed before the next getter can change the flag.
static void DrawUnitValues(Unit* u) {
    const EquipRecord* e = u->equipment;
    uint32_t ef = e->equipFlags;
    int maxAmmo = GetUnitMaxAmmo(u);
    SelectStatColor();
    // The stored ammo is halved for display, rounding down: 7 shows as 3. The colour comes from
    // the maximum fetched just before.
    PrintValue(397, 251, 440, 263, "%d/%d", u->ammo / 2, maxAmmo);
    bool cav = UnitHasAttachment(u, 1);
    int spotting = e->spotting + (cav ? 1 : 0) + (UnitHasAttachment(u, 5) ? 1 : 0);
    SelectTextColor(spotting != e->spotting ? COLOUR_FLAME : COLOUR_LIGHT_GREEN);
    PrintValue(453, 251, 496, 263, "%d", spotting);
    // One lower with attachment 1, but never negative: 2 becomes 1, while 1 and 0 give 0.
    int profile = cav ? (e->profile < 2 ? 0 : e->profile - 1) : e->profile;
    SelectTextColor(cav ? COLOUR_FLAME : COLOUR_LIGHT_GREEN);
    PrintValue(285, 310, 328, 322, "%d", profile);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintValue(341, 310, 384, 322, "%d", e->move);
    PrintValue(397, 310, 440, 322, "%d", e->range);
    int v = GetUnitSoftAttack(u);
    PrintStat(453, 310, 496, 324, v, ef & EQUIP_DEF_SOFT);
    int close = GetUnitCloseCombat(u);
    // Kept so that the second print of close combat, further down the panel, gets the same colour
    // as the first, whatever the first did to the flag.
    bool boosted = gStatBoosted;
    PrintStat(285, 370, 328, 384, close, ef & EQUIP_NO_CLOSE_ATTACK);
    gStatBoosted = boosted;
    PrintStat(285, 425, 328, 437, close, false);
    v = GetUnitHeliAttack(u);
    PrintStat(341, 370, 384, 384, v, ef & EQUIP_DEF_HELI);
    v = GetUnitHardAttack(u);
    PrintStat(397, 370, 440, 384, v, ef & EQUIP_DEF_HARD);
    v = GetUnitAirAttack(u);
    PrintStat(453, 370, 496, 384, v, ef & EQUIP_DEF_AIR);
    v = GetUnitAirDefense(u);
    PrintStat(397, 425, 440, 437, v, false);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintValue(341, 425, 384, 437, "%d", e->groundDefense);
    PrintValue(453, 425, 496, 437, "%d", e->indirectDefense);
}

// Starting from the saved backdrop removes the numbers of the last drawing, which would otherwise
// show through the new ones. The hotspots come last and lie over the values.
void DrawUnitPanel() {
    CallSeam(gSeams.clearScreenBars);
    RestoreScreen();
    Unit* u = gUnitPanelPtr;
    if (gUnitPanel.rewardUnitShown)
        PrintTextBox(2, "%s", GetText(TEXT_GUI, GUI_SCENARIO_OVER));
    if (u && u->nation && u->nation + 19u < gFlagShapes.count)
        DrawShape(&gScreenTarget, &gFlagShapes, u->nation + 19,
                  FLAG_CENTRE_X - gFlagShapes.frames[u->nation + 19].width / 2, FLAG_TOP);
    if (u && u->equipment)
        DrawUnitValues(u);
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(sUnitPanelList);
}

// Does nothing unless this panel's list is current, since entry is an index into it.
static void ClearUnitPanelEntry(int entry) {
    if (entry < 0 || entry >= gHotspotCount || gHotspotList != sUnitPanelList)
        return;
    const Hotspot& h = sUnitPanelList[entry];
    if (entry == UNIT_PANEL_NAMES) {
        DrawTarget t = EntryTarget(entry);
        // The names area is repainted from the panel picture itself. The offset is negative and
        // moves the picture so that the part behind the entry falls into place: for an entry at
        // 336, 158 it is -105, -112.
        DrawShape(&t, &gAirSetShapes, 0, PANEL_LEFT - h.left, PANEL_TOP - h.top);
        return;
    }
    gTextBoxes[TEXT_BOX_ENTRY] = {h.left, h.top, int16_t(h.right + 1), int16_t(h.bottom + 1), TEXT_BG_SAVED_SCREEN,
                                  0,      0};
    ClearTextBox(TEXT_BOX_ENTRY);
}

// Four lines, 13 pixels apart. A reward unit leaves the first one blank and the others keep their
// places.
static void DrawNamesArea() {
    const Unit* u = gUnitPanelPtr;
    const Hotspot& h = sUnitPanelList[UNIT_PANEL_NAMES];
    SelectTextColor(COLOUR_LIGHT_GREEN);
    if (!gUnitPanel.rewardUnitShown)
        PrintXY(h.left, h.top, &gScreenTarget, "%s", GetUnitName(u));
    PrintXY(h.left, h.top + 13, &gScreenTarget, "%s", GetEquipmentName(u));
    PrintXY(h.left, h.top + 26, &gScreenTarget, "%s", GetClassName(u->equipment));
    Unit probe = *u; // asking the limit must not lower the unit's maximum strength
    char text[64];
    // The second number is the strength that replacements could bring the unit to: strength 7 with
    // a limit of 3 shows 7 and 10.
    FormatIntText(text, sizeof text, GetText(TEXT_GUI, GUI_STRENGTH_OF), u->strength,
                  u->strength + GetReplacementLimit(&probe));
    PrintXY(h.left, h.top + 39, &gScreenTarget, "%s", text);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void DrawUnitPanelEntry(int entry) {
    if (!gUnitPanelPtr || gHotspotList != sUnitPanelList)
        return;
    if (entry == UNIT_PANEL_NAMES)
        DrawNamesArea();
    else
        DrawUnitCard(gUnitPanelPtr, entry);
}

// Passed to EnterUnitName as its redraw. The area is cleared before the text is printed, or
// deleted letters and the old caret would stay visible.
static void DrawRenameEntry(const char* text) {
    ClearUnitPanelEntry(UNIT_PANEL_NAMES);
    DrawTarget t = EntryTarget(UNIT_PANEL_NAMES);
    PrintTextWithCaret(0, text, &t);
}

// Relies on the entries from experience to card standing next to each other in the list.
static bool InCardGroup(int entry) { return entry >= UNIT_PANEL_EXPERIENCE && entry <= UNIT_PANEL_CARD; }

// The help text of the entry under the pointer; false when it shows none.
static bool HelpText(int entry, char* out, size_t size) {
    const Hotspot& h = sUnitPanelList[entry];
    const Unit* u = gUnitPanelPtr;
    // The index is tested for being negative before GetText is called with it.
    if (h.text < 0 || (h.flags & HOTSPOT_TRANSPARENT) || !*GetText(TEXT_GUI, h.text))
        return false;
    // The entry's plain text is the fallback; experience and a leader with at least one power
    // overwrite it below.
    snprintf(out, size, "%s", GetText(TEXT_GUI, h.text));
    if (entry == UNIT_PANEL_EXPERIENCE && u)
        FormatIntText(out, size, GetText(TEXT_GUI, GUI_EXPERIENCE_BASE + GetUnitGrade(u)), u->experience, 0);
    const Leader* l = entry == UNIT_PANEL_LEADER && u ? GetUnitLeader(u) : nullptr;
    if (l && l->classPower && l->randomPower)
        snprintf(out, size, "%s/%s", GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + l->classPower),
                 GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + l->randomPower));
    else if (l && (l->classPower || l->randomPower))
        snprintf(out, size, "%s",
                 GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + (l->classPower ? l->classPower : l->randomPower)));
    return *out != 0;
}

// Works on the change from gHelpHotspot, the entry last handled, to gActiveButton: it takes the
// marks off the old entry, puts them on the new one and then records it. While the pointer stays
// on one entry it returns at once.
static void HoverUnitPanel() {
    int now = gActiveButton, before = gHelpHotspot;
    if (now == before || now < 0 || now >= gHotspotCount || gHotspotList != sUnitPanelList)
        return;
    if (before >= 0 && before < gHotspotCount) {
        // These are the entries that get a highlight or pressed look below, so a redraw returns
        // them to normal.
        if ((before <= UNIT_PANEL_CLOSE && (sUnitPanelList[before].flags & HOTSPOT_ACTIVE)) ||
            (before >= UNIT_PANEL_TRANSPORT && before < UNIT_PANEL_SCREEN))
            RedrawHotspot(before);
        // The card's mark stays while the pointer moves within the group; it is drawn on entering
        // and removed on leaving. Both tests have to agree on what the group is.
        if (InCardGroup(before) && !InCardGroup(now))
            RedrawHotspot(UNIT_PANEL_CARD);
    }
    Hotspot& h = sUnitPanelList[now];
    if (now <= 5 && (h.flags & HOTSPOT_ACTIVE))
        DrawButtonHighlight();
    if (InCardGroup(now) && !InCardGroup(before))
        DrawShape(&gScreenTarget, &gInfoIconShapes, CARD_MARK_FRAME, sUnitPanelList[UNIT_PANEL_CARD].left,
                  sUnitPanelList[UNIT_PANEL_CARD].top);
    // The 16 cells and 4 ability slots. The pressed flag is set only for this one redraw and the
    // old flags are put back, so the entry does not count as pressed afterwards.
    if (now >= 13 && now <= 32 && (h.flags & HOTSPOT_VISIBLE)) {
        uint16_t keep = h.flags;
        h.flags |= HOTSPOT_PRESSED;
        RedrawHotspot(now);
        h.flags = keep;
    }
    char text[POPUP_TEXT_MAX + 1];
    if (!HelpText(now, text, sizeof text)) {
        HidePopupText();
    } else {
        // Centres the text over the panel: with a picture 340 wide the middle is 231 + 170 = 401,
        // and a text 100 wide starts at 351. Without shapes the half width is 0.
        int half = gAirSetShapes.count ? gAirSetShapes.frames[0].width / 2 : 0;
        ShowPopupText(PANEL_LEFT + half - GetTextWidth(text) / 2, POPUP_Y, 0, "%s", text);
    }
    gHelpHotspot = gActiveButton;
}

void CloseUnitPanel() {
    gRedrawNeeded = 1;
    // The reward unit's panel goes on to the campaign's equipment list instead of back to the
    // previous mode. The flag is cleared first, so that the next unit opened is treated normally.
    if (gUnitPanel.rewardUnitShown) {
        gUnitPanel.rewardUnitShown = 0;
        ListNewCampaignEquipment();
        return;
    }
    RestoreGameMode();
}

void OrderAirTransport() {
    Unit* u = gUnitPanelPtr;
    if (!u)
        return;
    // The panel is closed first, so the mission starts from the mode the panel was opened over.
    // The unit is held in u, which does not depend on the panel staying open.
    CloseUnitPanel();
    StartAirMission(u->player, MISSION_AIRMOBILE, u, false);
}

void SupplyPanelUnit() {
    Unit* u = gUnitPanelPtr;
    if (!u)
        return;
    SupplyUnit(u, false);
    CallSeam(gSeams.sendSupply, int(u->player), int(u->unitIx));
    EndUnitAction(u, false, false);
    // Ending the action may already have changed the mode; going back is right only while the
    // panel is still the current one. ReinforcePanelUnit does the same.
    if (gGameMode == GAME_MODE_UNIT_VIEW)
        RestoreGameMode();
}

void ReinforcePanelUnit() {
    Unit* u = gUnitPanelPtr;
    if (!u)
        return;
    TakeReplacements(u, false);
    EndUnitAction(u, false, false);
    if (gGameMode == GAME_MODE_UNIT_VIEW)
        RestoreGameMode();
}

// Another used unit names the same entry of the table (a file may share one).
static bool NameEntryShared(const Unit* u, uint32_t ownFlag) {
    // Goes through the tables of all players. Units are told apart by address, so u has to be the
    // unit in the table: for a copy, the original would count as another user of the name.
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (const Unit& other : gUnitTable[p])
            if (&other != u && other.status != UNIT_FREE && (other.flags & ownFlag) && other.nameIndex == u->nameIndex)
                return true;
    return false;
}

// The unit's own 21-byte name entry of table (it owns one while ownFlag is set and no other unit
// names it): the text read from a file was sized to its old name, so it gets fresh room; others
// take a new entry.
static char* UnitNameEntry(Unit* u, int table, uint32_t ownFlag) {
    if ((u->flags & ownFlag) && u->nameIndex < TEXT_TABLE_SIZE && !NameEntryShared(u, ownFlag)) {
        char* fresh = static_cast<char*>(TrackedCalloc(UNIT_NAME_SIZE, 1, __LINE__, __FILE__));
        if (!fresh)
            return nullptr;
        // The old text is freed only once the new room is there, so a failed allocation leaves the
        // unit with its old name.
        TrackedFree(gTextTables[table][u->nameIndex]);
        gTextTables[table][u->nameIndex] = fresh;
        return fresh;
    }
    int ix = AllocTextEntry(table, UNIT_NAME_SIZE);
    if (ix < 0)
        return nullptr;
    // The index changes only after the table gave an entry; with a full table the unit keeps the
    // one it had.
    u->nameIndex = uint16_t(ix);
    return gTextTables[table][ix];
}

// Returns false for an empty name, so a unit cannot be given a blank one this way.
static bool StoreUnitName(Unit* u, const char* name, int table, uint32_t ownFlag) {
    if (!u || !name || !name[0])
        return false;
    char* entry = UnitNameEntry(u, table, ownFlag);
    if (!entry)
        return false;
    // A longer name is cut to 20 bytes: of 25, the first 20 are copied and the zero goes to
    // entry[20], the last byte of the room.
    size_t n = strnlen(name, UNIT_NAME_MAX);
    memcpy(entry, name, n);
    entry[n] = 0;
    // Set last, because UnitNameEntry reads the flag's old state to decide whether the unit
    // already owns an entry.
    u->flags |= ownFlag;
    return true;
}

bool NameUnit(Unit* u, const char* name) { return StoreUnitName(u, name, TEXT_UNIT_NAMES, UNIT_RENAMED); }

bool NameScenarioUnit(Unit* u, const char* name) {
    // Read before storing, as StoreUnitName may put a new index into nameIndex, and the old entry
    // could then no longer be found.
    uint16_t playerName = u ? u->nameIndex : 0;
    // One nameIndex serves both tables. With UNIT_SCENARIO_NAME set it belongs to the scenario
    // table, so it must not be used to free an entry of the player's names.
    bool hadPlayerName = u && (u->flags & UNIT_RENAMED) && !(u->flags & UNIT_SCENARIO_NAME);
    if (!StoreUnitName(u, name, TEXT_SCENARIO_UNIT_NAMES, UNIT_SCENARIO_NAME))
        return false;
    // The player's name would still be shown first; its entry belonged to this unit alone.
    if (u->flags & UNIT_RENAMED) {
        if (hadPlayerName)
            FreeTextEntry(TEXT_UNIT_NAMES, playerName);
        u->flags &= ~UNIT_RENAMED;
    }
    return true;
}

// Returns true only when the entry was confirmed and store accepted the name; a cancelled entry
// leaves the unit alone. The name is stored before the redraw is requested, so the screen shows
// it. The click is replayed after a confirmed entry even if storing failed.
bool EnterUnitName(Unit* u, EntryRedraw redraw, bool (*store)(Unit*, const char*)) {
    if (!u || !store)
        return false;
    char current[UNIT_NAME_SIZE];
    snprintf(current, sizeof current, "%s", GetUnitName(u));
    bool confirmed = EnterText(UNIT_NAME_MAX, false, current, redraw) && !gEntryCancelled;
    bool stored = confirmed && store(u, gEntryBuffer);
    RequestRedraw(true);
    if (confirmed)
        ReplayTextEntryClick();
    return stored;
}

void RenamePanelUnit() {
    Unit* u = gUnitPanelPtr;
    if (!u)
        return;
    // InitUnitPanel accepts fromMap in place of the last mode, so the orders stay usable if it
    // runs during the entry, when gLastGameMode may differ. It is reset as soon as the entry ends.
    if (gLastGameMode == GAME_MODE_MAP)
        gUnitPanel.fromMap = 1;
    EnterUnitName(u, DrawRenameEntry, NameUnit);
    gUnitPanel.fromMap = 0;
    RequestRedraw(true);
}

void InspectPanelUnit() {
    Unit* u = gUnitPanelPtr;
    if (!u)
        return;
    // Puts back the mode the panel was opened from, so that the inspection starts from there and
    // not from the panel. For the reward unit the panel's own mode stays.
    if (!gUnitPanel.rewardUnitShown)
        gGameMode = gLastGameMode;
    gInspectUnitPtr = u;
    SetGameMode(GAME_MODE_INSPECT_UNIT, true);
}

// Has to run before OpenUnitPanel is used, since the switch to GAME_MODE_UNIT_VIEW depends on
// these handlers.
void RegisterUnitPanel() {
    RegisterGameMode(GAME_MODE_UNIT_VIEW, InitUnitPanel, DrawUnitPanel, CloseUnitPanel, nullptr);
}
