// PlayersScreen.cpp -- the players screen: how many slots play, their sides, countries, air points and starting prestige
#include "editor/PlayersScreen.h"
#include "editor/EditorBar.h"
#include "editor/EditorModes.h"
#include "editor/EditScenario.h"
#include "editor/HexPaint.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "screens/Start.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"

// Edits the scenario's player setup: which slots play, and each slot's side, countries, air points
// and starting prestige. The rule functions in the first half change gScenarioHeader and
// gPlayerTable and report whether something changed; the screen half turns a clicked entry's index
// into a slot and calls them. BuildPlayersList fills the hotspot list once at registration, and
// RefreshPlayersStates then derives check marks and active buttons from the data. Clicks on the
// steppers redraw one value box, while other changes refresh the states and redraw the whole
// screen.
PlayersScreenState gPlayersScreen;

// ---- the rules of the screen ----

static int FloorTo(int value, int step) { return (value >= 0 ? value / step : -((-value + step - 1) / step)) * step; }

// With step 5 and top 95, 97 is floored to 95: up gives 100, which wraps to 0, and down gives 90.
// A value of -3 is floored to -5, so up gives 0 and down gives -10, which wraps to 95. Top must
// itself be a multiple of step, or wrapping down would land off the grid.
int StepWrapped(int value, int step, int top, bool up) {
    int v = FloorTo(value, step) + (up ? step : -step);
    if (up)
        return v > top || v < 0 ? 0 : v;
    return v < 0 || v > top ? top : v;
}

// The range is tested before the table is read, so callers may pass a slot number they haven't
// checked.
static bool Playing(int slot) { return slot >= 0 && slot < MAX_PLAYERS && gPlayerTable[slot].playing; }

// What a removed slot's hexes lose; their side and deployment bits stay.
constexpr uint32_t SLOT_HEX_BITS = HEX_OWNER_MASK | HEX_NATION_MASK | HEX_SUPPLY | HEX_VICTORY | HEX_REACTION_SIDE0 |
                                   HEX_REACTION_SIDE1 | HEX_TRIGGER_SIDE0 | HEX_TRIGGER_SIDE1;

// Returns whether a hex lost its owner. The unit grid is left stale here; SetPlayingSlots rebuilds
// it once after all removals.
static bool RemoveSlot(int slot) {
    gPlayerTable[slot].playing = 0;
    for (uint8_t& n : gScenarioHeader.players[slot].nations)
        n = 0;
    // The selection might be one of the units destroyed below.
    gSelectedUnit = -1;
    for (int i = 0; i < UNITS_PER_PLAYER; i++) {
        Unit* u = GetUnitPtr(slot, i);
        if (u && u->status != UNIT_FREE)
            DestroyUnit(u, false, true);
    }
    bool changed = false;
    // Bounded by the map's own size and by the array's, whichever is smaller.
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
            uint32_t& f = gScenarioHeader.hexes[r][c].flags;
            // The owner field holds slot + 1, with 0 for no owner: slot 2 owns the hexes whose
            // field reads 3.
            if (int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT) == slot + 1) {
                f &= ~SLOT_HEX_BITS;
                changed = true;
            }
        }
    return changed;
}

// Going from four slots to two removes slots 2 and 3 and rebuilds the unit grid once. Slots
// already in the wanted state are left alone, so asking for the present count changes nothing and
// returns false.
bool SetPlayingSlots(int count) {
    if (count < 2 || count > MAX_PLAYERS)
        return false;
    bool removed = false, hexes = false;
    for (int s = 0; s < MAX_PLAYERS; s++) {
        PlayerSlot& slot = gPlayerTable[s];
        if (s < count && !slot.playing) {
            // The slot's side is kept twice; a slot that starts playing takes the stored one.
            slot.playing = 1;
            // Reduced to 0 or 1 because the next line uses it as an index into offense.
            slot.side = gScenarioHeader.players[s].side ? 1 : 0;
            slot.aiStance = gScenarioHeader.offense[slot.side];
        } else if (s >= count && slot.playing) {
            // The call stands on the right of |=, so it runs for every removed slot; a
            // short-circuit || would skip it once hexes is true.
            hexes |= RemoveSlot(s);
            removed = true;
        }
    }
    // The destroyed units must not hold their hexes any more.
    if (removed)
        RebuildUnitGrid();
    return hexes;
}

