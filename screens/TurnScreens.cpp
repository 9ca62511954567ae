// TurnScreens.cpp -- the turn information screen, the result screen and the final map, with the long date
#include "screens/TurnScreens.h"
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
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "world/Dossier.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include "screens/CampaignFlow.h"
#include "screens/LoadSave.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include <cstdio>
#include <cstring>
#include <sodium.h>

// Shows the panels between turns and at a scenario's end, and holds the text and date formatting
// they need. The init routines draw the map with a panel over it and save that picture; the draw
// routines restore it and print the current values on top. FullScreenButton is the common way out
// and picks the next mode from the current one and the kind of game. gTurnScreens carries what
// must last between calls: the tip, the scroll last drawn and whether the panel opens a turn.
TurnScreensState gTurnScreens;

enum {
    GUI_SIDE_NAMES = 32,
    RESULT_PANEL_FRAME = 0,
    LINE_SIZE = 256,
    DELAYED_PRESS_MS = 1000,
    GUI_LEVEL_REACHED = 79,
    GUI_HEXES_FOR_LEVEL = 82,
    GUI_ONE_HEX_FOR_LEVEL = 173,
    GUI_SIDE_TURN_LINE = 220,
    GUI_WEATHER_LINE = 316,
    GUI_AIR_SUPREMACY_LINE = 509
};

// ---- Texts -------------------------------------------------------------------------------------

void FormatText(char* out, size_t size, const char* fmt, const char* const* strs, int strCount, const int* ints,
                int intCount) {
    // Strings and numbers are taken from separate lists, each in its own order, so a translated
    // text may put %s and %d in a different sequence. A placeholder with no value left is copied
    // as it stands: "%d of %d" with the single number 3 gives "3 of %d".
    if (!out || size == 0)
        return;
    size_t n = 0;
    int s = 0, d = 0;
    // Stops one byte short of the size, which keeps room for the closing zero; longer text is cut
    // off.
    auto put = [&](const char* text, size_t len) {
        for (size_t i = 0; i < len && n + 1 < size; i++)
            out[n++] = text[i];
    };
    for (const char* p = fmt ? fmt : ""; *p; p++) {
        char number[16];
        if (p[0] == '%' && p[1] == '%') {
            put("%", 1);
            p++;
        } else if (p[0] == '%' && p[1] == 's' && s < strCount) {
            const char* text = strs[s++];
            put(text ? text : "", text ? strlen(text) : 0);
            p++;
        } else if (p[0] == '%' && p[1] == 'd' && d < intCount) {
            put(number, size_t(snprintf(number, sizeof number, "%d", ints[d++])));
            p++;
        } else {
            put(p, 1);
        }
    }
    out[n] = 0;
}

// Rows are English, German and French, the order FormatLongDate selects by. Accented letters are
// single bytes written as hex escapes. The French December is split in two literals because the
// letters c and e after the escape would otherwise be read as more hex digits.
static const char* const MONTHS[3][12] = {
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
     "Dezember"},
    {"janvier", "f\xE9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xFBt", "septembre", "octobre", "novembre",
     "d\xE9"
     "cembre"},
};
// Same row order as MONTHS; the columns start with Sunday to match the result of Weekday.
static const char* const WEEKDAYS[3][7] = {
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
};

