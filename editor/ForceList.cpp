// ForceList.cpp -- the editor's force list (mode 42) and leader screen (mode 43): one slot's units edited in place
#include "editor/ForceList.h"
#include "editor/HexPaint.h"
#include "editor/EditorModes.h"
#include "screens/Army.h"
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "world/Leader.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>

// Runs two screens that edit one player's units directly: the list of the force and, opened from
// it, the choice of a leader's power. Both share the strength, level and name block, and the code
// tells them apart by comparing gHotspotList with their two lists. gForceList holds the selection,
// which survives the trip to the leader screen and back, while gPanelUnit is a copy of the
// selected unit that the drawing code reads. A click changes the real unit through a function that
// returns false when it refuses; after a change the copy must be taken again before anything is
// redrawn. RegisterForceList has to fill both lists before either mode opens.
ForceListState gForceList;

enum : int {
    BOX_BEHIND = 267,
    GUI_RANDOM_POWER = 313,
    GUI_PANEL_LABEL = 565,
    GUI_POWER_HEADING = 568,
    SCENARIO_HIGHLIGHT_FRAME = 1,
    STAR_FRAME = 0,
};
constexpr TextColour CHOSEN_ROW_COLOUR = COLOUR_DARK_GREEN;

static void DrawBehind(int entry) { ClearBehindEntry(gHotspotList, gHotspotCount, entry, BOX_BEHIND); }
static void DrawStrength(int entry);
static void DrawStars(int entry);
static void DrawName(int entry);
static void DrawPowerRow(int entry);
static void ClickLeader();
static void ClickStrengthUp();
static void ClickStrengthDown();
static void ClickLevelUp();
static void ClickLevelDown();
static void ClickName();
static void ClickPowerRow();
static void ScrollPowersUp();
static void ScrollPowersDown();
static void LeaveForceListScreen();
static void LeaveUnitDetailScreen();
static void RightClickBack();
static void HoverForceScreens();

constexpr uint16_t BTN = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE;
// Each entry made here carries the same right-click and hover handlers, so going back and the help
// text work wherever the pointer is.
#define F_ENTRY(flags, l, t, r, b, pic, text, before, after, click)                                                    \
    {                                                                                                                  \
        uint16_t(flags), int16_t(l), int16_t(t), int16_t(r), int16_t(b), pic, text, 0, before, after, click,           \
            RightClickBack, HoverForceScreens                                                                          \
    }
#define F_STEP(l, t, pic, text, click) F_ENTRY(BTN, l, t, (l) + 15, (t) + 7, pic, text, DrawBehind, nullptr, click)
#define F_BOX(l, text, after)                                                                                          \
    F_ENTRY(HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, l, 508, (l) + 26, 534, -1, text, DrawBehind,   \
            after, nullptr)
#define F_ROW(i)                                                                                                       \
    F_ENTRY(BTN | HOTSPOT_DRAW_AFTER, 314, 73 + 29 * (i), 574, 98 + 29 * (i), 155, 564, DrawBehind, DrawPowerRow,      \
            ClickPowerRow)

// Strength, level and name, back and the whole screen: the same in both screens.
#define EDIT_BLOCK(back)                                                                                               \
    F_STEP(472, 508, 110, 510, ClickStrengthUp), F_STEP(472, 524, 109, 511, ClickStrengthDown),                        \
        F_BOX(442, 191, DrawStrength), F_STEP(525, 508, 110, 566, ClickLevelUp),                                       \
        F_STEP(525, 524, 109, 567, ClickLevelDown), F_BOX(495, 192, DrawStars),                                        \
        F_ENTRY(BTN | HOTSPOT_DRAW_AFTER, 126, 508, 390, 534, 155, 432, DrawBehind, DrawName, ClickName),              \
        F_ENTRY(BTN, 553, 508, 579, 534, 98, 110, DrawBehind, nullptr, back),                                          \
        F_ENTRY(HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, 534, nullptr, nullptr, nullptr)

