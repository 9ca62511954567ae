// EditUnitList.cpp -- the editor's unit list (mode 45): twelve rows of name, level and strength, and all units at once
#include "editor/EditUnitList.h"
#include "editor/EditorModes.h"
#include "screens/Army.h"
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/ScrollBar.h"
#include "engine/Text.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Unit.h"

// Shows the current player's units twelve rows at a time and edits level, strength and name in
// place. One hotspot table holds the entries, and the click handlers recover row and kind from
// gActiveButton by arithmetic, so the table's order and the entry enum must agree. Row r stands
// for gArmy.list[gArmy.first + r]; scrolling moves gArmy.first and asks for a redraw, and the draw
// pass hides empty rows before it prints the rest. Edits go straight to the unit table and the
// scenario header, so leaving the screen has nothing to commit.
enum : int {
    BACKGROUND_FRAME = 4,
    BOX_HEADING = 157,
    BOX_ALL = 158,
    BOX_NAMES = 160,
    BOX_BEHIND = 267,
    BACKGROUND_ART_ID = 39,
    BACKGROUND_ART_KIND = 6,
    GUI_HEADING = 261,
    GUI_ALL_UNITS = 262,
    TRACK_TOP = 105,
    TRACK_BOTTOM = 356,
    LEVEL_TOP = 5,
    STRENGTH_TOP = 10,
};

static void DrawBehind(int entry);
static void DrawThumb(int entry);
static void ClickStep();
static void ClickAllStep();
static void ScrollUp();
static void ScrollDown();
static void ClickTrack();
static void DragThumb();
static void ClickName();
static void Back();

constexpr uint16_t STEP = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE | HOTSPOT_REPEAT;
constexpr uint16_t BTN = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE;
#define U_ENTRY(flags, l, t, r, b, pic, text, before, after, click, hover)                                             \
    {                                                                                                                  \
        uint16_t(flags), int16_t(l), int16_t(t), int16_t(r), int16_t(b), pic, text, 0, before, after, click, nullptr,  \
            hover                                                                                                      \
    }
// A value entry has no flags and no handlers; it only holds the position where PrintValue puts the
// number.
#define U_VALUE(l, t) U_ENTRY(0, l, t, (l) + 20, (t) + 10, -1, -1, nullptr, nullptr, nullptr, nullptr)
#define U_STEP(l, t, pic, text, click)                                                                                 \
    U_ENTRY(STEP, l, t, (l) + 15, (t) + 7, pic, text, DrawBehind, nullptr, click, ShowHotspotHelp)
// The six entries must come in the order of the UNIT_ROW_ numbers: level value, up, down, strength
// value, up, down. ClickStep tells them apart by that place alone.
#define U_STEPPERS(t, click)                                                                                           \
    U_VALUE(390, t), U_STEP(365, t, 110, 566, click), U_STEP(416, t, 109, 567, click), U_VALUE(481, t),                \
        U_STEP(456, t, 110, 510, click), U_STEP(510, t, 109, 511, click)
#define U_ROW(i) U_STEPPERS(86 + 25 * (i), ClickStep)
// A name entry is active but not visible: it takes the click, while the name itself is printed
// through the text box of the same row.
#define U_NAME(i)                                                                                                      \
    U_ENTRY(HOTSPOT_ACTIVE, 77, 86 + 25 * (i), 342, 104 + 25 * (i), -1, 432, nullptr, nullptr, ClickName,              \
            ShowHotspotHelp)