// 0 Sunday .. 6 Saturday, Gregorian calendar.
static int Weekday(int day, int month, int year) {
    static const int OFFSET[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day falls at the end of the
    // counted year.
    if (month < 3)
        year--;
    // For 1 September 1939: 1939 + 484 - 19 + 4 + 4 + 1 = 2413, which leaves 5 when divided by 7,
    // a Friday. The month must be 1 to 12, which FormatLongDate checks first.
    return (year + year / 4 - year / 100 + year / 400 + OFFSET[month - 1] + day) % 7;
}

bool FormatLongDate(int day, int month, int year, int language, char* out, size_t size) {
    if (!out || size == 0)
        return false;
    // Emptied before the checks, so a caller that ignores the result, as DrawScenarioInfoScreen
    // does, prints nothing for a bad date.
    out[0] = 0;
    // The month is checked first, so DaysInMonth and the name tables see only 1 to 12.
    if (month < 1 || month > 12 || year < 1 || day < 1 || day > DaysInMonth(month, year))
        return false;
    // 7 is German and 12 is French, as in the Windows primary language numbers; everything else
    // falls back to English. The same day reads "Friday, September 1, 1939", "Freitag, 1.
    // September 1939" or "vendredi 1 septembre 1939".
    int l = language == 7 ? 1 : language == 12 ? 2 : 0;
    const char* w = WEEKDAYS[l][Weekday(day, month, year)];
    const char* m = MONTHS[l][month - 1];
    if (l == 0)
        snprintf(out, size, "%s, %s %d, %d", w, m, day, year);
    else if (l == 1)
        snprintf(out, size, "%s, %d. %s %d", w, day, m, year);
    else
        snprintf(out, size, "%s %d %s %d", w, day, m, year);
    return true;
}

const char* SideName(int side) { return GetText(TEXT_GUI, GUI_SIDE_NAMES + (side == 1 ? 1 : 0)); }

// A player number outside the table gets side 0's name instead of being passed to GetPlayerSide.
const char* PlayerSideName(int player) {
    return SideName(player >= 0 && player < MAX_PLAYERS ? GetPlayerSide(player) : 0);
}

// ---- Background --------------------------------------------------------------------------------

static void DrawInfoBackground() {
    // The map view is drawn again only when a redraw is pending or the map has scrolled since it
    // was last drawn here. The objects and the panel are drawn on every call.
    if (gRedrawNeeded || gTurnScreens.backgroundScrollX != gMapScrollX ||
        gTurnScreens.backgroundScrollY != gMapScrollY) {
        gTurnScreens.backgroundScrollX = int16_t(gMapScrollX);
        gTurnScreens.backgroundScrollY = int16_t(gMapScrollY);
        DrawMapView(gMapScrollX, gMapScrollY, true);
    }
    DrawMovingObjects();
    CallSeam(gSeams.clearScreenBars);
    if (!DrawShape(&gScreenTarget, &gBriefShapes, RESULT_PANEL_FRAME, 134, 193))
        DebugPrint("ERROR : Drawing the winner shape failed \n");
    gDirtyOverflow = 1;
    // Saved without any text on the panel, so the draw routines can restore it and print afresh
    // without the old lines showing through.
    SaveScreen();
}

// ---- Information screen ------------------------------------------------------------------------

static Hotspot sInfoList[] = {
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, FullScreenButton, FullScreenButton, nullptr},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sInfoList / sizeof sInfoList[0] == TURN_INFO_ENTRIES + 1, "one name per entry");

static void InitScenarioInfoScreen() {
    SetHotspotList(sInfoList);
    // DoDelayedPress waits in that mode while this panel is up; coming back from it keeps the same
    // background and the same tip.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT)
        return;
    NoteGameInPlay(true);
    DrawInfoBackground();
    // A local pick: the shared dice stream must not move for a tip.
    bool any = gTipCount > 0 && sodium_init() >= 0;
    // Gives an index from 0 to gTipCount - 1, or -1 when there are no tips or the library failed
    // to start. It is picked here and not while drawing, so that redraws show the same tip.
    gTurnScreens.tipIndex = int16_t(any ? int(randombytes_uniform(uint32_t(gTipCount))) : -1);
}

// The header holds side 1's percentage, and side 0 gets the rest: a value of 30 shows as 30 for
// side 1 and 70 for side 0.
static int AirSupremacy(int side) {
    if (side == 1)
        return gScenarioHeader.airSupremacy;
    return side == 0 ? 100 - gScenarioHeader.airSupremacy : 0;
}

