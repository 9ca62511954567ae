// Unit records: the image codec and its checks, slots, constructors, destruction and naming.
#include "world/Unit.h"
#include "RulesWorld.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "platform/Memory.h"
#include "platform/Diag.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Recorder {
    int nextObject = 0;
    int objectLimit = 1000;
    int frameW = 0, frameH = 0;
    int lastW = 0, lastH = 0;
    std::vector<int> freed, sentPlayer, sentIndex;
    std::string boxTitle, boxText;
} gRec;

bool FrameSize(uint16_t, int, int* w, int* h) {
    *w = gRec.frameW;
    *h = gRec.frameH;
    return true;
}
int CreateObject(int w, int h, int, int) {
    gRec.lastW = w;
    gRec.lastH = h;
    return gRec.nextObject < gRec.objectLimit ? gRec.nextObject++ : -1;
}
void FreeObject(int object) { gRec.freed.push_back(object); }
void SendDestroy(int player, int index, bool) {
    gRec.sentPlayer.push_back(player);
    gRec.sentIndex.push_back(index);
}
int Box(const char* title, const char* text, bool yesNo) {
    gRec.boxTitle = title;
    gRec.boxText = text;
    return ANSWER_OK;
}

void SetText(int table, int index, const char* text) {
    TrackedFree(gTextTables[table][index]);
    gTextTables[table][index] = static_cast<char*>(TrackedCalloc(strlen(text) + 1, 1, __LINE__, __FILE__));
    strcpy(gTextTables[table][index], text);
}

constexpr uint16_t TANK = 10, RIFLES = 11, SHIP = 18;

struct UnitTest : ::testing::Test {
    void SetUp() override {
        memset(gUnitTable, 0, sizeof gUnitTable);
        memset(gEquipTable, 0, sizeof gEquipTable);
        memset(gPlayerTable, 0, sizeof gPlayerTable);
        gRec = Recorder{};
        ResetWorldHooks();
        gHooks.pictureFrameSize = FrameSize;
        gHooks.createMapObject = CreateObject;
        gHooks.freeMapObject = FreeObject;
        gHooks.sendDestroyUnit = SendDestroy;
        gMessageBox = Box;
        gCurrentPlayer = -1;
        gSelectedUnit = -1;
        gTurn = 1;
        gFogOfWar = 0;
        gPlayerTable[0] = PlayerSlot{1, 0, 0, 0, 0, 0, {}, {}, 0, {}};
        gPlayerTable[1] = PlayerSlot{1, 0, 1, 0, 1, 0, {}, {}, 0, {}};
        EquipRecord& tank = gEquipTable[TANK];
        tank.equipIndex = TANK;
        tank.equipClass = CLASS_TANK;
        tank.nation = 8;
        tank.maxAmmo = 6;
        tank.value = 12;
        tank.profile = 1;
        tank.equipFlags = EQUIP_DEFINED;
        gEquipTable[RIFLES] = tank;
        gEquipTable[RIFLES].equipIndex = RIFLES;
        gEquipTable[RIFLES].equipClass = CLASS_INFANTRY;
        gEquipTable[RIFLES].maxAmmo = 0;
        gEquipTable[SHIP] = tank;
        gEquipTable[SHIP].equipIndex = SHIP;
        gEquipTable[SHIP].equipClass = CLASS_SEA_TRANS;
        gEquipTable[SHIP].nation = 9;
        gEquipCount = 20;
    }
    void TearDown() override {
        gMessageBox = nullptr;
        ResetWorldHooks();
        FreeAllText();
        gCurrentPlayer = gSelectedUnit = -1;
    }
    static NewUnitSpec Spec(uint16_t equipment, int player = 0, int level = 0) {
        return NewUnitSpec{equipment, 0, 0, uint16_t(player), 0, uint16_t(level), -1};
    }
    // A record as a scenario loader copies it into its slot.
    static Unit* Loaded(int player, int index, uint16_t base) {
        Unit& u = gUnitTable[player][index];
        u = Unit{};
        u.baseEquip = base;
        u.maxStrength = 8;
        u.strength = 3;
        u.status = UNIT_OFF_MAP;
        u.col = OFF_MAP_COL;
        u.row = OFF_MAP_ROW;
        u.mapObject = -1;
        return &u;
    }
};

