// Net.cpp -- the network connection over ENet: one thread owns the ENet host and only moves frames
// between the host and two queues; the hub stamps every forwarded frame with its sender's id
#include "platform/sdl/Net.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <enet/enet.h>
#include <mutex>
#include <thread>
#include <vector>

NetSettings gNetSettings = {"255.255.255.255", 47700, 47701, 400, 8000};

namespace {
constexpr uint16_t NET_VERSION = 1;
constexpr uint8_t APP_GUID[16] = {0x5e, 0x1a, 0x07, 0x3c, 0x92, 0x4b, 0x4d, 0x11,
                                  0xa8, 0x6f, 0x2d, 0x90, 0x17, 0xc4, 0x3e, 0x58};
constexpr uint32_t HOST_PLAYER_ID = 1;
constexpr int QUERY_SIZE = 64;
constexpr uint32_t QUERY_RESEND_MS = 100;
constexpr int MAX_CLIENTS = 3;
// Connections that have not said hello yet get room of their own beyond the players, and one
// address holds at most a few connections, so strangers cannot take the players' places.
constexpr int PENDING_ROOM = 8;
constexpr int MAX_MEMBERS = MAX_CLIENTS + PENDING_ROOM;
constexpr int MAX_PEERS = MAX_MEMBERS + 2;
constexpr size_t PEERS_PER_ADDRESS = 4;
constexpr uint32_t HELLO_WAIT_MS = 3000; // also the limit on ENet's own handshake
constexpr size_t MAX_ENET_PACKET = 2048;
// Frames waiting for the main thread: more stay with ENet, unacknowledged beyond its waiting
// limit, so their senders send them again; a held joiner with this many is cut off.
constexpr size_t MAX_QUEUED = 256;
// ENet's waiting limit for one peer. Frames that came after a missing one wait for it and count
// too, and after a busy spell the resends come back in any order: were the limit less than the
// reliable windows ENet takes ahead of the missing frame, full of the largest packets, they could
// fill it, and the missing frame would be refused for good while everything behind it waits.
constexpr size_t MAX_WAITING_DATA =
    size_t(ENET_PEER_FREE_RELIABLE_WINDOWS) * ENET_PEER_RELIABLE_WINDOW_SIZE * MAX_ENET_PACKET;

// Control frames start with one kind byte.
enum : uint8_t { KIND_HELLO = 'H', KIND_WELCOME = 'W', KIND_REFUSE = 'R', KIND_DATA = 'D', KIND_SYSTEM = 'S' };

struct Frame {
    uint32_t id; // incoming: the sender (0 system); outgoing: the addressee (0 all)
    std::vector<uint8_t> bytes;
};

struct Member {
    ENetPeer* peer;
    uint32_t id;
    uint32_t connectedAt;
    // A newly joined player gets the others' frames only after the host's player table: until
    // then they wait here, in order.
    bool held = false;
    std::deque<std::vector<uint8_t>> heldFrames = {};
};

struct Net {
    int connection = -1;
    char host[64] = {};
    ENetHost* enet = nullptr;
    ENetPeer* hub = nullptr; // client: the peer of the host
    ENetSocket discovery = ENET_SOCKET_NULL;
    bool hosting = false;
    char sessionName[NET_SESSION_NAME_SIZE] = {};
    uint8_t instance[16] = {};
    uint8_t maxPlayers = 0;
    uint32_t myId = 0;
    uint32_t nextId = HOST_PLAYER_ID + 1;
    Member members[MAX_MEMBERS] = {};
    uint32_t handshakeSince[MAX_PEERS] = {}; // when a peer began a handshake it has not finished
    std::thread thread;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::deque<Frame> in, out;
    bool lost = false;
};
// Allocated once and never destroyed: exit() must not run a joinable thread's destructor.
Net& sNetState = *new Net;
bool sEnetStarted = false;

bool StartEnet() {
    if (!sEnetStarted && enet_initialize() == 0)
        sEnetStarted = true;
    return sEnetStarted;
}

void PutName(ByteWriter& w, const char* name, size_t field) {
    char buf[64] = {};
    size_t n = name ? strnlen(name, field - 1) : 0;
    if (n)
        memcpy(buf, name, n);
    WriteBytes(w, buf, field);
}

void TakeName(ByteReader& r, char* out, size_t field) {
    ReadBytes(r, out, field);
    out[field - 1] = 0;
    for (size_t i = 0; out[i]; i++)
        if (uint8_t(out[i]) < 0x20)
            out[i] = '?';
}

void SendPacket(ENetPeer* peer, const uint8_t* data, size_t size) {
    if (ENetPacket* p = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE))
        if (enet_peer_send(peer, 0, p) < 0)
            enet_packet_destroy(p);
}

