// Airpower.cpp -- air points, mission costs, air supremacy, mission experience and the mission menu's slots
#include "world/Airpower.h"
#include "world/AirMission.h"
#include "world/Equipment.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include "platform/Diag.h"

// Keeps the books of air power, with the mission type as the index into the cost table and each
// player slot's counters. Missions are paid from the scenario header's air points and booked as
// spent; losses are counted by type, and ReturnAirMissionPoints turns both into a refund and
// clears them. One supremacy byte serves both sides, so raising one side lowers the other. The
// slider functions convert between pixel rows, steps of 5 percent and prestige.
const uint8_t MISSION_COST[MISSION_TYPES] = {0, 2, 4, 4, 20, 10, 6, 4};
const int16_t MISSION_NAME_TEXT[MISSION_TYPES] = {-1, 475, 478, 479, 473, 474, 477, 476};
const uint8_t MENU_SLOT_MISSION[MISSION_MENU_SLOTS] = {MISSION_AIR_DEFENCE_STRIKE, MISSION_STRIKE, MISSION_RECON,
                                                       MISSION_COVER};

uint16_t gAirPointsUsed = 0;
uint16_t gAirPointsLeft = 0;
uint8_t gSelectedMissionSlot = MISSION_NO_SLOT;
uint8_t gMenuSlotUsable[MISSION_MENU_SLOTS] = {};

static bool ValidPlayer(int player) { return player >= 0 && player < MAX_PLAYERS; }

// The field holds an unsigned amount in 16 signed bits: 40000 is stored as -25536, and the cast to
// uint16_t brings 40000 back. An invalid player reads as 0.
int GetAirPoints(int player) {
    return ValidPlayer(player) ? int(uint16_t(gScenarioHeader.players[player].airPoints)) : 0;
}

void SetAirPoints(int player, int points) {
    if (ValidPlayer(player))
        gScenarioHeader.players[player].airPoints = int16_t(uint16_t(points < 0 ? 0 : points > 65535 ? 65535 : points));
}

int GetBaseAirPoints(int player) {
    return IsPlayingSlot(player) ? int(uint16_t(gScenarioHeader.players[player].maxAirPoints)) : 0;
}

void RollStartAirPoints() {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!IsPlayingSlot(p)) {
            SetAirPoints(p, 0);
            continue;
        }
        int base = GetBaseAirPoints(p), roll = ROLL_DICE(3, 4);
        DebugPrint("Player %d starts with %d and rolled %d\n", p, base, roll);
        SetAirPoints(p, base + roll);
    }
}

void ClearAirMissionCounters() {
    for (PlayerSlot& s : gPlayerTable) {
        for (int t = 0; t < MISSION_TYPES; t++)
            s.queuedMissions[t] = s.aircraftLosses[t] = 0;
        s.airPointsSpent = 0;
    }
}

int GetAirSupremacy(int side) {
    // The cap keeps side 0's remainder from going negative. A byte of 65 gives side 1 65 percent
    // and side 0 35.
    int level = gScenarioHeader.airSupremacy > 100 ? 100 : gScenarioHeader.airSupremacy;
    return side == 1 ? level : side == 0 ? 100 - level : 0;
}

void PayAirMission(int player, int type) {
    if (!ValidPlayer(player) || type < 0 || type >= MISSION_TYPES)
        return;
    // Pays only what is there: 3 points against a cost of 20 takes 3 and books 3, so the later
    // refund rests on points really paid.
    int points = GetAirPoints(player), pay = points < MISSION_COST[type] ? points : MISSION_COST[type];
    SetAirPoints(player, points - pay);
    int spent = gPlayerTable[player].airPointsSpent + pay;
    gPlayerTable[player].airPointsSpent = uint16_t(spent > 65535 ? 65535 : spent);
}

void ReturnAirMissionPoints(int player) {
    if (!ValidPlayer(player))
        return;
    PlayerSlot& s = gPlayerTable[player];
    // With 40 spent at 60 percent, 24 comes back; three aircraft lost at cost 10 take off 3 * 10 /
    // 10 = 3 and leave 21. Fractions are dropped for each type, so one loss at cost 2 takes off
    // nothing.
    int returned = s.airPointsSpent * GetAirSupremacy(GetPlayerSide(player)) / 100;
    s.airPointsSpent = 0;
    for (int t = 0; t < MISSION_TYPES; t++) {
        s.queuedMissions[t] = 0;
        int lossCost = s.aircraftLosses[t] * MISSION_COST[t] / 10;
        returned = lossCost < returned ? returned - lossCost : 0;
        s.aircraftLosses[t] = 0;
    }
    SetAirPoints(player, GetAirPoints(player) + returned);
}

static bool IsMissionAircraft(const Unit* u) {
    return u && u->equipment && u->equipment->equipClass == CLASS_TAC_BOMBER && u->airMission < MISSION_TYPES &&
           ValidPlayer(u->player);
}