// The side is written to both the scenario and the player table, and the stance follows it, so the
// copies can't drift apart. Choosing the side a slot already has still returns true.
bool SetSlotSide(int slot, int side) {
    if (!Playing(slot) || side < 0 || side > 1)
        return false;
    gScenarioHeader.players[slot].side = uint8_t(side);
    gPlayerTable[slot].side = uint8_t(side);
    gPlayerTable[slot].aiStance = gScenarioHeader.offense[side];
    return true;
}

// Keeps the slot's countries packed at the front of the list, with zeros only behind them.
// RefreshPlayersStates relies on this when it looks at position 0 alone to see whether the slot
// has a country.
bool ClickSlotCountry(int slot, int position) {
    if (!Playing(slot) || position < 0 || position >= NATIONS_PER_PLAYER)
        return false;
    uint8_t* n = gScenarioHeader.players[slot].nations;
    int c = gPlayersScreen.paletteCountry;
    if (c < 0 || c > PALETTE_COUNTRIES)
        return false;
    if (c == 0) {
        if (!n[position])
            return false;
        // Later countries move up one and the last used place is cleared. Erasing position 0 of
        // {3, 7, 9, 0, 0} copies 7 and 9 forward, stops at the zero and leaves {7, 9, 0, 0, 0}. In
        // a full list k stops at the last position.
        int k = position;
        for (; k + 1 < NATIONS_PER_PLAYER && n[k + 1]; k++)
            n[k] = n[k + 1];
        n[k] = 0;
        return true;
    }
    // The list stays contiguous: an empty position takes the first free one.
    int at = position;
    // Walks back over empty places: with {3, 7, 0, 0, 0} a click on position 4 ends at position 2.
    if (!n[at])
        while (at > 0 && !n[at - 1])
            at--;
    if (n[at] == c)
        return false;
    n[at] = uint8_t(c);
    return true;
}

// True for a playing slot even at the ends of the range, since the value wraps rather than
// stopping.
bool StepMaxAirPoints(int slot, bool up) {
    if (!Playing(slot))
        return false;
    int16_t& v = gScenarioHeader.players[slot].maxAirPoints;
    v = int16_t(StepWrapped(v, AIR_POINTS_STEP, MAX_AIR_POINTS_TOP, up));
    return true;
}

bool StepStartPrestige(int slot, bool up) {
    if (!Playing(slot))
        return false;
    // A stored -1 is read as 65535 and floored to 65500; either step is then above the top, so up
    // gives 0 and down gives 30000.
    int32_t& v = gScenarioHeader.players[slot].startPrestige;
    // Prestige is a 16-bit amount: the step works on the low 16 bits of the stored value.
    v = StepWrapped(int(uint16_t(v)), START_PRESTIGE_STEP, START_PRESTIGE_TOP, up);
    return true;
}

// ---- the screen ----

enum {
    PALETTE_ROW = 10,
    ROW_TOP = 281,
    ROW_STEP = 41,
    BOX_W = 40,
    BOX_H = 28,
    VALUE_H = 26,
    FLAG_IN_X = 6,
    FLAG_IN_Y = 4,
    SIDE_PICTURE = 181,
    NEXT_PICTURE = 98,
    RAISE_PICTURE = 110,
    LOWER_PICTURE = 109,
    ARROW_W = 18,
    ARROW_H = 10,
    HELP_ERASER = 31,
    HELP_SIDE = 363,
    HELP_MAIN_COUNTRY = 365,
    HELP_OTHER_COUNTRY = 366,
    HELP_NEXT = 535,
    HELP_AIR_UP = 558,
    HELP_AIR_DOWN = 559,
    HELP_PRESTIGE_UP = 561,
    HELP_PRESTIGE_DOWN = 562,
};
constexpr TextColour VALUE_COLOUR = COLOUR_LIGHT_GREEN, FIELD_COLOUR = COLOUR_BLACK, EDGE_COLOUR = COLOUR_GREY,
                     CHECK_COLOUR = COLOUR_BRIGHT_YELLOW;
static const int16_t PALETTE_X[PALETTE_ROW] = {119, 175, 231, 287, 343, 399, 455, 512, 569, 626};
static const int16_t PALETTE_Y[2] = {159, 196};
// The first position stands apart from the other four, which are 40 pixels from each other; it is
// the one with the main country's help text.
static const int16_t COUNTRY_X[NATIONS_PER_PLAYER] = {259, 317, 357, 397, 437};
// In the order of the heading shapes, not from left to right: the last one is drawn at x 491, left
// of the one before it.
static const int16_t HEADING_XY[6][2] = {{114, 244}, {183, 244}, {258, 244}, {381, 244}, {592, 244}, {491, 244}};

