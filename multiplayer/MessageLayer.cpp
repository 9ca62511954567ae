// MessageLayer.cpp -- numbered, checksummed game messages: receipts, the send and receive caches, ordering
#include "multiplayer/MessageLayer.h"
#include "engine/MainLoop.h"
#include "engine/Seams.h"
#include "multiplayer/Appliers.h"
#include "multiplayer/Senders.h"
#include "multiplayer/Session.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Net.h"
#include "world/Hooks.h"
#include "world/State.h"
#include <cstdio>
#include <cstring>

static NetMachine sLocalMachine = {};
NetMachine* gNet = &sLocalMachine;

// The hub reads who a player table names, to release a joiner's frames behind it.
static_assert(MSG_SET_ALL_PLAYERS == NET_PLAYER_TABLE_FRAME && NET_PLAYER_TABLE_ENTRIES == MESSAGE_HEADER_SIZE + 2 &&
              NET_PLAYER_TABLE_ENTRY_SIZE == 12 + NET_NAME_SIZE);
static_assert(MSG_RECEIPT == NET_RECEIPT_FRAME && MSG_RESEND_MESSAGE == NET_RESEND_FRAME);

// gMySlot is one global that mirrors the selected machine's slot. It is put back into the old
// machine before gNet moves, otherwise that machine would lose a slot assigned since it was
// selected. m must not be null.
void SelectNetMachine(NetMachine* m) {
    gNet->mySlot = int8_t(gMySlot);
    gNet = m;
    gMySlot = m->mySlot;
}

// Clears receipts, caches, players and counters, so numbering starts again at 1. The transport,
// the ids, the host flag and the player count are copied out first because memset wipes the whole
// machine.
void ResetMultiPlayerTables() {
    NetTransport keep = gNet->transport;
    uint32_t id = gNet->myPlayerId, host = gNet->hostId;
    uint8_t isHost = gNet->isHost, numPlayers = gNet->numPlayers;
    memset(gNet, 0, sizeof *gNet);
    gNet->transport = keep;
    gNet->myPlayerId = id;
    gNet->hostId = host;
    gNet->isHost = isHost;
    gNet->numPlayers = numPlayers;
    // The zero left by memset would mean slot 0; -1 means no slot yet, the state in which
    // EvaluateGameMessage takes set-up messages from the host.
    gNet->mySlot = -1;
    gMySlot = -1;
}

bool NetReady() { return gNet->transport.send != nullptr; }

// Bytes are added as signed values: 01 FF 80 gives 1 - 1 - 128 = -128. Both ends must extend the
// sign alike, or a payload with a byte above 7F would be dropped as damaged.
int32_t MessageChecksum(int size, const uint8_t* payload) {
    int32_t sum = 0;
    for (int i = 0; i < size; i++)
        sum += int8_t(payload[i]);
    return sum;
}

// Layout: type at 0, payload size at 2, checksum at 4, index at 8, sender slot at 12, payload from
// 13; a 4-byte payload makes a frame of 17. h.checksum is ignored and worked out here. out must
// hold MAX_MESSAGE_SIZE bytes however short the message, since all of them are cleared first.
int EncodeGameMessage(const MessageHeader& h, const uint8_t* payload, uint8_t* out) {
    if (h.payloadSize < 0 || h.payloadSize > MAX_PAYLOAD_SIZE)
        return -1;
    memset(out, 0, MAX_MESSAGE_SIZE);
    ByteWriter w = MakeWriter(out, MAX_MESSAGE_SIZE);
    WriteI16(w, h.type);
    WriteI16(w, h.payloadSize);
    WriteI32(w, MessageChecksum(h.payloadSize, payload));
    WriteI32(w, h.index);
    WriteI8(w, h.senderSlot);
    WriteBytes(w, payload, size_t(h.payloadSize));
    return w.failed ? -1 : int(w.pos);
}