void QueueIn(uint32_t from, const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> g(sNetState.lock);
    sNetState.in.push_back({from, std::vector<uint8_t>(data, data + size)});
}

bool InQueueFull() {
    std::lock_guard<std::mutex> g(sNetState.lock);
    return sNetState.in.size() >= MAX_QUEUED;
}

void SystemFrame(uint8_t* out, uint32_t type, uint32_t id, const char* name) {
    ByteWriter w = MakeWriter(out, NET_SYS_MESSAGE_SIZE);
    WriteU32(w, type);
    WriteU32(w, id);
    PutName(w, name, NET_PLAYER_NAME_SIZE);
}

void QueueSystem(uint32_t type, uint32_t id, const char* name) {
    uint8_t f[NET_SYS_MESSAGE_SIZE];
    SystemFrame(f, type, id, name);
    QueueIn(0, f, sizeof f);
}

Member* MemberOf(ENetPeer* peer) {
    for (Member& m : sNetState.members)
        if (m.peer == peer)
            return &m;
    return nullptr;
}

Member* MemberById(uint32_t id) {
    for (Member& m : sNetState.members)
        if (m.peer && m.id == id)
            return &m;
    return nullptr;
}

int CurrentPlayers() {
    int n = 1;
    for (const Member& m : sNetState.members)
        n += m.peer && m.id ? 1 : 0;
    return n;
}

// Whether a game frame is the host's player table with a used entry for that player.
bool TableNamesPlayer(const uint8_t* frame, size_t size, uint32_t id) {
    ByteReader r = MakeReader(frame, size);
    if (ReadI16(r) != NET_PLAYER_TABLE_FRAME)
        return false;
    SkipBytes(r, NET_PLAYER_TABLE_ENTRIES - 2);
    for (int s = 0; s < 4; s++) {
        uint32_t used = ReadU32(r), entryId = ReadU32(r);
        SkipBytes(r, NET_PLAYER_TABLE_ENTRY_SIZE - 8);
        if (!r.failed && used && entryId == id)
            return true;
    }
    return false;
}

// To a held member the host's own data frames go at once; the host's player table releases the
// frames waiting behind it. A member that lets too many pile up is cut off.
void SendToMember(Member& m, uint8_t kind, uint32_t stamp, const uint8_t* packet, size_t size) {
    bool fromHost = kind == KIND_DATA && stamp == HOST_PLAYER_ID;
    if (!m.held || fromHost)
        SendPacket(m.peer, packet, size);
    if (!m.held)
        return;
    if (!fromHost) {
        if (m.heldFrames.size() >= MAX_QUEUED) {
            DebugPrint("network: player %u never got the player table; cut off\n", m.id);
            m.heldFrames.clear();
            m.held = false;
            enet_peer_disconnect(m.peer, 0);
            return;
        }
        m.heldFrames.emplace_back(packet, packet + size);
    } else if (TableNamesPlayer(packet + 5, size - 5, m.id)) {
        for (const std::vector<uint8_t>& f : m.heldFrames)
            SendPacket(m.peer, f.data(), f.size());
        m.heldFrames.clear();
        m.held = false;
    }
}

// The hub sends a data or system frame to one member or to all but one.
void HubSend(uint32_t to, uint32_t except, uint8_t kind, uint32_t stamp, const uint8_t* data, size_t size) {
    uint8_t buf[MAX_ENET_PACKET];
    if (size + 5 > sizeof buf)
        return;
    ByteWriter w = MakeWriter(buf, sizeof buf);
    WriteU8(w, kind);
    WriteU32(w, stamp);
    WriteBytes(w, data, size);
    for (Member& m : sNetState.members)
        if (m.peer && m.id && m.id != except && (to == 0 || m.id == to))
            SendToMember(m, kind, stamp, buf, w.pos);
}

