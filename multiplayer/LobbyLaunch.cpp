// LobbyLaunch.cpp -- a start straight into a network session from command-line settings
#include "multiplayer/LobbyLaunch.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Session.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Zeroed, so given is false and ConnectFromLobby does nothing until SetLobbySettings has been
// called.
LobbySettings sLobby = {};

enum Option { OPT_HOST, OPT_JOIN, OPT_CONNECTION, OPT_ADDRESS, OPT_NAME, OPT_SESSION, OPT_PLAYERS };
struct OptionRow {
    const char* name;
    Option option;
    bool takesValue;
};
// Names are compared whole, so "--name=x" matches no row and is refused as unknown.
const OptionRow OPTIONS[] = {
    {"--host", OPT_HOST, false},      {"--join", OPT_JOIN, false}, {"--connection", OPT_CONNECTION, true},
    {"--address", OPT_ADDRESS, true}, {"--name", OPT_NAME, true},  {"--session", OPT_SESSION, true},
    {"--players", OPT_PLAYERS, true},
};

// Printable characters only, 1..most of them.
bool PlainText(const char* text, size_t most) {
    // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 uses up two
    // of them.
    size_t n = strlen(text);
    if (n == 0 || n > most)
        return false;
    for (size_t i = 0; i < n; i++)
        if (uint8_t(text[i]) < 0x20 || uint8_t(text[i]) == 0x7F)
            return false;
    return true;
}

// A host name or address: letters, digits, '.', '-' and ':'.
bool HostText(const char* text, size_t most) {
    size_t n = strlen(text);
    if (n == 0 || n > most)
        return false;
    for (size_t i = 0; i < n; i++) {
        char c = text[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == ':';
        if (!ok)
            return false;
    }
    return true;
}

// Returns false in every case, so that a caller can report and fail in one statement. A null arg
// drops the colon as well: "vordane: unknown option: --foo" against "vordane: --name is missing".
bool Refuse(char* error, int size, const char* what, const char* arg) {
    snprintf(error, size_t(size), "vordane: %s%s%s", what, arg ? ": " : "", arg ? arg : "");
    return false;
}

// Checks one value and stores it in s. A refused value leaves its field as it was.
bool TakeValue(const OptionRow& row, const char* value, LobbySettings* s, char* error, int size) {
    switch (row.option) {
    case OPT_CONNECTION:
        if (strcmp(value, "tcp") == 0)
            s->connection = LOBBY_CONNECTION_TCP;
        else if (strcmp(value, "lan") == 0)
            s->connection = LOBBY_CONNECTION_LAN;
        else
            return Refuse(error, size, "--connection takes tcp or lan, not", value);
        return true;
    case OPT_ADDRESS:
        // One byte of the field is kept for the terminator: address[31] takes 30 characters, so
        // the copy below cannot cut the text short. The name and session cases work the same way.
        if (!HostText(value, sizeof s->address - 1))
            return Refuse(error, size, "--address takes a host name or address of at most 30 characters, not", value);
        snprintf(s->address, sizeof s->address, "%s", value);
        return true;
    case OPT_NAME:
        if (!PlainText(value, sizeof s->name - 1))
            return Refuse(error, size, "--name takes a name of 1 to 12 printable characters, not", value);
        snprintf(s->name, sizeof s->name, "%s", value);
        return true;
    case OPT_SESSION:
        if (!PlainText(value, sizeof s->session - 1))
            return Refuse(error, size, "--session takes a name of 1 to 20 printable characters, not", value);
        snprintf(s->session, sizeof s->session, "%s", value);
        return true;
    case OPT_PLAYERS: {
        char* end = nullptr;
        long n = strtol(value, &end, 10);
        // A rest after the digits refuses "3x", and the range is checked on the long, before it is
        // narrowed to int. A number too big for strtol comes back as its limit and fails the range
        // too.
        if (!*value || *end || n < 2 || n > NET_SLOTS)
            return Refuse(error, size, "--players takes 2, 3 or 4, not", value);
        s->players = int(n);
        return true;
    }
    // The two options without a value never get here; ParseLobbySettings handles them itself.
    default: return false;
    }
}
} // namespace