TEST_F(UnitTest, ImageRoundTripIsByteExactWithAZeroPointerField) {
    uint8_t image[UNIT_IMAGE_SIZE], back[UNIT_IMAGE_SIZE];
    for (size_t i = 0; i < sizeof image; i++)
        image[i] = uint8_t(i * 29 + 3);
    memset(image + UNIT_OFF_EQUIPMENT, 0, 4);
    image[UNIT_OFF_CURRENT_EQUIP] = TANK;
    image[UNIT_OFF_CURRENT_EQUIP + 1] = 0;
    Unit u;
    ByteReader r = MakeReader(image, sizeof image);
    ReadUnitImage(r, u);
    EXPECT_EQ(u.equipment, &gEquipTable[TANK]);
    EXPECT_EQ(u.aiTaskCol, int16_t(image[45] | image[46] << 8));
    EXPECT_EQ(u.facing, int16_t(image[50] | image[51] << 8));
    EXPECT_EQ(u.replacementsTaken, image[64]);
    ByteWriter w = MakeWriter(back, sizeof back);
    WriteUnitImage(w, u);
    EXPECT_FALSE(r.failed || w.failed);
    EXPECT_EQ(w.pos, UNIT_IMAGE_SIZE);
    EXPECT_EQ(memcmp(image, back, sizeof image), 0);
    // A short image fails instead of reading past its end.
    ByteReader shortReader = MakeReader(image, UNIT_IMAGE_SIZE - 1);
    ReadUnitImage(shortReader, u);
    EXPECT_TRUE(shortReader.failed);
}

TEST_F(UnitTest, ValidationRefusesBadEquipmentAndBringsIndexesIntoRange) {
    struct Case {
        const char* what;
        void (*change)(Unit&);
        bool accepted;
        int16_t col, row;
        uint8_t status;
        int16_t facing;
    } cases[] = {
        {"sound", [](Unit&) {}, true, 3, 4, UNIT_ON_MAP, 5},
        {"base 1200", [](Unit& u) { u.baseEquip = 1200; }, false, 3, 4, UNIT_ON_MAP, 5},
        {"transport 1000", [](Unit& u) { u.transportEquip = 1000; }, false, 3, 4, UNIT_ON_MAP, 5},
        {"current 65535", [](Unit& u) { u.currentEquip = 65535; }, false, 3, 4, UNIT_ON_MAP, 5},
        {"col 300", [](Unit& u) { u.col = 300; }, true, 45, 40, UNIT_OFF_MAP, 5},
        {"row -1", [](Unit& u) { u.row = -1; }, true, 45, 40, UNIT_OFF_MAP, 5},
        {"on map at 45,40",
         [](Unit& u) {
             u.col = 45;
             u.row = 40;
         },
         true, 45, 40, UNIT_OFF_MAP, 5},
        {"status 7", [](Unit& u) { u.status = 7; }, true, 3, 4, UNIT_OFF_MAP, 5},
        {"facing 17", [](Unit& u) { u.facing = 17; }, true, 3, 4, UNIT_ON_MAP, 1},
        {"facing -1", [](Unit& u) { u.facing = -1; }, true, 3, 4, UNIT_ON_MAP, 15},
    };
    for (const Case& c : cases) {
        Unit u{};
        u.baseEquip = u.currentEquip = TANK;
        u.col = 3;
        u.row = 4;
        u.status = UNIT_ON_MAP;
        u.facing = 5;
        u.spotted = 0x37;
        u.attachment1 = 12;
        c.change(u);
        EXPECT_EQ(ValidateUnitImage(u), c.accepted) << c.what;
        if (!c.accepted)
            continue;
        EXPECT_EQ(u.col, c.col) << c.what;
        EXPECT_EQ(u.row, c.row) << c.what;
        EXPECT_EQ(u.status, c.status) << c.what;
        EXPECT_EQ(u.facing, c.facing) << c.what;
        EXPECT_EQ(u.spotted, 0x34) << c.what;
        EXPECT_EQ(u.attachment1, ATTACH_NONE) << c.what;
    }
}