static void PrintBox(int box, int textId, const char* const* strs, int strCount, const int* ints, int intCount) {
    char line[LINE_SIZE];
    // The finished line is passed on as an argument to "%s", so a percent sign in it is not read
    // as a placeholder. Lines are cut at 255 characters.
    FormatText(line, sizeof line, GetText(TEXT_GUI, textId), strs, strCount, ints, intCount);
    PrintTextBox(box, "%s", line);
}

static void PrintCampaignLevels() {
    const char* names[3] = {GetText(TEXT_GUI, GUI_DECISIVE_VICTORY), GetText(TEXT_GUI, GUI_VICTORY),
                            GetText(TEXT_GUI, GUI_MARGINAL_VICTORY)};
    // A first hex count other than zero means the levels are won by holding victory hexes;
    // otherwise they depend on the turn reached.
    if (gScenarioHeader.victoryHexes[0] != 0) {
        int held = CountHeldVictoryHexes(gPlayerTable[0].side);
        if (held == HELD_OWN_HEX_LOST)
            return;
        // A line of its own for each level, reached and missing: the level names are "wins ..." phrases.
        for (int g = 0; g < 3; g++) {
            int n = gScenarioHeader.victoryHexes[g];
            // The levels are tested from the best down, and the first one reached ends the list.
            // With needs of 10, 7 and 5 and 7 hexes held, the first line reports 3 missing, the
            // second reports its level reached, and no third line is printed.
            if (held >= n) {
                PrintBox(176 + g, GUI_LEVEL_REACHED + g, nullptr, 0, nullptr, 0);
                return;
            }
            int missing = n - held;
            // Each kind of line has three consecutive texts, one per level, so g is added to the
            // text number as well as to the box.
            PrintBox(176 + g, (missing == 1 ? GUI_ONE_HEX_FOR_LEVEL : GUI_HEXES_FOR_LEVEL) + g, nullptr, 0, &missing,
                     1);
        }
        return;
    }
    for (int g = 0; g < 3; g++) {
        int t = gScenarioHeader.victoryTurns[g];
        PrintTextBox(176 + g, "%s", names[g]);
        // A level without a turn limit shows its name alone.
        if (t == 0)
            continue;
        // The current turn is counted in: with a limit of 10, turn 8 leaves 3, turn 10 leaves 1
        // and reads as the last turn, and turn 11 shows a dash.
        int left = t - int(gTurn) + 1;
        if (int(gTurn) > t)
            PrintTextBox(179 + g, "-");
        else if (left == 1)
            PrintTextBox(179 + g, "%s", GetText(TEXT_GUI, GUI_LAST_TURN));
        else
            PrintTextBox(179 + g, "%d %s", left, GetText(TEXT_GUI, GUI_TURNS_LEFT));
    }
}

static void DrawScenarioInfoScreen() {
    gFullRedraw = 0;
    SelectTextColor(COLOUR_LIGHT_GREEN);
    CallSeam(gSeams.clearScreenBars);
    RestoreScreen();
    PrintTextBox(172, "%s", GetText(TEXT_SCENARIO, gScenarioHeader.title));

    // The number is used as an index into gPlayerTable below, so a value outside the table is
    // replaced by 0.
    int player = gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : 0;
    const char* sideName = PlayerSideName(player);
    int turns[2] = {int(gTurn), int(gScenarioHeader.totalTurns)};
    PrintBox(173, GUI_SIDE_TURN_LINE, &sideName, 1, turns, 2);

    char date[LINE_SIZE];
    // The header counts years from 1900, so 39 becomes 1939.
    FormatLongDate(gScenarioHeader.day, gScenarioHeader.month, gScenarioHeader.year + 1900, gLanguageId, date,
                   sizeof date);
    PrintTextBox(174, "%s", date);

    // The value is added to a text number, so one outside the known range is shown as fair weather
    // and not as some unrelated text.
    int weather = gWeather >= WEATHER_FAIR && gWeather <= WEATHER_SNOW ? gWeather : WEATHER_FAIR;
    const char* words[2] = {GetText(TEXT_GUI, GUI_WEATHER_NAME_BASE + weather),
                            GetText(TEXT_GUI, GUI_MORNING + (gSameDayTurn ? 1 : 0))};
    if (weather == WEATHER_RAIN || weather == WEATHER_SNOW)
        SelectTextColor(COLOUR_FLAME);
    PrintBox(175, GUI_WEATHER_LINE, words, 2, nullptr, 0);
    SelectTextColor(COLOUR_LIGHT_GREEN);

    int air = AirSupremacy(gPlayerTable[player].side);
    PrintBox(182, GUI_AIR_SUPREMACY_LINE, nullptr, 0, &air, 1);
    if (gCampaignRunning)
        PrintCampaignLevels();
    SelectTextColor(COLOUR_PALE_YELLOW);
    if (gTipsOn && gTurnScreens.tipIndex >= 0 && *GetText(TEXT_TIPS, gTurnScreens.tipIndex))
        DrawMessagePanelInPlace(GetText(TEXT_TIPS, gTurnScreens.tipIndex));
}

