// test_CallUpTables.cpp -- after start-up every member of the call-up tables and every mode's row is filled
#include "tests/HeadlessGame.h"
#include "engine/Modes.h"
#include "world/Hooks.h"
#include <set>
#include <string>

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

TEST(CallUpTables, NameListsCoverEveryMemberOnce) {
    for (const TableOfRoutines& t : Tables()) {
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

// Empty in the game by design: the lost receipts end the program through ExitError, and only the
// networked self-play listens to every applied message.
static const std::set<std::string> EMPTY_BY_DESIGN = {"gSeams.leaveOnLostReceipts", "gSeams.messageApplied"};

TEST(CallUpTables, StartUpFillsEveryMember) {
    ASSERT_TRUE(StartHeadlessGame());
    for (const TableOfRoutines& t : Tables())
        for (int i = 0; i < t.count; i++) {
            std::string member = std::string(t.name) + "." + t.names[i].name;
            EXPECT_EQ(IsMemberFilled(t.table, t.names[i].offset), !EMPTY_BY_DESIGN.count(member))
                << member
                << (EMPTY_BY_DESIGN.count(member) ? " is filled but listed as empty by design"
                                                  : " is empty after start-up");
        }
}

// Every screen registered its mode: each has a draw routine but those that have none by design.
TEST(CallUpTables, StartUpFillsEveryModeRow) {
    ASSERT_TRUE(StartHeadlessGame());
    // Drawn as the screen under them: the wait, the yes/no, the text entry and the message panel;
    // the pop-up menu draws itself in its loop; the reset leaves at once.
    const std::set<int> noDraw = {GAME_MODE_POPUP_MENU, GAME_MODE_TIMED_WAIT,    GAME_MODE_YES_NO,
                                  GAME_MODE_TEXT_ENTRY, GAME_MODE_MESSAGE_PANEL, GAME_MODE_RESET_TO_START};
    for (int m = 1; m <= GAME_MODE_COUNT; m++) {
        EXPECT_EQ(gModeTable[m].draw != nullptr, !noDraw.count(m)) << gModeTable[m].name;
    }
}