void DropMember(Member& m, bool tellOthers) {
    uint32_t id = m.id;
    m = Member{};
    if (id && tellOthers) {
        uint8_t f[NET_SYS_MESSAGE_SIZE];
        SystemFrame(f, NET_SYS_DESTROY_PLAYER, id, "");
        QueueIn(0, f, sizeof f);
        HubSend(0, 0, KIND_SYSTEM, 0, f, sizeof f);
    }
}

void HubHello(ENetPeer* peer, ByteReader& r) {
    Member* m = MemberOf(peer);
    if (!m || m->id)
        return; // one player per connection
    uint16_t version = ReadU16(r);
    uint8_t guid[16], instance[16];
    ReadBytes(r, guid, 16);
    ReadBytes(r, instance, 16);
    char name[NET_PLAYER_NAME_SIZE];
    TakeName(r, name, sizeof name);
    uint8_t reply[16];
    ByteWriter w = MakeWriter(reply, sizeof reply);
    if (r.failed || version != NET_VERSION || memcmp(guid, APP_GUID, 16) != 0 ||
        memcmp(instance, sNetState.instance, 16) != 0 || CurrentPlayers() >= sNetState.maxPlayers) {
        WriteU8(w, KIND_REFUSE);
        SendPacket(peer, reply, w.pos);
        enet_peer_disconnect_later(peer, 0);
        *m = Member{};
        return;
    }
    m->id = sNetState.nextId++;
    m->held = true;
    WriteU8(w, KIND_WELCOME);
    WriteU32(w, m->id);
    WriteU32(w, HOST_PLAYER_ID);
    WriteU8(w, sNetState.maxPlayers);
    SendPacket(peer, reply, w.pos);
    uint8_t f[NET_SYS_MESSAGE_SIZE];
    SystemFrame(f, NET_SYS_CREATE_PLAYER, m->id, name);
    QueueIn(0, f, sizeof f);
    HubSend(0, m->id, KIND_SYSTEM, 0, f, sizeof f);
}

// Whether a game frame may go to one player only: a receipt or a resend request. Anything else
// changes what every machine shows, so it goes to all or to none.
bool MayBeDirected(const uint8_t* frame, size_t size) {
    ByteReader r = MakeReader(frame, size);
    int16_t type = ReadI16(r);
    return !r.failed && (type == NET_RECEIPT_FRAME || type == NET_RESEND_FRAME);
}

// A client's data frame: stamped with the id of the connection it came on, never its claim.
void HubData(Member& m, ByteReader& r, size_t size) {
    if (!m.id || size < 5 + 13 || size > 5 + NET_MAX_FRAME)
        return;
    uint32_t to = ReadU32(r);
    const uint8_t* data = r.data + r.pos;
    size_t n = size - 5;
    if (to != 0 && to != HOST_PLAYER_ID && !MemberById(to))
        return;
    if (to != 0 && !MayBeDirected(data, n)) {
        DebugPrint("network: player %u sent a game frame to player %u only; refused\n", m.id, to);
        return;
    }
    if (to == 0 || to == HOST_PLAYER_ID)
        QueueIn(m.id, data, n);
    if (to != HOST_PLAYER_ID)
        HubSend(to, m.id, KIND_DATA, m.id, data, n);
}

void HubEvent(const ENetEvent& ev) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        Member* free = MemberOf(nullptr);
        if (!free) {
            enet_peer_disconnect_now(ev.peer, 0);
            return;
        }
        *free = {ev.peer, 0, enet_time_get()};
        enet_peer_timeout(ev.peer, 0, gNetSettings.timeoutMs / 2, gNetSettings.timeoutMs);
        return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        Member* m = MemberOf(ev.peer);
        ByteReader r = MakeReader(ev.packet->data, ev.packet->dataLength);
        uint8_t kind = ReadU8(r);
        if (m && kind == KIND_HELLO)
            HubHello(ev.peer, r);
        else if (m && kind == KIND_DATA)
            HubData(*m, r, ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        return;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
        if (Member* m = MemberOf(ev.peer))
            DropMember(*m, true);
        return;
    default: return;
    }
}

