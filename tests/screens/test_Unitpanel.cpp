// test_Unitpanel.cpp -- the unit panel: supply and replacements once, rename bounded and flagged, closing, the safe formatter
#include "PanelFixture.h"
#include "engine/TextEntry.h"
#include "platform/Memory.h"
#include "screens/Unitpanel.h"
#include "world/Values.h"
#include <cstring>
#include <string>

// Opens the unit panel on a unit of side 0, presses its entries and checks both the unit and the
// mode the game returns to. SetUp picks the unit and clears what it has already done this turn,
// and each test then sets the one value it is about before calling Open. This counter is shared
// between SetUp's replacement for the supply message and the supply test. The formatter test at
// the end needs no panel and runs without the fixture.
static int sSupplySent = 0;

class UnitPanelTest : public PanelTest {
protected:
    // Points into gUnitTable and is not owned; SetUp takes the first unit on the map that has
    // equipment and is not an air unit.
    Unit* unit = nullptr;
    void SetUp() override {
        PanelTest::SetUp();
        for (Unit& u : gUnitTable[0])
            if (!unit && u.status == UNIT_ON_MAP && u.equipment && u.equipment->medium != MEDIUM_AIR)
                unit = &u;
        ASSERT_NE(unit, nullptr);
        // Orders depend on these flags: the supply test finds its entry inactive once the unit has
        // acted.
        unit->flags &= ~(UNIT_ACTED | UNIT_MOVED | UNIT_FIRED | UNIT_RENAMED);
        ResetMovePoints(unit);
        // A static outlives each test's fixture object, so the count has to start again here.
        sSupplySent = 0;
        gSeams.sendSupply = [](int, int) { sSupplySent++; };
        gPrestige[0] = 5000;
    }
    void Open() {
        OpenUnitPanel(unit);
        ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    }
    // Reads the hotspot list of whatever screen is showing, so the panel must be open before this
    // is asked.
    static bool Active(int entry) { return gHotspotList[entry].flags & HOTSPOT_ACTIVE; }
};

TEST_F(UnitPanelTest, SupplyRefillsOnceAndTellsThePeers) {
    unit->ammo = 0;
    Open();
    ASSERT_TRUE(Active(UNIT_PANEL_SUPPLY));
    ClickHotspot(UNIT_PANEL_SUPPLY);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    int after = unit->ammo;
    EXPECT_GT(after, 0);
    EXPECT_EQ(sSupplySent, 1);
    Open();
    EXPECT_FALSE(Active(UNIT_PANEL_SUPPLY)) << "the unit has acted";
    // The inactive entry is clicked anyway: neither the ammunition nor the number of messages may
    // change.
    ClickHotspot(UNIT_PANEL_SUPPLY);
    EXPECT_EQ(unit->ammo, after);
    EXPECT_EQ(sSupplySent, 1);
}