void ShowTurnInfo(bool fromMessage) {
    // Set before the mode changes, because FullScreenButton reads it to decide whether this panel
    // may lead to deployment.
    gTurnScreens.startInfo = 1;
    SetGameMode(GAME_MODE_SCENARIO_INFO, true);
    bool remote = gMultiPlayerActive && gCurrentPlayer != gMySlot;
    // When the panel comes from a message or shows another machine's turn, it closes by itself
    // after DELAYED_PRESS_MS.
    if (fromMessage || remote)
        DoDelayedPress();
}

void ShowScenarioInfo() {
    // With this at 0 the panel is only being looked at, and FullScreenButton goes back to the map
    // without trying deployment.
    gTurnScreens.startInfo = 0;
    SetGameMode(GAME_MODE_SCENARIO_INFO, true);
}

// Waits on the platform clock with messages served, so the network and the window stay alive.
void DoDelayedPress() {
    // The mode is tested again because the panel may have been closed during the wait;
    // FullScreenButton called from another mode would take its end-of-scenario path and leave the
    // game.
    if (TimedWait(DELAYED_PRESS_MS, true) == 1 && gGameMode == GAME_MODE_SCENARIO_INFO)
        FullScreenButton();
}

// From the information panel the way leads to deployment or the map; from any other mode it leads
// out of the scenario. The campaign is tested before the network session, and the start screen is
// what remains.
void FullScreenButton() {
    if (gGameMode == GAME_MODE_SCENARIO_INFO) {
        int p = gCurrentPlayer;
        // Deployment is offered only to a person at this machine: the slot must not be played by
        // the computer, and gMySlot must name it or be -1.
        bool local = p >= 0 && p < MAX_PLAYERS && !ComputerPlaysSlot(p) && !gPlayerTable[p].computer &&
                     (gMySlot == p || gMySlot == -1);
        if (local && gTurnScreens.startInfo) {
            // Must run before gPlaceCount is read. With nothing to place, control falls through to
            // the map.
            BuildPlaceTable(p);
            if (gPlaceCount != 0) {
                // On the first turn the zone rule is set before deployment is entered, so it is in
                // place when that mode starts.
                if (gTurn == 1)
                    gDeployZoneRule = 1;
                SetGameMode(GAME_MODE_DEPLOY, true);
                return;
            }
        }
        SetGameMode(GAME_MODE_MAP, true);
        return;
    }
    if (gCampaignRunning) {
        LeaveCampaignScenario();
        return;
    }
    // A closed session sends the set-up screen on to the start screen.
    if (gMultiPlayerActive) {
        gStayInSession = 1;
        SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, true);
        return;
    }
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

// ---- Result screen -----------------------------------------------------------------------------

static void HoverResultScreen() { ShowHotspotHelp(); }

static Hotspot sResultList[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 613, 318, 639, 344, 80, 324, 0, nullptr, nullptr, ViewFinalMap, nullptr,
     HoverResultScreen},
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, FullScreenButton, FullScreenButton,
     HoverResultScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sResultList / sizeof sResultList[0] == RESULT_ENTRIES + 1, "one name per entry");