void ClientEvent(const ENetEvent& ev) {
    if (ev.type == ENET_EVENT_TYPE_DISCONNECT && ev.peer == sNetState.hub) {
        sNetState.hub = nullptr;
        sNetState.lost = true;
        QueueSystem(NET_SYS_SESSION_LOST, 0, "");
        return;
    }
    if (ev.type != ENET_EVENT_TYPE_RECEIVE)
        return;
    ByteReader r = MakeReader(ev.packet->data, ev.packet->dataLength);
    uint8_t kind = ReadU8(r);
    uint32_t stamp = ReadU32(r);
    size_t n = ev.packet->dataLength - r.pos;
    if (!r.failed && kind == KIND_DATA && stamp != 0 && n >= 13 && n <= NET_MAX_FRAME)
        QueueIn(stamp, r.data + r.pos, n);
    else if (!r.failed && kind == KIND_SYSTEM && n == NET_SYS_MESSAGE_SIZE)
        QueueIn(0, r.data + r.pos, n);
    enet_packet_destroy(ev.packet);
}

// Queries and answers open alike: {magic, version, application id, nonce}.
constexpr uint32_t QUERY_MAGIC = 0x51524f56, ANSWER_MAGIC = 0x41524f56;

void WriteDiscoveryHead(ByteWriter& w, uint32_t magic, uint32_t nonce) {
    WriteU32(w, magic);
    WriteU16(w, NET_VERSION);
    WriteBytes(w, APP_GUID, 16);
    WriteU32(w, nonce);
}

// The nonce of a head of this game and version with that magic; false for anything else.
bool ReadDiscoveryHead(ByteReader& r, uint32_t magic, uint32_t* nonce) {
    uint32_t m = ReadU32(r);
    uint16_t version = ReadU16(r);
    uint8_t guid[16];
    ReadBytes(r, guid, 16);
    *nonce = ReadU32(r);
    return !r.failed && m == magic && version == NET_VERSION && memcmp(guid, APP_GUID, 16) == 0;
}

// Answers are rationed, since a query's source can be forged: ANSWERS_PER_ADDRESS a second to one
// address (an enumeration asks again only while unanswered), so that one sender cannot use up the
// others' answers, and ANSWERS_PER_SECOND in all.
constexpr int ANSWERS_PER_ADDRESS = 4;
constexpr int ANSWERS_PER_SECOND = 32;
struct Answered {
    uint32_t host;
    int count;
};
Answered sAnswered[ANSWERS_PER_SECOND];
int sAnsweredSources = 0;
uint32_t sAnswerSecond = 0;
int sAnswersThisSecond = 0;

bool MayAnswer(const ENetAddress& from) {
    uint32_t now = enet_time_get();
    if (now - sAnswerSecond >= 1000) {
        sAnswerSecond = now;
        sAnswersThisSecond = 0;
        sAnsweredSources = 0;
    }
    if (sAnswersThisSecond >= ANSWERS_PER_SECOND)
        return false;
    Answered* a = nullptr;
    for (int i = 0; i < sAnsweredSources && !a; i++)
        if (sAnswered[i].host == from.host)
            a = &sAnswered[i];
    if (!a) {
        a = &sAnswered[sAnsweredSources++];
        *a = {from.host, 0};
    }
    if (a->count >= ANSWERS_PER_ADDRESS)
        return false;
    a->count++;
    sAnswersThisSecond++;
    return true;
}