bool DecodeMessageHeader(const uint8_t* data, int size, MessageHeader* h) {
    if (!data || size < MESSAGE_HEADER_SIZE || size > MAX_MESSAGE_SIZE)
        return false;
    ByteReader r = MakeReader(data, size_t(size));
    h->type = ReadI16(r);
    h->payloadSize = ReadI16(r);
    h->checksum = ReadI32(r);
    h->index = ReadI32(r);
    h->senderSlot = ReadI8(r);
    // The size must match exactly, with no bytes missing or trailing. A type above the known ones
    // passes, so that it can be acknowledged and then skipped by Apply.
    return h->type >= 0 && h->payloadSize >= 0 && h->payloadSize <= MAX_PAYLOAD_SIZE &&
           MESSAGE_HEADER_SIZE + h->payloadSize == size;
}

int SlotOfPlayer(uint32_t id) {
    if (id == 0)
        return -1;
    for (int s = 0; s < NET_SLOTS; s++)
        if (gNet->players[s].used && gNet->players[s].id == id)
            return s;
    return -1;
}

// These go out with index 0 and use up no number, so losing one opens no gap in the receiver's
// count.
static bool Unnumbered(int type) {
    return type == MSG_INC_COUNTER || type == MSG_RESEND_MESSAGE || type == MSG_RECEIPT;
}

// One past the highest number known: with lastMessageIndex 7 and a receipt entry at 9 it gives 10.
// Released entries count too, as their index stays behind. The 64-bit sum lets it stop at
// INT32_MAX instead of overflowing. Nothing is reserved here; SendGameMessage records the number.
int32_t NextMessageIndex() {
    int64_t next = int64_t(gNet->lastMessageIndex) + 1;
    for (const ReceiptEntry& e : gNet->receipts)
        if (int64_t(e.index) + 1 > next)
            next = int64_t(e.index) + 1;
    return next > INT32_MAX ? INT32_MAX : int32_t(next);
}

void ClearSendCache(int32_t index) {
    for (SendCacheEntry& e : gNet->sendCache)
        if (e.used && e.index == index)
            e.used = 0;
}

int UsedSendCacheEntries() {
    int n = 0;
    for (const SendCacheEntry& e : gNet->sendCache)
        n += e.used ? 1 : 0;
    return n;
}

static SendCacheEntry* FreeEntry(SendCacheEntry* table) {
    for (int i = 0; i < MESSAGE_CACHE_SIZE; i++)
        if (!table[i].used)
            return &table[i];
    return nullptr;
}

// One wait of a full send cache: the window and the network are pumped for up to 2 s, and
// the wait ends early once a receipt frees an entry or the session closes.
static void WaitForReceipts() {
    uint32_t start = PlatformTimeMs();
    do {
        CallSeam(gSeams.refreshDuringWait);
        CallSeam(gSeams.receiveDuringWait);
        if (!NetReady() || gNet->sessionClosed || FreeEntry(gNet->sendCache))
            return;
        PlatformSleep(SEND_CACHE_POLL_MS);
    } while (PlatformTimeMs() - start < SEND_CACHE_WAIT_MS);
}

// Nobody acknowledges any more though the session still looks open: leave it, say why, and end.
static void GiveUpOnReceipts(int32_t index) {
    char why[160];
    snprintf(why, sizeof why,
             "network: message %d could not be kept, no receipt came in %d waits of %u ms; leaving the session\n",
             index, SEND_CACHE_WAITS, SEND_CACHE_WAIT_MS);
    DebugPrint("%s", why);
    fputs(why, stderr);
    // Set before CloseSession and the seam, so that a message sent from inside them is turned away
    // by SendGameMessage.
    gNet->sessionClosed = 1;
    CloseSession();
    const char* text = "We Can Not Get a Receipt \n";
    if (gSeams.leaveOnLostReceipts)
        gSeams.leaveOnLostReceipts(text);
    else
        ExitError(text);
}