TEST_F(UnitTest, NewUnitsByLevel) {
    struct Case {
        int level;
        uint32_t grade;
    } cases[] = {
        {0, 0},
        {1, UNIT_GRADE_1},
        {2, UNIT_GRADE_2},
        {3, 0},
    };
    for (const Case& c : cases) {
        int index = AddNewUnit(Spec(TANK, 1, c.level));
        ASSERT_GE(index, 0);
        const Unit& u = gUnitTable[1][index];
        EXPECT_EQ(u.experience, c.level * 100) << c.level;
        EXPECT_EQ(u.flags & (UNIT_GRADE_1 | UNIT_GRADE_2), c.grade) << c.level;
        EXPECT_EQ(u.level, c.level);
        EXPECT_EQ(u.startLevel, c.level);
        EXPECT_EQ(u.strength, 10);
        EXPECT_EQ(u.maxStrength, 10);
        EXPECT_EQ(u.status, UNIT_OFF_MAP);
        EXPECT_EQ(u.ammo, 12);
        EXPECT_EQ(u.side, 1);
        EXPECT_EQ(u.nation, 8);
        EXPECT_EQ(u.nameIndex, TANK);
        EXPECT_EQ(u.unitIx, index);
        EXPECT_EQ(u.equipment, &gEquipTable[TANK]);
        EXPECT_EQ(u.flags & UNIT_AUXILIARY, 0u);
    }
}

TEST_F(UnitTest, AmmunitionWithAttachments) {
    NewUnitSpec csu = Spec(TANK);
    csu.attachment2 = ATTACH_CSU;
    csu.auxiliary = 1;
    int a = AddNewUnit(csu);
    EXPECT_EQ(gUnitTable[0][a].ammo, 18);
    EXPECT_TRUE(gUnitTable[0][a].flags & UNIT_AUXILIARY);
    csu.equipment = RIFLES; // no ammunition: the CSU adds nothing
    EXPECT_EQ(gUnitTable[0][AddNewUnit(csu)].ammo, 0);
    gEquipTable[TANK].maxAmmo = 200; // saturates instead of wrapping
    EXPECT_EQ(gUnitTable[0][AddNewUnit(Spec(TANK))].ammo, 255);
}

TEST_F(UnitTest, SlotsAndScreenObjectsRunOut) {
    for (int i = 0; i < UNITS_PER_PLAYER; i++) {
        ASSERT_EQ(AddNewUnit(Spec(TANK, 2)), i);
    }
    EXPECT_EQ(AddNewUnit(Spec(TANK, 2)), -1);
    EXPECT_EQ(FindFreeUnitSlot(2), -1);
    EXPECT_EQ(AddNewUnit(Spec(TANK, 4)), -1);
    EXPECT_EQ(AddNewUnit(Spec(1000)), -1);

    gRec.objectLimit = gRec.nextObject;
    EXPECT_EQ(AddNewUnit(Spec(TANK, 3)), -1);
    EXPECT_EQ(gUnitTable[3][0].status, UNIT_FREE);
    EXPECT_EQ(CountAllUnits(), 100);
}