// Discovery on the host: answers a well-formed query while the session takes players. Everything
// waiting is read, so a flood does not crowd real queries out of the socket's buffer.
void AnswerQueries() {
    uint8_t buf[128];
    for (int i = 0; i < 1024; i++) {
        ENetAddress from;
        ENetBuffer b = {buf, sizeof buf};
        int n = enet_socket_receive(sNetState.discovery, &from, &b, 1);
        if (n <= 0)
            return;
        ByteReader r = MakeReader(buf, size_t(n));
        uint32_t nonce = 0;
        if (n < QUERY_SIZE || !ReadDiscoveryHead(r, QUERY_MAGIC, &nonce) || CurrentPlayers() >= sNetState.maxPlayers ||
            !MayAnswer(from))
            continue;
        uint8_t reply[QUERY_SIZE + NET_SESSION_NAME_SIZE];
        ByteWriter w = MakeWriter(reply, sizeof reply);
        WriteDiscoveryHead(w, ANSWER_MAGIC, nonce);
        WriteBytes(w, sNetState.instance, 16);
        WriteU16(w, sNetState.enet->address.port);
        WriteU8(w, sNetState.maxPlayers);
        WriteU8(w, uint8_t(CurrentPlayers()));
        PutName(w, sNetState.sessionName, NET_SESSION_NAME_SIZE);
        ENetBuffer out = {reply, w.pos};
        enet_socket_send(sNetState.discovery, &from, &out, 1);
    }
}

// A connection that has not said hello in time is dropped; so is a peer that has not finished
// ENet's own handshake (or a refused one that never acknowledges its disconnection), which
// ENet would otherwise keep for half a minute.
void DropSilentPeers() {
    uint32_t now = enet_time_get();
    for (Member& m : sNetState.members)
        if (m.peer && !m.id && now - m.connectedAt > HELLO_WAIT_MS) {
            enet_peer_disconnect_now(m.peer, 0);
            m = Member{};
        }
    for (size_t i = 0; i < sNetState.enet->peerCount && i < size_t(MAX_PEERS); i++) {
        ENetPeer* p = &sNetState.enet->peers[i];
        bool unfinished = p->state != ENET_PEER_STATE_DISCONNECTED && p->state != ENET_PEER_STATE_CONNECTED &&
                          p->state != ENET_PEER_STATE_ZOMBIE && !MemberOf(p);
        uint32_t& since = sNetState.handshakeSince[i];
        if (!unfinished)
            since = 0;
        else if (!since)
            since = now ? now : 1;
        else if (now - since > HELLO_WAIT_MS) {
            enet_peer_reset(p);
            since = 0;
        }
    }
}

void SendQueued() {
    std::deque<Frame> out;
    {
        std::lock_guard<std::mutex> g(sNetState.lock);
        out.swap(sNetState.out);
    }
    for (const Frame& f : out) {
        if (sNetState.hosting) {
            HubSend(f.id, 0, KIND_DATA, HOST_PLAYER_ID, f.bytes.data(), f.bytes.size());
        } else if (sNetState.hub) {
            uint8_t buf[MAX_ENET_PACKET];
            ByteWriter w = MakeWriter(buf, sizeof buf);
            WriteU8(w, KIND_DATA);
            WriteU32(w, f.id);
            WriteBytes(w, f.bytes.data(), f.bytes.size());
            if (!w.failed)
                SendPacket(sNetState.hub, buf, w.pos);
        }
    }
}

// The network thread: frames in and out, discovery answers and keepalive; never game code.
void NetThread() {
    while (!sNetState.stop) {
        SendQueued();
        // While the main thread has a full queue no event is taken: ENet still sends and
        // acknowledges, and keeps further frames up to its waiting limit, so nothing is lost.
        if (InQueueFull()) {
            enet_host_service(sNetState.enet, nullptr, 5);
        } else {
            ENetEvent ev;
            int got = enet_host_service(sNetState.enet, &ev, 5);
            while (got > 0) {
                if (sNetState.hosting)
                    HubEvent(ev);
                else
                    ClientEvent(ev);
                got = InQueueFull() ? 0 : enet_host_check_events(sNetState.enet, &ev);
            }
        }
        if (sNetState.hosting) {
            AnswerQueries();
            DropSilentPeers();
        }
    }
    SendQueued();
    enet_host_flush(sNetState.enet);
}

ENetHost* MakeHost(const ENetAddress* address, int peers) {
    ENetHost* h = enet_host_create(address, size_t(peers), 1, 0, 0);
    if (h) {
        h->maximumPacketSize = MAX_ENET_PACKET;
        h->maximumWaitingData = MAX_WAITING_DATA;
        h->duplicatePeers = PEERS_PER_ADDRESS;
    }
    return h;
}

void StartThread() {
    sNetState.stop = false;
    sNetState.thread = std::thread(NetThread);
}

