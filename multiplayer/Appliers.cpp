// Appliers.cpp -- repeats another machine's action here through the rules routine a local action uses
#include "multiplayer/Appliers.h"
#include "engine/Animate.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Music.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/MessageLayer.h"
#include "engine/TurnClock.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Senders.h"
#include "multiplayer/Session.h"
#include "multiplayer/SetupScreen.h"
#include "multiplayer/StateHash.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "screens/MapScreen.h"
#include "screens/Start.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/CombatAttack.h"
#include "world/EndAction.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Mount.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>

namespace {
constexpr int START_NAME_MAX = 19;
constexpr int QUIT_PANEL_Y = 380; // the result screen that follows writes its lines at 230 to 286

const int16_t PAYLOAD_SIZES[MESSAGE_TYPE_COUNT] = {
    -1, 8, 400, 410, 4, 6, 7, 3, 3, 9, 8, 3, 8, 4, 4, 39, 40, 170, 30, 102, 1, 5, 5, 2, 5, 5, 2, 5, 412, 405, 409,
};

// Who may send a type: the host, the machine of the current player, or any member.
enum { TEXT_START_NOT_HERE = 41 };

enum Role : uint8_t { ROLE_HOST, ROLE_TURN, ROLE_MEMBER };
const Role ROLES[MESSAGE_TYPE_COUNT] = {
    ROLE_HOST,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,   ROLE_HOST,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,
    ROLE_TURN,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,   ROLE_TURN,
    ROLE_HOST,   ROLE_HOST,   ROLE_HOST,   ROLE_MEMBER, ROLE_MEMBER, ROLE_MEMBER, ROLE_TURN,   ROLE_HOST,
    ROLE_HOST,   ROLE_MEMBER, ROLE_HOST,   ROLE_MEMBER, ROLE_TURN,   ROLE_TURN,   ROLE_TURN,
};

bool MayHostSend(uint32_t fromId) { return fromId != 0 && fromId == gNet->hostId; }

bool SenderMaySend(int type, int slot, uint32_t fromId) {
    // The host ends the turn of a player whose machine went silent past the time limit.
    if (type == MSG_END_OF_TURN && MayHostSend(fromId) && TurnOverdue(0))
        return true;
    switch (ROLES[type]) {
    case ROLE_HOST:
        return MayHostSend(fromId);
    case ROLE_TURN:
        return slot >= 0 && slot == gCurrentPlayer;
    case ROLE_MEMBER:
        return slot >= 0;
    }
    return false;
}

// The sender's own unit with the wanted status (UNIT_FREE: any used status).
Unit* OwnUnit(int player, int index, int slot, int status) {
    if (player != slot || index < 0 || index >= UNITS_PER_PLAYER)
        return nullptr;
    Unit* u = GetUnitPtr(player, index);
    if (!u || u->player != player || u->unitIx != index || !u->equipment)
        return nullptr;
    bool ok = status == UNIT_FREE ? u->status != UNIT_FREE : u->status == status;
    return ok ? u : nullptr;
}

// Another machine's action is shown where it happens when this machine's side may see the unit.
bool Watchable(const Unit* u) { return IsUnitVisible(u) && (u->side == gViewSide || !gFogOfWar); }
void CentreOnUnit(const Unit* u) {
    if (Watchable(u))
        HookCentreViewOnObject(u->mapObject);
}

bool OnGrid(int col, int row) { return GetHexCellPtr(col, row) != nullptr; }
bool IsFlag(int v) { return v == 0 || v == 1; }

bool DefinedEquipment(int index) {
    const EquipRecord* e = index > 0 && index < gEquipCount ? GetEquipRecord(index) : nullptr;
    return e && (e->equipFlags & EQUIP_DEFINED);
}

// A fixed text field copied out and terminated.
void ReadText(ByteReader& r, char* out, size_t field) {
    ReadBytes(r, out, field);
    out[field - 1] = 0;
}

bool TakeDice(ByteReader& r) { return ReadDiceRecord(r); }

void LeaveTextEntry() {
    if (gGameMode == GAME_MODE_TEXT_ENTRY) {
        RestoreGameMode();
        gLastGameMode = gSavedLastGameMode;
    }
}

void CloseUnitView() {
    if (gGameMode == GAME_MODE_UNIT_VIEW)
        RestoreGameMode();
}

// A bare scenario file name: no folders, no control characters, ending ".scn".
bool BareScenarioName(const char* name, size_t n) {
    if (n < 5 || n > START_NAME_MAX || strcmp(name + n - 4, ".scn") != 0 || strstr(name, ".."))
        return false;
    for (size_t i = 0; i < n; i++) {
        uint8_t c = uint8_t(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

// A scenario a START names by its bare file name, from the scenario folder or, when it is not
// there or does not load, from the user-scenario folder where the editor saves.
bool LoadStartScenario(const char* name) {
    bool (*const folders[2])(const char*, char*) = {MakeScenarioPath, MakeUserScenarioPath};
    for (auto makePath : folders) {
        char want[PATH_SIZE], path[PATH_SIZE];
        if (makePath(name, want) && ResolveDataPath(want, path, sizeof path) && LoadScenarioFile(path, false, true))
            return true;
    }
    DebugPrint("Replay START: no scenario %s in the scenario folders\n", name);
    return false;
}

bool PlayStart(ByteReader& r, int size) {
    if (size < 224 + 5 || size > 224 + START_NAME_MAX)
        return false;
    PlayerSlot slots[MAX_PLAYERS];
    for (PlayerSlot& s : slots) {
        ReadPlayerSlot(r, s);
        if (!IsFlag(s.playing) || !IsFlag(s.done) || !IsFlag(s.side))
            return false;
        s.computer = 0; // network games have no computer players
    }
    char name[START_NAME_MAX + 1] = {};
    size_t n = size_t(size - 224);
    ReadBytes(r, name, n);
    if (!BareScenarioName(name, n))
        return false;
    if (gGameMode == GAME_MODE_TEXT_ENTRY) {
        gEntryCancelled = 1;
        LeaveTextEntry();
    }
    if (!LoadStartScenario(name)) {
        // The host's scenario is not on this machine: leave, rather than wait in a game it cannot follow.
        char text[128];
        snprintf(text, sizeof text, "%s %s", GetText(TEXT_GUI, TEXT_START_NOT_HERE), name);
        LeaveSession();
        ShowMessage(text);
        return false;
    }
    PlayScenarioMusic();
    memcpy(gPlayerTable, slots, sizeof gPlayerTable);
    ResetStateHashes();
    gFogOfWar = 1; // as at a local start: the viewed side decides what is seen
    StartFirstRound(true, true);
    return true;
}

bool PlayEndOfTurn(ByteReader& r) {
    if (!TakeDice(r))
        return false;
    gChatResume = 0;
    StartDicePlayback();
    if (gChatWindowOpen) {
        ToggleChatWindow();
        gChatResume = 1;
    } else {
        LeaveTextEntry();
    }
    EndTurn(true);
    gDicePlayback = 0;
    SendStateHash();
    return true;
}

bool PlayAttack(ByteReader& r, int slot) {
    int ap = ReadU8(r), ai = ReadI16(r), dp = ReadU8(r), di = ReadI16(r);
    uint8_t dice[DICE_RECORD_IMAGE_SIZE];
    ReadBytes(r, dice, sizeof dice);
    int range = ReadI16(r), ambush = ReadU8(r), show = ReadU8(r);
    Unit* a = OwnUnit(ap, ai, slot, UNIT_ON_MAP);
    Unit* d = dp < MAX_PLAYERS ? OwnUnit(dp, di, dp, UNIT_ON_MAP) : nullptr;
    if (!a || !d || GetPlayerSide(ap) == GetPlayerSide(dp) || range < 0 || range > 99 || !IsFlag(ambush) ||
        !IsFlag(show))
        return false;
    ByteReader dr = MakeReader(dice, sizeof dice);
    ReadDiceRecord(dr);
    gDiceIndex = 0;
    CloseUnitView();
    PerformAttack(a, d, range, ambush, false, show, false, true);
    HookRequestRedraw(false);
    EndUnitAction(a, false, true);
    return true;
}

bool PlayChangeMount(ByteReader& r, int slot) {
    int p = ReadU8(r), i = ReadI16(r), mountSlot = ReadU8(r), equip = ReadI16(r);
    Unit* u = OwnUnit(p, i, slot, UNIT_ON_MAP);
    if (!u || !IsFlag(mountSlot) || !DefinedEquipment(equip))
        return false;
    CentreOnUnit(u);
    (mountSlot ? u->transportEquip : u->baseEquip) = uint16_t(equip);
    if (!ChangeMount(u, mountSlot, false))
        return false;
    FillMoveMaps(u, 255, 255);
    HookRedrawMapObjects(false, false);
    return true;
}

bool PlayPurchase(ByteReader& r, int slot) {
    BuyUnitRecord b = {};
    int equip = ReadI16(r), player = ReadI16(r);
    b.attachment1 = ReadU8(r);
    b.attachment2 = ReadU8(r);
    b.grade = ReadU8(r);
    ReadI16(r); // the experience follows from the grade
    if (player != slot || !DefinedEquipment(equip) || equip > 999 || b.attachment1 > 9 || b.attachment2 > 9 ||
        b.grade > 2)
        return false;
    b.equipment = uint16_t(equip);
    b.player = uint16_t(player);
    b.fromMessage = 1;
    return BuyUnit(b) >= 0;
}

bool PlayPlaceUnit(ByteReader& r, int slot) {
    int col = ReadI16(r), row = ReadI16(r), p = ReadU8(r), i = ReadI16(r);
    Unit* u = OwnUnit(p, i, slot, UNIT_OFF_MAP);
    if (!u || !OnGrid(col, row))
        return false;
    if (Watchable(u))
        HookCentreViewOnPair(col, row, col, row);
    HookRequestRedraw(false);
    ReadyForPlacement(u);
    if (!PlaceUnit(col, row, u, true, false, true))
        return false;
    RebuildUnitGrid();
    HookRedrawMapObjects(false, true);
    return true;
}

bool PlayReplacements(ByteReader& r, int slot) {
    int p = ReadU8(r), added = ReadU8(r), experience = ReadU16(r), i = ReadI16(r), cost = ReadI16(r);
    Unit* u = OwnUnit(p, i, slot, UNIT_ON_MAP);
    if (!u || added < 1 || added > GetReplacementLimit(u) || cost < 0 || cost > gPrestige[p])
        return false;
    CentreOnUnit(u);
    ApplyReplacements(u, added, experience, cost);
    SupplyUnit(u, true);
    return true;
}

bool PlayAbortMove(ByteReader& r, int slot) {
    int p = ReadU8(r), i = ReadI16(r);
    UndoRecord undo;
    ReadUndoImage(r, undo);
    Unit* u = OwnUnit(p, i, slot, UNIT_ON_MAP);
    if (!u || r.failed || !ValidateUndoRecord(undo))
        return false;
    gUndo = undo;
    return AbortMove(u, true);
}

bool PlaySetAllPlayers(ByteReader& r) {
    ReadI16(r); // the host's own count, not used
    MultiPlayerEntry in[NET_SLOTS] = {};
    int mine = 0;
    for (int s = 0; s < NET_SLOTS; s++) {
        int used = ReadI32(r);
        in[s].used = uint32_t(used);
        in[s].id = ReadU32(r);
        in[s].index = ReadI32(r);
        ReadText(r, in[s].name, NET_NAME_SIZE);
        CleanNetworkText(in[s].name, PLAYER_NAME_LENGTH);
        if (!IsFlag(used) || (used && (in[s].id == 0 || in[s].index < 0)))
            return false;
        for (int t = 0; used && t < s; t++)
            if (in[t].used && in[t].id == in[s].id)
                return false;
        mine += used && in[s].id == gNet->myPlayerId ? 1 : 0;
    }
    if (mine > 1)
        return false;
    gNet->numPlayers = 0;
    for (int s = 0; s < NET_SLOTS; s++) {
        gNet->players[s] = in[s];
        if (!in[s].used)
            continue;
        if (in[s].id == gNet->myPlayerId) {
            gMySlot = s;
            gNet->mySlot = int8_t(s);
            gNet->lastMessageIndex = in[s].index;
        } else {
            gNet->lastReceived[s] = in[s].index;
        }
        gNet->numPlayers++;
    }
    HookRequestRedraw(false);
    return true;
}

bool PlayChat(ByteReader& r, int size, int slot) {
    if (size != 102)
        return false;
    char text[CHAT_MESSAGE_TEXT_SIZE];
    ReadText(r, text, sizeof text);
    int kind = ReadU8(r);
    ReadU8(r); // the slot it names: the sender's is used
    // No more than the kind's chat entry takes, and on one line: a line end would forge a line.
    if (kind == CHAT_KIND_MAP || kind == CHAT_KIND_SETUP)
        CleanNetworkText(text, kind == CHAT_KIND_MAP ? CHAT_MESSAGE_TEXT_SIZE - 1 : CHAT_LINE_LENGTH);
    if (kind == CHAT_KIND_MAP)
        AddChatLine(text, slot, true);
    else if (kind == CHAT_KIND_SETUP)
        AddMessageLogLine(text, slot);
    else if (kind == CHAT_KIND_STATE_HASH)
        CheckPeerStateHash(text, slot);
    return true; // other kinds are ignored
}

bool PlayPlayerQuit(ByteReader& r, int slot) {
    ReadU8(r); // the slot it names: the sender's is used
    int lost = ReadI32(r) != 0;
    char text[128];
    snprintf(text, sizeof text, "%s %s ", gNet->players[slot].name, GetText(TEXT_GUI, 446));
    // The screen decides before the message panel takes the mode.
    bool onSetup = OnSetupScreen();
    if (onSetup && !MayHostSend(gNet->players[slot].id)) {
        // Before the game another player's leaving frees the slot, as a lost connection does.
        FreePlayerSlot(slot);
        AddMessageLogLine(text, -1);
        return true;
    }
    if (onSetup) {
        if (gGameMode == GAME_MODE_TEXT_ENTRY) {
            gEntryCancelled = 1;
            gEntryRunning = 0;
            LeaveTextEntry();
        }
        gNet->sessionClosed = 1;
        gMultiPlayerActive = false;
        SetGameMode(GAME_MODE_START_SCREEN, true);
        ShowMessage(text);
    } else {
        gNet->sessionClosed = uint8_t(lost);
        EndScenarioByQuit(slot);
        // Over the result screen, drawn first, and under its lines.
        RefreshStep();
        ShowMessageAt(text, QUIT_PANEL_Y);
    }
    if (gNet->sessionClosed)
        CloseSession();
    return true;
}

// The mission as the sender flew it, on the sender's air layer, with its dice.
bool PlayAirMission(ByteReader& r, int slot) {
    int player = ReadU8(r);
    int32_t mission = ReadI32(r);
    int col = ReadI16(r), row = ReadI16(r), groundIx = ReadI16(r), layer = ReadU8(r);
    bool transport = mission == MISSION_AIR_TRANSPORT || mission == MISSION_AIRMOBILE;
    Unit* ground = groundIx >= 0 ? OwnUnit(player, groundIx, slot, UNIT_ON_MAP) : nullptr;
    if (player != slot || mission < MISSION_RECON || mission > MISSION_STAY || !OnGrid(col, row) ||
        !IsFlag(layer) || (groundIx >= 0 && !ground) || (transport && !ground) || !TakeDice(r))
        return false;
    gDiceIndex = 0;
    uint8_t keep = gAirLayer;
    gAirLayer = uint8_t(layer);
    gDicePlayback = 1;
    StartAirMission(player, mission, ground, true);
    bool flown = DoTheAirMission(col, row, true);
    gAirLayer = keep;
    StopDiceModes();
    HookRedrawMapObjects(false, true);
    return flown;
}

bool Apply(int type, ByteReader& r, int size, int slot) {
    switch (type) {
    case MSG_START:
        return PlayStart(r, size);
    case MSG_MOVE_UNIT: {
        int p = ReadI16(r), i = ReadI16(r), col = ReadI16(r), row = ReadI16(r);
        Unit* u = p >= 0 && p < MAX_PLAYERS ? OwnUnit(p, i, slot, UNIT_ON_MAP) : nullptr;
        if (!u || !OnGrid(col, row))
            return false;
        CloseUnitView();
        // The path follows this unit's own move map, whichever unit was selected here before.
        FillMoveMaps(u, 255, 255);
        return MoveUnitComplete(u, col, row, false, true);
    }
    case MSG_END_OF_TURN:
        return PlayEndOfTurn(r);
    case MSG_ATTACK_UNIT:
        return PlayAttack(r, slot);
    case MSG_SET_SEED:
        SetRandomSeed(ReadI32(r), __LINE__, __FILE__);
        return true;
    case MSG_CHANGE_MOUNT:
        return PlayChangeMount(r, slot);
    case MSG_DISEMBARK: {
        int p = ReadU8(r), i = ReadI16(r), col = ReadI16(r), row = ReadI16(r);
        Unit* u = OwnUnit(p, i, slot, UNIT_ON_MAP);
        if (!u || !OnGrid(col, row))
            return false;
        CentreOnUnit(u);
        return DisembarkUnit(u, col, row, false, true);
    }
    case MSG_EMBARK:
    case MSG_SUPPLY: {
        int p = ReadU8(r), i = ReadI16(r);
        Unit* u = OwnUnit(p, i, slot, UNIT_ON_MAP);
        if (!u)
            return false;
        CentreOnUnit(u);
        if (type == MSG_EMBARK)
            return EmbarkUnit(u, true);
        SupplyUnit(u, true);
        return true;
    }
    case MSG_PURCHASE:
        return PlayPurchase(r, slot);
    case MSG_PLACE_UNIT:
        return PlayPlaceUnit(r, slot);
    case MSG_PICKUP_UNIT: {
        int p = ReadU8(r), i = ReadI16(r);
        Unit* u = OwnUnit(p, i, slot, UNIT_ON_MAP);
        if (!u || !UnplaceUnit(u, true))
            return false;
        RebuildUnitGrid();
        HookRedrawMapObjects(false, true);
        return true;
    }
    case MSG_REPLACEMENTS:
        return PlayReplacements(r, slot);
    case MSG_DESTROY_UNIT: {
        int p = ReadU8(r), i = ReadI16(r), effects = ReadU8(r);
        Unit* u = OwnUnit(p, i, slot, UNIT_FREE);
        if (!u || !IsFlag(effects))
            return false;
        DestroyUnit(u, effects, true);
        return true;
    }
    case MSG_SET_ACTIVE_UNIT: {
        int p = ReadU8(r), i = ReadI16(r), show = ReadU8(r);
        Unit* u = OwnUnit(p, i, slot, UNIT_FREE);
        if (!u || !IsFlag(show) || !SetUnitActive(p, i, show, true))
            return false;
        HookRequestRedraw(false);
        return true;
    }
    case MSG_ABORT_MOVE:
        return PlayAbortMove(r, slot);
    case MSG_SET_PLAYER: {
        int s = ReadU8(r), n = ReadU8(r);
        uint32_t id = ReadU32(r);
        int32_t index = ReadI32(r);
        char name[NET_NAME_SIZE];
        ReadText(r, name, sizeof name);
        if (s >= NET_SLOTS || n < 2 || n > NET_SLOTS || id == 0 || index < 0)
            return false;
        SetMultiPlayerEntry(s, id, name, index, true);
        gNet->numPlayers = uint8_t(n);
        return true;
    }
    case MSG_SET_ALL_PLAYERS:
        return PlaySetAllPlayers(r);
    case MSG_SET_SCENARIO: {
        char name[NET_NAME_SIZE];
        ReadText(r, name, sizeof name);
        return BareScenarioName(name, strlen(name)) && FindCatalogScenario(name) >= 0 && SelectScenarioByName(name);
    }
    case MSG_CHAT:
        return PlayChat(r, size, slot);
    case MSG_INC_COUNTER:
        return true;
    case MSG_RESEND_MESSAGE: {
        int32_t index = ReadI32(r);
        ResendFromCache(index, slot); // only ever to the machine that asked
        return true;
    }
    case MSG_SELL_UNIT: {
        int p = ReadU8(r), i = ReadI16(r), price = ReadI16(r);
        Unit* u = OwnUnit(p, i, slot, UNIT_FREE);
        if (!u || price < 0 || price > GetUnitWorth(u))
            return false;
        RemoveFromPlaceTable(i);
        ChangePrestige(price, p, false);
        DestroyUnit(u, false, true);
        return true;
    }
    case MSG_SWAP_PLAYERS: {
        int a = ReadU8(r), b = ReadU8(r);
        return SwapMultiPlayer(a, b, true);
    }
    case MSG_SET_PRESTIGE_MOD: {
        int s = ReadU8(r);
        int32_t percent = ReadI32(r);
        if (s >= NET_SLOTS || percent < 0 || percent > 500)
            return false;
        gPrestigePercent[s] = percent;
        HookRequestRedraw(false);
        return true;
    }
    case MSG_PLAYER_QUIT:
        return PlayPlayerQuit(r, slot);
    case MSG_TIME_LIMIT: {
        int minutes = ReadI16(r);
        if (minutes < 0 || minutes > 59)
            return false;
        gTimeLimitMinutes = int16_t(minutes);
        HookRequestRedraw(false); // the game page shows it
        return true;
    }
    case MSG_RECEIPT: {
        ReadU8(r); // the slot it names: the sender's is used
        PlayReceipt(slot, ReadI32(r));
        return true;
    }
    case MSG_FIRE_HIDDEN_ADA: {
        int p = ReadI16(r), i = ReadI16(r), fromAir = ReadU8(r);
        Unit* u = p == gCurrentPlayer ? OwnUnit(p, i, slot, UNIT_FREE) : nullptr;
        if (!u || !IsFlag(fromAir) || !TakeDice(r))
            return false;
        gSelectedUnit = int16_t(i);
        gDiceIndex = 0;
        return FireHiddenADA(fromAir, true);
    }
    case MSG_AIR_MISSION:
        return PlayAirMission(r, slot);
    case MSG_TRIGGER: {
        int p = ReadI16(r), i = ReadI16(r), col = ReadI16(r), row = ReadI16(r), hasDice = ReadU8(r);
        Unit* u = p >= 0 && p < MAX_PLAYERS ? OwnUnit(p, i, slot, UNIT_ON_MAP) : nullptr;
        if (!u || !OnGrid(col, row) || !IsFlag(hasDice))
            return false;
        if (hasDice) {
            if (!TakeDice(r))
                return false;
            StartDicePlayback();
        }
        GiveTriggerReward(col, row, u, true);
        StopDiceModes();
        return true;
    }
    default:
        return false;
    }
}
} // namespace

int MessagePayloadSize(int type) { return type >= 0 && type < MESSAGE_TYPE_COUNT ? PAYLOAD_SIZES[type] : -1; }

bool ApplyGameMessage(int type, const uint8_t* payload, int size, int senderSlot, uint32_t fromId) {
    if (type < 0 || type >= MESSAGE_TYPE_COUNT)
        return false;
    // Set-up messages reach a machine from the host before it knows its own slot.
    if (!SenderMaySend(type, senderSlot, fromId)) {
        DebugPrint("Replay type %d refused: sender %u has no right to send it now\n", type, fromId);
        return false;
    }
    int want = PAYLOAD_SIZES[type];
    if (want >= 0 && size != want && type != MSG_CHAT) {
        DebugPrint("Replay type %d refused: %d bytes\n", type, size);
        return false;
    }
    ByteReader r = MakeReader(payload, size_t(size));
    bool ok = Apply(type, r, size, senderSlot);
    if (!ok)
        DebugPrint("Replay type %d refused or failed\n", type);
    return ok;
}