// The indices run 0..71 for the twelve rows of six, 72..77 for all units, 78 and 79 for the
// arrows, 80 thumb, 81 track, 82 back, 83..94 for the names and 95 for the screen. The rows have
// to start at 0, since ClickStep divides the plain index by six.
static Hotspot sUnitListHotspots[] = {
    U_ROW(0),
    U_ROW(1),
    U_ROW(2),
    U_ROW(3),
    U_ROW(4),
    U_ROW(5),
    U_ROW(6),
    U_ROW(7),
    U_ROW(8),
    U_ROW(9),
    U_ROW(10),
    U_ROW(11),
    U_STEPPERS(398, ClickAllStep),
    U_ENTRY(BTN, 555, 94, 571, 101, 110, -1, DrawBehind, nullptr, ScrollUp, ShowHotspotHelp),
    U_ENTRY(BTN, 555, 360, 571, 367, 109, -1, DrawBehind, nullptr, ScrollDown, ShowHotspotHelp),
    U_ENTRY(BTN | HOTSPOT_DRAW_AFTER | HOTSPOT_KEEP_PRESS, 551, TRACK_TOP, 575, TRACK_TOP + SCROLL_THUMB_HEIGHT, -1, -1,
            DrawBehind, DrawThumb, nullptr, DragThumb),
    U_ENTRY(HOTSPOT_ACTIVE, 551, TRACK_TOP, 575, TRACK_BOTTOM, -1, -1, nullptr, nullptr, ClickTrack, DragThumb),
    U_ENTRY(BTN, 551, 430, 576, 455, 98, 110, DrawBehind, nullptr, Back, ShowHotspotHelp),
    U_NAME(0),
    U_NAME(1),
    U_NAME(2),
    U_NAME(3),
    U_NAME(4),
    U_NAME(5),
    U_NAME(6),
    U_NAME(7),
    U_NAME(8),
    U_NAME(9),
    U_NAME(10),
    U_NAME(11),
    U_ENTRY(HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, nullptr, nullptr, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// This compares only the number of entries, with one more for the end marker. Two entries swapped
// in the table would still pass, so check the order against the enum by hand.
static_assert(sizeof sUnitListHotspots / sizeof sUnitListHotspots[0] == UNIT_LIST_ENTRIES + 1, "one name per entry");

static const ScrollBar BAR = {UNIT_LIST_THUMB, TRACK_TOP, TRACK_BOTTOM, UNIT_LIST_ROWS, 1};

// A current player outside the table counts as player 0, so the result can always be used as an
// index.
static int Player() { return gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : 0; }
// Gives null for a row past the end of the army, for an index without a unit and for a freed unit.
// Callers take null to mean an empty row.
static Unit* RowUnit(int row) {
    int i = gArmy.first + row;
    Unit* u = i >= 0 && i < gArmy.count ? GetUnitPtr(Player(), gArmy.list[i].unitIx) : nullptr;
    return u && u->status != UNIT_FREE ? u : nullptr;
}

// The background picture under a rectangle (right and bottom inclusive).
static void RestoreBackground(int left, int top, int right, int bottom) {
    // The box's right and bottom are exclusive, hence the + 1 on the inclusive hotspot edges.
    // BOX_BEHIND is a scratch box that is overwritten on each call.
    gTextBoxes[BOX_BEHIND] = {int16_t(left),
                              int16_t(top),
                              int16_t(right + 1),
                              int16_t(bottom + 1),
                              BACKGROUND_ART_ID,
                              BACKGROUND_ART_KIND,
                              0};
    ClearTextBox(BOX_BEHIND);
}

static void DrawBehind(int entry) {
    // An entry number means something here only while this table is the current list.
    if (gHotspotList != sUnitListHotspots || entry < 0 || entry >= UNIT_LIST_ENTRIES)
        return;
    const Hotspot& h = sUnitListHotspots[entry];
    RestoreBackground(h.left, h.top, h.right, h.bottom);
}

static void DrawThumb(int entry) {
    const Hotspot& h = sUnitListHotspots[entry];
    // The second fill is inset by two pixels, which leaves the first colour as a frame around the
    // thumb.
    FillRectColor(h.left, h.top, h.right + 1, h.bottom + 1, ColorToPixel(COLOUR_PALE_YELLOW));
    FillRectColor(h.left + 2, h.top + 2, h.right - 1, h.bottom - 1, ColorToPixel(COLOUR_LIGHT_GREEN));
}

// ---- the rules of the steppers ----

void StepUnitListLevel(Unit* u, bool up) {
    if (!u)
        return;
    // The step is kept in an int, so 0 - 1 is -1 and can be tested below instead of wrapping in
    // the unit's byte.
    int level = up ? u->level + 1 : u->level - 1;
    // Going up skips 0: 5 gives 6 and then 1. Level 0 is reached only by stepping down from 1, and
    // one more step down gives 5. A stored level of 8 stepped down gives 7, which also lands on 1.
    if (level > LEVEL_TOP)
        level = 1;
    if (level < 0)
        level = LEVEL_TOP;
    u->level = uint8_t(level);
    // Experience decides the level elsewhere: the two must agree.
    u->experience = uint16_t(level * 100);
}

void StepUnitListStrength(Unit* u, bool up) {
    if (!u)
        return;
    // The step starts from maxStrength and the result goes to both fields, so a unit at 4 of 8
    // stepped up becomes 9 of 9.
    int strength = up ? u->maxStrength + 1 : u->maxStrength - 1;
    if (strength > STRENGTH_TOP)
        strength = 1;
    if (strength <= 0)
        strength = STRENGTH_TOP;
    u->strength = u->maxStrength = uint8_t(strength);
}

void StepAllUnitsLevel(int player, bool up) {
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    // The slot's stored byte is stepped, not the units' own levels. With 2 stored, a step up
    // stores 3 and gives each unit in use level 3 and experience 300, whatever it had before.
    uint8_t& v = gScenarioHeader.players[player].listLevel;
    // A stored byte above 5 counts as 5 before the step, so 9 goes up to 0 or down to 4.
    int level = v > LEVEL_TOP ? int(LEVEL_TOP) : int(v);
    // Unlike a single row's stepper, this cycle passes through 0 in both directions: 5 goes up to
    // 0, and 0 goes down to 5.
    level = up ? (level >= LEVEL_TOP ? 0 : level + 1) : (level <= 0 ? LEVEL_TOP : level - 1);
    v = uint8_t(level);
    for (Unit& u : gUnitTable[player])
        if (u.status != UNIT_FREE) {
            u.level = v;
            u.experience = uint16_t(v * 100);
        }
}

void StepAllUnitsStrength(int player, bool up) {
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    uint8_t& v = gScenarioHeader.players[player].listStrength;
    // The stored byte is brought into 1..10 first. A stored 0 counts as 1, so it steps up to 2 and
    // down to 10.
    int strength = v < 1 ? 1 : v > STRENGTH_TOP ? int(STRENGTH_TOP) : int(v);
    strength = up ? (strength >= STRENGTH_TOP ? 1 : strength + 1) : (strength <= 1 ? STRENGTH_TOP : strength - 1);
    v = uint8_t(strength);
    for (Unit& u : gUnitTable[player])
        if (u.status != UNIT_FREE)
            u.strength = u.maxStrength = v;
}

// ---- the entries ----

static void ClickStep() {
    // Entry 28, for example, is row 4 (28 / 6) and kind 4 (28 % 6), the strength raise button of
    // the fifth visible row.
    int row = gActiveButton / UNIT_ROW_ENTRIES, kind = gActiveButton % UNIT_ROW_ENTRIES;
    Unit* u = RowUnit(row);
    if (!u)
        return;
    // The value entries have no click handler, so whatever is not a level button here is one of
    // the two strength buttons.
    if (kind == UNIT_ROW_LEVEL_UP || kind == UNIT_ROW_LEVEL_DOWN)
        StepUnitListLevel(u, kind == UNIT_ROW_LEVEL_UP);
    else
        StepUnitListStrength(u, kind == UNIT_ROW_STRENGTH_UP);
    RequestRedraw(true);
}

static void ClickAllStep() {
    // Taking off the 72 entries of the rows leaves the same kinds as in a row: entry 76 gives 4,
    // strength up.
    int kind = gActiveButton - UNIT_LIST_ALL;
    if (kind == UNIT_ROW_LEVEL_UP || kind == UNIT_ROW_LEVEL_DOWN)
        StepAllUnitsLevel(Player(), kind == UNIT_ROW_LEVEL_UP);
    else
        StepAllUnitsStrength(Player(), kind == UNIT_ROW_STRENGTH_UP);
    RequestRedraw(true);
}

static void ShowFirstRow(int first) {
    // With fewer than twelve units this is negative: 5 units give -7, and first is then raised to
    // 0 below.
    int last = gArmy.count - UNIT_LIST_ROWS;
    if (first > last)
        first = last;
    gArmy.first = int16_t(first < 0 ? 0 : first);
    // The thumb is placed from the limited value, so it cannot stand at a row that the list does
    // not show.
    SetScrollThumbPosition(BAR, gArmy.count, gArmy.first);
    RequestRedraw(true);
}

static void ScrollUp() {
    if (gArmy.first >= 1)
        ShowFirstRow(gArmy.first - 1);
}
static void ScrollDown() {
    // With 15 units the last allowed first row is 3, as 3 + 12 is no longer below 15.
    if (gArmy.first + UNIT_LIST_ROWS < gArmy.count)
        ShowFirstRow(gArmy.first + 1);
}

static void ClickTrack() {
    // The helper returns the first row for the mouse position, and a redraw is requested only when
    // that differs from the row already shown.
    int first = MoveScrollThumbToMouse(BAR, gArmy.count);
    if (first != gArmy.first) {
        gArmy.first = int16_t(first);
        RequestRedraw(true);
    }
}

static void DragThumb() {
    // The helper writes through an int pointer while gArmy.first is narrower, so it works on a
    // local that is stored back only after a change.
    int first = gArmy.first;
    if (DragScrollThumb(BAR, gArmy.count, &first) && first != gArmy.first) {
        gArmy.first = int16_t(first);
        RequestRedraw(true);
    }
}

// The row whose name is being typed. DrawNameField is handed only the text, so ClickName leaves
// the row here for it.
static int sRenamedRow = 0;

static void DrawNameField(const char* text) {
    const TextBox& b = gTextBoxes[BOX_NAMES + sRenamedRow];
    const Hotspot& h = sUnitListHotspots[UNIT_LIST_NAME + sRenamedRow];
    // The background goes back first, or a name that got shorter would leave its last letters on
    // the screen.
    RestoreBackground(h.left, h.top, h.right, h.bottom);
    DrawTarget t = {b.left, b.top, h.right, h.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextWithCaret(0, text, &t);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void ClickName() {
    int row = gActiveButton - UNIT_LIST_NAME;
    Unit* u = RowUnit(row);
    if (!u)
        return;
    // This has to be set before EnterUnitName, which is given DrawNameField to draw with.
    sRenamedRow = row;
    EnterUnitName(u, DrawNameField, NameScenarioUnit);
}

static void Back() { SetGameMode(GAME_MODE_EDITOR_HEX_FLAGS, true); }

// ---- the mode ----

static void InitEditUnitListScreen() {
    // The list is set on each entry, also when a modal mode has just ended. In that case the
    // return below keeps the army list and scroll position; without it, renaming a unit far down
    // would jump back to the top.
    SetHotspotList(sUnitListHotspots);
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    BuildArmyList();
    gHelpHotspot = -1;
    // BuildArmyList has to run before this, because the limits and the thumb are worked out from
    // gArmy.count.
    ShowFirstRow(0);
}

// An empty row shows nothing and takes no clicks.
static void ShowRowEntry(int entry, bool used) {
    if (used)
        SetEntryUsable(sUnitListHotspots, entry, true);
    else
        HideEntry(sUnitListHotspots, entry);
}

static void PrintValue(int entry, int value) {
    const Hotspot& h = sUnitListHotspots[entry];
    PrintXY(h.left, h.top, &gScreenTarget, "%d", value);
}

static void DrawEditUnitListScreen() {
    if (!DrawShape(&gScreenTarget, &gEditScenarioShapes, BACKGROUND_FRAME, 0, 0))
        return;
    gDirtyOverflow = 1;
    // The arrows and the thumb are usable only when there are more units than rows, so from 13
    // units on.
    bool scrolls = gArmy.count > UNIT_LIST_ROWS;
    for (int e : {UNIT_LIST_UP, UNIT_LIST_DOWN, UNIT_LIST_THUMB})
        SetEntryUsable(sUnitListHotspots, e, scrolls);
    for (int r = 0; r < UNIT_LIST_ROWS; r++) {
        bool used = RowUnit(r) != nullptr;
        // The loop starts after the level value and steps over the strength value. Those two
        // entries must keep their zero flags, as they are mere positions for the numbers.
        for (int k = UNIT_ROW_LEVEL_UP; k < UNIT_ROW_ENTRIES; k++)
            if (k != UNIT_ROW_STRENGTH_VALUE)
                ShowRowEntry(r * UNIT_ROW_ENTRIES + k, used);
        ShowRowEntry(UNIT_LIST_NAME + r, used);
    }
    // The entries are drawn once the flags above are settled, so a row that has just become empty
    // loses its buttons in the same pass.
    DrawHotspotList(sUnitListHotspots);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    for (int r = 0; r < UNIT_LIST_ROWS; r++)
        if (const Unit* u = RowUnit(r)) {
            PrintTextBox(BOX_NAMES + r, "%s", GetUnitName(u));
            PrintValue(r * UNIT_ROW_ENTRIES + UNIT_ROW_LEVEL_VALUE, u->level);
            // The number shown is the present strength, while the steppers count from maxStrength.
            PrintValue(r * UNIT_ROW_ENTRIES + UNIT_ROW_STRENGTH_VALUE, u->strength);
        }
    // The all-units row shows the bytes stored in the header. Stepping a single unit leaves them
    // alone, so they need not match the units above.
    const PlayerSetup& s = gScenarioHeader.players[Player()];
    PrintValue(UNIT_LIST_ALL + UNIT_ROW_LEVEL_VALUE, s.listLevel);
    PrintValue(UNIT_LIST_ALL + UNIT_ROW_STRENGTH_VALUE, s.listStrength);
    PrintTextBox(BOX_HEADING, "%s", GetText(TEXT_GUI, GUI_HEADING));
    PrintTextBox(BOX_ALL, "%s", GetText(TEXT_GUI, GUI_ALL_UNITS));
    // The text colour is shared state; the drawing code of this screen hands it back as pale
    // yellow.
    SelectTextColor(COLOUR_PALE_YELLOW);
}

void RegisterEditUnitList() {
    RegisterGameMode(GAME_MODE_EDITOR_UNIT_LIST, InitEditUnitListScreen, DrawEditUnitListScreen, nullptr, nullptr);
}