// Empty until RegisterForceList copies the shared army layout into the front and the screen's own
// entries behind it. The one extra place is for the end marker.
static Hotspot sForceList[FORCE_ENTRIES + 1] = {};
static const Hotspot FORCE_OWN_ENTRIES[] = {
    F_ENTRY(BTN, 409, 508, 435, 534, 150, 564, DrawBehind, nullptr, ClickLeader),
    EDIT_BLOCK(LeaveForceListScreen),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The own entries and their end marker must fill the list exactly from FORCE_LEADER on, because
// they are copied there with memcpy; one entry too many would write past the array.
static_assert(sizeof FORCE_OWN_ENTRIES / sizeof FORCE_OWN_ENTRIES[0] == FORCE_ENTRIES - FORCE_LEADER + 1,
              "one name per entry");

static Hotspot sUnitDetailList[DETAIL_ENTRIES + 1] = {};
static const Hotspot DETAIL_OWN_ENTRIES[] = {
    F_ROW(0),
    F_ROW(1),
    F_ROW(2),
    F_ROW(3),
    F_ROW(4),
    F_ROW(5),
    F_ROW(6),
    F_ROW(7),
    F_ROW(8),
    F_ROW(9),
    F_ROW(10),
    F_ROW(11),
    F_ROW(12),
    F_ENTRY(BTN, 583, 73, 599, 81, 110, -1, DrawBehind, nullptr, ScrollPowersUp),
    F_ENTRY(BTN, 583, 438, 599, 446, 109, -1, DrawBehind, nullptr, ScrollPowersDown),
    EDIT_BLOCK(LeaveUnitDetailScreen),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The same exact fit is needed here, from DETAIL_ROW to the end marker.
static_assert(sizeof DETAIL_OWN_ENTRIES / sizeof DETAIL_OWN_ENTRIES[0] == DETAIL_ENTRIES - DETAIL_ROW + 1,
              "one name per entry");

// The unit card, nation and stat cells sit at different indices in the two lists.
// RefreshArmyDetailCard takes these places as an argument and so serves both screens.
static const ArmyDetailEntries FORCE_DETAIL = {ARMY_DETAIL_ENTRY, ARMY_NATION_ENTRY, ARMY_CELL_ENTRY};
static const ArmyDetailEntries UNIT_DETAIL = {DETAIL_CARD, DETAIL_NATION, DETAIL_CELLS};

static int Player() { return gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : 0; }
// The live unit behind the selection, or null when nothing is selected or the unit has been freed
// since. Edits go to this pointer.
static Unit* Selected() {
    Unit* u = gForceList.panelValid ? GetUnitPtr(Player(), gForceList.selection) : nullptr;
    return u && u->status != UNIT_FREE ? u : nullptr;
}
// The copy for drawing, given only while the live unit still exists. It is as old as the last time
// gPanelUnit was assigned.
static const Unit* PanelShown() { return Selected() ? &gPanelUnit : nullptr; }
static bool OnDetailScreen() { return gHotspotList == sUnitDetailList; }
// While neither list is current this falls back to the force list, so callers that draw check
// gHotspotList themselves or go through Redraw.
static Hotspot* ShownList() { return OnDetailScreen() ? sUnitDetailList : sForceList; }
static int EditFirst() { return OnDetailScreen() ? int(DETAIL_EDIT) : int(FORCE_EDIT); }
static void Redraw(int entry) {
    // While another mode's list is current, the same number would name one of its entries, so
    // nothing is drawn then.
    if (gHotspotList == sForceList || gHotspotList == sUnitDetailList)
        RedrawHotspot(entry);
}

// ---- the rules of the edits ----

static int LevelCap(const Unit* u) { return GetFullStrength(u) + u->level; }

bool StepForceStrength(Unit* u, bool up) {
    if (!u)
        return false;
    if (up) {
        // The cap is full strength plus level: with a full strength of 10, a unit of level 2 can
        // reach 12. One more point must also be covered by the player's prestige.
        if (u->maxStrength >= LevelCap(u) || GetReinforceCost(u) > gPrestige[u->player % MAX_PLAYERS])
            return false;
        // Both fields move by one, so losses are kept: 6 of 10 becomes 7 of 11.
        u->strength++;
        u->maxStrength++;
    } else {
        // The maximum never drops below 1, and a strength of 0 is not lowered further, as the byte
        // would wrap.
        if (u->maxStrength < 2 || u->strength < 1)
            return false;
        u->strength--;
        u->maxStrength--;
    }
    SetEditorPrestige(u->player);
    return true;
}

bool StepForceLevel(Unit* u, bool up) {
    // The level stops at both ends here instead of running around as in the unit list.
    if (!u || (up && u->level >= MAX_UNIT_LEVEL) || (!up && u->level == 0))
        return false;
    u->level = uint8_t(up ? u->level + 1 : u->level - 1);
    u->experience = uint16_t(u->level * 100);
    // A lower level also lowers the cap. With a full strength of 10, a unit of 13 going from level
    // 3 to 2 is cut to 12. Both fields take the cap, so 9 of 13 becomes 12 of 12 as well.
    if (!up && u->maxStrength > LevelCap(u))
        u->strength = u->maxStrength = uint8_t(LevelCap(u));
    SetEditorPrestige(u->player);
    return true;
}

// Fort, CSB units, aircraft other than the helicopter and ships never get one.
static bool ClassTakesLeader(const Unit* u) {
    const EquipRecord* e = u->equipment;
    if (!e)
        return false;
    // The last comparison relies on the order of the class numbers: everything from CLASS_UBOAT
    // upward is refused. A class added to the enum falls on one side or the other by its number
    // alone.
    int c = e->equipClass;
    return c != CLASS_FORT && !(e->equipFlags & EQUIP_CSB) && c != CLASS_FIGHTER && c != CLASS_TAC_BOMBER &&
           c != CLASS_AIRTRANS && c < CLASS_UBOAT;
}

static bool LeaderScreenOpens(const Unit* u) {
    if (!u)
        return false;
    // A unit that already has a leader gets in without further tests, so its power can be changed
    // or removed even when no leader record is free.
    if (u->leaderSlot)
        return true;
    if (!ClassTakesLeader(u))
        return false;
    // Whether a record is free is found out by taking one and giving it straight back.
    // RefreshPanel asks this on each refresh, so the record must not stay taken.
    int index = AllocLeader(u->player);
    if (index < 0)
        return false;
    FreeLeader(u->player, index);
    return true;
}

void BuildLeaderPowerList(const Unit* u) {
    gForceList.leaderPowerCount = 0;
    gForceList.leaderPowerFirst = 0;
    // The first two rows are fixed: 0 for no leader, then the random power. The powers that suit
    // the unit follow in ascending order.
    gForceList.leaderPowers[gForceList.leaderPowerCount++] = 0;
    gForceList.leaderPowers[gForceList.leaderPowerCount++] = LEADER_POWER_RANDOM;
    for (int p = LEADER_POWER_FIRST; p <= LEADER_POWER_LAST; p++)
        if (LeaderPowerSuitsUnit(p, u))
            gForceList.leaderPowers[gForceList.leaderPowerCount++] = uint8_t(p);
    if (!u)
        return;
    // A power that is not in the list leaves this at 0, the row for no leader.
    int chosen = 0;
    for (int i = 0; i < gForceList.leaderPowerCount; i++)
        if (gForceList.leaderPowers[i] == u->leaderPower)
            chosen = i;
    // The list opens with the chosen power on top unless that would leave empty rows below. With
    // 20 powers and thirteen rows, choice 12 would need 25 entries, so the first row becomes 7; a
    // list shorter than the screen starts at 0.
    int first = chosen;
    if (first + LEADER_POWER_ROWS > gForceList.leaderPowerCount)
        first = gForceList.leaderPowerCount - LEADER_POWER_ROWS;
    gForceList.leaderPowerFirst = int16_t(first < 0 ? 0 : first);
}

bool ChooseLeaderPower(Unit* u, int power) {
    // Choosing the power the unit already has counts as no change, so the caller refreshes
    // nothing.
    if (!u || power == u->leaderPower || u->player >= MAX_PLAYERS)
        return false;
    if (power == 0) {
        // leaderSlot is the record's index plus one, and 0 means no leader. Hence the - 1 here and
        // the + 1 when it is stored.
        if (u->leaderSlot)
            FreeLeader(u->player, u->leaderSlot - 1);
        u->leaderSlot = 0;
        u->leaderPower = 0;
        return true;
    }
    // A unit with a leader keeps its record and only the contents change; a new record is taken
    // only for a unit without one.
    int index = u->leaderSlot ? u->leaderSlot - 1 : AllocLeader(u->player);
    // No record free: the unit keeps what it had rather than a power with no leader behind it.
    if (index < 0 || index >= LEADERS_PER_PLAYER || !u->equipment)
        return false;
    Leader& l = gLeaderTable[u->player][index];
    l.flags |= LEADER_IN_USE;
    int c = u->equipment->equipClass;
    l.classPower = c >= 0 && c < CLASS_COUNT ? gLeaderClassPower[c] : 0;
    // The record needs a real power, so the random choice is stored there as LEADER_POWER_FIRST.
    // The unit itself keeps LEADER_POWER_RANDOM, and that is what the list compares when it marks
    // the chosen row.
    l.randomPower = uint8_t(power == LEADER_POWER_RANDOM ? LEADER_POWER_FIRST : power);
    u->leaderSlot = uint8_t(index + 1);
    u->leaderPower = uint8_t(power);
    return true;
}

// ---- drawing ----

static void PrintLabel() {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintXY(138, 489, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_PANEL_LABEL));
    if (OnDetailScreen())
        PrintXY(326, 58, &gScreenTarget, "%s", GetText(TEXT_GUI, GUI_POWER_HEADING));
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void DrawStrength(int entry) {
    const Unit* u = PanelShown();
    const Hotspot& h = gHotspotList[entry];
    if (!u)
        return;
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(h.left, h.top + 6, h.right, h.bottom, &gScreenTarget, "%d", int(u->strength));
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void DrawStars(int entry) {
    const Unit* u = PanelShown();
    const Hotspot& h = gHotspotList[entry];
    // The frame follows from the level, limited to MAX_UNIT_LEVEL so that a larger stored value
    // does not ask for a frame beyond the stars.
    if (u)
        DrawShape(&gScreenTarget, &gInfoIconShapes,
                  STAR_FRAME + (u->level > MAX_UNIT_LEVEL ? MAX_UNIT_LEVEL : u->level), h.left + 5, h.top + 5);
}

static void DrawName(int entry) {
    const Unit* u = PanelShown();
    const Hotspot& h = gHotspotList[entry];
    if (!u)
        return;
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintXY(h.left + 10, h.top + 5, &gScreenTarget, "%s", GetUnitName(u));
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static const char* PowerName(int power) {
    // The random power has a text of its own; the others, 0 included, are found by adding their
    // number to the base.
    return GetText(TEXT_GUI, power == LEADER_POWER_RANDOM ? GUI_RANDOM_POWER : GUI_LEADER_POWER_BASE + power);
}

static void DrawPowerRow(int entry) {
    // The list index behind a row is its distance from DETAIL_ROW plus the scroll position: with
    // first at 7, the third row shows entry 9.
    int i = gForceList.leaderPowerFirst + entry - DETAIL_ROW;
    const Unit* u = PanelShown();
    if (!OnDetailScreen() || i < 0 || i >= gForceList.leaderPowerCount)
        return;
    const Hotspot& h = gHotspotList[entry];
    bool chosen = u && gForceList.leaderPowers[i] == u->leaderPower;
    SelectTextColor(chosen ? CHOSEN_ROW_COLOUR : COLOUR_LIGHT_GREEN);
    PrintCentered(h.left + 10, h.top + 7, h.right - 10, h.bottom, &gScreenTarget, "%s",
                  PowerName(gForceList.leaderPowers[i]));
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void RefreshPowerRows() {
    const Unit* u = PanelShown();
    for (int r = 0; r < LEADER_POWER_ROWS; r++) {
        int i = gForceList.leaderPowerFirst + r;
        if (i < gForceList.leaderPowerCount) {
            SetEntryUsable(sUnitDetailList, DETAIL_ROW + r, true);
            bool chosen = u && gForceList.leaderPowers[i] == u->leaderPower;
            // The checked flag carries the choice into the button's picture, while DrawPowerRow
            // picks the text colour by the same comparison.
            SetEntryFlag(sUnitDetailList, DETAIL_ROW + r, HOTSPOT_CHECKED, chosen);
            Redraw(DETAIL_ROW + r);
        } else {
            HideEntry(sUnitDetailList, DETAIL_ROW + r);
            // A hidden entry is not drawn, so its background is put back here; otherwise the text
            // of a longer page would remain.
            DrawBehind(DETAIL_ROW + r);
        }
    }
}

// The panel's entries follow the selection; the card and its texts show the panel copy.
static void RefreshPanel() {
    Unit* u = Selected();
    // The copy is taken before any entry is redrawn, because the strength, stars and name handlers
    // read gPanelUnit and would show the old values.
    if (u)
        gPanelUnit = *u;
    Hotspot* list = ShownList();
    int first = EditFirst();
    // The loop ends before EDIT_BACK, so the way out stays usable when no unit is selected.
    for (int e = first; e < first + EDIT_BACK; e++)
        SetEntryUsable(list, e, u != nullptr);
    if (!OnDetailScreen())
        SetEntryUsable(list, FORCE_LEADER, LeaderScreenOpens(u));
    for (int e = first; e < first + EDIT_BACK; e++)
        Redraw(e);
    if (!OnDetailScreen())
        Redraw(FORCE_LEADER);
    RefreshArmyDetailCard(list, OnDetailScreen() ? UNIT_DETAIL : FORCE_DETAIL, PanelShown());
    PrintArmyPrestige();
}

static void AfterEdit() {
    RefreshPanel();
    if (OnDetailScreen())
        RefreshPowerRows();
    else
        RefreshArmyRows();
}

// ---- the entries ----

static void PickUnit(const Unit* u) {
    // The selection is the unit's own index; the row is looked up in the army list and stays -1 if
    // the unit is not in it.
    gForceList.selection = u->unitIx;
    gForceList.selectionRow = -1;
    for (int i = 0; i < gArmy.count; i++)
        if (gArmy.list[i].unitIx == u->unitIx)
            gForceList.selectionRow = int16_t(i);
    // Selected() gives null until this is set, so it has to come before the two refreshes.
    gForceList.panelValid = 1;
    RefreshArmyRows();
    RefreshPanel();
}

static void ClickLeader() {
    if (LeaderScreenOpens(Selected()))
        SetGameMode(GAME_MODE_EDITOR_UNIT_DETAIL, true);
}

static void AfterStep(bool done) {
    // A refused step, such as one at the strength cap, changed nothing and triggers no redraw.
    if (done)
        AfterEdit();
}
static void ClickStrengthUp() { AfterStep(StepForceStrength(Selected(), true)); }
static void ClickStrengthDown() { AfterStep(StepForceStrength(Selected(), false)); }
static void ClickLevelUp() { AfterStep(StepForceLevel(Selected(), true)); }
static void ClickLevelDown() { AfterStep(StepForceLevel(Selected(), false)); }

// The name box with the text being typed, 10 in and 5 down.
static void DrawNameField(const char* text) {
    int e = EditFirst() + EDIT_NAME;
    const Hotspot& h = gHotspotList[e];
    RedrawHotspot(e);
    DrawTarget t = {h.left + 10, h.top + 5, h.right, h.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextWithCaret(0, text, &t);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void ClickName() {
    Unit* u = Selected();
    // The name is entered on the live unit, so the panel's copy is taken again afterwards.
    if (EnterUnitName(u, DrawNameField, NameScenarioUnit))
        gPanelUnit = *u;
}

static void ClickPowerRow() {
    int i = gForceList.leaderPowerFirst + gActiveButton - DETAIL_ROW;
    Unit* u = Selected();
    // ChooseLeaderPower returns false for a null unit, so u can be dereferenced once this test has
    // been passed.
    if (i < 0 || i >= gForceList.leaderPowerCount || !ChooseLeaderPower(u, gForceList.leaderPowers[i]))
        return;
    gPanelUnit = *u;
    RefreshPowerRows();
    Redraw(DETAIL_CARD);
}

static void ScrollPowers(int by) {
    // The arrows move by a whole page, but the last page stays full: with 20 powers and thirteen
    // rows, a step down from 0 goes to 7, not 13.
    int first = gForceList.leaderPowerFirst + by;
    if (first + LEADER_POWER_ROWS > gForceList.leaderPowerCount)
        first = gForceList.leaderPowerCount - LEADER_POWER_ROWS;
    gForceList.leaderPowerFirst = int16_t(first < 0 ? 0 : first);
    RefreshPowerRows();
}
static void ScrollPowersUp() { ScrollPowers(-LEADER_POWER_ROWS); }
static void ScrollPowersDown() { ScrollPowers(LEADER_POWER_ROWS); }

static void LeaveForceListScreen() { SetGameMode(GAME_MODE_EDITOR_PLAYER_HEXES, true); }
static void LeaveUnitDetailScreen() { SetGameMode(GAME_MODE_EDITOR_FORCE_LIST, true); }
static void RightClickBack() {
    if (OnDetailScreen())
        LeaveUnitDetailScreen();
    else
        LeaveForceListScreen();
}

// ---- hover ----

// What a card's help places tell here: the name at the stars, the leader's class and wanted
// powers at its mark, the attachments' names; the card itself its experience.
static bool FormatForceCardHelp(const Unit* u, int place, char* out, size_t size) {
    // Only the leader's mark is treated differently here; the other places go to the common card
    // help.
    if (place != CARD_HELP_LEADER)
        return FormatCardHelp(u, place, out, size);
    // An empty text is the answer for a unit with neither power, and the return value then reports
    // that there is nothing to show.
    out[0] = 0;
    const Leader* l = u ? GetUnitLeader(u) : nullptr;
    // The two powers are independent and either may be 0. With both the text is "class/wanted",
    // with one just that name.
    int classPower = l ? l->classPower : 0, wanted = u ? u->leaderPower : 0;
    if (classPower && wanted)
        snprintf(out, size, "%s/%s", PowerName(classPower), PowerName(wanted));
    else if (classPower || wanted)
        snprintf(out, size, "%s", PowerName(classPower ? classPower : wanted));
    return *out != 0;
}

static bool Highlighted(int entry) {
    int first = EditFirst();
    return (!OnDetailScreen() && entry == FORCE_LEADER) || entry == first + EDIT_STRENGTH_PICTURE ||
           entry == first + EDIT_STARS || entry == first + EDIT_BACK;
}

static void HoverForceScreens() {
    int now = gActiveButton, before = gHelpHotspot;
    Hotspot* list = ShownList();
    // gHelpHotspot holds the entry handled last, so the work is done only when the pointer reaches
    // a different one.
    if ((gHotspotList != sForceList && gHotspotList != sUnitDetailList) || now == before || now < 0 ||
        now >= gHotspotCount)
        return;
    int cells = OnDetailScreen() ? int(DETAIL_CELLS) : int(ARMY_CELL_ENTRY), name = EditFirst() + EDIT_NAME;
    // The entry just left is restored before the new one is marked. Stat cells also lose their
    // pressed flag first, so the redraw shows them normal again; hidden entries are left alone.
    if (before >= 0 && before < gHotspotCount && (list[before].flags & HOTSPOT_VISIBLE)) {
        if (before >= cells && before < cells + STAT_CELLS)
            list[before].flags &= ~HOTSPOT_PRESSED;
        if (Highlighted(before) || before == name || (before >= cells && before < cells + STAT_CELLS))
            Redraw(before);
    }
    Hotspot& h = list[now];
    // Only cells that are visible and have a picture are shown pressed under the pointer.
    if (now >= cells && now < cells + STAT_CELLS && (h.flags & HOTSPOT_VISIBLE) && h.picture >= 0) {
        h.flags |= HOTSPOT_PRESSED;
        Redraw(now);
    }
    if (Highlighted(now) && (h.flags & HOTSPOT_ACTIVE))
        DrawButtonHighlight();
    if (now == name && (h.flags & HOTSPOT_ACTIVE))
        DrawShape(&gScreenTarget, &gScenarioListShapes, SCENARIO_HIGHLIGHT_FRAME, h.left, h.top);
    const Unit* u = nullptr;
    int place = -1;
    if (OnDetailScreen() && now < DETAIL_CARD) {
        u = PanelShown();
        place = CARD_HELP_EXPERIENCE + now;
    } else if (OnDetailScreen() && now == DETAIL_CARD) {
        u = PanelShown();
        place = CARD_HELP_EXPERIENCE;
    } else if (!OnDetailScreen() && now < ARMY_DETAIL_ENTRY) {
        // The help places come four to a card, with card 0 being the panel and the others the
        // visible rows. Entry 9 is card 2, place 1, and so belongs to the unit at gArmy.first + 1.
        int card = now / 4;
        int row = gArmy.first + card - 1;
        // A card without a unit behind it gives null, which the row test ensures before the army
        // list is read.
        u = card == 0 ? PanelShown() : (row < gArmy.count ? GetUnitPtr(Player(), gArmy.list[row].unitIx) : nullptr);
        place = CARD_HELP_EXPERIENCE + now % 4;
    } else if (!OnDetailScreen() && now >= ARMY_DETAIL_ENTRY && now < ARMY_CARD_ENTRY + ARMY_CARDS) {
        int i = gArmy.first + now - ARMY_CARD_ENTRY;
        u = now == ARMY_DETAIL_ENTRY ? PanelShown()
            : i < gArmy.count        ? GetUnitPtr(Player(), gArmy.list[i].unitIx)
                                     : nullptr;
        place = CARD_HELP_EXPERIENCE;
    }
    // The first help place of a card works out to the same number as the card itself. On the small
    // place it means the name; only the card as a whole shows the experience.
    if (place == CARD_HELP_EXPERIENCE && now < (OnDetailScreen() ? int(DETAIL_CARD) : int(ARMY_DETAIL_ENTRY)))
        place = CARD_HELP_NAME;
    if (place >= 0) {
        char text[POPUP_TEXT_MAX + 1];
        FormatForceCardHelp(u, place, text, sizeof text);
        // Half the text's width is taken off 400 to centre it there: a text 100 wide starts at
        // 350.
        ShowCardHelpText(text, 400 - GetTextWidth(text) / 2, 5);
        gHelpHotspot = int16_t(now);
        return;
    }
    ShowHotspotHelp();
    // Noted on this path as well as the one above, since the next call needs it to see whether the
    // pointer has moved on and which entry to restore.
    gHelpHotspot = int16_t(now);
}

// ---- the modes ----

// Makes the screen's list current; unless a modal box ended (then nothing else changes), draws
// the map with the panel over it, kept for the entries' backgrounds, and sets the screen up.
static void EnterForceScreen(const ArmyLayoutUser& user, void (*setUp)()) {
    SetHotspotList(user.list);
    ShowArmyLayoutIn(user);
    // By now the list and its layout are current again, which is needed after a modal box too.
    // Going on would run setUp and, on the force list, lose the selection.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    gSuppressHotspotDraw = 1;
    DrawMapUnderPanels();
    DrawShapeBlended(&gScreenTarget, &gPurchaseShapes, 2, 105, 38);
    // The picture is kept after the map and panel are drawn but before the entries, so restoring a
    // background from it brings back no old text or button.
    SaveScreen();
    setUp();
    gHelpHotspot = -1;
    gSuppressHotspotDraw = 0;
    RequestRedraw(true);
}

// The list and selection stay while the leader screen returns.
static void SetUpForceList() {
    if (gLastGameMode == GAME_MODE_EDITOR_UNIT_DETAIL)
        return;
    BuildForceList();
    // A fresh visit starts without a selection; clearing panelValid is what makes Selected()
    // return null and leaves the edit block unusable.
    gForceList.selection = -1;
    gForceList.selectionRow = -1;
    gForceList.panelValid = 0;
    gArmy.first = 0;
}
// The unit comes from the selection made on the force list, so that list's state must still be in
// place when this runs.
static void SetUpUnitDetail() { BuildLeaderPowerList(Selected()); }

static void InitForceListScreen() {
    EnterForceScreen({sForceList, FORCE_ENTRIES, PanelShown, PickUnit}, SetUpForceList);
}
static void InitUnitDetailScreen() {
    // No pick function is given, as this screen stays with the unit chosen on the force list.
    EnterForceScreen({sUnitDetailList, DETAIL_ENTRIES, PanelShown, nullptr}, SetUpUnitDetail);
}

static void DrawForceListScreen() {
    BeginPanelRedraw();
    DrawHotspotList(sForceList);
    RefreshPanel();
    RefreshArmyRows();
    PrintLabel();
}

static void DrawUnitDetailScreen() {
    BeginPanelRedraw();
    // Rows beyond the end of the power list are hidden here first, so that the full pass below
    // leaves them out.
    RefreshPowerRows();
    DrawHotspotList(sUnitDetailList);
    RefreshPanel();
    PrintLabel();
}

void RegisterForceList() {
    CopyArmyEntries(sForceList, 0, 0, ARMY_LAYOUT_ENTRIES, RightClickBack, HoverForceScreens);
    memcpy(&sForceList[FORCE_LEADER], FORCE_OWN_ENTRIES, sizeof FORCE_OWN_ENTRIES);
    // This list has the help places of one card only, and no row cards. It is therefore put
    // together from separate stretches of the army layout, each copied to its own place.
    CopyArmyEntries(sUnitDetailList, DETAIL_HELP, 0, DETAIL_CARD, RightClickBack, HoverForceScreens);
    CopyArmyEntries(sUnitDetailList, DETAIL_CARD, ARMY_DETAIL_ENTRY, 1, RightClickBack, HoverForceScreens);
    CopyArmyEntries(sUnitDetailList, DETAIL_NATION, ARMY_NATION_ENTRY, DETAIL_ROW - DETAIL_NATION, RightClickBack,
                    HoverForceScreens);
    // The own entries go in last and bring the end marker with them, which closes the list.
    memcpy(&sUnitDetailList[DETAIL_ROW], DETAIL_OWN_ENTRIES, sizeof DETAIL_OWN_ENTRIES);
    RegisterGameMode(GAME_MODE_EDITOR_FORCE_LIST, InitForceListScreen, DrawForceListScreen, LeaveForceListScreen,
                     nullptr);
    RegisterGameMode(GAME_MODE_EDITOR_UNIT_DETAIL, InitUnitDetailScreen, DrawUnitDetailScreen, LeaveUnitDetailScreen,
                     nullptr);
}
