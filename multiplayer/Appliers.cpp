// Appliers.cpp -- repeats another machine's action here through the rules routine a local action uses
#include "multiplayer/Appliers.h"
#include "engine/Animate.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Music.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/MessageCodec.h"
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
#include "screens/Chat.h"
#include "screens/TurnScreens.h"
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

// Who may send a type: the host, the machine of the current player, or any member.
enum { TEXT_START_NOT_HERE = 41 };

// The role selects the test in SenderMaySend: ROLE_HOST looks at the transport's sender id, the
// other two at the sender's slot.
enum Role : uint8_t { ROLE_HOST, ROLE_TURN, ROLE_MEMBER };

// Id 0 stands for nobody. Without that test a sender with id 0 would pass as the host whenever
// hostId is itself 0.
bool MayHostSend(uint32_t fromId) { return fromId != 0 && fromId == gNet->hostId; }

// Decides from the transport's view of the sender, not from anything in the payload. Host messages
// are judged by id alone, so they pass with slot -1, while turn and member messages need a real
// slot.
bool SenderMaySend(int type, Role role, int slot, uint32_t fromId) {
    // The host ends the turn of a player whose machine went silent past the time limit.
    if (type == MSG_END_OF_TURN && MayHostSend(fromId) && TurnOverdue(0))
        return true;
    switch (role) {
    case ROLE_HOST: return MayHostSend(fromId);
    case ROLE_TURN: return slot >= 0 && slot == gCurrentPlayer;
    case ROLE_MEMBER: return slot >= 0;
    }
    return false;
}

// The sender's own unit with the wanted status (UNIT_FREE: any used status).
Unit* OwnUnit(int player, int index, int slot, int status) {
    // The player named in the message must be the sender's own slot. PlayAttack passes the
    // defender's player as both arguments to look up an enemy unit with the same checks.
    if (player != slot || index < 0 || index >= UNITS_PER_PLAYER)
        return nullptr;
    Unit* u = GetUnitPtr(player, index);
    // The record must agree with the place it was found in and carry equipment, so a stale or
    // empty record is refused like a wrong index.
    if (!u || u->player != player || u->unitIx != index || !u->equipment)
        return nullptr;
    // UNIT_FREE works as a wildcard here: it accepts a unit on or off the map and still refuses a
    // free record. With another status the match must be exact.
    bool ok = status == UNIT_FREE ? u->status != UNIT_FREE : u->status == status;
    return ok ? u : nullptr;
}

// Another machine's action is shown where it happens when this machine's side may see the unit.
bool Watchable(const Unit* u) { return IsUnitVisible(u) && (u->side == gViewSide || !gFogOfWar); }
void CentreOnUnit(const Unit* u) {
    // The view stays where it is for a unit the viewed side may not see, so an action under fog of
    // war does not give the unit's position away.
    if (Watchable(u))
        HookCentreViewOnObject(u->mapObject);
}

bool OnGrid(int col, int row) { return GetHexCellPtr(col, row) != nullptr; }
bool IsFlag(int v) { return v == 0 || v == 1; }

// Index 0 means no equipment and is refused, as is an index at or past gEquipCount. The record is
// fetched only for an index in range, and must then be marked as defined.
bool DefinedEquipment(int index) {
    const EquipRecord* e = index > 0 && index < gEquipCount ? GetEquipRecord(index) : nullptr;
    return e && (e->equipFlags & EQUIP_DEFINED);
}

// A message's dice become the record the rules play back.
void TakeDice(const int16_t* dice) { memcpy(gDiceRecord, dice, sizeof gDiceRecord); }