void CountAirMissionLosses(const Unit* aircraft, int kills) {
    if (!IsMissionAircraft(aircraft) || kills <= 0)
        return;
    int v = gPlayerTable[aircraft->player].aircraftLosses[aircraft->airMission] + kills;
    gPlayerTable[aircraft->player].aircraftLosses[aircraft->airMission] = uint16_t(v > 65535 ? 65535 : v);
}

void StoreMissionExperience(const Unit* aircraft) {
    if (!IsMissionAircraft(aircraft))
        return;
    // Each strength point below 10 costs 5 experience: strength 7 with 120 stores 105.
    int lost = 5 * (10 - aircraft->strength), experience = aircraft->experience - lost;
    gPlayerTable[aircraft->player].missionExperience[aircraft->airMission] = uint16_t(experience < 0 ? 0 : experience);
}

void SetMissionAircraftExperience(Unit* aircraft) {
    if (!aircraft || !ValidPlayer(aircraft->player) || aircraft->airMission >= MISSION_TYPES)
        return;
    // Resumes from the value stored for this mission type plus one: 250 gives 251 and level 2. The
    // cap of 600 makes level 6 the highest.
    int experience = gPlayerTable[aircraft->player].missionExperience[aircraft->airMission] + 1;
    if (experience > MISSION_MAX_EXPERIENCE)
        experience = MISSION_MAX_EXPERIENCE;
    aircraft->experience = uint16_t(experience);
    aircraft->level = uint8_t(experience / 100);
}

bool UpdateAirMissionSlots(int player) {
    gSelectedMissionSlot = MISSION_NO_SLOT;
    bool any = false, queuedChosen = false;
    for (int i = 0; i < MISSION_MENU_SLOTS; i++) {
        int type = MENU_SLOT_MISSION[i];
        gMenuSlotUsable[i] = CanFlyAirMission(nullptr, type, player);
        if (!gMenuSlotUsable[i])
            continue;
        any = true;
        bool queued = gPlayerTable[player].queuedMissions[type] > 0;
        // The first usable slot is taken at once, then gives way to the first usable one with
        // queued missions; queuedChosen keeps later queued slots from replacing that one.
        if (gSelectedMissionSlot == MISSION_NO_SLOT || (queued && !queuedChosen)) {
            gSelectedMissionSlot = uint8_t(i);
            queuedChosen = queued;
        }
    }
    return any;
}

void CountAirMissionPoints(int player) {
    int used = 0;
    if (ValidPlayer(player))
        for (int t = 0; t < MISSION_TYPES; t++)
            used += gPlayerTable[player].queuedMissions[t] * MISSION_COST[t];
    int points = GetAirPoints(player);
    gAirPointsUsed = uint16_t(used > 65535 ? 65535 : used);
    gAirPointsLeft = uint16_t(points < used ? 0 : points - used);
}

int SupremacyStepTop(int step) { return SLIDER_TRACK_TOP + (20 - step) * SLIDER_STEP_PIXELS; }

// Each step covers 12 pixels, both edges included, and the scan runs up from step 0, so a shared
// edge goes to the lower step: 273 fits steps 10 and 11 and reads as 10, matching
// SupremacyStepTop(10).
int SupremacyStepOfTop(int top) {
    for (int s = 0; s <= 20; s++) {
        int lo = SupremacyStepTop(s), hi = lo + SLIDER_STEP_PIXELS;
        lo = lo < SLIDER_TRACK_TOP ? SLIDER_TRACK_TOP : lo;
        hi = hi > SLIDER_TRACK_BOTTOM ? SLIDER_TRACK_BOTTOM : hi;
        if (top >= lo && top <= hi)
            return s;
    }
    return top < SLIDER_TRACK_TOP ? 20 : 0;
}

int StartingSupremacyOfSide(int side) {
    int level = gScenarioHeader.startAirLevel > 100 ? 100 : gScenarioHeader.startAirLevel;
    return side == 1 ? level : 100 - level;
}

int HighestAffordableSupremacy(int side, int player) {
    int current = GetAirSupremacy(side) / 5;
    int cost = side >= 0 && side < 2 ? gScenarioHeader.airCost[side] : 0;
    int prestige = ValidPlayer(player) ? gPrestige[player] : 0;
    // Scans down from 100 percent, so the first step that fits is the highest. From 50 percent
    // with cost 30 and prestige 100, step 13 costs 90 and fits, giving 65.
    for (int s = 20; s > current; s--)
        if ((s - current) * cost <= prestige)
            return s * 5;
    return current * 5;
}

void BuySupremacyStep(int side, int player, int step) {
    if (side < 0 || side > 1 || step < 0 || step > 20)
        return;
    // Must be read before the byte is overwritten, or no steps would seem to have moved. When side
    // 0 goes from 50 to 60 percent, the byte becomes 40 and two steps are charged.
    int before = GetAirSupremacy(side) / 5;
    int percent = step * 5;
    gScenarioHeader.airSupremacy = uint8_t(side == 1 ? percent : 100 - percent);
    int n = step - before;
    if (n > 0)
        ChangePrestige(n * gScenarioHeader.airCost[side], player, true);
    else if (n < 0)
        ChangePrestige(-n * gScenarioHeader.airCost[side], player, false);
}
