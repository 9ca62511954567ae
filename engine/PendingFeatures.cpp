// PendingFeatures.cpp -- the members of gHooks and gSeams that stay empty until the feature they wait for is built
#include "engine/PendingFeatures.h"
#include <cstring>

// Take an entry out when its feature lands and fills the member; a test checks start-up against this list.
// Every feature is in: no member waits (the one blank row keeps the array legal and is not counted).
const PendingMember PENDING_MEMBERS[] = {{"", "", ""}};
const int PENDING_MEMBER_COUNT = 0;

const char* PendingFeatureOf(const char* table, const char* member) {
    for (int i = 0; i < PENDING_MEMBER_COUNT; i++) {
        const PendingMember& p = PENDING_MEMBERS[i];
        if (strcmp(p.table, table) == 0 && strcmp(p.member, member) == 0)
            return p.feature;
    }
    return nullptr;
}