TEST_F(UnitTest, ScreenObjectsAreAtLeast80By60) {
    gRec.frameW = 40;
    gRec.frameH = 30;
    AddNewUnit(Spec(TANK));
    EXPECT_EQ(gRec.lastW, 80);
    EXPECT_EQ(gRec.lastH, 60);
    gRec.frameW = 100;
    gRec.frameH = 70;
    AddNewUnit(Spec(TANK));
    EXPECT_EQ(gRec.lastW, 100);
    EXPECT_EQ(gRec.lastH, 70);
    // Headless, without any object hook, units are still made.
    ResetWorldHooks();
    int index = AddNewUnit(Spec(TANK));
    ASSERT_GE(index, 0);
    EXPECT_EQ(gUnitTable[0][index].mapObject, -1);
}

TEST_F(UnitTest, LookupsAndSlotChoice) {
    EXPECT_EQ(GetUnitPtr(4, 0), nullptr);
    EXPECT_EQ(GetUnitPtr(-1, 0), nullptr);
    EXPECT_EQ(GetUnitPtr(0, 100), nullptr);
    EXPECT_EQ(GetUnitPtr(0, -1), nullptr);
    EXPECT_EQ(GetUnitPtr(0, 5), &gUnitTable[0][5]);
    EXPECT_EQ(GetUnitPtr(256 + 3, 1), &gUnitTable[3][1]); // the player is taken as a byte

    EXPECT_EQ(ChooseUnitSlot(0, 7), 7);
    gUnitTable[0][7].status = UNIT_OFF_MAP;
    EXPECT_EQ(ChooseUnitSlot(0, 7), 0);
    EXPECT_EQ(ChooseUnitSlot(0, 150), 0);
    EXPECT_EQ(ChooseUnitSlot(4, 7), -1);
}

TEST_F(UnitTest, InitUnitCompletesLoadedRecords) {
    Unit* plain = Loaded(1, 4, RIFLES);
    plain->maxStrength = 0;
    ASSERT_TRUE(InitUnit(1, 4, false));
    EXPECT_EQ(plain->strength, 10);
    EXPECT_EQ(plain->maxStrength, 10);
    EXPECT_EQ(plain->unitIx, 4);
    EXPECT_EQ(plain->player, 1);
    EXPECT_EQ(plain->side, 1);
    EXPECT_EQ(plain->nameIndex, RIFLES);
    EXPECT_EQ(plain->equipment, &gEquipTable[RIFLES]);
    EXPECT_GE(plain->mapObject, 0);

    Unit* mounted = Loaded(0, 1, RIFLES);
    mounted->transportEquip = SHIP;
    mounted->flags = UNIT_SCENARIO_NAME;
    mounted->nameIndex = 3;
    ASSERT_TRUE(InitUnit(0, 1, false));
    EXPECT_EQ(mounted->currentEquip, SHIP);
    EXPECT_EQ(GetMountIndex(mounted), 1);
    EXPECT_EQ(mounted->nation, 9);
    EXPECT_EQ(mounted->strength, 8);
    EXPECT_EQ(mounted->nameIndex, 3);

    Unit* restored = Loaded(0, 2, RIFLES);
    restored->transportEquip = SHIP;
    restored->currentEquip = RIFLES;
    ASSERT_TRUE(InitUnit(0, 2, true));
    EXPECT_EQ(restored->strength, 3);
    EXPECT_EQ(GetMountIndex(restored), 0);

    Unit* waiting = Loaded(0, 3, TANK);
    waiting->status = UNIT_ON_MAP;
    waiting->col = 5;
    waiting->row = 6;
    waiting->arrivalTurn = 2;
    ASSERT_TRUE(InitUnit(0, 3, false));
    EXPECT_EQ(waiting->status, UNIT_OFF_MAP);

    Unit* bad = Loaded(0, 4, 1200);
    EXPECT_FALSE(InitUnit(0, 4, false));
    EXPECT_EQ(bad->status, UNIT_FREE);

    Loaded(0, 5, TANK);
    gRec.objectLimit = gRec.nextObject;
    EXPECT_FALSE(InitUnit(0, 5, false));
    EXPECT_EQ(gUnitTable[0][5].status, UNIT_FREE);
    EXPECT_FALSE(InitUnit(4, 0, false));
}

