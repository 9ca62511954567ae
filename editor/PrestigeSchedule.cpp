// PrestigeSchedule.cpp -- the prestige schedule: the 30 per-turn prestige values of the current player
#include "editor/PrestigeSchedule.h"
#include "editor/EditorModes.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <algorithm>

// Edits the current player's prestige for each turn, either one turn at a time or all turns at
// once. ClickStep turns an arrow's index into a turn and calls the step functions, which write
// directly into gScenarioHeader and report whether to redraw. The value boxes come first in the
// hotspot list, so a turn's number is also its box's index. allValue is a value of the screen's
// own, not read from the schedule, and starts at 0 on a new visit.
PrestigeScheduleState gPrestigeSchedule;

// Null when no valid player is current; the step and draw functions test for it before using the
// values.
static int16_t* Schedule() {
    int p = gCurrentPlayer;
    return p >= 0 && p < MAX_PLAYERS ? gScenarioHeader.players[p].prestigePerTurn : nullptr;
}

// Stops at 0 and SCHEDULE_TOP instead of wrapping. The sum is clamped as an int before it is
// narrowed to 16 bits.
static int16_t Stepped(int value, bool up) {
    return int16_t(std::clamp(value + (up ? SCHEDULE_STEP : -SCHEDULE_STEP), 0, int(SCHEDULE_TOP)));
}

bool StepScheduleTurn(int turn, bool up) {
    int16_t* s = Schedule();
    if (!s || turn < 0 || turn >= PRESTIGE_TURNS)
        return false;
    int16_t v = Stepped(s[turn], up);
    // At either end of the range the step changes nothing, and false spares the redraw.
    if (v == s[turn])
        return false;
    s[turn] = v;
    return true;
}

bool StepScheduleAll(bool up) {
    int16_t* s = Schedule();
    if (!s)
        return false;
    // The shared value is stepped and then written over every turn, whatever each one held. On a
    // new visit the first step up therefore sets all turns to SCHEDULE_STEP, and a first step down
    // sets them all to 0.
    gPrestigeSchedule.allValue = Stepped(gPrestigeSchedule.allValue, up);
    std::fill(s, s + PRESTIGE_TURNS, gPrestigeSchedule.allValue);
    // True even if the shared value was already at its limit, because single turns may have
    // differed from it.
    return true;
}

// ---- the screen ----

enum {
    TURNS_PER_COLUMN = 6,
    COLUMN_STEP = 120,
    ROW_STEP = 27,
    FIRST_ROW_Y = 245,
    BOX_X = 80,
    UP_X = 54,
    DOWN_X = 118,
    LABEL_X = 28,
    BOX_W = 32,
    BOX_H = 8,
    TEXT_H = 14,
    ARROW_W = 18,
    ARROW_H = 10,
    ALL_X = 440,
    ALL_Y = 423,
    ALL_UP_X = 414,
    ALL_DOWN_X = 478,
    ALL_ARROW_Y = 419,
    BACK_X = 596,
    BACK_Y = 412,
    BACK_PICTURE = 98,
    RAISE_PICTURE = 110,
    LOWER_PICTURE = 109,
    BACKGROUND_FRAME = 0,
    HEADING_BOX = 154,
    ALL_LABEL_BOX = 155,
    GUI_SCHEDULE_HEADING = 260,
    GUI_ALL_TURNS = 445,
    VALUE_COLOUR = COLOUR_LIGHT_GREEN,
};

static Hotspot sScheduleList[SCHEDULE_ENTRIES + 2];
// ClickStep and the draw callbacks compute turns from these positions, so the blocks must follow
// each other in just this order.
static_assert(SCHEDULE_ALL == PRESTIGE_TURNS && SCHEDULE_UP == SCHEDULE_ALL + 1 &&
                  SCHEDULE_ALL_UP == SCHEDULE_UP + PRESTIGE_TURNS && SCHEDULE_DOWN == SCHEDULE_ALL_UP + 1 &&
                  SCHEDULE_ALL_DOWN == SCHEDULE_DOWN + PRESTIGE_TURNS && SCHEDULE_BACK == SCHEDULE_ALL_DOWN + 1 &&
                  SCHEDULE_ENTRIES == SCHEDULE_BACK + 1,
              "one name per entry");

// Turns fill a column of six downwards before the next begins: turn index 8 is column 1, row 2,
// which gives an offset of 120 across and y 299.
static int ColumnX(int turn) { return COLUMN_STEP * (turn / TURNS_PER_COLUMN); }
static int RowY(int turn) { return FIRST_ROW_Y + ROW_STEP * (turn % TURNS_PER_COLUMN); }

// The background under an entry; a value box's text stands taller than the box.
static void RestoreBackground(int index) {
    const Hotspot& h = sScheduleList[index];
    int bottom = index <= SCHEDULE_ALL ? h.top + TEXT_H - 1 : h.bottom;
    // The target covers only this entry, and the background is shifted by its corner so that the
    // matching piece lands there.
    DrawTarget t = {h.left, h.top, h.right, bottom, gBackBuffer};
    DrawShape(&t, &gEditScenarioShapes, BACKGROUND_FRAME, -h.left, -h.top);
}

static void DrawTurnValue(int index) {
    const int16_t* s = Schedule();
    if (!s)
        return;
    const Hotspot& h = sScheduleList[index];
    SelectTextColor(VALUE_COLOUR);
    PrintXY(h.left + BOX_W / 2 - 10, h.top, &gScreenTarget, "%d", s[index]);
}