bool ResolveTarget(ENetAddress* a) {
    const char* target =
        sNetState.connection == 0 && sNetState.host[0] ? sNetState.host : gNetSettings.discoveryAddress;
    a->port = gNetSettings.discoveryPort;
    return enet_address_set_host_ip(a, target) == 0 || enet_address_set_host(a, target) == 0;
}
} // namespace

const char* NetConnectionName(int index) {
    static const char* const NAMES[NET_CONNECTION_COUNT] = {"Internet TCP/IP connection", "IPX-style LAN connection"};
    return index >= 0 && index < NET_CONNECTION_COUNT ? NAMES[index] : nullptr;
}

bool NetOpen(int connection, const char* host) {
    NetClose();
    if (connection < 0 || connection >= NET_CONNECTION_COUNT || !StartEnet())
        return false;
    sNetState.connection = connection;
    memset(sNetState.host, 0, sizeof sNetState.host);
    if (host)
        strncpy(sNetState.host, host, sizeof sNetState.host - 1);
    return true;
}

bool NetIsOpen() { return sNetState.connection >= 0; }

int NetEnumSessions(NetSessionInfo* out, int capacity) {
    if (!NetIsOpen() || sNetState.enet || !out || capacity <= 0)
        return 0;
    ENetAddress target;
    if (!ResolveTarget(&target))
        return 0; // an unknown host name finds no sessions
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL)
        return 0;
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    uint32_t nonce = enet_time_get() ^ 0x9e3779b9u;
    uint8_t query[QUERY_SIZE] = {};
    ByteWriter w = MakeWriter(query, sizeof query);
    WriteDiscoveryHead(w, QUERY_MAGIC, nonce);
    ENetBuffer qb = {query, sizeof query};
    enet_socket_send(s, &target, &qb, 1);
    int count = 0;
    uint32_t start = enet_time_get(), asked = start;
    while (enet_time_get() - start < gNetSettings.enumWaitMs && count < capacity && count < NET_MAX_SESSIONS) {
        // A datagram can be lost (a host's full socket buffer drops it), so the query goes again
        // while nobody has answered; an answered host is not asked twice.
        if (count == 0 && enet_time_get() - asked >= QUERY_RESEND_MS) {
            asked = enet_time_get();
            enet_socket_send(s, &target, &qb, 1);
        }
        uint32_t wait = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(s, &wait, 20) < 0 || !(wait & ENET_SOCKET_WAIT_RECEIVE))
            continue;
        uint8_t buf[256];
        ENetAddress from;
        ENetBuffer b = {buf, sizeof buf};
        int n = enet_socket_receive(s, &from, &b, 1);
        if (n <= 0)
            continue;
        ByteReader r = MakeReader(buf, size_t(n));
        uint32_t gotNonce = 0;
        bool ours = ReadDiscoveryHead(r, ANSWER_MAGIC, &gotNonce);
        NetSessionInfo info = {};
        ReadBytes(r, info.instance, 16);
        info.port = ReadU16(r);
        info.maxPlayers = ReadU8(r);
        info.currentPlayers = ReadU8(r);
        TakeName(r, info.name, sizeof info.name);
        info.address = from.host;
        bool dup = false;
        for (int i = 0; i < count; i++)
            dup |= memcmp(out[i].instance, info.instance, 16) == 0;
        if (r.failed || !ours || gotNonce != nonce || info.port == 0 || info.maxPlayers < 2 || info.maxPlayers > 4 ||
            info.currentPlayers >= info.maxPlayers || !info.name[0] || dup)
            continue;
        out[count++] = info;
    }
    enet_socket_destroy(s);
    return count;
}