TEST_F(UnitTest, DestroyFreesTheTableSlotAndTellsTheOtherMachines) {
    int a = AddNewUnit(Spec(TANK));
    int b = AddNewUnit(Spec(TANK));
    gUnitTable[0][a].status = gUnitTable[0][b].status = UNIT_ON_MAP;
    gCurrentPlayer = 0;
    gSelectedUnit = int16_t(b);
    int16_t objectA = gUnitTable[0][a].mapObject;

    Unit copy = gUnitTable[0][a]; // a combat-slot style copy names the unit
    DestroyUnit(&copy, true, false);
    EXPECT_EQ(gUnitTable[0][a].status, UNIT_FREE);
    EXPECT_EQ(gSelectedUnit, b);
    ASSERT_EQ(gRec.freed.size(), 1u);
    EXPECT_EQ(gRec.freed[0], objectA);
    ASSERT_EQ(gRec.sentIndex.size(), 1u);
    EXPECT_EQ(gRec.sentIndex[0], a);

    DestroyUnit(&gUnitTable[0][b], false, true);
    EXPECT_EQ(gSelectedUnit, -1);
    EXPECT_EQ(gRec.sentIndex.size(), 1u);
    DestroyUnit(nullptr, true, false);
    EXPECT_EQ(CountAllUnits(), 0);
}

TEST_F(UnitTest, RemoveAllUnitsKeepsOnlyHumanCoreUnitsWhenAsked) {
    int core = AddNewUnit(Spec(TANK, 0));
    NewUnitSpec aux = Spec(TANK, 0);
    aux.auxiliary = 1;
    int auxiliary = AddNewUnit(aux);
    int computerCore = AddNewUnit(Spec(TANK, 1));
    gUnitTable[0][core].status = UNIT_ON_MAP;
    gSelectedUnit = 0;
    RemoveAllUnits(true);
    EXPECT_EQ(gUnitTable[0][core].status, UNIT_OFF_MAP);
    EXPECT_EQ(gUnitTable[0][auxiliary].status, UNIT_FREE);
    EXPECT_EQ(gUnitTable[1][computerCore].status, UNIT_FREE);
    EXPECT_EQ(gSelectedUnit, -1);
    EXPECT_TRUE(gRec.sentIndex.empty());
    RemoveAllUnits(false);
    EXPECT_EQ(CountAllUnits(), 0);
}

TEST_F(UnitTest, CountsByKindAndSide) {
    NewUnitSpec aux = Spec(TANK, 0);
    aux.auxiliary = 1;
    AddNewUnit(aux);
    int onMap = AddNewUnit(Spec(TANK, 0));
    gUnitTable[0][onMap].status = UNIT_ON_MAP;
    int other = AddNewUnit(Spec(TANK, 2)); // slot 2 is not playing
    gUnitTable[2][other].status = UNIT_ON_MAP;
    int core, auxiliary;
    CountUnitKinds(0, &core, &auxiliary);
    EXPECT_EQ(core, 1);
    EXPECT_EQ(auxiliary, 1);
    CountUnitKinds(7, &core, &auxiliary);
    EXPECT_EQ(core + auxiliary, 0);
    EXPECT_EQ(CountSideUnits(0), 1);
    EXPECT_EQ(CountSideUnits(1), 0);
    EXPECT_EQ(CountAllUnits(), 3);
    EXPECT_EQ(GetUnitBaseClass(&gUnitTable[0][onMap]), CLASS_TANK);
    Unit far{};
    far.baseEquip = 1000;
    EXPECT_EQ(GetUnitBaseClass(&far), 0);
    Unit a = gUnitTable[0][onMap];
    EXPECT_TRUE(SameUnit(&a, &gUnitTable[0][onMap]));
    EXPECT_FALSE(SameUnit(&a, &gUnitTable[2][other]));
    EXPECT_FALSE(SameUnit(&a, nullptr));
}