TEST_F(UnitPanelTest, ReplacementsRaiseStrengthOnce) {
    // Low enough to leave room for replacements, so that the entry is active.
    unit->strength = 4;
    Open();
    ASSERT_TRUE(Active(UNIT_PANEL_REINFORCE));
    ClickHotspot(UNIT_PANEL_REINFORCE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    int after = unit->strength;
    EXPECT_GT(after, 4);
    Open();
    EXPECT_FALSE(Active(UNIT_PANEL_REINFORCE));
    ClickHotspot(UNIT_PANEL_REINFORCE);
    EXPECT_EQ(unit->strength, after);
}

TEST_F(UnitPanelTest, RenameIsBoundedFlaggedAndKeepsItsEntry) {
    // A copy, since the pointer GetUnitName returns may lead to storage that a rename changes.
    std::string old = GetUnitName(unit);
    Open();
    // Cancelled: nothing changes.
    PostHotspotClick(UNIT_PANEL_RENAME);
    Type("Ignored");
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(old, GetUnitName(unit));
    EXPECT_FALSE(unit->flags & UNIT_RENAMED);
    ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);

    // Confirmed: at most 20 characters.
    PostHotspotClick(UNIT_PANEL_RENAME);
    for (int i = 0; i < 40; i++)
        Key(VK_BACK);
    // 26 letters are typed and the first 20, up to t, are kept.
    Type("Abcdefghijklmnopqrstuvwxyz");
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(GetUnitName(unit), "Abcdefghijklmnopqrst");
    EXPECT_TRUE(unit->flags & UNIT_RENAMED);
    // Later renames must reuse this text entry instead of taking a new one.
    int entry = unit->nameIndex;

    // A name read back from a save is held at its own length; a longer new name gets room.
    TrackedFree(gTextTables[TEXT_UNIT_NAMES][entry]);
    // Three bytes are just "Ab" and its terminator, while a 20-character name needs 21, so the
    // rename cannot write into this block as it stands.
    gTextTables[TEXT_UNIT_NAMES][entry] = static_cast<char*>(TrackedCalloc(3, 1, __LINE__, __FILE__));
    memcpy(gTextTables[TEXT_UNIT_NAMES][entry], "Ab", 3);
    PostHotspotClick(UNIT_PANEL_RENAME);
    // No backspaces this time: the 24 letters follow the "Ab" already there, and the 26 are cut to
    // the same 20 as before.
    Type("cdefghijklmnopqrstuvwxyz");
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(GetUnitName(unit), "Abcdefghijklmnopqrst");
    EXPECT_EQ(unit->nameIndex, entry);

    // An empty name keeps the old one.
    PostHotspotClick(UNIT_PANEL_RENAME);
    for (int i = 0; i < 40; i++)
        Key(VK_BACK);
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(GetUnitName(unit), "Abcdefghijklmnopqrst");
}

TEST_F(UnitPanelTest, CloseAndRightClickReturnToTheMap) {
    Open();
    ClickHotspot(UNIT_PANEL_CLOSE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    Open();
    ClickAndPump(20, 300, true);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    Open();
    HandleCommand(CMD_ESCAPE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}

TEST_F(UnitPanelTest, OrdersOnlyOnTheCurrentPlayersUnitFromTheMap) {
    Unit* foreign = nullptr;
    for (Unit& u : gUnitTable[1])
        if (!foreign && u.status == UNIT_ON_MAP)
            foreign = &u;
    ASSERT_NE(foreign, nullptr);
    OpenUnitPanel(foreign);
    // Entries 0 to 4 must all be inactive on the other side's unit, yet the panel opens and can
    // still be closed.
    for (int e = 0; e <= 4; e++) {
        EXPECT_FALSE(Active(e)) << e;
    }
    EXPECT_TRUE(Active(UNIT_PANEL_CLOSE));
    // Back to the map first, as the next Open is meant to start from there.
    CloseUnitPanel();
    Open();
    EXPECT_TRUE(Active(UNIT_PANEL_RENAME));
    EXPECT_TRUE(Active(4));
    EXPECT_FALSE(Active(0)) << "air transport waits for the air mission rules";
}

TEST(UnitPanelFormat, OnlyNumbersAreFormatted) {
    // Each format gets the numbers 7 and 10. A third %d has no number left and stays as text, and
    // so does a lone % at the end.
    struct Case {
        const char* format;
        const char* expect;
    } cases[] = {
        {"Strength %d of %d", "Strength 7 of 10"},
        {"%s crash %n %x", "%s crash %n %x"},
        {"100%% %d %d %d", "100% 7 10 %d"},
        {"", ""},
        {"%", "%"},
    };
    for (const Case& c : cases) {
        char out[64];
        FormatIntText(out, sizeof out, c.format, 7, 10);
        EXPECT_STREQ(out, c.expect) << c.format;
    }
    char tiny[5];
    // The full text would be 123451; four characters and the terminator fit, so the cut may fall
    // inside a number.
    FormatIntText(tiny, sizeof tiny, "%d%d", 12345, 1);
    EXPECT_STREQ(tiny, "1234");
}