bool NetCreateSession(const char* name, int maxPlayers, const char* playerName, uint32_t* playerId) {
    if (!NetIsOpen() || sNetState.enet || maxPlayers < 2 || maxPlayers > 4)
        return false;
    ENetAddress a = {ENET_HOST_ANY, gNetSettings.sessionPort};
    sNetState.enet = MakeHost(&a, MAX_PEERS);
    if (!sNetState.enet)
        return false;
    sNetState.discovery = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress d = {ENET_HOST_ANY, gNetSettings.discoveryPort};
    if (sNetState.discovery != ENET_SOCKET_NULL) {
        enet_socket_set_option(sNetState.discovery, ENET_SOCKOPT_REUSEADDR, 1);
        enet_socket_set_option(sNetState.discovery, ENET_SOCKOPT_NONBLOCK, 1);
        if (enet_socket_bind(sNetState.discovery, &d) < 0) {
            DebugPrint("network: the discovery port %u is in use; the session is not listed\n", d.port);
            enet_socket_destroy(sNetState.discovery);
            sNetState.discovery = ENET_SOCKET_NULL;
        }
    }
    sNetState.hosting = true;
    memset(sNetState.sessionName, 0, sizeof sNetState.sessionName);
    strncpy(sNetState.sessionName, name ? name : "", sizeof sNetState.sessionName - 1);
    for (int i = 0; i < 16; i++)
        sNetState.instance[i] = uint8_t((enet_time_get() * 2654435761u + uintptr_t(&sNetState) + i * 97u) >> (i % 8));
    sNetState.maxPlayers = uint8_t(maxPlayers);
    sNetState.myId = HOST_PLAYER_ID;
    sNetState.nextId = HOST_PLAYER_ID + 1;
    (void)playerName;
    *playerId = HOST_PLAYER_ID;
    StartThread();
    return true;
}

bool NetJoinSession(const NetSessionInfo& session, const char* playerName, uint32_t* playerId, int* maxPlayers,
                    uint32_t* hostId) {
    if (!NetIsOpen() || sNetState.enet)
        return false;
    sNetState.enet = MakeHost(nullptr, 1);
    if (!sNetState.enet)
        return false;
    ENetAddress a = {session.address, session.port};
    ENetPeer* peer = enet_host_connect(sNetState.enet, &a, 1, 0);
    bool joined = false;
    ENetEvent ev;
    uint32_t start = enet_time_get();
    bool connected = false;
    while (peer && enet_time_get() - start < HELLO_WAIT_MS && !joined) {
        if (enet_host_service(sNetState.enet, &ev, 20) <= 0)
            continue;
        if (ev.type == ENET_EVENT_TYPE_CONNECT && !connected) {
            connected = true;
            uint8_t hello[1 + 2 + 16 + 16 + NET_PLAYER_NAME_SIZE];
            ByteWriter w = MakeWriter(hello, sizeof hello);
            WriteU8(w, KIND_HELLO);
            WriteU16(w, NET_VERSION);
            WriteBytes(w, APP_GUID, 16);
            WriteBytes(w, session.instance, 16);
            PutName(w, playerName, NET_PLAYER_NAME_SIZE);
            SendPacket(peer, hello, w.pos);
        } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            ByteReader r = MakeReader(ev.packet->data, ev.packet->dataLength);
            if (ReadU8(r) == KIND_WELCOME) {
                uint32_t id = ReadU32(r), host = ReadU32(r);
                int max = ReadU8(r);
                if (!r.failed && id != 0 && host != 0 && max >= 2 && max <= 4) {
                    *playerId = id;
                    *hostId = host;
                    *maxPlayers = max;
                    joined = true;
                }
            } else {
                enet_packet_destroy(ev.packet);
                break; // refused: full, gone or another game
            }
            enet_packet_destroy(ev.packet);
        } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
            break;
        }
    }
    if (!joined) {
        enet_host_destroy(sNetState.enet);
        sNetState.enet = nullptr;
        return false;
    }
    enet_peer_timeout(peer, 0, gNetSettings.timeoutMs / 2, gNetSettings.timeoutMs);
    sNetState.hub = peer;
    sNetState.hosting = false;
    sNetState.lost = false;
    sNetState.myId = *playerId;
    StartThread();
    return true;
}

bool NetSend(uint32_t to, const uint8_t* data, int size) {
    if (!sNetState.enet || !data || size < 13 || size > NET_MAX_FRAME || to == sNetState.myId)
        return false;
    std::lock_guard<std::mutex> g(sNetState.lock);
    sNetState.out.push_back({to, std::vector<uint8_t>(data, data + size)});
    return true;
}