// Two elements beyond the named entries: a greyed one covering the screen, and the end mark.
static Hotspot sPlayersList[PLAYERS_ENTRIES + 2];
// The header gives the indices as plain numbers, while the click and draw code gets slot and
// position by dividing by MAX_PLAYERS. The build stops here if a count changes and the numbers
// don't.
static_assert(int(PLAYERS_PALETTE) == int(EDITOR_BAR_ENTRIES) &&
                  PLAYERS_COUNT == PLAYERS_PALETTE + int(PALETTE_COUNTRIES) + 1 &&
                  PLAYERS_SIDE == PLAYERS_COUNT + MAX_PLAYERS && PLAYERS_COUNTRY == PLAYERS_SIDE + 2 * MAX_PLAYERS &&
                  PLAYERS_AIR_UP == PLAYERS_COUNTRY + NATIONS_PER_PLAYER * MAX_PLAYERS &&
                  PLAYERS_AIR_DOWN == PLAYERS_AIR_UP + MAX_PLAYERS && PLAYERS_AIR == PLAYERS_AIR_DOWN + MAX_PLAYERS &&
                  PLAYERS_PRESTIGE_UP == PLAYERS_AIR + MAX_PLAYERS &&
                  PLAYERS_PRESTIGE_DOWN == PLAYERS_PRESTIGE_UP + MAX_PLAYERS &&
                  PLAYERS_PRESTIGE == PLAYERS_PRESTIGE_DOWN + MAX_PLAYERS &&
                  PLAYERS_NEXT == PLAYERS_PRESTIGE + MAX_PLAYERS && PLAYERS_ENTRIES == PLAYERS_NEXT + 1,
              "one name per entry");
// Runs parallel to the list by index. The bar entries and the arrows are never given a kind and
// stay 0.
static uint8_t sPlayersHighlights[PLAYERS_ENTRIES];

static int RowTop(int slot) { return ROW_TOP + ROW_STEP * slot; }

// The panel under an entry, so a highlight or an old value goes.
static void RestorePanel(int index) {
    // The target is just the entry's rectangle, and the full background is drawn into it shifted
    // by the entry's corner, so the piece that shows lines up with the panel around it.
    const Hotspot& h = sPlayersList[index];
    DrawTarget t = {h.left, h.top, h.right, h.bottom, gBackBuffer};
    DrawShape(&t, &gStartBackgroundShapes, 0, -h.left, -h.top);
}

// A dark field with a thin edge, or a double bright one when checked (fills take an exclusive right and bottom).
static void DrawField(const Hotspot& h) {
    // Hotspot edges are inclusive, hence the + 1.
    int l = h.left, t = h.top, r = h.right + 1, b = h.bottom + 1;
    FillRectColor(l, t, r, b, ColorToPixel(FIELD_COLOUR));
    bool checked = h.flags & HOTSPOT_CHECKED;
    uint16_t edge = ColorToPixel(checked ? CHECK_COLOUR : EDGE_COLOUR);
    // Each pass draws one closed ring a pixel further in, so a checked field gets two.
    for (int k = 0; k < (checked ? 2 : 1); k++) {
        FillRectColor(l + k, t + k, r - k, t + k + 1, edge);
        FillRectColor(l + k, b - k - 1, r - k, b - k, edge);
        FillRectColor(l + k, t + k, l + k + 1, b - k, edge);
        FillRectColor(r - k - 1, t + k, r - k, b - k, edge);
    }
}

// Countries count from 1 and flag shapes from 0, so country 1 uses shape 0. Country 0 draws
// nothing, which leaves the eraser box and unused positions empty.
static void DrawFlagIn(const Hotspot& h, int nation) {
    if (nation > 0)
        DrawShape(&gScreenTarget, &gFlagShapes, nation - 1, h.left + FLAG_IN_X, h.top + FLAG_IN_Y);
}