// False when the session closed during the wait, or nobody answered: the message is dropped.
static bool StoreInSendCache(uint32_t to, int type, int size, int32_t index, const uint8_t* payload) {
    for (int wait = 0;; wait++) {
        if (SendCacheEntry* e = FreeEntry(gNet->sendCache)) {
            e->used = 1;
            e->id = to;
            e->type = int16_t(type);
            e->size = int16_t(size);
            e->index = index;
            // The payload alone is kept, since a resend goes through SendGameMessage, which builds
            // the header anew; the receive cache keeps whole frames.
            memcpy(e->data, payload, size_t(size));
            return true;
        }
        if (!NetReady() || gNet->sessionClosed)
            return false;
        if (wait == SEND_CACHE_WAITS) {
            GiveUpOnReceipts(index);
            return false;
        }
        WaitForReceipts();
    }
}

// Receipts come in the network's time, which need not be the game's (a test's virtual clock).
// A transport with no clock of its own counts by the platform's.
static uint32_t TransportTimeMs() {
    return gNet->transport.now ? gNet->transport.now(gNet->transport.context) : PlatformTimeMs();
}

// Opens the record of who still owes a receipt for index. A resend finds it already there and
// returns, which keeps the receipts that have come in.
static void GetReceiptIndex(uint32_t to, int32_t index) {
    for (const ReceiptEntry& e : gNet->receipts)
        if (e.used && e.index == index)
            return;
    ReceiptEntry* e = nullptr;
    for (ReceiptEntry& r : gNet->receipts)
        if (!r.used) {
            e = &r;
            break;
        }
    if (!e) { // nothing could wait for its receipts: do not keep the message for good
        ClearSendCache(index);
        return;
    }
    e->used = 1;
    e->index = index;
    e->sentAt = TransportTimeMs();
    bool anyone = false;
    for (int j = 0; j < NET_SLOTS; j++) {
        const MultiPlayerEntry& p = gNet->players[j];
        // got is 1 for a slot that owes nothing. With to 0, three seated players and this machine
        // in slot 0, the flags start as 1, 0, 0, 1; with an id in to, that player's slot alone
        // starts at 0.
        bool must = to ? p.used && p.id == to : j != gNet->mySlot && j < gNet->numPlayers && p.used;
        e->got[j] = must ? 0 : 1;
        anyone |= must;
    }
    if (!anyone) {
        e->used = 0;
        ClearSendCache(index);
    }
}

// A new message takes a number and is cached before it is sent, so that a copy exists if the frame
// is lost. useGiven marks a resend: it keeps its number and skips the cache, where its copy
// already is.
void SendGameMessage(uint32_t to, int type, int size, int32_t givenIndex, bool useGiven, const uint8_t* payload) {
    if (!NetReady() || gNet->sessionClosed || size < 0 || size > MAX_PAYLOAD_SIZE)
        return;
    int32_t index = givenIndex;
    if (!useGiven) {
        if (Unnumbered(type))
            index = 0;
        else {
            index = NextMessageIndex();
            if (!StoreInSendCache(to, type, size, index, payload))
                return;
            gNet->lastMessageIndex = index;
        }
    }
    uint8_t frame[MAX_MESSAGE_SIZE];
    MessageHeader h = {int16_t(type), int16_t(size), 0, index, int8_t(gMySlot)};
    int n = EncodeGameMessage(h, payload, frame);
    if (n < 0)
        return;
    gNet->transport.send(gNet->transport.context, to, frame, n);
    if (type != MSG_RECEIPT && type != MSG_RESEND_MESSAGE)
        GetReceiptIndex(to, index);
    if (!Unnumbered(type) && index > gNet->lastMessageIndex)
        gNet->lastMessageIndex = index;
}

