// LobbyLaunch.h -- a start straight into a network session from command-line settings
#pragma once
#include <cstdint>

enum : int { LOBBY_CONNECTION_TCP = 0, LOBBY_CONNECTION_LAN = 1 };

struct LobbySettings {
    bool given;       // a network option was on the command line
    bool host;        // create the session (else join it)
    int connection;   // LOBBY_CONNECTION_TCP or LOBBY_CONNECTION_LAN
    char address[31]; // the host to join over TCP/IP
    char name[13];    // the player's name
    char session[21]; // the session to create or join
    int players;      // 2..4, when hosting
};

// The network options of argv (every argument must be one); false with a message in error for a
// bad, missing or unknown one. No arguments: given stays false.
bool ParseLobbySettings(int argc, char** argv, LobbySettings* out, char* error, int errorSize);
// What start-up connects with; given == false: the intro plays as usual.
void SetLobbySettings(const LobbySettings& settings);
// Start-up's connection: true when this machine is in the session (host in slot 0, or joined).
bool ConnectFromLobby();
