// After start-up every member of gHooks and gSeams is filled, except those the pending list names with their feature.
#include "engine/PendingFeatures.h"
#include "tests/HeadlessGame.h"
#include "world/Hooks.h"
#include <set>
#include <string>

// Pairs a table of routines with the names and offsets of its members, so that the tests can walk
// gHooks and gSeams alike. The first test shows that no name or offset occurs twice, and the
// second compares the tables with the pending list after start-up.
struct TableOfRoutines {
    const char* name;
    const void* table;
    const MemberName* names;
    int count;
};

static std::vector<TableOfRoutines> Tables() {
    return {{"gHooks", &gHooks, WORLD_HOOK_NAMES, WORLD_HOOK_COUNT},
            {"gSeams", &gSeams, ENGINE_SEAM_NAMES, ENGINE_SEAM_COUNT}};
}

TEST(PendingFeatures, NameTablesCoverEveryMemberOnce) {
    for (const TableOfRoutines& t : Tables()) {
        // A set drops duplicates, so a repeated offset or name makes it smaller than the count.
        std::set<int> offsets;
        std::set<std::string> names;
        for (int i = 0; i < t.count; i++) {
            offsets.insert(t.names[i].offset);
            names.insert(t.names[i].name);
        }
        EXPECT_EQ(int(offsets.size()), t.count) << t.name;
        EXPECT_EQ(int(names.size()), t.count) << t.name;
    }
}

TEST(PendingFeatures, StartUpFillsEveryMemberWhoseFeatureIsBuilt) {
    ASSERT_TRUE(StartHeadlessGame());
    std::set<std::string> listed;
    for (const TableOfRoutines& t : Tables())
        for (int i = 0; i < t.count; i++) {
            const char* member = t.names[i].name;
            // The result is null for a member that is not pending, so exactly one of filled and
            // feature must hold.
            const char* feature = PendingFeatureOf(t.name, member);
            bool filled = IsMemberFilled(t.table, t.names[i].offset);
            EXPECT_TRUE(filled || feature) << t.name << "." << member << " is empty after start-up";
            EXPECT_FALSE(filled && feature)
                << t.name << "." << member << " is filled: take it off the pending list (" << feature << ")";
            listed.insert(std::string(t.name) + "." + member);
        }
    // The other direction: a pending entry must name a member that exists, or a renamed one would
    // linger unnoticed.
    for (int i = 0; i < PENDING_MEMBER_COUNT; i++) {
        const PendingMember& p = PENDING_MEMBERS[i];
        EXPECT_TRUE(listed.count(std::string(p.table) + "." + p.member))
            << p.table << "." << p.member << " is no member";
        EXPECT_TRUE(p.feature && p.feature[0]) << p.member;
    }
}
