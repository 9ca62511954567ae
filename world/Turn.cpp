// Turn.cpp -- player slots, the turn sequence, unit selection, the viewed side, arrivals, weather and calendar
#include "world/Airpower.h"
#include "world/Turn.h"
#include "world/ScenarioVictory.h"
#include "platform/Diag.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Spotting.h"
#include "world/Supply.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstring>

PlayerSlot gPlayerTable[MAX_PLAYERS];
// Slot whose turn it is, or -1 between rounds. NextReadyUnit and SetUnitActive both work on it, so
// it has to be set before they are called.
int16_t gCurrentPlayer = -1;
int16_t gSelectedUnit = -1;
uint16_t gTurn = 0;
uint8_t gSameDayTurn = 0;
uint8_t gViewSide = VIEW_SIDE_NONE;
int16_t gViewPlayer = 0;
int32_t gWeather = WEATHER_FAIR;
int16_t gWeatherDaysLeft = 0;
// Rain or snow chosen once when a bad spell starts. It is kept while the sky is merely overcast,
// so one spell does not switch between the two.
int32_t gPendingPrecipitation = 0;
// Set by StartFirstRound and used up by the next StartNewRound, which then leaves the turn number
// and date alone.
uint8_t gFirstTurn = 0;
uint8_t gGameResult = 255;
ArrivalRecord gArrivals[MAX_PLAYERS];

// Indexed by [zone][month - 1]. Read it through GetClimate, which keeps both indexes in range.
const ClimateEntry gClimateTable[CLIMATE_ZONES][12] = {
    {{20, 2, 0, 10},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {20, 2, 0, 10},
     {25, 2, 0, 10},
     {30, 2, 0, 0},
     {25, 2, 0, 10},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {20, 2, 0, 0}},
    {{3, 5, 0, 70},
     {7, 5, 0, 50},
     {5, 5, 0, 60},
     {4, 5, 0, 80},
     {3, 5, 0, 70},
     {5, 5, 0, 60},
     {3, 5, 0, 80},
     {5, 5, 0, 60},
     {5, 5, 0, 50},
     {4, 5, 0, 85},
     {5, 5, 0, 50},
     {10, 5, 0, 40}},
    {{5, 5, 10, 60},
     {5, 5, 1, 40},
     {5, 5, 0, 50},
     {5, 5, 0, 60},
     {8, 5, 0, 50},
     {10, 3, 0, 40},
     {12, 2, 0, 60},
     {12, 2, 0, 50},
     {10, 5, 0, 40},
     {5, 5, 0, 60},
     {5, 5, 5, 50},
     {5, 7, 10, 45}},
    {{3, 7, 100, 60},
     {4, 6, 100, 60},
     {5, 5, 60, 50},
     {5, 5, 20, 60},
     {10, 5, 0, 50},
     {12, 5, 0, 20},
     {12, 5, 0, 20},
     {12, 5, 0, 20},
     {10, 5, 0, 20},
     {5, 5, 40, 60},
     {4, 5, 80, 50},
     {3, 7, 100, 40}},
    {{3, 7, 100, 80},
     {4, 6, 90, 70},
     {5, 5, 85, 50},
     {5, 5, 70, 50},
     {10, 5, 20, 40},
     {12, 5, 1, 20},
     {12, 5, 1, 20},
     {12, 5, 1, 20},
     {10, 5, 20, 40},
     {5, 5, 90, 50},
     {4, 6, 100, 70},
     {3, 7, 100, 80}},
};

