// GameConfig.cpp -- the scenario-wide settings: title, description, date, climate, turn limits, air level, offense
#include "editor/EditorModes.h"
#include "editor/EditorBar.h"
#include "editor/EditScenario.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "screens/Start.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstdio>
#include <cstring>

// Text box numbers, picture numbers for the hotspot table, and one real limit: TURNS_MAX caps the
// total, victory and brilliant turn counts alike, so they always fit the header's uint8_t fields.
enum {
    DESCRIPTION_BOX = 139,
    TITLE_BOX = 140,
    TURNS_MAX = 30,
    RAISE_PICTURE = 110,
    LOWER_PICTURE = 109,
    VALUE_PICTURE = 154,
    YES_PICTURE = 98,
    NO_PICTURE = 88,
    CHOICE_PICTURE = 71,
    DESCRIPTION_PICTURE = -1,
};

// Declared ahead because sConfigList stores the addresses of these functions, while DrawValue in
// turn reads sConfigList.
static void ClickConfigEntry();
static void ClickTitle();
static void ClickDescription();
static void ClickNext();
static void DrawValue(int index);
static void DrawTitle(int index);
static void DrawDescriptionBox(int index);

// Takes a position and a size but stores inclusive edges, hence the -1: an 18 wide button at x =
// 34 covers 34 to 51. The after callback paints on top of the entry, and click may be null for
// entries that only display.
#define CFG(flags, l, t, w, h, pic, help, after, click)                                                                \
    {                                                                                                                  \
        uint16_t(flags), int16_t(l), int16_t(t), int16_t((l) + (w)-1), int16_t((t) + (h)-1), int16_t(pic),             \
            int16_t(help), 0, nullptr, after, click, nullptr, HoverEditorScreen                                        \
    }
constexpr uint16_t B = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
// Value boxes use this without HOTSPOT_ACTIVE and with no click handler, so they only show a
// number. The title and description add HOTSPOT_ACTIVE because they are clickable as well as drawn
// by a callback.
constexpr uint16_t V = HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER;
// A stepper: raise, lower and the value box at (x, y).
#define STEPPER(x, y)                                                                                                  \
    CFG(B, x, y, 18, 10, RAISE_PICTURE, 342, nullptr, ClickConfigEntry),                                               \
        CFG(B, x, (y) + 15, 18, 10, LOWER_PICTURE, 340, nullptr, ClickConfigEntry),                                    \
        CFG(V, (x) + 22, y, 40, 26, VALUE_PICTURE, -1, DrawValue, nullptr)
// A picture button whose group member is found from its index alone, so the buttons of one group
// must stay adjacent and in the order of the header values they select.
#define CHOICE(x, y, help) CFG(B, x, y, 25, 25, CHOICE_PICTURE, help, nullptr, ClickConfigEntry)
// Two adjacent entries, yes first and no 30 pixels to its right; both are ordinary buttons to
// ClickConfigEntry, and ShowChoices marks one of the two.
#define YES_NO(x, y)                                                                                                   \
    CFG(B, x, y, 25, 25, YES_PICTURE, 503, nullptr, ClickConfigEntry),                                                 \
        CFG(B, (x) + 30, y, 25, 25, NO_PICTURE, 341, nullptr, ClickConfigEntry)