TEST_F(UnitTest, NamesComeFromTheTableTheFlagsName) {
    SetText(TEXT_EQUIP_NAMES, TANK, "Strider");
    SetText(TEXT_UNIT_NAMES, 2, "Iron Wolves");
    SetText(TEXT_SCENARIO_UNIT_NAMES, 2, "3rd Rifles");
    SetText(TEXT_GUI, GUI_CLASS_NAME_BASE + CLASS_TANK, "Tank");
    Unit u = gUnitTable[0][AddNewUnit(Spec(TANK))];
    EXPECT_STREQ(GetUnitName(&u), "Strider");
    EXPECT_STREQ(GetEquipmentName(&u), "Strider");
    EXPECT_STREQ(GetClassName(u.equipment), "Tank");
    u.nameIndex = 2;
    u.flags |= UNIT_SCENARIO_NAME;
    EXPECT_STREQ(GetUnitName(&u), "3rd Rifles");
    u.flags |= UNIT_RENAMED;
    EXPECT_STREQ(GetUnitName(&u), "Iron Wolves");
    u.nameIndex = 5000; // out of range: an empty name, never null
    EXPECT_STREQ(GetUnitName(&u), "");
    EXPECT_EQ(GetUnitName(nullptr), nullptr);
    EXPECT_EQ(GetClassName(nullptr), nullptr);
}

TEST_F(UnitTest, InfoBoxListsTheValuesUnderTheEquipmentName) {
    SetText(TEXT_EQUIP_NAMES, TANK, "Strider");
    SetText(TEXT_GUI, GUI_CLASS_NAME_BASE + CLASS_TANK, "Tank");
    NewUnitSpec spec = Spec(TANK);
    spec.attachment1 = ATTACH_CAV;
    Unit& u = gUnitTable[0][AddNewUnit(spec)];
    u.facing = 3;
    gFogOfWar = 1;
    ShowUnitInfoBox(&u, false);
    EXPECT_EQ(gRec.boxTitle, "Strider");
    EXPECT_EQ(gRec.boxText.rfind("class : Tank\ncost : 12 \nMax Ammo : 6  (6)\n", 0), 0u) << gRec.boxText;
    EXPECT_NE(gRec.boxText.find("\nProfile : 0  \n"), std::string::npos);
    EXPECT_NE(gRec.boxText.find("\nRot : 3  \n"), std::string::npos);
    EXPECT_NE(gRec.boxText.find("\nSpotted : FALSE\n"), std::string::npos);
}

TEST_F(UnitTest, AirLayerToggles) {
    gAirLayer = 0;
    ToggleAirLayer();
    EXPECT_EQ(gAirLayer, 1);
    ToggleAirLayer();
    EXPECT_EQ(gAirLayer, 0);
}

} // namespace

namespace {

TEST_F(RulesWorld, RemovingAUnitRefillsTheSelectedUnitsMoveMap) {
    Unit* tank = Put(0, 0, EQ_TANK, 2, 4);
    tank->flags = UNIT_MAY_MOVE;
    tank->movePoints = 6;
    Unit* enemy = Put(1, 0, EQ_INF, 4, 4);
    RebuildUnitGrid();
    gSelectedUnit = 0;
    ASSERT_TRUE(SetUnitActive(0, 0, false, true));
    EXPECT_EQ(GetMoveMapMP(4, 4), 255);
    DestroyUnit(enemy, false, true);
    EXPECT_NE(GetMoveMapMP(4, 4), 255);
    DestroyUnit(tank, false, true);
    EXPECT_EQ(gSelectedUnit, -1);
    EXPECT_EQ(gMoveMap[4][2].groundPlayer, NO_OCCUPANT); // deselecting rebuilds the grid
}

} // namespace