static const int DAYS_PER_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Fields are read in the order WritePlayerSlot writes them. A field added, moved or resized in one
// must change in the other, along with PLAYER_SLOT_SIZE, or all fields after it shift.
void ReadPlayerSlot(ByteReader& from, PlayerSlot& s) {
    uint8_t image[PLAYER_SLOT_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    s.playing = ReadI8(r);
    s.done = ReadU8(r);
    s.computer = ReadU8(r);
    s.zero = ReadU8(r);
    s.side = ReadU8(r);
    s.aiStance = ReadU8(r);
    for (uint16_t& v : s.queuedMissions)
        v = ReadU16(r);
    for (uint16_t& v : s.missionExperience)
        v = ReadU16(r);
    s.airPointsSpent = ReadU16(r);
    for (uint16_t& v : s.aircraftLosses)
        v = ReadU16(r);
}

void WritePlayerSlot(ByteWriter& w, const PlayerSlot& s) {
    WriteI8(w, s.playing);
    WriteU8(w, s.done);
    WriteU8(w, s.computer);
    WriteU8(w, s.zero);
    WriteU8(w, s.side);
    WriteU8(w, s.aiStance);
    for (uint16_t v : s.queuedMissions)
        WriteU16(w, v);
    for (uint16_t v : s.missionExperience)
        WriteU16(w, v);
    WriteU16(w, s.airPointsSpent);
    for (uint16_t v : s.aircraftLosses)
        WriteU16(w, v);
}

static bool ValidSlot(int slot) { return slot >= 0 && slot < MAX_PLAYERS; }

// Sets only these four fields. The computer flag, queued missions, experience and losses keep what
// the slot held before, so call ClearPlayerTable first for a fresh game.
bool SetPlayerSlot(int slot, int side, int aiStance) {
    if (!ValidSlot(slot))
        return false;
    PlayerSlot& s = gPlayerTable[slot];
    s.playing = 1;
    s.done = 0;
    s.side = uint8_t(side);
    s.aiStance = uint8_t(aiStance);
    return true;
}

void ClearPlayerTable() { memset(gPlayerTable, 0, sizeof gPlayerTable); }

// Ready: on the map, may still move, and not set aside by its player.
static bool IsReadyUnit(int player, int index) {
    const Unit* u = GetUnitPtr(player, index);
    return u && u->status == UNIT_ON_MAP && (u->flags & UNIT_MAY_MOVE) && !(u->flags & UNIT_SKIP_READY);
}

bool HasAnotherReadyUnit() {
    if (!ValidSlot(gCurrentPlayer))
        return false;
    for (int i = 0; i < UNITS_PER_PLAYER; i++)
        if (i != gSelectedUnit && IsReadyUnit(gCurrentPlayer, i))
            return true;
    return false;
}

// With no valid selection the last index stands in, so NextReadyUnit's first step wraps round to
// unit 0.
static int SelectionOrLast() {
    return gSelectedUnit >= 0 && gSelectedUnit < UNITS_PER_PLAYER ? gSelectedUnit : UNITS_PER_PLAYER - 1;
}

int NextReadyUnit() {
    if (!ValidSlot(gCurrentPlayer))
        return -1;
    int sel = SelectionOrLast();
    // Visits every other unit once, wrapping past the end. The selected unit is tested only after
    // the loop, so it is returned only when no other is ready.
    for (int k = 1; k < UNITS_PER_PLAYER; k++) {
        int i = (sel + k) % UNITS_PER_PLAYER;
        if (IsReadyUnit(gCurrentPlayer, i))
            return i;
    }
    return IsReadyUnit(gCurrentPlayer, sel) ? sel : -1;
}

int PreviousReadyUnit() {
    if (ValidSlot(gCurrentPlayer)) {
        int sel = SelectionOrLast();
        for (int k = 1; k < UNITS_PER_PLAYER; k++) {
            // Adding UNITS_PER_PLAYER keeps the left side of % from going negative: from unit 0,
            // one step back gives the last unit.
            int i = (sel - k + UNITS_PER_PLAYER) % UNITS_PER_PLAYER;
            if (IsReadyUnit(gCurrentPlayer, i))
                return i;
        }
    }
    // Unlike NextReadyUnit, a failed search also clears the selection.
    gSelectedUnit = -1;
    return -1;
}

// Selects a unit of the current player and prepares its undo state and move maps. It fails,
// leaving the old selection, for another player's unit or one GetUnitPtr does not find. With
// fromMessage set, the selection came from another machine and is not sent out again.
bool SetUnitActive(int player, int unit, bool show, bool fromMessage) {
    Unit* u = GetUnitPtr(player, unit);
    if (player != gCurrentPlayer || !u) {
        DebugPrint("SetUnitActive FAILED for unit[%d][%d] \n", player, unit);
        return false;
    }
    if (!fromMessage)
        HookSendSetActiveUnit(player, unit);
    gSelectedUnit = int16_t(unit);
    SaveUndoState(u);
    FillMoveMaps(u, 255, 255);
    // The view follows only a person's unit on the viewed side; selections by the computer or
    // another side leave it where it is.
    if (show && !gPlayerTable[player].computer && gPlayerTable[player].side == gViewSide)
        HookCentreViewOnObject(u->mapObject);
    HookRedrawMapObjects(false, true);
    gUndoAllowed = 0;
    return true;
}

static bool IsPersonSlot(int slot) { return gPlayerTable[slot].playing == 1 && !gPlayerTable[slot].computer; }

// Chooses whose eyes the map is seen through when player takes the turn. In a network game that is
// always this machine's own slot. Otherwise a person sees their own side, and during a computer's
// turn the view goes to a person on the same side, or else to the first person found.
void SetViewSide(int player) {
    if (gMultiPlayerActive) {
        if (ValidSlot(gMySlot)) {
            gViewSide = gPlayerTable[gMySlot].side;
            gViewPlayer = int16_t(gMySlot);
        }
        return;
    }
    if (!ValidSlot(player))
        return;
    if (!gPlayerTable[player].computer) {
        gViewSide = gPlayerTable[player].side;
        gViewPlayer = int16_t(player);
        return;
    }
    int found = -1;
    for (int i = 0; i < MAX_PLAYERS && found < 0; i++)
        if (IsPersonSlot(i) && gPlayerTable[i].side == gPlayerTable[player].side)
            found = i;
    for (int i = 0; i < MAX_PLAYERS && found < 0; i++)
        if (IsPersonSlot(i))
            found = i;
    if (found >= 0) {
        gViewSide = gPlayerTable[found].side;
        gViewPlayer = int16_t(found);
        return;
    }
    // No person plays at all: no side is viewed and the fog is lifted, so the whole game can be
    // watched. Nothing in this function turns the fog back on.
    gViewSide = VIEW_SIDE_NONE;
    gFogOfWar = 0;
    gViewPlayer = int16_t(player);
}

bool IsLocalTurn() {
    // In these modes a computer's turn passes as well; the slot test below still applies.
    bool modeSkipsTest = gGameMode == 24 || gGameMode >= 38;
    bool person = ValidSlot(gCurrentPlayer) && !gPlayerTable[gCurrentPlayer].computer;
    return (person || modeSkipsTest) && (gMySlot == -1 || gMySlot == gCurrentPlayer);
}

void EndTurn(bool fromMessage) {
    if (!fromMessage)
        StartDiceRecording();
    // A result of -1 means every playing slot has had its turn, so the round is over.
    if (StartNextPlayerTurn(fromMessage) == -1)
        StartNewRound(true, fromMessage);
    if (fromMessage) {
        if (gCurrentPlayer == gMySlot)
            HookPlaySoundEffect(2);
    } else {
        HookSendEndOfTurn();
    }
}

// Closes the current player's turn and opens that of the next playing slot not yet done, returning
// that slot. On -1 the current player stays set and EndUnitsTurn has not run for it; StartNewRound
// does that.
int StartNextPlayerTurn(bool fromMessage) {
    if (!ValidSlot(gCurrentPlayer)) {
        gCurrentPlayer = 0;
    } else {
        AutoSupplyPlayer(gCurrentPlayer);
        AddEntrenchmentForPlayer(gCurrentPlayer);
    }
    int leaving = gCurrentPlayer;
    gPlayerTable[leaving].done = 1;
    for (int k = 1; k < MAX_PLAYERS; k++) {
        int i = (leaving + k) % MAX_PLAYERS;
        if (gPlayerTable[i].playing != 1 || gPlayerTable[i].done)
            continue;
        SetViewSide(i);
        EndUnitsTurn(leaving);
        StartUnitsTurn(i);
        SpotEnemyUnits(gPlayerTable[i].side);
        gCurrentPlayer = int16_t(i);
        // Cleared first so the search starts at unit 0 and not after the previous player's unit
        // number.
        gSelectedUnit = -1;
        gSelectedUnit = int16_t(NextReadyUnit());
        SetUnitActive(i, gSelectedUnit, true, false);
        HookTurnPassed();
        HookShowTurnInfo(fromMessage);
        HookArmTurnClock();
        HookRefreshMainButtons();
        return i;
    }
    return -1;
}

// Ends the last player's turn, moves the calendar on and opens the turn of the first playing slot.
// Returns false only when checkEnd is set and the scenario is over; without checkEnd the end test,
// the weather update and the turn display are all skipped.
bool StartNewRound(bool checkEnd, bool fromMessage) {
    if (ValidSlot(gCurrentPlayer))
        EndUnitsTurn(gCurrentPlayer);
    if (gFirstTurn)
        gFirstTurn = 0;
    else
        AdvanceCalendar();
    // Also serves as the "no starter found yet" mark in the loop below.
    gCurrentPlayer = -1;
    gSelectedUnit = -1;
    for (int i = 0; i < MAX_PLAYERS; i++) {
        if (!gPlayerTable[i].playing)
            continue;
        gPlayerTable[i].done = 0;
        ReturnAirMissionPoints(i);
        PlaceArrivingUnits(i);
        // Every playing slot gets its done flag cleared, its air mission points back and its
        // arrivals placed, but only the first one starts its turn here. The others start theirs in
        // StartNextPlayerTurn.
        if (gCurrentPlayer != -1)
            continue;
        gCurrentPlayer = int16_t(i);
        SetViewSide(i);
        StartUnitsTurn(i);
        // Each machine of a network game views another side, yet all must spot alike: every side in turn.
        if (gMultiPlayerActive)
            for (int p = 0; p < MAX_PLAYERS; p++)
                UpdateSpotting(p);
        else
            UpdateSpotting(gViewPlayer);
        UpdateSpotting(i);
        SpotEnemyUnits(gPlayerTable[i].side);
        HookRefreshMainButtons();
        HookArmTurnClock();
    }
    gSelectedUnit = -1;
    gSelectedUnit = int16_t(NextReadyUnit());
    SetUnitActive(gCurrentPlayer, gSelectedUnit, true, false);
    if (!checkEnd)
        return true;
    if (IsScenarioOver()) {
        HookTurnPassed();
        HookShowScenarioResult();
        return false;
    }
    UpdateDailyWeather();
    HookTurnPassed();
    HookShowTurnInfo(fromMessage);
    return true;
}

void StartFirstRound(bool checkEnd, bool fromMessage) {
    gGameResult = 255;
    for (int i = 0; i < MAX_PLAYERS; i++) {
        if (gPlayerTable[i].playing && !gPlayerTable[i].done) {
            RefillAmmunition(i);
            EndUnitsTurn(gCurrentPlayer);
            StartUnitsTurn(i);
            SpotEnemyUnits(gPlayerTable[i].side);
        }
    }
    if (gCampaignRunning && gCampaignBlock != 0 && gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS &&
        !gPlayerTable[gCurrentPlayer].computer) {
        // The core army is prepared on the army screen; leaving it starts the first round.
        gCampaignPurchasePhase = 1;
        HookOpenCampaignPurchase();
        return;
    }
    InitWeather();
    // Both must be set before StartNewRound: without gFirstTurn it would advance the calendar and
    // open the game on turn 2.
    gTurn = 1;
    gFirstTurn = 1;
    StartNewRound(checkEnd, fromMessage);
}

// Finds who moves next in a stored player table: the first playing slot not done, searching on
// from the highest done slot and wrapping. With slots 0 and 1 playing and 0 done, the result is 1
// and lastDone is 0. If nobody is done the search starts at slot 0. A result of 0 can also mean
// that no slot qualified.
int ResumeSlotOf(const PlayerSlot* players, int* lastDone) {
    int last = -1;
    for (int i = 0; i < MAX_PLAYERS; i++)
        if (players[i].playing && players[i].done)
            last = i;
    if (lastDone)
        *lastDone = last;
    int from = last >= 0 ? last : MAX_PLAYERS - 1;
    for (int k = 1; k <= MAX_PLAYERS; k++) {
        int i = (from + k) % MAX_PLAYERS;
        if (players[i].playing && !players[i].done)
            return i;
    }
    return 0;
}

int FindResumePlayer() {
    int last = -1;
    int slot = ResumeSlotOf(gPlayerTable, &last);
    // The current player becomes the last one done, not the one returned, so StartNextPlayerTurn
    // would search on from there.
    if (last >= 0)
        gCurrentPlayer = int16_t(last);
    return slot;
}

int DaysInMonth(int month, int year) {
    if (month < 1 || month > 12)
        return 31;
    // The comparison adds one day to February in every fourth year: 29 days in 1940, 28 in 1941.
    return DAYS_PER_MONTH[month - 1] + (month == 2 && year % 4 == 0);
}

// Two turns make a day, and the flag marks the second. With firstTurnDay 1, turns 1 and 2 share a
// day and turn 3 opens a new one; otherwise turn 1 is already a second half and turn 2 opens the
// next day.
bool ComputeSameDayTurn() {
    bool odd = gTurn % 2 == 1;
    gSameDayTurn = gScenarioHeader.firstTurnDay == 1 ? !odd : odd;
    return gSameDayTurn;
}

void AdvanceCalendar() {
    gTurn++;
    if (ComputeSameDayTurn())
        return;
    // The running date is kept in the scenario header itself, so CurrentClimate follows the month
    // as play goes on.
    ScenarioHeader& h = gScenarioHeader;
    h.day++;
    if (h.day > DaysInMonth(h.month, h.year)) {
        h.day = 1;
        h.month++;
        if (h.month > 12) {
            h.month = 1;
            h.year++;
        }
    }
}

// A bad month gives a fixed mild entry, while a zone out of range is moved to the nearest valid
// one.
ClimateEntry GetClimate(int zone, int month) {
    if (month < 1 || month > 12)
        return ClimateEntry{3, 3, 1, 1};
    if (zone < 0)
        zone = 0;
    if (zone >= CLIMATE_ZONES)
        zone = CLIMATE_ZONES - 1;
    return gClimateTable[zone][month - 1];
}

static ClimateEntry CurrentClimate() { return GetClimate(gScenarioHeader.latitude, gScenarioHeader.month); }

static int32_t RollSpellPrecipitation(const ClimateEntry& e) {
    return ROLL_DICE(1, 100) <= e.snowChance ? WEATHER_SNOW : WEATHER_RAIN;
}

void InitWeather() {
    gWeather = gScenarioHeader.sky <= WEATHER_SNOW ? int32_t(gScenarioHeader.sky) : int32_t(WEATHER_FAIR);
    SetRandomSeed(gLastSeed, __LINE__, __FILE__);
    ClimateEntry e = CurrentClimate();
    // An overcast start still needs its kind of precipitation rolled; a start in rain or snow
    // keeps that kind for the whole spell.
    gPendingPrecipitation = gWeather == WEATHER_OVERCAST ? RollSpellPrecipitation(e) : gWeather;
    RollWeatherSpell(gWeather == WEATHER_FAIR ? e.fairMean : e.badMean);
    // The first round's UpdateDailyWeather already takes one off, so at least 2 keeps the opening
    // spell from ending at once.
    if (gWeatherDaysLeft < 2)
        gWeatherDaysLeft = 2;
}

// Runs once per StartNewRound that checks for the end, so gWeatherDaysLeft counts rounds, two of
// which can share a date. When it runs out, fair and bad spells swap.
void UpdateDailyWeather() {
    SetRandomSeed(gLastSeed, __LINE__, __FILE__);
    gWeatherDaysLeft--;
    ClimateEntry e = CurrentClimate();
    if (gWeatherDaysLeft <= 0) {
        if (gWeather == WEATHER_FAIR) {
            gWeather = WEATHER_OVERCAST;
            gPendingPrecipitation = RollSpellPrecipitation(e);
            RollWeatherSpell(e.badMean);
        } else {
            RollWeatherSpell(e.fairMean);
            gWeather = WEATHER_FAIR;
            gPendingPrecipitation = 0;
        }
    }
    // Rolled anew each round of a bad spell, its first included: with precipChance 70, a roll of
    // 70 or less brings the pending rain or snow, anything higher only clouds.
    if (gWeather != WEATHER_FAIR)
        gWeather = ROLL_DICE(1, 100) <= e.precipChance ? gPendingPrecipitation : WEATHER_OVERCAST;
}

void RollWeatherSpell(int mean) {
    SetRandomSeed(gLastSeed, __LINE__, __FILE__);
    int sum = 0;
    for (int i = 0; i < 4; i++)
        sum += ROLL_DICE(1, mean);
    // Four rolls of 1 to mean average 2 * mean + 2, so this averages about mean. For mean 5 the
    // sum runs from 4 to 20, giving 1 to 9, which the limits below narrow to 2 to 8.
    int days = (sum - 2) >> 1;
    int low = mean / 2, high = 2 * mean - mean / 2;
    if (days < low)
        days = low;
    if (days > high)
        days = high;
    gWeatherDaysLeft = int16_t(days);
}

// Brings in the player's due units and rewrites their arrival record from scratch, with -1 in
// unused places.
void PlaceArrivingUnits(int player) {
    if (!ValidSlot(player))
        return;
    ArrivalRecord& rec = gArrivals[player];
    rec.arrived = 0;
    for (int16_t& v : rec.units)
        v = -1;
    int recorded = 0;
    int centreCol = gMap.width / 2, centreRow = gMap.height / 2;
    for (int i = 0; i < UNITS_PER_PLAYER; i++) {
        Unit& u = gUnitTable[player][i];
        // An arrivalTurn of 0 means the unit never arrives this way. Turns already past still
        // count, so a unit that found no place is tried again next round while it stays off the
        // map.
        if (u.status != UNIT_OFF_MAP || u.arrivalTurn == 0 || u.arrivalTurn > gTurn)
            continue;
        // A unit exactly on the centre hex has no direction to it, so it gets a fixed facing.
        u.facing = u.col == centreCol && u.row == centreRow
                       ? 4
                       : int16_t((FacingFromVector(u.col, u.row, centreCol, centreRow) + 4) % FACING_COUNT);
        if (!PlaceArrivingUnit(&u))
            continue;
        rec.arrived = 1;
        // Units beyond the record's room are still placed, only not listed.
        if (recorded < MAX_ARRIVALS_RECORDED)
            rec.units[recorded++] = int16_t(i);
    }
}