static void PrintInField(const Hotspot& h, int value) {
    DrawTarget t = {h.left + 7, h.top + 6, h.right - 7, h.bottom - 5, gBackBuffer};
    SelectTextColor(h.flags & HOTSPOT_GREYED ? EDGE_COLOUR : VALUE_COLOUR);
    PrintCentered(0, 0, t.right - t.left, t.bottom - t.top, &t, "%d", value);
}

static void DrawPaletteBox(int index) {
    const Hotspot& h = sPlayersList[index];
    DrawField(h);
    DrawFlagIn(h, index - PLAYERS_PALETTE);
}

static void DrawCountBox(int index) {
    const Hotspot& h = sPlayersList[index];
    DrawField(h);
    PrintInField(h, index - PLAYERS_COUNT + 1);
}

static void DrawCountryBox(int index) {
    const Hotspot& h = sPlayersList[index];
    // The four slots of one position lie together in the list. Entry 51 is 9 past the start: 9 % 4
    // is slot 1 and 9 / 4 is position 2.
    int slot = (index - PLAYERS_COUNTRY) % MAX_PLAYERS, position = (index - PLAYERS_COUNTRY) / MAX_PLAYERS;
    DrawField(h);
    if (Playing(slot))
        DrawFlagIn(h, gScenarioHeader.players[slot].nations[position]);
}

static void DrawValueBox(int index) {
    const Hotspot& h = sPlayersList[index];
    // One callback serves two separate index ranges, air points below PLAYERS_PRESTIGE and
    // prestige from there on. A free slot keeps its field but shows no number.
    bool air = index < PLAYERS_PRESTIGE;
    int slot = index - (air ? PLAYERS_AIR : PLAYERS_PRESTIGE);
    DrawField(h);
    if (!Playing(slot))
        return;
    const PlayerSetup& s = gScenarioHeader.players[slot];
    PrintInField(h, air ? s.maxAirPoints : int(s.startPrestige));
}