void LeaveTextEntry() {
    if (gGameMode == GAME_MODE_TEXT_ENTRY) {
        // gLastGameMode is put back by hand after the mode is restored, because OnSetupScreen
        // reads it to tell which screen lies under a modal mode.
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
    // Five characters are the shortest name, one before ".scn", and the length test comes first so
    // that name + n - 4 cannot point before the string. Two dots in a row are refused anywhere, so
    // "a..b.scn" fails too.
    if (n < 5 || n > START_NAME_MAX || strcmp(name + n - 4, ".scn") != 0 || strstr(name, ".."))
        return false;
    for (size_t i = 0; i < n; i++) {
        // The byte is made unsigned so that characters from 0x80 up are not negative and do not
        // fail the control-character test.
        uint8_t c = uint8_t(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

// A scenario a START names by its bare file name, from the scenario folder or, when it is not
// there or does not load, from the user-scenario folder where the editor saves.
bool LoadStartScenario(const char* name) {
    // The order is the priority: a name found in both folders loads from the scenario folder, and
    // the second is tried only when the first gives no loaded scenario.
    bool (*const folders[2])(const char*, char*) = {MakeScenarioPath, MakeUserScenarioPath};
    for (auto makePath : folders) {
        char want[PATH_SIZE], path[PATH_SIZE];
        if (makePath(name, want) && ResolveDataPath(want, path, sizeof path) && LoadScenarioFile(path, false, true))
            return true;
    }
    DebugPrint("Replay START: no scenario %s in the scenario folders\n", name);
    return false;
}

// Checks the whole message before touching the game, then loads the scenario and takes over the
// host's slots. The sender's slot is not needed, since the role check already tied START to the
// host.
bool PlayStart(const uint8_t* data, int size, int) {
    StartMsg m;
    if (!DecodeStart(data, size, &m))
        return false;
    for (PlayerSlot& s : m.slots) {
        if (!IsFlag(s.playing) || !IsFlag(s.done) || !IsFlag(s.side))
            return false;
        s.computer = 0; // network games have no computer players
    }
    if (!BareScenarioName(m.name, m.nameLength))
        return false;
    if (gGameMode == GAME_MODE_TEXT_ENTRY) {
        // A chat line being typed on the set-up page is given up. RunChatLine finds another mode,
        // or the cancelled flag, when its entry returns, and stops.
        gEntryCancelled = 1;
        LeaveTextEntry();
    }
    if (!LoadStartScenario(m.name)) {
        // The host's scenario is not on this machine: leave, rather than wait in a game it cannot follow.
        char text[128];
        // LeaveSession switches to the start screen, so the message is shown after it and appears
        // over that screen.
        snprintf(text, sizeof text, "%s %s", GetText(TEXT_GUI, TEXT_START_NOT_HERE), m.name);
        LeaveSession();
        ShowMessage(text);
        return false;
    }
    PlayScenarioMusic();
    // Copied after the load, so the host's slots have the last word over what loading left in the
    // table.
    memcpy(gPlayerTable, m.slots, sizeof gPlayerTable);
    ResetStateHashes();
    gFogOfWar = 1; // as at a local start: the viewed side decides what is seen
    StartFirstRound(true, true);
    return true;
}

// The mover must be the sender's own unit on the map and the target a real hex. Whether the unit
// can get there is left to MoveUnitComplete, whose result becomes the answer.
bool PlayMoveUnit(const uint8_t* data, int size, int slot) {
    MoveUnitMsg m;
    if (!DecodeMoveUnit(data, size, &m))
        return false;
    Unit* u = m.player >= 0 && m.player < MAX_PLAYERS ? OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP) : nullptr;
    if (!u || !OnGrid(m.col, m.row))
        return false;
    CloseUnitView();
    // The path follows this unit's own move map, whichever unit was selected here before.
    FillMoveMaps(u, 255, 255);
    return MoveUnitComplete(u, m.col, m.row, false, true);
}

// Ends the turn with the sender's dice instead of fresh ones. The record must be filled before
// playback starts, and playback must cover the whole of EndTurn.
bool PlayEndOfTurn(const uint8_t* data, int size, int) {
    EndOfTurnMsg m;
    if (!DecodeEndOfTurn(data, size, &m))
        return false;
    TakeDice(m.dice);
    gChat.resume = 0;
    StartDicePlayback();
    // A line typed in the chat window is interrupted through the chat's own routine, while another
    // text entry is simply left. Either way EndTurn does not run underneath an open entry.
    if (gChatWindowOpen)
        InterruptChatEntry(true);
    else
        LeaveTextEntry();
    EndTurn(true);
    // Playback ends here so that later rolls on this machine are its own again. The hash follows
    // EndTurn and so describes the world after the turn has ended.
    gDicePlayback = 0;
    SendStateHash();
    return true;
}

bool PlayAttack(const uint8_t* data, int size, int slot) {
    AttackUnitMsg m;
    if (!DecodeAttackUnit(data, size, &m))
        return false;
    int ap = m.attackerPlayer, dp = m.defenderPlayer;
    Unit* a = OwnUnit(ap, m.attackerIx, slot, UNIT_ON_MAP);
    // The defender belongs to another player, so its own player number is passed as the slot; the
    // sender's slot would refuse it.
    Unit* d = dp < MAX_PLAYERS ? OwnUnit(dp, m.defenderIx, dp, UNIT_ON_MAP) : nullptr;
    if (!a || !d || GetPlayerSide(ap) == GetPlayerSide(dp) || m.range < 0 || m.range > 99 || !IsFlag(m.ambush) ||
        !IsFlag(m.showMessages))
        return false;
    // The dice are in place and rewound to the first one before PerformAttack asks for any; a
    // leftover index would start the attack partway through the record.
    TakeDice(m.dice);
    gDiceIndex = 0;
    CloseUnitView();
    PerformAttack(a, d, m.range, {.ambush = m.ambush != 0, .showMessages = m.showMessages != 0, .fromMessage = true});
    HookRequestRedraw(false);
    // The attacker's action is closed here as a separate step, once the attack has been resolved
    // and a redraw asked for.
    EndUnitAction(a, false, true);
    return true;
}

bool PlaySetSeed(const uint8_t* data, int size, int) {
    SetSeedMsg m;
    if (!DecodeSetSeed(data, size, &m))
        return false;
    // The host seeds before it loads and sends the seed ahead of START, so this machine also holds
    // the seed when PlayStart loads the scenario.
    SetRandomSeed(m.seed, __LINE__, __FILE__);
    return true;
}

bool PlayChangeMount(const uint8_t* data, int size, int slot) {
    ChangeMountMsg m;
    if (!DecodeChangeMount(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP);
    if (!u || !IsFlag(m.slot) || !DefinedEquipment(m.equipment))
        return false;
    CentreOnUnit(u);
    (m.slot ? u->transportEquip : u->baseEquip) = uint16_t(m.equipment);
    if (!ChangeMount(u, m.slot, false))
        return false;
    // The move maps were filled for the old mount, so they are worked out again for the new one.
    FillMoveMaps(u, 255, 255);
    HookRedrawMapObjects(false, false);
    return true;
}

bool PlayDisembark(const uint8_t* data, int size, int slot) {
    DisembarkMsg m;
    if (!DecodeDisembark(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP);
    if (!u || !OnGrid(m.col, m.row))
        return false;
    CentreOnUnit(u);
    return DisembarkUnit(u, m.col, m.row, false, true);
}

// The sender's own unit on the map that a unit-only message names, centred on when watched.
Unit* WatchedUnitOf(const uint8_t* data, int size, int slot) {
    // A message that does not decode and a unit that is not the sender's both give null, so
    // callers need a single test to refuse.
    UnitRefMsg m;
    Unit* u = DecodeUnitRef(data, size, &m) ? OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP) : nullptr;
    if (u)
        CentreOnUnit(u);
    return u;
}

bool PlayEmbark(const uint8_t* data, int size, int slot) {
    Unit* u = WatchedUnitOf(data, size, slot);
    return u && EmbarkUnit(u, true);
}

bool PlaySupply(const uint8_t* data, int size, int slot) {
    Unit* u = WatchedUnitOf(data, size, slot);
    if (!u)
        return false;
    // SupplyUnit's result is not looked at: once the unit is found, the message counts as applied.
    SupplyUnit(u, true);
    return true;
}

// Attachments run from 0 to 9, grades from 0 to 2 and equipment from 1 to 999, and the buyer must
// be the sender. Price and room are not tested here; a negative result from BuyUnit refuses the
// purchase.
bool PlayPurchase(const uint8_t* data, int size, int slot) {
    PurchaseMsg m;
    if (!DecodePurchase(data, size, &m))
        return false;
    // The experience follows from the grade.
    if (m.player != slot || !DefinedEquipment(m.equipment) || m.equipment > 999 || m.attachment1 > 9 ||
        m.attachment2 > 9 || m.grade > 2)
        return false;
    // The record starts zeroed, so a field the message is not copied into reaches BuyUnit as 0
    // rather than as leftover memory.
    BuyUnitRecord b = {};
    b.attachment1 = m.attachment1;
    b.attachment2 = m.attachment2;
    b.grade = m.grade;
    b.equipment = uint16_t(m.equipment);
    b.player = uint16_t(m.player);
    b.fromMessage = 1;
    return BuyUnit(b) >= 0;
}

bool PlayPlaceUnit(const uint8_t* data, int size, int slot) {
    PlaceUnitMsg m;
    if (!DecodePlaceUnit(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_OFF_MAP);
    if (!u || !OnGrid(m.col, m.row))
        return false;
    // The unit is still off the map, so the view is centred on the hex it is going to instead of
    // on the unit.
    if (Watchable(u))
        HookCentreViewOnPair(m.col, m.row, m.col, m.row);
    HookRequestRedraw(false);
    // Readies this very unit before PlaceUnit puts it down, whatever was being placed here before.
    ReadyForPlacement(u);
    if (!PlaceUnit(m.col, m.row, u, true, false, true))
        return false;
    // The occupant of a hex has changed, so the grid is rebuilt before the map objects are
    // redrawn. A refused placement returns earlier and needs neither.
    RebuildUnitGrid();
    HookRedrawMapObjects(false, true);
    return true;
}

bool PlayPickUpUnit(const uint8_t* data, int size, int slot) {
    UnitRefMsg m;
    if (!DecodeUnitRef(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP);
    // UnplaceUnit runs only for a unit that passed the ownership check, and its refusal is passed
    // on before the grid is touched.
    if (!u || !UnplaceUnit(u, true))
        return false;
    RebuildUnitGrid();
    HookRedrawMapObjects(false, true);
    return true;
}

bool PlayReplacements(const uint8_t* data, int size, int slot) {
    ReplacementsMsg m;
    if (!DecodeReplacements(data, size, &m))
        return false;
    int p = m.player, added = m.points;
    Unit* u = OwnUnit(p, m.unitIx, slot, UNIT_ON_MAP);
    // At least one point must be added and no more than the unit may take. The cost must be
    // covered: with 120 prestige a cost of 120 passes and 121 is refused. p is a valid index
    // because OwnUnit has tied it to the sender's slot.
    if (!u || added < 1 || added > GetReplacementLimit(u) || m.cost < 0 || m.cost > gPrestige[p])
        return false;
    CentreOnUnit(u);
    ApplyReplacements(u, added, m.experience, m.cost);
    // Replacements bring supply with them, applied after the new strength is in place.
    SupplyUnit(u, true);
    return true;
}

bool PlayDestroyUnit(const uint8_t* data, int size, int slot) {
    UnitFlagMsg m;
    if (!DecodeUnitFlag(data, size, &m))
        return false;
    // Any used status will do, so a unit that is off the map can be destroyed as well.
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_FREE);
    if (!u || !IsFlag(m.flag))
        return false;
    DestroyUnit(u, m.flag, true);
    return true;
}

bool PlaySetActiveUnit(const uint8_t* data, int size, int slot) {
    UnitFlagMsg m;
    if (!DecodeUnitFlag(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_FREE);
    // The tests run left to right, so SetUnitActive changes nothing until the unit and the flag
    // have passed.
    if (!u || !IsFlag(m.flag) || !SetUnitActive(m.player, m.unitIx, m.flag, true))
        return false;
    HookRequestRedraw(false);
    return true;
}

bool PlayAbortMove(const uint8_t* data, int size, int slot) {
    AbortMoveMsg m;
    if (!DecodeAbortMove(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP);
    if (!u || !ValidateUndoRecord(m.undo))
        return false;
    // AbortMove receives only the unit, so the sender's undo record has to replace this machine's
    // first. It is validated before that, leaving gUndo untouched when the record is refused.
    gUndo = m.undo;
    return AbortMove(u, true);
}

bool PlaySetPlayer(const uint8_t* data, int size, int) {
    SetPlayerMsg m;
    if (!DecodeSetPlayer(data, size, &m))
        return false;
    // A player needs a nonzero id and an index that is not negative, and the game's size must lie
    // between 2 and NET_SLOTS.
    if (m.slot >= NET_SLOTS || m.numPlayers < 2 || m.numPlayers > NET_SLOTS || m.id == 0 || m.index < 0)
        return false;
    SetMultiPlayerEntry(m.slot, m.id, m.name, m.index, true);
    // The player count is taken from the message, unlike in PlaySetAllPlayers, which counts the
    // used slots itself.
    gNet->numPlayers = m.numPlayers;
    return true;
}

bool PlaySetAllPlayers(const uint8_t* data, int size, int) {
    SetAllPlayersMsg m;
    if (!DecodeSetAllPlayers(data, size, &m))
        return false;
    // The table is built and checked in a local copy, so a fault in the last slot still leaves
    // gNet as it was.
    MultiPlayerEntry in[NET_SLOTS] = {};
    int mine = 0;
    for (int s = 0; s < NET_SLOTS; s++) {
        int used = m.players[s].used;
        in[s].used = uint32_t(used);
        in[s].id = m.players[s].id;
        in[s].index = m.players[s].index;
        memcpy(in[s].name, m.players[s].name, NET_NAME_SIZE);
        CleanNetworkText(in[s].name, PLAYER_NAME_LENGTH);
        if (!IsFlag(used) || (used && (in[s].id == 0 || in[s].index < 0)))
            return false;
        // Compares a used slot with the used ones before it: ids 7, 9, 7 are refused at slot 2
        // because slot 0 already holds 7. Empty slots take no part, so several may share id 0.
        for (int t = 0; used && t < s; t++)
            if (in[t].used && in[t].id == in[s].id)
                return false;
        mine += used && in[s].id == gNet->myPlayerId ? 1 : 0;
    }
    if (mine > 1)
        return false;
    // The count restarts at 0 and grows with the used slots, so it always matches the table just
    // copied in.
    gNet->numPlayers = 0;
    for (int s = 0; s < NET_SLOTS; s++) {
        gNet->players[s] = in[s];
        if (!in[s].used)
            continue;
        if (in[s].id == gNet->myPlayerId) {
            gMySlot = s;
            gNet->mySlot = int8_t(s);
            // The index sets where message numbering continues: for this machine's own slot it is
            // the last message sent, for another's slot the last one received.
            gNet->lastMessageIndex = in[s].index;
        } else {
            gNet->lastReceived[s] = in[s].index;
        }
        gNet->numPlayers++;
    }
    HookRequestRedraw(false);
    return true;
}

bool PlaySetScenario(const uint8_t* data, int size, int) {
    // The name is looked up in this machine's catalog before selecting, so an unknown one is
    // refused without even asking for a redraw. The selection is made without telling anyone, so
    // it does not travel back to the host.
    SetScenarioMsg m;
    return DecodeSetScenario(data, size, &m) && BareScenarioName(m.name, strlen(m.name)) &&
           FindCatalogScenario(m.name) >= 0 && SelectScenarioByName(m.name);
}

// The kind decides where the text goes: to the map chat, to the set-up log, or to the state-hash
// comparison. Text for the comparison is not cleaned, as it is not cut to a chat entry's length or
// shown as a line here.
bool PlayChat(const uint8_t* data, int size, int slot) {
    ChatMsg m; // the slot it names is not used: the sender's is
    if (!DecodeChat(data, size, &m))
        return false;
    // No more than the kind's chat entry takes, and on one line: a line end would forge a line.
    if (m.kind == CHAT_KIND_MAP || m.kind == CHAT_KIND_SETUP)
        CleanNetworkText(m.text, m.kind == CHAT_KIND_MAP ? CHAT_MESSAGE_TEXT_SIZE - 1 : CHAT_LINE_LENGTH);
    if (m.kind == CHAT_KIND_MAP)
        AddChatLine(m.text, slot, true);
    else if (m.kind == CHAT_KIND_SETUP)
        AddMessageLogLine(m.text, slot);
    else if (m.kind == CHAT_KIND_STATE_HASH)
        CheckPeerStateHash(m.text, slot);
    return true; // other kinds are ignored
}

// Nothing in the game changes; returning true lets the message count as applied.
bool PlayIncCounter(const uint8_t*, int, int) { return true; }

bool PlayResend(const uint8_t* data, int size, int slot) {
    ResendMsg m;
    if (!DecodeResend(data, size, &m))
        return false;
    ResendFromCache(m.index, slot); // only ever to the machine that asked
    return true;
}

bool PlaySellUnit(const uint8_t* data, int size, int slot) {
    SellUnitMsg m;
    if (!DecodeSellUnit(data, size, &m))
        return false;
    Unit* u = OwnUnit(m.player, m.unitIx, slot, UNIT_FREE);
    // The price must lie between 0 and the unit's worth on this machine, so a sale cannot bring in
    // more prestige than the unit is worth.
    if (!u || m.price < 0 || m.price > GetUnitWorth(u))
        return false;
    // The unit leaves the place table and the prestige is paid before DestroyUnit, which comes
    // last because the unit is no longer usable after it.
    RemoveFromPlaceTable(m.unitIx);
    ChangePrestige(m.price, m.player, false);
    DestroyUnit(u, false, true);
    return true;
}

bool PlaySwapPlayers(const uint8_t* data, int size, int) {
    SwapPlayersMsg m;
    return DecodeSwapPlayers(data, size, &m) && SwapMultiPlayer(m.a, m.b, true);
}

bool PlaySetPrestigeMod(const uint8_t* data, int size, int) {
    SlotNumberMsg m;
    if (!DecodeSlotNumber(data, size, &m))
        return false;
    // The percentage may run from 0 to 500, and the slot must fit gPrestigePercent, which it
    // indexes next.
    if (m.slot >= NET_SLOTS || m.number < 0 || m.number > 500)
        return false;
    gPrestigePercent[m.slot] = m.number;
    HookRequestRedraw(false);
    return true;
}

bool PlayPlayerQuit(const uint8_t* data, int size, int slot) {
    SlotNumberMsg m; // the slot it names is not used: the sender's is
    if (!DecodeSlotNumber(data, size, &m))
        return false;
    int lost = m.number != 0;
    char text[128];
    // The text is put together first, while the slot still holds the leaver's name; FreePlayerSlot
    // may follow a few lines down.
    snprintf(text, sizeof text, "%s %s ", gNet->players[slot].name, GetText(TEXT_GUI, GUI_HAS_LEFT_GAME));
    // The screen decides before the message panel takes the mode.
    bool onSetup = OnSetupScreen();
    if (onSetup && !MayHostSend(gNet->players[slot].id)) {
        // Before the game another player's leaving frees the slot, as a lost connection does.
        FreePlayerSlot(slot);
        AddMessageLogLine(text, -1);
        return true;
    }
    // What remains on the set-up screen is the host leaving, which ends the session: a running
    // entry is stopped, the start screen takes over, and the message is shown on top of it.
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
        // The game is over: a line being typed is not sent, and waits for the next opening of the chat.
        if (gChatWindowOpen)
            InterruptChatEntry(false);
        // During a game a zero number ends the scenario but keeps the session open; any other
        // number marks it closed.
        gNet->sessionClosed = uint8_t(lost);
        EndScenarioByQuit(slot);
        // Over the result screen, drawn first, and under its lines.
        RefreshStep();
        ShowMessageAt(text, RESULT_NOTICE_Y);
    }
    // The branches above only mark the session as closed. Closing it waits until the name has been
    // used and the message shown.
    if (gNet->sessionClosed)
        CloseSession();
    return true;
}

bool PlayTimeLimit(const uint8_t* data, int size, int) {
    TimeLimitMsg m;
    if (!DecodeTimeLimit(data, size, &m) || m.minutes < 0 || m.minutes > 59)
        return false;
    gTimeLimitMinutes = m.minutes;
    HookRequestRedraw(false); // the game page shows it
    return true;
}

bool AcceptReceipt(const uint8_t* data, int size, int slot) {
    SlotNumberMsg m; // the slot it names is not used: the sender's is
    if (!DecodeSlotNumber(data, size, &m))
        return false;
    PlayReceipt(slot, m.number);
    return true;
}

// The mission as the sender flew it, on the sender's air layer, with its dice.
bool PlayAirMission(const uint8_t* data, int size, int slot) {
    AirMissionMsg m;
    if (!DecodeAirMission(data, size, &m))
        return false;
    int player = m.player, groundIx = m.groundUnitIx;
    int32_t mission = m.type;
    // These two missions carry a ground unit and are refused without one. With index -1 a
    // MISSION_RECON passes and a MISSION_AIRMOBILE does not; an index from 0 up must name the
    // sender's own unit on the map for any mission.
    bool transport = mission == MISSION_AIR_TRANSPORT || mission == MISSION_AIRMOBILE;
    Unit* ground = groundIx >= 0 ? OwnUnit(player, groundIx, slot, UNIT_ON_MAP) : nullptr;
    if (player != slot || mission < MISSION_RECON || mission > MISSION_STAY || !OnGrid(m.col, m.row) ||
        !IsFlag(m.airLayer) || (groundIx >= 0 && !ground) || (transport && !ground))
        return false;
    TakeDice(m.dice);
    gDiceIndex = 0;
    // The mission needs the sender's air layer, but gAirLayer also belongs to this machine, so its
    // value is saved and put back afterwards.
    uint8_t keep = gAirLayer;
    gAirLayer = m.airLayer;
    gDicePlayback = 1;
    StartAirMission(player, mission, ground, true);
    // The result is kept rather than returned at once, so the air layer and the dice modes are
    // restored after a failed mission too.
    bool flown = DoTheAirMission(m.col, m.row, true);
    gAirLayer = keep;
    StopDiceModes();
    HookRedrawMapObjects(false, true);
    return flown;
}

bool PlayFireHiddenAda(const uint8_t* data, int size, int slot) {
    FireHiddenAdaMsg m;
    if (!DecodeFireHiddenAda(data, size, &m))
        return false;
    Unit* u = m.player == gCurrentPlayer ? OwnUnit(m.player, m.unitIx, slot, UNIT_FREE) : nullptr;
    if (!u || !IsFlag(m.fromAirMission))
        return false;
    TakeDice(m.dice);
    // FireHiddenADA takes no unit, so the firing unit is handed over through the selection.
    gSelectedUnit = m.unitIx;
    gDiceIndex = 0;
    return FireHiddenADA(m.fromAirMission, true);
}

bool PlayTrigger(const uint8_t* data, int size, int slot) {
    TriggerMsg m;
    if (!DecodeTrigger(data, size, &m))
        return false;
    Unit* u = m.player >= 0 && m.player < MAX_PLAYERS ? OwnUnit(m.player, m.unitIx, slot, UNIT_ON_MAP) : nullptr;
    if (!u || !OnGrid(m.col, m.row) || !IsFlag(m.hasDice))
        return false;
    // A trigger without dice runs with no playback. StopDiceModes is called either way, so both
    // paths leave the dice in the same state.
    if (m.hasDice) {
        TakeDice(m.dice);
        StartDicePlayback();
    }
    GiveTriggerReward(m.col, m.row, u, true);
    StopDiceModes();
    return true;
}

// Who may send each type and what repeats it here, by type.
struct MessageHandler {
    Role role;
    // senderSlot is the transport's slot, so an applier can compare the player named in the
    // payload with the machine that really sent it.
    bool (*apply)(const uint8_t* payload, int size, int senderSlot);
};
// The position is the message type: type 0 runs PlayStart for the host and type 2 runs
// PlayEndOfTurn for the current player. A new type must take the same place here as in the type
// numbers and in PAYLOAD_SIZES. A missing last entry would still compile and leave a null function
// behind.
const MessageHandler HANDLERS[MESSAGE_TYPE_COUNT] = {
    {ROLE_HOST, PlayStart},          {ROLE_TURN, PlayMoveUnit},     {ROLE_TURN, PlayEndOfTurn},
    {ROLE_TURN, PlayAttack},         {ROLE_HOST, PlaySetSeed},      {ROLE_TURN, PlayChangeMount},
    {ROLE_TURN, PlayDisembark},      {ROLE_TURN, PlayEmbark},       {ROLE_TURN, PlaySupply},
    {ROLE_TURN, PlayPurchase},       {ROLE_TURN, PlayPlaceUnit},    {ROLE_TURN, PlayPickUpUnit},
    {ROLE_TURN, PlayReplacements},   {ROLE_TURN, PlayDestroyUnit},  {ROLE_TURN, PlaySetActiveUnit},
    {ROLE_TURN, PlayAbortMove},      {ROLE_HOST, PlaySetPlayer},    {ROLE_HOST, PlaySetAllPlayers},
    {ROLE_HOST, PlaySetScenario},    {ROLE_MEMBER, PlayChat},       {ROLE_MEMBER, PlayIncCounter},
    {ROLE_MEMBER, PlayResend},       {ROLE_TURN, PlaySellUnit},     {ROLE_HOST, PlaySwapPlayers},
    {ROLE_HOST, PlaySetPrestigeMod}, {ROLE_MEMBER, PlayPlayerQuit}, {ROLE_HOST, PlayTimeLimit},
    {ROLE_MEMBER, AcceptReceipt},    {ROLE_TURN, PlayAirMission},   {ROLE_TURN, PlayFireHiddenAda},
    {ROLE_TURN, PlayTrigger},
};
} // namespace

// Gives -1 for an unknown type, the same sign ApplyGameMessage takes as having no fixed size.
int MessagePayloadSize(int type) { return type >= 0 && type < MESSAGE_TYPE_COUNT ? PAYLOAD_SIZES[type] : -1; }

// The checks run from cheap to specific: type in range, sender's right, payload size, then the
// applier's own field checks. The range check must stay first because type indexes both tables.
bool ApplyGameMessage(int type, const uint8_t* payload, int size, int senderSlot, uint32_t fromId) {
    if (type < 0 || type >= MESSAGE_TYPE_COUNT)
        return false;
    // Set-up messages reach a machine from the host before it knows its own slot.
    if (!SenderMaySend(type, HANDLERS[type].role, senderSlot, fromId)) {
        DebugPrint("Replay type %d refused: sender %u has no right to send it now\n", type, fromId);
        return false;
    }
    int want = PAYLOAD_SIZES[type];
    // A negative entry in the table means the length varies. MSG_CHAT is let through at another
    // length too, so its decoder is what judges the size.
    if (want >= 0 && size != want && type != MSG_CHAT) {
        DebugPrint("Replay type %d refused: %d bytes\n", type, size);
        return false;
    }
    bool ok = HANDLERS[type].apply(payload, size, senderSlot);
    if (!ok)
        DebugPrint("Replay type %d refused or failed\n", type);
    return ok;
}
