// WholeWorld.h -- a hash of the whole world, part by part, from the records' own writers, and the world
// emptied as start-up leaves it, so a save and a load can be proven to change nothing
#pragma once
#include "opponent/TurnDriver.h"
#include "platform/Bytes.h"
#include "world/Campaign.h"
#include "world/Dossier.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct WorldPart {
    const char* name;
    uint64_t hash;
};
using WorldHash = std::vector<WorldPart>;

// One part: what the writer puts into a large enough buffer, hashed.
inline WorldPart HashWorldPart(const char* name, const std::function<void(ByteWriter&)>& write) {
    static std::vector<uint8_t> buffer(1 << 20);
    ByteWriter w = MakeWriter(buffer.data(), buffer.size());
    write(w);
    return {name, std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(buffer.data()), w.pos))};
}

inline WorldHash HashWholeWorld() {
    WorldHash h;
    h.push_back(HashWorldPart("units", [](ByteWriter& w) {
        for (const auto& player : gUnitTable)
            for (const Unit& u : player) {
                if (u.status == UNIT_FREE)
                    continue; // what a free slot still holds is no unit
                Unit image = u;
                image.mapObject = -1; // the screen's object number, made afresh by every load
                WriteUnitImage(w, image);
            }
    }));
    h.push_back(HashWorldPart("scenario and hexes", [](ByteWriter& w) { WriteScenarioHeader(w, gScenarioHeader); }));
    h.push_back(HashWorldPart("map", [](ByteWriter& w) {
        static uint8_t image[MAP_RECORD_SIZE];
        EncodeMapImage(gMap, image, sizeof image);
        WriteBytes(w, image, sizeof image);
    }));
    h.push_back(HashWorldPart("spotting", [](ByteWriter& w) {
        for (const auto& row : gSpotMap)
            for (const SpotCell& c : row)
                WriteSpotCell(w, c);
    }));
    h.push_back(HashWorldPart("fog and view", [](ByteWriter& w) {
        WriteU8(w, gFogOfWar);
        WriteU8(w, gViewSide);
        WriteI16(w, gViewPlayer);
    }));
    h.push_back(HashWorldPart("undo", [](ByteWriter& w) {
        WriteU8(w, gUndoAllowed);
        if (gUndoAllowed) // a snapshot that no button can use is no state
            WriteUndoImage(w, gUndo);
    }));
    h.push_back(HashWorldPart("prestige", [](ByteWriter& w) {
        for (uint16_t p : gPrestige)
            WriteU16(w, p);
        for (int32_t p : gPrestigePercent)
            WriteI32(w, p);
    }));
    h.push_back(HashWorldPart("dossiers", [](ByteWriter& w) {
        for (const Dossier& d : gDossierTable)
            WriteDossier(w, d);
    }));
    h.push_back(HashWorldPart("leaders", [](ByteWriter& w) {
        for (const auto& player : gLeaderTable)
            for (const Leader& l : player)
                WriteLeaderImage(w, l);
    }));
    h.push_back(HashWorldPart("players and turn", [](ByteWriter& w) {
        for (const PlayerSlot& s : gPlayerTable)
            WritePlayerSlot(w, s);
        WriteI16(w, gCurrentPlayer);
        WriteI16(w, gSelectedUnit);
        WriteI32(w, gMySlot);
        WriteU16(w, gTurn);
        WriteU8(w, gSameDayTurn);
        WriteI32(w, gWeather);
        WriteI32(w, gPendingPrecipitation);
        WriteI16(w, gWeatherDaysLeft);
        WriteU8(w, gGroundCondition);
        WriteU8(w, gGameResult);
        WriteU8(w, gWinningSide);
        WriteBytes(w, gScenarioMarkers, sizeof gScenarioMarkers);
    }));
    h.push_back(HashWorldPart("texts", [](ByteWriter& w) {
        for (int table : {TEXT_SCENARIO, TEXT_SCENARIO_UNIT_NAMES, TEXT_UNIT_NAMES})
            for (const char* t : gTextTables[table]) {
                WriteU8(w, t != nullptr);
                if (t)
                    WriteBytes(w, t, strlen(t) + 1);
            }
    }));
    h.push_back(HashWorldPart("campaign", [](ByteWriter& w) {
        WriteU8(w, gCampaignRunning);
        WriteU8(w, gCampaignPurchasePhase);
        if (gCampaignRunning)
            WriteCampaignTail(w);
    }));
    return h;
}

// The names of the parts that differ, empty when the two are equal.
inline std::string WorldDifferences(const WorldHash& a, const WorldHash& b) {
    std::string out;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i].hash != b[i].hash)
            out += std::string(out.empty() ? "" : ", ") + a[i].name;
    return out;
}

// The world's tables and the rules' state as the program's start-up leaves them: nothing of the
// game that ran stays for a load to lean on. The dice go on where they were, as in the program.
inline void ClearWorldAsAtStartUp() {
    RemoveAllUnits(false);
    ClearPlayerTable();
    gScenarioHeader = ScenarioHeader{};
    memset(gSpotMap, 0, sizeof gSpotMap);
    ClearDossiers();
    memset(gLeaderTable, 0, sizeof gLeaderTable);
    gUndo = UndoRecord{};
    gUndoAllowed = 0;
    gFogOfWar = 0;
    gViewSide = VIEW_SIDE_NONE;
    gViewPlayer = 0;
    memset(gPrestige, 0, sizeof gPrestige);
    for (int32_t& p : gPrestigePercent)
        p = 100;
    gCurrentPlayer = -1;
    gSelectedUnit = -1;
    memset(gArrivals, 0, sizeof gArrivals);
    gTurn = 0;
    gSameDayTurn = 0;
    gWeather = 0;
    gPendingPrecipitation = 0;
    gWeatherDaysLeft = 0;
    gGroundCondition = 0;
    gGameResult = RESULT_UNDECIDED;
    gWinningSide = 2;
    memset(gScenarioMarkers, 0, sizeof gScenarioMarkers);
    FreeScenarioText();
    gCampaignRunning = 0;
    gCampaignPurchasePhase = 0;
    gCampaignBlock = 0;
    gCampaignProgress = CampaignProgress{};
    gCampaign = CampaignRecord{};
    ResetComputerOpponent();
}