// Changes the flag only; the new look appears when the entry is next drawn.
static void MarkChecked(int index, bool on) {
    uint16_t& f = sPlayersList[index].flags;
    f = uint16_t(on ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
}

// Every state from the scenario: the bar, the check marks, what a free slot cannot use.
static void RefreshPlayersStates() {
    Hotspot* list = sPlayersList;
    RefreshEditorBar(list);
    for (int k = 0; k <= PALETTE_COUNTRIES; k++)
        MarkChecked(PLAYERS_PALETTE + k, k == gPlayersScreen.paletteCountry);
    // The playing slots are taken to run from 0 without gaps, as SetPlayingSlots leaves them, so
    // the highest one marks the count: slot 2 checks the box labelled 3.
    int highest = 0;
    for (int s = 0; s < MAX_PLAYERS; s++)
        if (gPlayerTable[s].playing)
            highest = s;
    for (int k = 0; k < MAX_PLAYERS; k++)
        MarkChecked(PLAYERS_COUNT + k, k == highest);
    SetListButtonActive(list, PLAYERS_COUNT, false); // at least two slots play
    for (int s = 0; s < MAX_PLAYERS; s++) {
        bool on = Playing(s);
        SetListButtonActive(list, PLAYERS_AIR + s, on);
        SetListButtonActive(list, PLAYERS_PRESTIGE + s, on);
        for (int side = 0; side < 2; side++) {
            SetListButtonActive(list, PLAYERS_SIDE + 2 * s + side, on);
            // A free slot shows neither side as checked, whatever side it still has stored.
            MarkChecked(PLAYERS_SIDE + 2 * s + side, on && gPlayerTable[s].side == side);
        }
        for (int n = 0; n < NATIONS_PER_PLAYER; n++)
            SetListButtonActive(list, PLAYERS_COUNTRY + s + MAX_PLAYERS * n, on);
    }
    // The next screen opens on player 0, so that slot must be playing and have a country first.
    SetListButtonActive(list, PLAYERS_NEXT, Playing(0) && gScenarioHeader.players[0].nations[0] != 0);
}

// Tests the index ranges in ascending order. Both arrows of a stepper are handled together, and
// the value boxes have no click callback.
static void ClickPlayersEntry() {
    int e = gActiveButton;
    bool changed = false, full = true;
    if (e >= PLAYERS_PALETTE && e < PLAYERS_COUNT) {
        gPlayersScreen.paletteCountry = int8_t(e - PLAYERS_PALETTE);
        changed = true;
    } else if (e > PLAYERS_COUNT && e < PLAYERS_SIDE) {
        // SetPlayingSlots comes first in the condition, so it runs even without a map. The hex
        // flags are redrawn only if a hex changed and a map is loaded. Entry 32 asks for 32 - 30 +
        // 1 = 3 slots.
        if (SetPlayingSlots(e - PLAYERS_COUNT + 1) && gCurrentMap >= 0)
            RedrawHexFlags(true);
        changed = true;
    } else if (e >= PLAYERS_SIDE && e < PLAYERS_COUNTRY) {
        // Two entries for each slot: entry 39 is 5 past the start, so slot 2 and side 1.
        changed = SetSlotSide((e - PLAYERS_SIDE) / 2, (e - PLAYERS_SIDE) % 2);
    } else if (e >= PLAYERS_COUNTRY && e < PLAYERS_AIR_UP) {
        changed = ClickSlotCountry((e - PLAYERS_COUNTRY) % MAX_PLAYERS, (e - PLAYERS_COUNTRY) / MAX_PLAYERS);
    } else if (e >= PLAYERS_AIR_UP && e < PLAYERS_AIR) {
        // The up and down arrows are two neighbouring blocks of four, so the remainder is the slot
        // in both. Entry 68 is 6 past the start: slot 2, and down because it isn't below 66.
        int slot = (e - PLAYERS_AIR_UP) % MAX_PLAYERS;
        if (StepMaxAirPoints(slot, e < PLAYERS_AIR_DOWN))
            RedrawHotspot(PLAYERS_AIR + slot);
        // The value box has already been redrawn, and a step affects no check mark or active
        // state.
        full = false;
    } else if (e >= PLAYERS_PRESTIGE_UP && e < PLAYERS_PRESTIGE) {
        int slot = (e - PLAYERS_PRESTIGE_UP) % MAX_PLAYERS;
        if (StepStartPrestige(slot, e < PLAYERS_PRESTIGE_DOWN))
            RedrawHotspot(PLAYERS_PRESTIGE + slot);
        full = false;
    }
    if (changed && full) {
        RefreshPlayersStates();
        RequestRedraw(true);
    }
}

static void ClickNext() {
    // Set before the mode changes, so the next screen starts with the first slot.
    gCurrentPlayer = 0;
    SetGameMode(GAME_MODE_EDITOR_PLAYER_HEXES, true);
}

// Takes a size and stores inclusive edges, so a width of 40 at x 119 ends at 158. Every entry
// restores the panel behind it before it is drawn.
static Hotspot Entry(uint16_t flags, int l, int t, int w, int h, int picture, int help, void (*after)(int),
                     void (*click)()) {
    return {flags,
            int16_t(l),
            int16_t(t),
            int16_t(l + w - 1),
            int16_t(t + h - 1),
            int16_t(picture),
            int16_t(help),
            0,
            RestorePanel,
            after,
            click,
            nullptr,
            HoverEditorScreen};
}

static void BuildPlayersList() {
    static const Hotspot BAR[EDITOR_BAR_ENTRIES] = {EDITOR_BAR};
    // An entry with a draw callback needs F; those drawn by their picture alone use B and pass a
    // null callback.
    constexpr uint16_t B = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE;
    constexpr uint16_t F = B | HOTSPOT_DRAW_AFTER;
    Hotspot* l = sPlayersList;
    uint8_t* kinds = sPlayersHighlights;
    for (int e = 0; e < EDITOR_BAR_ENTRIES; e++)
        l[e] = BAR[e];
    for (int k = 0; k <= PALETTE_COUNTRIES; k++) {
        // Ten boxes to a row: country 13 goes to column 3 of the second row, at 287, 196. Country
        // k uses help text k - 1, since the eraser has taken place 0.
        l[PLAYERS_PALETTE + k] = Entry(F, PALETTE_X[k % PALETTE_ROW], PALETTE_Y[k / PALETTE_ROW], BOX_W, BOX_H, -1,
                                       k ? k - 1 : HELP_ERASER, DrawPaletteBox, ClickPlayersEntry);
        kinds[PLAYERS_PALETTE + k] = HIGHLIGHT_CHOICE;
    }
    for (int s = 0; s < MAX_PLAYERS; s++) {
        int y = RowTop(s);
        l[PLAYERS_COUNT + s] = Entry(F, 119, y, BOX_W, VALUE_H, -1, -1, DrawCountBox, ClickPlayersEntry);
        kinds[PLAYERS_COUNT + s] = HIGHLIGHT_BUTTON;
        for (int side = 0; side < 2; side++) {
            l[PLAYERS_SIDE + 2 * s + side] = Entry(B, side ? 207 : 172, y, 30, 30, SIDE_PICTURE + side,
                                                   HELP_SIDE + side, nullptr, ClickPlayersEntry);
            kinds[PLAYERS_SIDE + 2 * s + side] = HIGHLIGHT_BUTTON;
        }
        for (int n = 0; n < NATIONS_PER_PLAYER; n++) {
            l[PLAYERS_COUNTRY + s + MAX_PLAYERS * n] =
                Entry(F, COUNTRY_X[n], y, BOX_W, BOX_H, -1, n ? HELP_OTHER_COUNTRY : HELP_MAIN_COUNTRY, DrawCountryBox,
                      ClickPlayersEntry);
            kinds[PLAYERS_COUNTRY + s + MAX_PLAYERS * n] = HIGHLIGHT_CHOICE;
        }
        // Centres the 10-pixel arrow on the 26-pixel value box, 8 pixels below the row's top.
        int arrowY = y + (VALUE_H - ARROW_H) / 2;
        l[PLAYERS_AIR_UP + s] =
            Entry(B, 478, arrowY, ARROW_W, ARROW_H, RAISE_PICTURE, HELP_AIR_UP, nullptr, ClickPlayersEntry);
        l[PLAYERS_AIR_DOWN + s] =
            Entry(B, 542, arrowY, ARROW_W, ARROW_H, LOWER_PICTURE, HELP_AIR_DOWN, nullptr, ClickPlayersEntry);
        l[PLAYERS_AIR + s] = Entry(F, 498, y, 41, VALUE_H, -1, -1, DrawValueBox, nullptr);
        kinds[PLAYERS_AIR + s] = HIGHLIGHT_VALUE;
        l[PLAYERS_PRESTIGE_UP + s] =
            Entry(B, 561, arrowY, ARROW_W, ARROW_H, RAISE_PICTURE, HELP_PRESTIGE_UP, nullptr, ClickPlayersEntry);
        l[PLAYERS_PRESTIGE_DOWN + s] =
            Entry(B, 643, arrowY, ARROW_W, ARROW_H, LOWER_PICTURE, HELP_PRESTIGE_DOWN, nullptr, ClickPlayersEntry);
        l[PLAYERS_PRESTIGE + s] = Entry(F, 581, y, 60, VALUE_H, -1, -1, DrawValueBox, nullptr);
        kinds[PLAYERS_PRESTIGE + s] = HIGHLIGHT_WIDE_VALUE;
    }
    l[PLAYERS_NEXT] = Entry(B, 633, 480, 26, 26, NEXT_PICTURE, HELP_NEXT, nullptr, ClickNext);
    kinds[PLAYERS_NEXT] = HIGHLIGHT_BUTTON;
    l[PLAYERS_ENTRIES] = {HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    l[PLAYERS_ENTRIES + 1] = {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}

static void InitEditPlayersScreen() {
    gEditorActive = true;
    SetHotspotList(sPlayersList);
    SetEditorHighlights(sPlayersHighlights, PLAYERS_ENTRIES);
    // Coming back from a timed wait or a text entry resumes the same visit, so the palette choice
    // is kept. The list and highlights above are set in either case.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    gPlayersScreen.paletteCountry = 0;
    RefreshPlayersStates();
    ApplySideOffense();
}

static void DrawEditPlayersScreen() {
    // Single boxes are redrawn by RedrawHotspot when clicked, so there is nothing to do here
    // unless the whole screen is due.
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, 0, 0, 0);
    for (int k = 0; k < 6; k++)
        DrawShape(&gScreenTarget, &gEditorHeadingShapes, k, HEADING_XY[k][0], HEADING_XY[k][1]);
    DrawHotspotList(sPlayersList);
    // Cleared here once all is drawn, or the next call would paint the whole screen again.
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    ResetEditorHover();
}

void RegisterPlayersScreen() {
    // The list must be filled before the mode can be entered, since the init function hands it to
    // the engine as it is.
    BuildPlayersList();
    RegisterGameMode(GAME_MODE_EDITOR_PLAYERS, InitEditPlayersScreen, DrawEditPlayersScreen, LeaveEditor, PreGameProc);
}