// With flags 1, 0, 0, 1 the receipts of slots 1 and 2 together release the entry and its cached
// copy. A repeated receipt changes nothing.
void PlayReceipt(int slot, int32_t index) {
    if (slot < 0 || slot >= NET_SLOTS || index < 1)
        return;
    for (ReceiptEntry& e : gNet->receipts) {
        if (!e.used || e.index != index)
            continue;
        e.got[slot] = 1;
        if (e.got[0] && e.got[1] && e.got[2] && e.got[3]) {
            e.used = 0;
            ClearSendCache(index);
        }
    }
}

// A copy goes to all it was for, never to the asker alone: the hub forwards a message that
// changes the game only when it is for every player.
void ForgetPlayer(int slot, uint32_t id) {
    if (slot < 0 || slot >= NET_SLOTS)
        return;
    for (ReceiptEntry& e : gNet->receipts)
        if (e.used)
            PlayReceipt(slot, e.index);
    for (SendCacheEntry& e : gNet->receiveCache)
        if (e.used && e.id == id)
            e.used = 0;
    // Back to 0 so that the next player in the slot can begin at 1; a leftover 40 would make
    // numbers 1 to 40 look like copies, acknowledged but not applied.
    gNet->lastReceived[slot] = 0;
}

// slot only has to be a seated one; the copy goes to e.id, its first address, under its old
// number. Players who have applied it just send another receipt. Nothing is found once all
// receipts are in.
void ResendFromCache(int32_t index, int slot) {
    if (slot < 0 || slot >= NET_SLOTS || !gNet->players[slot].used || index < 1)
        return;
    for (const SendCacheEntry& e : gNet->sendCache)
        if (e.used && e.index == index) {
            SendGameMessage(e.id, e.type, e.size, e.index, true, e.data);
            return;
        }
}

// A frame can be lost with no later one to show the gap (a sender's last message before a
// pause), so a receipt that does not come is answered by sending again.
void ResendOverdueMessages() {
    uint32_t now = TransportTimeMs();
    for (ReceiptEntry& r : gNet->receipts) {
        if (!r.used || now - r.sentAt < RESEND_AFTER_MS)
            continue;
        // Restarted even if no copy is found, so one call sends a message at most once and the
        // next waits RESEND_AFTER_MS again.
        r.sentAt = now;
        for (const SendCacheEntry& e : gNet->sendCache)
            if (e.used && e.index == r.index) {
                DebugPrint("network: no receipt for message %d yet; sent again\n", r.index);
                SendGameMessage(e.id, e.type, e.size, e.index, true, e.data);
                break;
            }
        if (!NetReady() || gNet->sessionClosed)
            return;
    }
}

bool IsInReceiveCache(uint32_t from, int32_t index) {
    for (const SendCacheEntry& e : gNet->receiveCache)
        if (e.used && e.id == from && e.index == index)
            return true;
    return false;
}

// Keeps the whole frame, header included, so that it can be passed to EvaluateGameMessage again. A
// frame already parked counts as stored; false means the cache is full.
static bool StoreInReceiveCache(uint32_t from, const MessageHeader& h, const uint8_t* msg, int size) {
    if (IsInReceiveCache(from, h.index))
        return true;
    SendCacheEntry* e = FreeEntry(gNet->receiveCache);
    if (!e)
        return false;
    e->used = 1;
    e->id = from;
    e->type = h.type;
    e->size = int16_t(size);
    e->index = h.index;
    memcpy(e->data, msg, size_t(size));
    return true;
}

static void Refuse(const char* why, const MessageHeader& h, uint32_t from) {
    gNet->refused++;
    DebugPrint("network: refused message type %d index %d from player %u: %s\n", h.type, h.index, from, why);
}

// The set-up messages a machine takes from the host before it knows its own slot.
static bool HostSetupMessage(int type) {
    return type == MSG_SET_ALL_PLAYERS || type == MSG_SET_SCENARIO || type == MSG_SET_PRESTIGE_MOD ||
           type == MSG_TIME_LIMIT;
}