void ShowScenarioResult() {
    StopTextEntry(); // a chat entry in progress ends with the scenario
    SetGameMode(GAME_MODE_SCENARIO_RESULT, true);
}

static void InitResultScreen() {
    SetHotspotList(sResultList);
    // After a wait or a yes/no box the background and the verdict from the first entry stand, and
    // CheckVictory is not run a second time.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_YES_NO)
        return;
    DrawInfoBackground();
    CheckVictory();
}

static void PrintCentred(int y, const char* text) {
    // Centres on x 399, the middle of the 800 pixel screen: a text 100 pixels wide starts at 349.
    PrintXY(399 - GetTextWidth(text) / 2, y, &gScreenTarget, "%s", text);
}

static void DrawResultScreen() {
    gFullRedraw = 0;
    SelectTextColor(COLOUR_LIGHT_GREEN);
    CallSeam(gSeams.clearScreenBars);
    RestoreScreen();
    int side = gWinningSide;
    // Without a winning side of 0 or 1, or with a result above 4, there is no name or score to
    // show, only the closing line.
    if (side >= 2 || gGameResult > 4) {
        PrintCentred(230, GetText(TEXT_GUI, GUI_BATTLE_OVER));
    } else {
        int captures = CountSideCaptures(side);
        char line[LINE_SIZE];
        PrintCentred(272, GetText(TEXT_GUI, GUI_FINAL_SCORE));
        snprintf(line, sizeof line, "%d", captures);
        PrintCentred(255, line);
        // Result 4 names the loser, which is 1 - side. Results 0 to 3 are added to
        // GUI_DECISIVE_VICTORY, so those four texts must stay consecutive and in the order of the
        // results.
        if (gGameResult == 4)
            snprintf(line, sizeof line, "%s %s", SideName(1 - side), GetText(TEXT_GUI, GUI_IS_DEFEATED));
        else
            snprintf(line, sizeof line, "%s %s", SideName(side), GetText(TEXT_GUI, GUI_DECISIVE_VICTORY + gGameResult));
        PrintCentred(230, line);
    }
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(sResultList);
    DrawScreenFrame();
}

// Shows every unit of each playing slot by raising its spotted level. This changes the units
// themselves and is not undone here, so it belongs after the scenario has ended.
void ViewFinalMap() {
    SetGameMode(GAME_MODE_FINAL_MAP, true);
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!gPlayerTable[p].playing)
            continue;
        for (Unit& u : gUnitTable[p])
            if (u.status != UNIT_FREE)
                SetSpottedLevel(&u, SPOT_IDENTIFIED);
    }
    // Comes after the loop, so the map objects are redrawn with the new spotted levels.
    HookRedrawMapObjects(false, true);
    RequestRedraw(true);
}

// Return and Space close the panel as Escape does (Space reaches us as the centring command).
static int32_t TurnPanelProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    bool key = message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_SPACE);
    bool space = message == WM_COMMAND && int(wParam & 0xFFFF) == CMD_CENTRE_ON_UNIT;
    // While the turn is not local, both keys go on to MainWndProc like any other message.
    if ((key || space) && IsLocalTurn()) {
        FullScreenButton();
        return 0;
    }
    return MainWndProc(message, wParam, lParam);
}

void RegisterTurnScreens() {
    RegisterGameMode(GAME_MODE_SCENARIO_INFO, InitScenarioInfoScreen, DrawScenarioInfoScreen, FullScreenButton,
                     TurnPanelProc);
    RegisterGameMode(GAME_MODE_SCENARIO_RESULT, InitResultScreen, DrawResultScreen, FullScreenButton, TurnPanelProc);
    // Through these hooks, code that includes only world/Hooks.h can open the two panels without
    // knowing the screens.
    gHooks.showTurnInfo = ShowTurnInfo;
    gHooks.showScenarioResult = ShowScenarioResult;
}