bool ParseLobbySettings(int argc, char** argv, LobbySettings* out, char* error, int errorSize) {
    // Everything is collected in a local copy, and *out is written only on success, so a refused
    // command line leaves the caller's settings untouched.
    LobbySettings s = {};
    s.connection = LOBBY_CONNECTION_LAN;
    s.players = 2;
    // The default session name is cut to 20 characters to fit session[21].
    snprintf(s.session, sizeof s.session, "%.20s", gSessionName);
    bool host = false, join = false, connectionGiven = false, playersGiven = false;
    // Success leaves an empty message. The buffer must hold at least one byte.
    error[0] = 0;
    for (int i = 1; i < argc; i++) {
        const OptionRow* row = nullptr;
        for (const OptionRow& r : OPTIONS)
            if (strcmp(argv[i], r.name) == 0)
                row = &r;
        if (!row)
            return Refuse(error, errorSize, "unknown option", argv[i]);
        // Only noted here: whether exactly one of the two was given can be told only after the
        // last argument.
        if (row->option == OPT_HOST || row->option == OPT_JOIN) {
            (row->option == OPT_HOST ? host : join) = true;
            continue;
        }
        if (i + 1 >= argc)
            return Refuse(error, errorSize, "a value is missing after", argv[i]);
        // The next argument is taken as the value whatever it looks like, and ++i steps over it so
        // that it is not read as an option. When an option is repeated, the last value wins.
        if (!TakeValue(*row, argv[++i], &s, error, errorSize))
            return false;
        // Accumulated with |=, so that a later option does not clear the mark.
        connectionGiven |= row->option == OPT_CONNECTION;
        playersGiven |= row->option == OPT_PLAYERS;
    }
    if (argc <= 1) {
        *out = s;
        return true;
    }
    // Equal means both or neither was given. This and the checks below come after the loop, so the
    // order of the options on the command line does not matter.
    if (host == join)
        return Refuse(error, errorSize, "give either --host or --join", nullptr);
    if (!s.name[0])
        return Refuse(error, errorSize, "--name is missing", nullptr);
    // An address alone implies TCP. This must come before the checks below, which look at the
    // final connection: without it, "--join" with just an address would stay on the LAN default
    // and be refused.
    if (s.address[0] && !connectionGiven)
        s.connection = LOBBY_CONNECTION_TCP;
    if (join && s.connection == LOBBY_CONNECTION_TCP && !s.address[0])
        return Refuse(error, errorSize, "--join over tcp needs --address", nullptr);
    if (host && s.address[0])
        return Refuse(error, errorSize, "--address is for --join; a host takes no address", nullptr);
    // Only an explicit "--connection lan" can still meet an address here.
    if (s.connection == LOBBY_CONNECTION_LAN && s.address[0])
        return Refuse(error, errorSize, "--address is for --connection tcp", nullptr);
    // The count itself cannot tell, since 2 is also the default; hence the separate mark.
    if (join && playersGiven)
        return Refuse(error, errorSize, "--players is for --host: the host's session sets it", nullptr);
    s.given = true;
    s.host = host;
    *out = s;
    return true;
}

void SetLobbySettings(const LobbySettings& settings) { sLobby = settings; }

// False means either that no settings were given or that connecting failed; only a failure prints
// to stderr.
bool ConnectFromLobby() {
    if (!sLobby.given)
        return false;
    snprintf(gPlayerName, sizeof gPlayerName, "%s", sLobby.name);
    snprintf(gSessionName, sizeof gSessionName, "%s", sLobby.session);
    bool joinOverTcp = !sLobby.host && sLobby.connection == LOBBY_CONNECTION_TCP;
    // Only a join over TCP has an address to bind to. A host, or any LAN start, picks a provider
    // by number: 0 for TCP, 1 for LAN.
    bool bound = joinOverTcp ? UseTcpAddress(sLobby.address)
                             : GetServiceProvider(sLobby.connection == LOBBY_CONNECTION_TCP ? 0 : 1);
    if (!bound) {
        fprintf(stderr, "vordane: the network connection could not be opened\n");
        return false;
    }
    if (sLobby.host) {
        // Set ahead of CreateNewSession, so that the session is created with the wanted count. The
        // parser limits it to 2..NET_SLOTS.
        gNet->numPlayers = uint8_t(sLobby.players);
        if (CreateNewSession())
            return true;
        fprintf(stderr, "vordane: the session could not be created\n");
    } else {
        if (JoinSessionByName(sLobby.session))
            return true;
        fprintf(stderr, "vordane: no session named \"%s\" took this player\n", sLobby.session);
    }
    // Both failures end here with the connection already open, so it is closed before start-up
    // goes on without a session.
    CloseSession();
    return false;
}
