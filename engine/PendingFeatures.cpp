// PendingFeatures.cpp -- the members of gHooks and gSeams that stay empty until the feature they wait for is built
#include "engine/PendingFeatures.h"
#include <cstring>

// Take an entry out when its feature lands and fills the member; start-up is checked against this list.
const PendingMember PENDING_MEMBERS[] = {
    {"gSeams", "refreshSessionList", "network play"},
    {"gSeams", "blitChatWindow", "network play"},
    {"gSeams", "connectFromLobby", "network play"},
};
const int PENDING_MEMBER_COUNT = int(sizeof PENDING_MEMBERS / sizeof PENDING_MEMBERS[0]);

const char* PendingFeatureOf(const char* table, const char* member) {
    for (const PendingMember& p : PENDING_MEMBERS)
        if (strcmp(p.table, table) == 0 && strcmp(p.member, member) == 0)
            return p.feature;
    return nullptr;
}
