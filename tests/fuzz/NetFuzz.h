// NetFuzz.h -- what the network fuzz targets share: three machines' worth of session on this one, a
// small world of two sides, and an input turned into a well-formed frame of one message family
#pragma once
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Session.h"
#include "world/Equipment.h"
#include "world/Random.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstring>

// FuzzFamily has FuzzWorld reset the global session and unit tables, then encodes one frame and
// passes it directly to EvaluateGameMessage as if it had reached player 2. No network takes part:
// the transport's send reports success and drops the bytes, and its receive reports nothing
// waiting. The reset has to come first, because the sender's slot and last received index are read
// from those same globals.
inline bool FuzzSend(void*, uint32_t, const uint8_t*, int) { return true; }
inline int FuzzReceive(void*, uint32_t*, uint8_t*, int) { return 0; }

// Sender ids: 1 the host, 2 and 3 the other players, 9 a stranger.
inline uint32_t FuzzSenderId(uint8_t b) { return b % 4 == 3 ? 9 : uint32_t(b % 4 + 1); }

inline void FuzzWorld() {
    static bool first = true;
    // The equipment records are filled on the first call and then kept, while the session, units
    // and prestige below are set again on every call.
    if (first) {
        first = false;
        gEquipCount = 3;
        for (int e = 1; e < 3; e++) {
            EquipRecord& r = gEquipTable[e];
            memset(&r, 0, sizeof r);
            r.equipFlags = EQUIP_DEFINED;
            r.equipClass = uint8_t(e == 1 ? CLASS_INFANTRY : CLASS_TANK);
        }
    }
    ResetMultiPlayerTables();
    gNet->transport = {nullptr, FuzzSend, FuzzReceive, nullptr};
    gNet->myPlayerId = 2;
    gNet->hostId = 1;
    gNet->numPlayers = 3;
    // Slot s holds id s + 1, so slot 1 agrees with myPlayerId 2 and slot 0 with hostId 1; id 9
    // matches none of them.
    for (int s = 0; s < 3; s++) {
        gNet->players[s].used = 1;
        gNet->players[s].id = uint32_t(s + 1);
    }
    gNet->mySlot = 1;
    gMySlot = 1;
    gMultiPlayerActive = true;
    ClearPlayerTable();
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    memset(gUnitTable, 0, sizeof gUnitTable);
    struct Place {
        int player, index, equip, status, col, row;
    } units[] = {{0, 0, 1, UNIT_ON_MAP, 5, 5},
                 {0, 1, 2, UNIT_ON_MAP, 6, 5},
                 {0, 2, 1, UNIT_OFF_MAP, 45, 40},
                 {1, 0, 1, UNIT_ON_MAP, 6, 6},
                 {1, 1, 2, UNIT_ON_MAP, 7, 6}};
    for (const Place& p : units) {
        Unit& u = gUnitTable[p.player][p.index];
        u.player = uint8_t(p.player);
        u.unitIx = int16_t(p.index);
        u.side = uint8_t(p.player);
        u.baseEquip = u.currentEquip = uint16_t(p.equip);
        u.equipment = GetEquipRecord(p.equip);
        u.status = uint8_t(p.status);
        u.col = int16_t(p.col);
        u.row = int16_t(p.row);
        u.strength = u.maxStrength = 10;
        u.mapObject = -1;
    }
    gPrestige[0] = gPrestige[1] = 500;
    // The turn belongs to slot 0, the host, while this machine is slot 1.
    gCurrentPlayer = 0;
    gSelectedUnit = -1;
    StopDiceModes();
}

// data: [type choice] [sender] [index offset] payload...; the type is family[choice % count].
inline void FuzzFamily(const int* family, int count, const uint8_t* data, size_t size) {
    if (size < 3)
        return;
    FuzzWorld();
    uint32_t from = FuzzSenderId(data[1]);
    int slot = SlotOfPlayer(from);
    // One to four past the sender's last received index: with 7 received and data[2] = 5, 5 & 3 is
    // 1 and the index is 9. A sender without a slot counts from 0.
    int32_t index = (slot >= 0 ? gNet->lastReceived[slot] : 0) + 1 + (data[2] & 3);
    // Input beyond MAX_PAYLOAD_SIZE is ignored, which keeps the payload within the limit for a
    // message.
    size_t n = size - 3 > size_t(MAX_PAYLOAD_SIZE) ? size_t(MAX_PAYLOAD_SIZE) : size - 3;
    uint8_t frame[MAX_MESSAGE_SIZE];
    MessageHeader h = {int16_t(family[data[0] % count]), int16_t(n), 0, index, 0};
    int length = EncodeGameMessage(h, data + 3, frame);
    if (length > 0)
        EvaluateGameMessage(frame, length, from, gNet->myPlayerId);
}