static void DrawAllValue(int index) {
    const Hotspot& h = sScheduleList[index];
    DrawTarget t = {h.left, h.top, h.right, h.top + TEXT_H - 1, gBackBuffer};
    SelectTextColor(VALUE_COLOUR);
    PrintCentered(0, 0, BOX_W - 1, TEXT_H - 1, &t, "%d", gPrestigeSchedule.allValue);
}

static void ClickStep() {
    int e = gActiveButton;
    // Tested first because each of these arrows sits right behind its block of single arrows. The
    // subtraction below would make it turn PRESTIGE_TURNS, which StepScheduleTurn refuses.
    if (e == SCHEDULE_ALL_UP || e == SCHEDULE_ALL_DOWN) {
        if (StepScheduleAll(e == SCHEDULE_ALL_UP))
            RequestRedraw(true);
        return;
    }
    bool up = e < SCHEDULE_DOWN;
    int turn = e - (up ? SCHEDULE_UP : SCHEDULE_DOWN);
    // The turn serves as the list index of its value box, so only that number is redrawn.
    if (StepScheduleTurn(turn, up))
        RedrawHotspot(turn);
}

static void ClickBack() { SetGameMode(GAME_MODE_EDITOR_HEX_FLAGS, true); }

static Hotspot Entry(uint16_t flags, int l, int t, int w, int h, int picture, void (*after)(int), void (*click)()) {
    return {uint16_t(flags | HOTSPOT_DRAW_BEFORE),
            int16_t(l),
            int16_t(t),
            int16_t(l + w - 1),
            int16_t(t + h - 1),
            int16_t(picture),
            -1,
            0,
            RestoreBackground,
            after,
            click,
            nullptr,
            nullptr};
}

static void BuildScheduleList() {
    constexpr uint16_t V = HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER;
    // Only the single-turn arrows carry the repeat flag; the two for all turns are built with B
    // below and do without it.
    constexpr uint16_t R = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_REPEAT;
    Hotspot* l = sScheduleList;
    for (int t = 0; t < PRESTIGE_TURNS; t++) {
        int x = ColumnX(t), y = RowY(t);
        l[t] = Entry(V, BOX_X + x, y, BOX_W, BOX_H, -1, DrawTurnValue, nullptr);
        // The arrow is 10 pixels high and the box 8, so starting one pixel higher makes it stand
        // out evenly above and below.
        l[SCHEDULE_UP + t] = Entry(R, UP_X + x, y - 1, ARROW_W, ARROW_H, RAISE_PICTURE, nullptr, ClickStep);
        l[SCHEDULE_DOWN + t] = Entry(R, DOWN_X + x, y - 1, ARROW_W, ARROW_H, LOWER_PICTURE, nullptr, ClickStep);
    }
    l[SCHEDULE_ALL] = Entry(V, ALL_X, ALL_Y, BOX_W, BOX_H, -1, DrawAllValue, nullptr);
    constexpr uint16_t B = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
    l[SCHEDULE_ALL_UP] = Entry(B, ALL_UP_X, ALL_ARROW_Y, ARROW_W, ARROW_H, RAISE_PICTURE, nullptr, ClickStep);
    l[SCHEDULE_ALL_DOWN] = Entry(B, ALL_DOWN_X, ALL_ARROW_Y, ARROW_W, ARROW_H, LOWER_PICTURE, nullptr, ClickStep);
    l[SCHEDULE_BACK] = Entry(B, BACK_X, BACK_Y, 26, 26, BACK_PICTURE, nullptr, ClickBack);
    l[SCHEDULE_ENTRIES] = {HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    l[SCHEDULE_ENTRIES + 1] = {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}

static void InitPrestigeScheduleScreen() {
    SetHotspotList(sScheduleList);
    // A return from a timed wait or a text entry continues the visit and keeps allValue.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    gPrestigeSchedule.allValue = 0;
}

static void DrawPrestigeScheduleScreen() {
    if (!gFullRedraw)
        return;
    // Cleared before drawing, so the early return below, when the background can't be drawn,
    // doesn't leave a full redraw pending.
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    FillSurface(gBackBuffer, nullptr, 0);
    if (!DrawShape(&gScreenTarget, &gEditScenarioShapes, BACKGROUND_FRAME, 0, 0))
        return;
    DrawHotspotList(sScheduleList);
    SelectTextColor(VALUE_COLOUR);
    PrintTextBox(HEADING_BOX, "%s", GetText(TEXT_GUI, GUI_SCHEDULE_HEADING));
    PrintTextBox(ALL_LABEL_BOX, "%s", GetText(TEXT_GUI, GUI_ALL_TURNS));
    // The turn numbers, counted from 1 for the reader, aren't list entries. They are drawn only
    // here, and stepping a value leaves them alone.
    for (int t = 0; t < PRESTIGE_TURNS; t++)
        PrintXY(LABEL_X + ColumnX(t), RowY(t), &gScreenTarget, "%d", t + 1);
}

void RegisterPrestigeSchedule() {
    // Fills the static list before the mode can be entered and the init function hands it over.
    BuildScheduleList();
    RegisterGameMode(GAME_MODE_EDITOR_PRESTIGE, InitPrestigeScheduleScreen, DrawPrestigeScheduleScreen, nullptr,
                     nullptr);
}