// The position in this table is the entry's identity: ApplyConfigEntry, ShowChoices and the
// highlight table all index it by the CONFIG_ names. Moving or inserting a row therefore means
// changing those names in step, including the CONFIG_LOWER and CONFIG_VALUE offsets inside each
// stepper.
static Hotspot sConfigList[] = {
    EDITOR_BAR,
    CFG(HOTSPOT_ACTIVE | V, 336, 103, 393, 132, DESCRIPTION_PICTURE, 513, DrawDescriptionBox, ClickDescription), // 10
    CFG(HOTSPOT_ACTIVE | V, 34, 100, 254, 22, -1, 514, DrawTitle, ClickTitle),                                   // 11
    STEPPER(34, 230),
    STEPPER(118, 230),
    STEPPER(209, 230), // 12-20
    CHOICE(34, 305, 347),
    CHOICE(64, 305, 348),
    CHOICE(94, 305, 349),
    CHOICE(124, 305, 350),
    CHOICE(154, 305, 343),
    CHOICE(34, 353, 314),
    CHOICE(64, 353, 315),
    CHOICE(94, 353, 329),
    CHOICE(124, 353, 330), // 26-29
    CHOICE(34, 485, 339),
    CHOICE(64, 485, 501), // 30-31
    YES_NO(34, 413),      // 32-33
    STEPPER(660, 283),
    STEPPER(660, 316),
    STEPPER(660, 349), // 34-42
    STEPPER(660, 397),
    STEPPER(660, 430), // 43-48
    YES_NO(660, 479),
    YES_NO(660, 512),                                     // 49-52
    CFG(B, 34, 545, 25, 25, 98, 535, nullptr, ClickNext), // 53
    CFG(HOTSPOT_GREYED, 0, 0, 800, 600, -1, -1, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra one is the HOTSPOT_END row. This checks the number of rows only; two swapped rows
// would still compile and send clicks to the wrong setting.
static_assert(sizeof sConfigList / sizeof sConfigList[0] == CONFIG_ENTRIES + 1, "one name per entry");
// Parallel to sConfigList and filled once by RegisterGameConfig; entries not assigned there stay
// zero.
static uint8_t sConfigHighlights[CONFIG_ENTRIES];

// Labels: text box -> interface text.
static const int16_t LABELS[][2] = {
    {120, 555}, {121, 245}, {122, 138}, {123, 544}, {124, 541}, {125, 542}, {126, 543}, {128, 548}, {129, 248},
    {130, 554}, {131, 247}, {132, 539}, {133, 540}, {134, 246}, {135, 556}, {136, 557}, {137, 549}, {138, 550},
};

// Keeps the last victory limit equal to the total and puts both trigger ends at half of it,
// rounded down: a total of 15 stores 15 in victoryTurns[2] and 7 in each trigger end. The other
// two victory limits are left to the caller, which must lower them when the total shrinks.
static void SetTotalTurns(int total) {
    ScenarioHeader& h = gScenarioHeader;
    h.totalTurns = uint8_t(total);
    h.victoryTurns[2] = uint8_t(total);
    h.triggerEnds[0] = h.triggerEnds[1] = uint8_t(total / 2);
}

// Raising a limit above the total raises the total too; the trigger ends stay.
static void RaiseTotalTo(int value) {
    ScenarioHeader& h = gScenarioHeader;
    // With a total of 12 and trigger ends of 6, a limit raised to 13 makes the total and
    // victoryTurns[2] 13 and leaves the trigger ends at 6. A value within the total changes
    // nothing.
    if (value > h.totalTurns) {
        h.totalTurns = uint8_t(value);
        h.victoryTurns[2] = uint8_t(value);
    }
}

// Must run after every change of month or year, since the day was valid only for the old pair: 31
// March stepped to April becomes 30 April. The day is only ever reduced, so stepping back to March
// does not restore 31.
static void ClampDay() {
    ScenarioHeader& h = gScenarioHeader;
    int last = DaysInMonth(h.month, h.year);
    if (h.day > last)
        h.day = int16_t(last);
}

// Applies one click to the scenario header and returns false when nothing may change: a limit is
// already reached, or the entry is not a setting, such as a value box. The turn edits keep
// brilliant <= victory <= total by dragging the neighbouring limits along. Date steppers wrap
// round instead of refusing.
bool ApplyConfigEntry(int entry) {
    ScenarioHeader& h = gScenarioHeader;
    uint8_t& brilliant = h.victoryTurns[0];
    uint8_t& victory = h.victoryTurns[1];
    switch (entry) {
    // The length of the current month decides the wrap, so in a 30-day month raising 30 gives 1
    // and lowering 1 gives 30.
    case CONFIG_DAY: h.day = int16_t(h.day >= DaysInMonth(h.month, h.year) ? 1 : h.day + 1); return true;
    case CONFIG_DAY + CONFIG_LOWER: h.day = int16_t(h.day <= 1 ? DaysInMonth(h.month, h.year) : h.day - 1); return true;
    case CONFIG_MONTH:
        h.month = int16_t(h.month >= 12 ? 1 : h.month + 1);
        ClampDay();
        return true;
    case CONFIG_MONTH + CONFIG_LOWER:
        h.month = int16_t(h.month <= 1 ? 12 : h.month - 1);
        ClampDay();
        return true;
    case CONFIG_YEAR:
        h.year = int16_t(h.year >= 127 ? 0 : h.year + 1);
        ClampDay();
        return true;
    case CONFIG_YEAR + CONFIG_LOWER:
        h.year = int16_t(h.year <= 0 ? 127 : h.year - 1);
        ClampDay();
        return true;
    case CONFIG_TOTAL:
        if (h.totalTurns >= TURNS_MAX)
            return false;
        SetTotalTurns(h.totalTurns + 1);
        return true;
    case CONFIG_TOTAL + CONFIG_LOWER:
        if (h.totalTurns <= 1)
            return false;
        // The total drops first, then the two lower limits are cut to it. With all three at 10,
        // one click leaves all three at 9.
        SetTotalTurns(h.totalTurns - 1);
        if (victory > h.totalTurns)
            victory = h.totalTurns;
        if (brilliant > h.totalTurns)
            brilliant = h.totalTurns;
        return true;
    case CONFIG_BRILLIANT:
        if (brilliant >= TURNS_MAX)
            return false;
        brilliant++;
        // The total is lifted before victory follows, so both end at or above the new value. From
        // brilliant 10, victory 10 and total 10, one click gives 11 for all three; from 5, 8 and
        // 10 only brilliant moves, to 6.
        RaiseTotalTo(brilliant);
        if (brilliant > victory)
            victory = brilliant;
        return true;
    case CONFIG_BRILLIANT + CONFIG_LOWER:
        if (brilliant < 2)
            return false;
        brilliant--;
        return true;
    case CONFIG_VICTORY:
        if (victory >= TURNS_MAX)
            return false;
        victory++;
        RaiseTotalTo(victory);
        return true;
    case CONFIG_VICTORY + CONFIG_LOWER:
        if (victory < 2)
            return false;
        victory--;
        // Lowering victory past brilliant pulls brilliant down with it, so 6 and 6 become 5 and 5.
        if (brilliant > victory)
            brilliant = victory;
        return true;
    case CONFIG_AIR:
    // One stored level serves both sides, with side 0 shown as 100 minus it. Lowering side 0 is
    // therefore the same edit as raising the other side, and the two pairs of cases are crossed.
    case CONFIG_AIR_SIDE0 + CONFIG_LOWER:
        if (h.startAirLevel >= 100)
            return false;
        // Moves up to the next multiple of 5, so an uneven level is aligned first: 42 becomes 45,
        // then 50. The check above and this rounding keep the result at 100 or less, as 98 gives
        // 100.
        h.startAirLevel = uint8_t(h.startAirLevel / 5 * 5 + 5);
        return true;
    case CONFIG_AIR + CONFIG_LOWER:
    case CONFIG_AIR_SIDE0:
        if (h.startAirLevel == 0)
            return false;
        // Moves down to the previous multiple of 5: 42 loses its remainder 2 and becomes 40, while
        // 40 has no remainder and loses a full 5. A level of 3 goes to 0, so the unsigned field
        // cannot wrap.
        h.startAirLevel = uint8_t(h.startAirLevel - (h.startAirLevel % 5 ? h.startAirLevel % 5 : 5));
        return true;
    case CONFIG_FIRST_DAY_YES: h.firstTurnDay = 1; return true;
    case CONFIG_FIRST_DAY_NO: h.firstTurnDay = 0; return true;
    case CONFIG_OFFENSE1_YES:
        // The flag is stored before ApplySideOffense runs, because the call takes no arguments.
        h.offense[1] = 1;
        ApplySideOffense();
        return true;
    case CONFIG_OFFENSE1_NO:
        h.offense[1] = 0;
        ApplySideOffense();
        return true;
    case CONFIG_OFFENSE0_YES:
        h.offense[0] = 1;
        ApplySideOffense();
        return true;
    case CONFIG_OFFENSE0_NO:
        h.offense[0] = 0;
        ApplySideOffense();
        return true;
    default: break;
    }
    // The choice groups are told apart by index range, and the offset within the range is the
    // stored value: CONFIG_SKY + 2 sets sky to 2. This relies on latitude, sky, ground and
    // first-day entries following each other in that order.
    if (entry >= CONFIG_LATITUDE && entry < CONFIG_SKY)
        h.latitude = uint8_t(entry - CONFIG_LATITUDE);
    else if (entry >= CONFIG_SKY && entry < CONFIG_GROUND)
        h.sky = uint8_t(entry - CONFIG_SKY);
    else if (entry >= CONFIG_GROUND && entry < CONFIG_FIRST_DAY_YES)
        h.ground = uint8_t(entry - CONFIG_GROUND);
    else
        return false;
    return true;
}

// Takes the index of a value box, not of its stepper's raise button, and gives 0 for any other
// entry. The two air figures always add up to 100: a stored 35 shows as 35 and 65.
int ConfigValueOf(int valueEntry) {
    const ScenarioHeader& h = gScenarioHeader;
    switch (valueEntry) {
    case CONFIG_DAY + CONFIG_VALUE: return h.day;
    case CONFIG_MONTH + CONFIG_VALUE: return h.month;
    case CONFIG_YEAR + CONFIG_VALUE: return h.year;
    case CONFIG_TOTAL + CONFIG_VALUE: return h.totalTurns;
    case CONFIG_BRILLIANT + CONFIG_VALUE: return h.victoryTurns[0];
    case CONFIG_VICTORY + CONFIG_VALUE: return h.victoryTurns[1];
    case CONFIG_AIR + CONFIG_VALUE: return h.startAirLevel;
    case CONFIG_AIR_SIDE0 + CONFIG_VALUE: return 100 - h.startAirLevel;
    default: return 0;
    }
}

// The check marks of the choice groups from the header.
static void ShowChoices() {
    const ScenarioHeader& h = gScenarioHeader;
    // Sets or clears one check mark and redraws the entry only if the mark changed and this list
    // is the current one, so calling it for the whole screen after each click costs little.
    auto mark = [](int e, bool on) {
        uint16_t& f = sConfigList[e].flags;
        bool was = f & HOTSPOT_CHECKED;
        f = uint16_t(on ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
        if (was != on && gHotspotList == sConfigList)
            RedrawHotspot(e);
    };
    for (int i = 0; i < 5; i++)
        mark(CONFIG_LATITUDE + i, h.latitude == i);
    for (int i = 0; i < 4; i++)
        mark(CONFIG_SKY + i, h.sky == i);
    for (int i = 0; i < 2; i++)
        mark(CONFIG_GROUND + i, h.ground == i);
    // Any value other than 1 counts as no, so exactly one of the pair is marked. A latitude, sky
    // or ground outside its group would leave that group without a mark.
    mark(CONFIG_FIRST_DAY_YES, h.firstTurnDay == 1);
    mark(CONFIG_FIRST_DAY_NO, h.firstTurnDay != 1);
    mark(CONFIG_OFFENSE1_YES, h.offense[1] != 0);
    mark(CONFIG_OFFENSE1_NO, h.offense[1] == 0);
    mark(CONFIG_OFFENSE0_YES, h.offense[0] != 0);
    mark(CONFIG_OFFENSE0_NO, h.offense[0] == 0);
}

static void DrawValue(int index) {
    const Hotspot& h = sConfigList[index];
    // The inset keeps the number off the frame of the value picture; the centring below works on
    // the width and height of this smaller rectangle.
    DrawTarget t = {h.left + 7, h.top + 6, h.right - 7, h.bottom - 5, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(0, 0, t.right - t.left, t.bottom - t.top, &t, "%d", ConfigValueOf(index));
}

static void DrawTitle(int) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(TITLE_BOX, "%s", ScenarioTitleText());
}

static void DrawDescriptionBox(int) {
    // Cleared first so that a shorter text does not leave parts of the previous one behind;
    // DescriptionField does the same while typing.
    ClearTextBox(DESCRIPTION_BOX);
    const TextBox& b = gTextBoxes[DESCRIPTION_BOX];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintScrolledText(0, gScenarioDescription, &t, false);
}

static void ClickConfigEntry() {
    int e = gActiveButton;
    // A refused click leaves the screen untouched. After an accepted one all eight value boxes are
    // redrawn, since a single click can alter several of them, such as brilliant, victory and
    // total together, or the day with its month.
    if (!ApplyConfigEntry(e))
        return;
    ShowChoices();
    // The value box of the stepper, and the linked limits.
    for (int v : {CONFIG_DAY + CONFIG_VALUE, CONFIG_MONTH + CONFIG_VALUE, CONFIG_YEAR + CONFIG_VALUE,
                  CONFIG_TOTAL + CONFIG_VALUE, CONFIG_BRILLIANT + CONFIG_VALUE, CONFIG_VICTORY + CONFIG_VALUE,
                  CONFIG_AIR + CONFIG_VALUE, CONFIG_AIR_SIDE0 + CONFIG_VALUE})
        RedrawHotspot(v);
    ResetEditorHover();
}

// Handed to EnterText to show the field's text with a caret during entry; DrawTitle paints the
// same box once entry is over.
static void TitleField(const char* text) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBoxWithCaret(TITLE_BOX, "%s", text);
}

// What an entry starts from: nothing while the field shows the new-scenario text, so typing replaces it.
static const char* EntryStart(const char* text, int newText) {
    // Only an exact match with the interface text counts as untouched; a title edited by even one
    // character is offered for further editing.
    return strcmp(text, GetText(TEXT_GUI, newText)) == 0 ? "" : text;
}

static void ClickTitle() {
    char start[TITLE_MAX_LENGTH + 1];
    // The array has one byte more than the precision for the terminator, so a longer title is cut
    // to TITLE_MAX_LENGTH. The cast is there because "%.*s" reads its precision as an int.
    snprintf(start, sizeof start, "%.*s", int(TITLE_MAX_LENGTH),
             EntryStart(ScenarioTitleText(), GUI_NEW_SCENARIO_TITLE));
    if (!EnterText(TITLE_MAX_LENGTH, false, start, TitleField))
        return;
    // A cancelled entry keeps the old title, but the redraw below is still needed to remove the
    // caret and the typed text from the box.
    if (!gEntryCancelled)
        SetScenarioTitle(gEntryBuffer);
    RedrawHotspot(CONFIG_TITLE);
    ReplayTextEntryClick();
    RequestRedraw(true);
}

static void DescriptionField(const char* text) {
    ClearTextBox(DESCRIPTION_BOX);
    const TextBox& b = gTextBoxes[DESCRIPTION_BOX];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextWithCaret(0, text, &t);
}

// Each pass of the loop edits the whole description again. Enter stores the text, appends a line
// break and starts the next pass with the result, so one click allows several lines to be typed.
static void ClickDescription() {
    char text[SCENARIO_DESCRIPTION_SIZE];
    snprintf(text, sizeof text, "%.*s", DESCRIPTION_MAX_LENGTH,
             EntryStart(gScenarioDescription, GUI_NEW_SCENARIO_DESCRIPTION));
    for (;;) {
        bool alive = EnterText(DESCRIPTION_MAX_LENGTH, false, text, DescriptionField);
        bool typed = gEntryBuffer[0] != 0;
        // Stored before the exit tests, so a non-empty buffer is kept however the entry ended. An
        // empty buffer leaves the stored description as it was.
        if (typed) {
            memset(gScenarioDescription, 0, sizeof gScenarioDescription);
            snprintf(gScenarioDescription, sizeof gScenarioDescription, "%.*s", DESCRIPTION_MAX_LENGTH, gEntryBuffer);
        }
        if (!alive || gEntryCancelled || gEntryClicked)
            break;
        if (!typed) // an empty field stays empty: the new-scenario text gets no line of its own
            continue;
        // Enter starts a new line while there is room for one.
        size_t n = strlen(gScenarioDescription);
        // The buffer was zeroed before the copy, so the byte after the line break is already the
        // terminator: a 6 character text gets its break at index 6 and ends at 7. At full length
        // no break is added and the same text is offered again.
        if (n < size_t(DESCRIPTION_MAX_LENGTH - 1))
            gScenarioDescription[n] = '\n';
        snprintf(text, sizeof text, "%s", gScenarioDescription);
    }
    RedrawHotspot(CONFIG_DESCRIPTION);
    ReplayTextEntryClick();
    RequestRedraw(true);
}

static void ClickNext() { SetGameMode(GAME_MODE_EDITOR_PLAYERS, true); }

static void InitGameConfigScreen() {
    gEditorActive = true;
    SetHotspotList(sConfigList);
    SetEditorHighlights(sConfigHighlights, CONFIG_ENTRIES);
    // Coming back from a timed wait or a text entry, the list and highlights have to be set again,
    // but the bar, check marks and side offense are still as this screen left them.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    RefreshEditorBar(sConfigList);
    ShowChoices();
    ApplySideOffense();
}

static void DrawGameConfigScreen() {
    // Single entries are repainted through RedrawHotspot, so this does nothing unless a full
    // redraw is asked for. Then it paints back to front: black fill, background, controls with
    // their values and texts, labels.
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, 0, 0, 0);
    DrawHotspotList(sConfigList);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    for (const auto& l : LABELS)
        PrintTextBox(l[0], "%s", GetText(TEXT_GUI, l[1]));
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    ResetEditorHover();
}

void RegisterGameConfig() {
    sConfigHighlights[CONFIG_DESCRIPTION] = HIGHLIGHT_CHECKED;
    sConfigHighlights[CONFIG_TITLE] = HIGHLIGHT_ROW;
    // Sorts the settings into highlight kinds by index. Latitude up to the entry before
    // CONFIG_TOTAL, and everything from CONFIG_OFFENSE1_YES on, are choices; what remains besides
    // the value boxes are the raise and lower buttons. A new entry in between needs these ranges
    // checked.
    for (int e = CONFIG_DAY; e < CONFIG_NEXT; e++) {
        bool value = e == CONFIG_DAY + CONFIG_VALUE || e == CONFIG_MONTH + CONFIG_VALUE ||
                     e == CONFIG_YEAR + CONFIG_VALUE || e == CONFIG_TOTAL + CONFIG_VALUE ||
                     e == CONFIG_BRILLIANT + CONFIG_VALUE || e == CONFIG_VICTORY + CONFIG_VALUE ||
                     e == CONFIG_AIR + CONFIG_VALUE || e == CONFIG_AIR_SIDE0 + CONFIG_VALUE;
        bool choice = e >= CONFIG_LATITUDE && e < CONFIG_TOTAL;
        sConfigHighlights[e] = value                                ? HIGHLIGHT_VALUE
                               : choice || e >= CONFIG_OFFENSE1_YES ? HIGHLIGHT_CHOICE
                                                                    : HIGHLIGHT_BUTTON;
    }
    sConfigHighlights[CONFIG_NEXT] = HIGHLIGHT_BUTTON;
    RegisterGameMode(GAME_MODE_EDITOR_CONFIG, InitGameConfigScreen, DrawGameConfigScreen, LeaveEditor, PreGameProc);
}