int NetReceive(uint32_t* from, uint8_t* data, int capacity) {
    if (!sNetState.enet)
        return -1;
    std::lock_guard<std::mutex> g(sNetState.lock);
    if (sNetState.in.empty())
        return 0;
    Frame f = std::move(sNetState.in.front());
    sNetState.in.pop_front();
    if (int(f.bytes.size()) > capacity)
        return 0; // never queued larger than a frame; dropped rather than blocking the queue
    memcpy(data, f.bytes.data(), f.bytes.size());
    *from = f.id;
    return int(f.bytes.size());
}

void NetClose() {
    if (sNetState.thread.joinable()) {
        sNetState.stop = true;
        sNetState.thread.join();
    }
    if (sNetState.enet) {
        // The peers are told, and what is queued goes first, for at most a second.
        for (size_t i = 0; i < sNetState.enet->peerCount; i++)
            if (sNetState.enet->peers[i].state == ENET_PEER_STATE_CONNECTED)
                enet_peer_disconnect_later(&sNetState.enet->peers[i], 0);
        ENetEvent ev;
        uint32_t start = enet_time_get();
        while (enet_time_get() - start < 1000 && enet_host_service(sNetState.enet, &ev, 20) >= 0) {
            if (ev.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(ev.packet);
            bool anyone = false;
            for (size_t i = 0; i < sNetState.enet->peerCount; i++)
                anyone |= sNetState.enet->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
            if (!anyone)
                break;
        }
        enet_host_destroy(sNetState.enet);
    }
    if (sNetState.discovery != ENET_SOCKET_NULL)
        enet_socket_destroy(sNetState.discovery);
    sNetState.enet = nullptr;
    sNetState.hub = nullptr;
    sNetState.discovery = ENET_SOCKET_NULL;
    sNetState.hosting = false;
    sNetState.connection = -1;
    sNetState.myId = 0;
    for (Member& m : sNetState.members)
        m = Member{};
    memset(sNetState.handshakeSince, 0, sizeof sNetState.handshakeSince);
    std::lock_guard<std::mutex> g(sNetState.lock);
    sNetState.in.clear();
    sNetState.out.clear();
}

uint32_t NetTimeMs() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// ---- fuzzing seam -------------------------------------------------------------------------------

namespace {
// Connections that never had a socket: ENet drops whatever is sent to them.
ENetPeer sUnconnectedPeers[MAX_CLIENTS];
} // namespace

bool NetHostWithoutThread(int maxPlayers) {
    NetClose();
    if (!StartEnet() || maxPlayers < 2 || maxPlayers > 4)
        return false;
    ENetAddress a = {ENET_HOST_ANY, 0};
    sNetState.enet = MakeHost(&a, MAX_CLIENTS + 2);
    if (!sNetState.enet)
        return false;
    sNetState.hosting = true;
    memset(sNetState.instance, 0, sizeof sNetState.instance);
    sNetState.maxPlayers = uint8_t(maxPlayers);
    sNetState.myId = HOST_PLAYER_ID;
    sNetState.nextId = HOST_PLAYER_ID + 1;
    for (ENetPeer& p : sUnconnectedPeers)
        p = ENetPeer{};
    return true;
}

void NetDeliverPacket(int connection, const uint8_t* data, size_t size) {
    if (!sNetState.enet || connection < 0 || connection > MAX_CLIENTS || (!data && size))
        return;
    ENetEvent ev = {};
    ev.packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (!ev.packet)
        return;
    ev.type = ENET_EVENT_TYPE_RECEIVE;
    if (connection == MAX_CLIENTS) {
        ev.peer = sNetState.hub;
        ClientEvent(ev);
        return;
    }
    ev.peer = &sUnconnectedPeers[connection];
    if (!MemberOf(ev.peer)) {
        ENetEvent connect = {};
        connect.type = ENET_EVENT_TYPE_CONNECT;
        connect.peer = ev.peer;
        HubEvent(connect);
    }
    HubEvent(ev);
}

void NetDeliverDisconnect(int connection) {
    if (!sNetState.enet || connection < 0 || connection >= MAX_CLIENTS)
        return;
    ENetEvent ev = {};
    ev.type = ENET_EVENT_TYPE_DISCONNECT;
    ev.peer = &sUnconnectedPeers[connection];
    HubEvent(ev);
}