static void Apply(const MessageHeader& h, const uint8_t* payload, int slot, uint32_t from) {
    if (h.type >= MESSAGE_TYPE_COUNT)
        return; // acknowledged, not applied
    if (!ApplyGameMessage(h.type, payload, h.payloadSize, slot, from))
        Refuse("not applied", h, from);
}

// Messages of one seated sender are applied in order of index. With 4 last applied, 6 is parked
// and acknowledged and 5 is asked for; when 5 comes it is applied, and then 6 from the cache.
void EvaluateGameMessage(const uint8_t* msg, int size, uint32_t fromId, uint32_t toId) {
    MessageHeader h;
    if (fromId == 0 || !DecodeMessageHeader(msg, size, &h)) {
        // A failed decode can leave h unset or partly filled, and Refuse prints it.
        h = {};
        Refuse("malformed frame", h, fromId);
        return;
    }
    const uint8_t* payload = msg + MESSAGE_HEADER_SIZE;
    if (MessageChecksum(h.payloadSize, payload) != h.checksum)
        return; // damaged: no receipt, so the sender keeps it
    int s = SlotOfPlayer(fromId);
    // Handled before the count, since their index 0 would look like an old copy and be answered
    // with a receipt.
    if (h.type == MSG_RECEIPT || h.type == MSG_RESEND_MESSAGE) {
        if (s < 0)
            Refuse("from a player in no slot", h, fromId);
        else
            Apply(h, payload, s, fromId);
        return;
    }
    if (s < 0) {
        if (fromId != gNet->hostId || gNet->mySlot >= 0 || !HostSetupMessage(h.type)) {
            Refuse("from a player in no slot", h, fromId);
            return;
        }
    } else {
        int64_t last = gNet->lastReceived[s], n = h.index;
        if (n <= last) {
            // A copy of what was already applied: its receipt may have been lost, so it goes again.
            MessageReceipt(h.index, fromId);
            return;
        }
        if (n > last + 1) {
            // Bounds the loop below, which can send one request for each missing number.
            if (n - last > MAX_INDEX_GAP) {
                Refuse("index far beyond the last one", h, fromId);
                return;
            }
            // With the cache full no receipt goes out, so the sender keeps its copy and sends it
            // again.
            if (!StoreInReceiveCache(fromId, h, msg, size))
                return;
            for (int64_t m = last + 1; m < n; m++)
                if (!IsInReceiveCache(fromId, int32_t(m)))
                    MessageResend(int32_t(m), fromId);
            MessageReceipt(h.index, fromId);
            return;
        }
        // Counted before it is applied, so a message that Apply refuses does not hold up the ones
        // after it.
        gNet->lastReceived[s] = int32_t(n);
    }
    // The player table can change the seats, this machine's own among them, so its receipt waits
    // until after Apply.
    if (h.type != MSG_SET_ALL_PLAYERS)
        MessageReceipt(h.index, fromId);
    Apply(h, payload, s, fromId);
    if (s >= 0)
        CallSeam(gSeams.messageApplied, h.type, s, h.index);
    if (h.type == MSG_SET_ALL_PLAYERS)
        MessageReceipt(h.index, fromId);
    // Looked up again, as the message may have changed the sender's seat.
    s = SlotOfPlayer(fromId);
    while (s >= 0 && !gNet->sessionClosed) {
        int32_t want = gNet->lastReceived[s] + 1;
        SendCacheEntry* next = nullptr;
        for (SendCacheEntry& e : gNet->receiveCache)
            if (e.used && e.id == fromId && e.index == want)
                next = &e;
        if (!next)
            break;
        // Copied out and freed before the nested call, since what runs inside it may park another
        // frame in the same entry. That call drains the cache in the same way, so a run of parked
        // frames nests one level for each.
        uint8_t copy[MAX_MESSAGE_SIZE];
        int n = next->size;
        memcpy(copy, next->data, size_t(n));
        next->used = 0;
        EvaluateGameMessage(copy, n, fromId, toId);
        s = SlotOfPlayer(fromId);
    }
    HookRequestRedraw(false);
}
