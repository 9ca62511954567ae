// Session.h -- listing, creating, joining and leaving network sessions, the receive pump and the
// system messages (a player joined or left, the session was lost)
#pragma once
#include <cstdint>

constexpr int PLAYER_NAME_SIZE = 264;
constexpr int SESSION_NAME_SIZE = 260;
constexpr uint32_t JOIN_BY_NAME_MS = 10000;

extern char gPlayerName[PLAYER_NAME_SIZE];
extern char gSessionName[SESSION_NAME_SIZE];

// The connection of that index ("TCP", "IPX"): true when it is bound.
bool GetServiceProvider(int wordIndex);
// Binds the TCP/IP connection to a typed host; a bad name finds no sessions rather than failing.
bool UseTcpAddress(const char* host);
// The sessions found, sorted by name, in the enumeration table; true when any was found.
bool EnumerateSessions();
int SessionCount();
const char* SessionNameAt(int index);
bool JoinSessionIx(int index);
bool JoinSessionByName(const char* name);
bool CreateNewSession();
void CloseSession();
// The pump: resends what waits too long for receipts, takes every frame, and on the host ends
// the turn of a player whose machine has sent nothing past the time limit and a grace.
void ReceiveGameMessages();
constexpr uint32_t STALLED_TURN_GRACE_MS = 10000;
// Whether the running turn of a network game has lasted its time limit plus grace here.
bool TurnOverdue(uint32_t graceMs);
void HandleSystemMessage(const uint8_t* msg, int size);
