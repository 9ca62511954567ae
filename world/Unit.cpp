// Unit.cpp -- unit table, unit records, constructors and naming
#include "world/Unit.h"
#include "world/Combat.h"
#include "world/ScenarioVictory.h"
#include "world/Leader.h"
#include "world/Values.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Spotting.h"
#include "world/Unitmove.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "platform/Diag.h"
#include <cstring>
#include <string>

// Owns the fixed unit table and takes a unit through its life: claiming a slot, filling it, giving
// it a screen object and freeing it again. A unit is addressed by player and index, and the status
// UNIT_FREE marks an empty slot. AddNewUnit builds a unit from a spec, while a stored one goes
// through ReadUnitImage and then InitUnit, which checks it and places it on its hex. Both copy the
// side from gPlayerTable, so the player slots have to be set up first. Removal does the
// bookkeeping, then redraws, and frees the screen object last. The remaining functions count, name
// and describe units.
Unit gUnitTable[MAX_PLAYERS][UNITS_PER_PLAYER];
// A row whose unit is negative is free; AddNewUnit fills the first such row of the player.
ArmyRow gCreateArmyList[MAX_PLAYERS][UNITS_PER_PLAYER];

constexpr int MIN_OBJECT_WIDTH = 80;
constexpr int MIN_OBJECT_HEIGHT = 60;

void ReadUnitImage(ByteReader& from, Unit& u) {
    uint8_t image[UNIT_IMAGE_SIZE];
    ByteReader r = TakeRecord(from, image, sizeof image);
    u.flags = ReadU32(r);
    // WriteUnitImage puts four zero bytes here. They are skipped whatever they hold, so that the
    // fields behind them keep their offsets.
    SkipBytes(r, 4);
    u.nameIndex = ReadU16(r);
    u.col = ReadI16(r);
    u.row = ReadI16(r);
    u.mapObject = ReadI16(r);
    u.unitIx = ReadI16(r);
    u.baseEquip = ReadU16(r);
    u.transportEquip = ReadU16(r);
    u.pathSlot = ReadU8(r);
    u.leaderPower = ReadU8(r);
    u.attachment1 = ReadU8(r);
    u.attachment2 = ReadU8(r);
    u.experience = ReadU16(r);
    u.currentEquip = ReadU16(r);
    u.leaderSlot = ReadU8(r);
    u.leaderChance = ReadU8(r);
    u.level = ReadU8(r);
    u.status = ReadU8(r);
    u.player = ReadU8(r);
    u.side = ReadU8(r);
    u.nation = ReadU8(r);
    u.suppression = ReadU8(r);
    u.strength = ReadU8(r);
    u.movePoints = ReadU8(r);
    u.airMission = ReadU8(r);
    u.ammo = ReadU8(r);
    u.entrenchment = ReadU8(r);
    u.entrenchPoints = ReadU8(r);
    u.aiTask = ReadU8(r);
    u.aiTaskCol = ReadI16(r);
    u.aiTaskRow = ReadI16(r);
    u.timesAttacked = ReadU8(r);
    u.facing = ReadI16(r);
    u.arrivalTurn = ReadU8(r);
    u.maxStrength = ReadU8(r);
    ReadBytes(r, u.kills, sizeof u.kills);
    u.spotted = ReadU8(r);
    u.startLevel = ReadU8(r);
    u.replacementsTaken = ReadU8(r);
    // The pointer is not part of the image and is looked up from the index, which has not been
    // checked yet. InitCheckedUnit sets it again once the record has passed.
    u.equipment = GetEquipRecord(u.currentEquip);
}

// Order and widths mirror ReadUnitImage, so a change to one needs the same change in the other.
// The equipment pointer is left out because an address means nothing once the image is loaded
// elsewhere.
void WriteUnitImage(ByteWriter& w, const Unit& u) {
    WriteU32(w, u.flags);
    WriteZeros(w, 4);
    WriteU16(w, u.nameIndex);
    WriteI16(w, u.col);
    WriteI16(w, u.row);
    WriteI16(w, u.mapObject);
    WriteI16(w, u.unitIx);
    WriteU16(w, u.baseEquip);
    WriteU16(w, u.transportEquip);
    WriteU8(w, u.pathSlot);
    WriteU8(w, u.leaderPower);
    WriteU8(w, u.attachment1);
    WriteU8(w, u.attachment2);
    WriteU16(w, u.experience);
    WriteU16(w, u.currentEquip);
    WriteU8(w, u.leaderSlot);
    WriteU8(w, u.leaderChance);
    WriteU8(w, u.level);
    WriteU8(w, u.status);
    WriteU8(w, u.player);
    WriteU8(w, u.side);
    WriteU8(w, u.nation);
    WriteU8(w, u.suppression);
    WriteU8(w, u.strength);
    WriteU8(w, u.movePoints);
    WriteU8(w, u.airMission);
    WriteU8(w, u.ammo);
    WriteU8(w, u.entrenchment);
    WriteU8(w, u.entrenchPoints);
    WriteU8(w, u.aiTask);
    WriteI16(w, u.aiTaskCol);
    WriteI16(w, u.aiTaskRow);
    WriteU8(w, u.timesAttacked);
    WriteI16(w, u.facing);
    WriteU8(w, u.arrivalTurn);
    WriteU8(w, u.maxStrength);
    WriteBytes(w, u.kills, sizeof u.kills);
    WriteU8(w, u.spotted);
    WriteU8(w, u.startLevel);
    WriteU8(w, u.replacementsTaken);
}

// Repairs what it can in place and refuses a unit only for an equipment index outside the table,
// because later code indexes gEquipTable with these values directly.
bool ValidateUnitImage(Unit& u) {
    if (u.baseEquip >= MAX_EQUIP || u.currentEquip >= MAX_EQUIP || u.transportEquip >= MAX_EQUIP) {
        DebugPrint("ERROR : unit %d refused: equipment %u/%u/%u\n", u.unitIx, unsigned(u.baseEquip),
                   unsigned(u.currentEquip), unsigned(u.transportEquip));
        return false;
    }
    // Valid hexes lie below OFF_MAP_COL and OFF_MAP_ROW. The pair of those two values is the
    // proper position of a unit off the map, so it is accepted without a message.
    bool onMap = u.col >= 0 && u.col < OFF_MAP_COL && u.row >= 0 && u.row < OFF_MAP_ROW;
    if (!onMap && !(u.col == OFF_MAP_COL && u.row == OFF_MAP_ROW)) {
        DebugPrint("ERROR : unit %d at %d,%d put off the map\n", u.unitIx, u.col, u.row);
        u.col = OFF_MAP_COL;
        u.row = OFF_MAP_ROW;
    }
    // Whatever is not a unit on a valid hex ends up off the map. That includes the status
    // UNIT_FREE, so an empty slot passed in here would come out as a unit; callers have to skip
    // empty slots.
    if (u.status != UNIT_OFF_MAP && (u.status != UNIT_ON_MAP || !onMap)) {
        if (u.status != UNIT_ON_MAP)
            DebugPrint("ERROR : unit %d has status %u\n", u.unitIx, unsigned(u.status));
        u.status = UNIT_OFF_MAP;
    }
    u.facing = int16_t(u.facing & 15); // the facing modulo 16, negative ones included
    if (u.level > MAX_UNIT_LEVEL)
        u.level = MAX_UNIT_LEVEL;
    if (SpottedLevel(&u) > SPOT_IDENTIFIED)
        SetSpottedLevel(&u, SPOT_IDENTIFIED);
    if (u.attachment1 >= ATTACH_COUNT)
        u.attachment1 = ATTACH_NONE;
    if (u.attachment2 >= ATTACH_COUNT)
        u.attachment2 = ATTACH_NONE;
    // NO_PATH_SLOT is both the highest value allowed and the mark for having no path, so a bad
    // slot simply loses its path.
    if (u.pathSlot > NO_PATH_SLOT)
        u.pathSlot = NO_PATH_SLOT;
    // The leader slot is counted from 1 and 0 means no leader. A bad value is dropped rather than
    // clamped, since clamping would tie the unit to some other leader.
    if (u.leaderSlot > MAX_LEADER_SLOT)
        u.leaderSlot = 0;
    if (u.entrenchment > MAX_ENTRENCHMENT)
        u.entrenchment = MAX_ENTRENCHMENT;
    return true;
}

// Finds the first empty slot and resets it, so nothing of its former unit carries over. The slot
// is not claimed here: the caller has to set the status, as AddNewUnit does, or a later search may
// hand out the same one.
int FindFreeUnitSlot(int player) {
    if (player < 0 || player >= MAX_PLAYERS)
        return -1;
    for (int i = 0; i < UNITS_PER_PLAYER; i++) {
        if (gUnitTable[player][i].status == UNIT_FREE) {
            gUnitTable[player][i] = Unit{};
            return i;
        }
    }
    return -1;
}

// A full load in half shots; the byte saturates rather than wrapping for huge magazines.
static uint8_t FullAmmo(const Unit& u) {
    // A magazine of 7 shots gives 14, while one of 130 would give 260 and is stored as 255.
    int half = 2 * GetUnitMaxAmmo(&u);
    return uint8_t(half > 255 ? 255 : half);
}

// Creates the unit's screen object, sized by frame 0 of its picture set.
static inline bool CreateUnitObject(Unit& u, int* pictureWidth, int* pictureHeight) {
    // The minimum size applies to the object alone; the caller gets the picture's own size back. A
    // picture of 50 by 70 makes an object of 80 by 70 and still reports 50 and 70.
    HookPictureFrameSize(u.equipment->picture, 0, pictureWidth, pictureHeight);
    int w = *pictureWidth < MIN_OBJECT_WIDTH ? MIN_OBJECT_WIDTH : *pictureWidth;
    int h = *pictureHeight < MIN_OBJECT_HEIGHT ? MIN_OBJECT_HEIGHT : *pictureHeight;
    if (!HookCreateMapObject(w, h, u.player, u.unitIx, &u.mapObject)) {
        DebugPrint("too many objects on map \n");
        u.mapObject = -1;
        return false;
    }
    return true;
}

// Returns the index of the new unit, or -1 when the equipment index is bad, the player has no free
// slot or no screen object can be made. The unit starts off the map; placing it is up to the
// caller.
int AddNewUnit(NewUnitSpec spec) {
    if (spec.equipment >= MAX_EQUIP) {
        DebugPrint("ERROR : no equipment %u for a new unit\n", unsigned(spec.equipment));
        return -1;
    }
    int index = FindFreeUnitSlot(spec.player);
    if (index < 0) {
        DebugPrint("too many units for %d \n", int(spec.player));
        return -1;
    }
    Unit& u = gUnitTable[spec.player][index];
    u.attachment1 = spec.attachment1;
    u.attachment2 = spec.attachment2;
    u.baseEquip = u.currentEquip = spec.equipment;
    u.equipment = &gEquipTable[spec.equipment];
    u.nation = u.equipment->nation;
    u.startLevel = u.level = uint8_t(spec.level);
    // One level is worth 100 points, so a unit created at level 3 starts with 300.
    u.experience = uint16_t(uint8_t(spec.level) * 100);
    u.flags &= ~(UNIT_GRADE_1 | UNIT_GRADE_2);
    if (spec.level == 1)
        u.flags |= UNIT_GRADE_1;
    else if (spec.level == 2)
        u.flags |= UNIT_GRADE_2;
    // With neither name flag set, GetUnitName looks this index up among the equipment names, so a
    // new unit is called after its equipment.
    u.nameIndex = u.equipment->equipIndex;
    u.player = uint8_t(spec.player);
    u.unitIx = int16_t(index);
    u.side = gPlayerTable[spec.player].side;
    u.status = UNIT_OFF_MAP;
    u.strength = u.maxStrength = FULL_STRENGTH;
    // Comes after the equipment and attachments are set, because the maximum is worked out from
    // the unit itself.
    u.ammo = FullAmmo(u);
    int pw, ph;
    if (!CreateUnitObject(u, &pw, &ph)) {
        // Gives the slot back. The other fields may stay as they are, since FindFreeUnitSlot
        // resets the slot before its next use.
        u.status = UNIT_FREE;
        return -1;
    }
    // A negative listRow means the unit belongs to no list row. If the list has no free row left,
    // the unit is still created, just without an entry.
    if (spec.listRow >= 0)
        for (ArmyRow& e : gCreateArmyList[spec.player])
            if (e.unit < 0) {
                e = {spec.listRow, int16_t(index)};
                break;
            }
    if (spec.auxiliary)
        u.flags |= UNIT_AUXILIARY;
    return index;
}

// Entry for a record that has not been checked yet. A refused unit frees its slot, so the table
// holds no unit with unusable equipment.
bool InitUnit(int player, int index, bool restored) {
    Unit* u = GetUnitPtr(player, index);
    if (!u)
        return false;
    if (!ValidateUnitImage(*u)) {
        u->status = UNIT_FREE;
        return false;
    }
    return InitCheckedUnit(player, index, restored);
}

// Expects a record that has passed ValidateUnitImage, as it indexes gEquipTable without a test.
// With restored set, strength and current equipment stay as loaded; otherwise the unit is set up
// fresh.
bool InitCheckedUnit(int player, int index, bool restored) {
    Unit* u = GetUnitPtr(player, index);
    if (!u)
        return false;
    if (!restored) {
        u->strength = u->maxStrength;
        // A maximum of 0 counts as not given and becomes FULL_STRENGTH, so a fresh unit does not
        // start with no strength.
        if (u->maxStrength == 0)
            u->strength = u->maxStrength = FULL_STRENGTH;
        // A fresh unit that has a transport starts out mounted in it.
        u->currentEquip = u->transportEquip ? u->transportEquip : u->baseEquip;
    }
    u->equipment = &gEquipTable[u->currentEquip];
    // Player, index, nation and side are derived again from the slot and the tables, so whatever
    // the record said about them cannot disagree with where the unit is stored.
    u->player = uint8_t(player);
    u->unitIx = int16_t(index);
    u->nation = u->equipment->nation;
    u->side = gPlayerTable[player].side;
    // For a unit with a name of its own the index points into another text table, so overwriting
    // it would show the wrong name.
    if (!(u->flags & (UNIT_RENAMED | UNIT_SCENARIO_NAME)))
        u->nameIndex = u->equipment->equipIndex;
    int pw, ph;
    if (!CreateUnitObject(*u, &pw, &ph)) {
        u->status = UNIT_FREE;
        return false;
    }
    HookSetUnitObject(u->mapObject, u->facing, pw / 2, ph / 2);
    // Has to come before the placing below. A unit due on turn 5 is held off the map on turn 3,
    // even if its record says it stands on a hex; on turn 5 its status is kept.
    if (u->arrivalTurn > gTurn)
        u->status = UNIT_OFF_MAP;
    // The check put a unit whose hex lies outside the map table off the map: this one may be placed.
    if (u->status == UNIT_ON_MAP)
        PutUnitOnHex(u->col, u->row, u);
    return true;
}

// The unit leaves the table (unit may be a copy of t): its leader is freed and, with effects, the
// side's loss is counted. Its screen object stays for the redraw that takes it off the map.
static inline void TakeUnitOff(Unit* unit, Unit& t, bool withEffects) {
    int player = unit->player;
    int index = unit->unitIx;
    uint8_t side = unit->side;
    if (withEffects)
        HookExplodeMapObject(t.mapObject);
    // Freed before the spotting and the count below, so that the lost unit no longer takes part in
    // either.
    t.status = UNIT_FREE;
    unit->status = UNIT_FREE;
    if (t.leaderSlot)
        FreeLeader(player, t.leaderSlot - 1);
    if (withEffects) {
        bool current = gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS;
        // Losing a recon unit of the other side changes what the current player's recon layer
        // shows, so the layer and then the spotting of both sides are worked out again.
        if (current && t.equipment && t.equipment->equipClass == CLASS_RECON &&
            side != gPlayerTable[gCurrentPlayer].side) {
            UpdateReconLayer(gCurrentPlayer);
            SpotEnemyUnits(0);
            SpotEnemyUnits(1);
        }
        // CountSideUnits sees just the units on the map, so a side whose last unit there falls
        // loses its victory hexes and ends the scenario even if it has units waiting off the map.
        if (side < 2 && CountSideUnits(side) == 0) {
            HandOverVictoryHexes(side);
            FinishScenario(gGameResult);
        }
    }
    if (gCurrentPlayer >= 0 && gSelectedUnit >= 0) {
        if (gCurrentPlayer == player && gSelectedUnit == index)
            DeselectUnit();
        else
            RefillMoveMapsAfterAction(GetUnitPtr(gCurrentPlayer, gSelectedUnit)); // the removed unit no longer blocks
    }
}

// The unit passed in may be a copy, so the table entry is looked up and both are updated. Without
// a valid entry nothing happens.
void DestroyUnit(Unit* unit, bool withEffects, bool fromMessage) {
    if (!unit)
        return;
    Unit* t = GetUnitPtr(unit->player, unit->unitIx);
    if (!t)
        return;
    int player = unit->player;
    int index = unit->unitIx;
    TakeUnitOff(unit, *t, withEffects);
    // The redraw needs the object to still exist, so freeing comes after it. Both records then get
    // -1, so neither refers to a freed object.
    HookRedrawMapObjects(false, true);
    HookFreeMapObject(t->mapObject);
    t->mapObject = -1;
    unit->mapObject = -1;
    if (!fromMessage)
        HookSendDestroyUnit(player, index, withEffects);
}

void RemoveAllUnits(bool keepCore) {
    // The selection goes first, so the move maps are rebuilt once at the end rather than refilled
    // for every unit removed; one redraw takes all the removed units off the map before their
    // objects are freed.
    bool selected = gCurrentPlayer >= 0 && gSelectedUnit >= 0;
    gSelectedUnit = -1;
    // Static to keep the large array off the stack. The loop below writes every entry again, so
    // nothing is left over from an earlier call.
    static bool removed[MAX_PLAYERS][UNITS_PER_PLAYER];
    bool any = false;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        for (int i = 0; i < UNITS_PER_PLAYER; i++) {
            Unit& u = gUnitTable[p][i];
            removed[p][i] = false;
            if (u.status == UNIT_FREE)
                continue;
            // keepCore protects the core units of human players only: auxiliaries and the
            // computer's units go either way. Those kept remain in the table but are taken off the
            // map.
            if ((u.flags & UNIT_AUXILIARY) || !keepCore || gPlayerTable[p].computer) {
                TakeUnitOff(&u, u, false);
                removed[p][i] = any = true;
            } else {
                u.status = UNIT_OFF_MAP;
            }
        }
    }
    if (!any)
        return;
    HookRedrawMapObjects(false, true);
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++)
            if (removed[p][i]) {
                HookFreeMapObject(gUnitTable[p][i].mapObject);
                gUnitTable[p][i].mapObject = -1;
            }
    if (selected)
        RebuildUnitGrid();
}

bool SameUnit(const Unit* a, const Unit* b) { return a && b && a->unitIx == b->unitIx && a->player == b->player; }

// Uses the base equipment, so a unit riding in its transport still reports its own class.
int GetUnitBaseClass(const Unit* unit) {
    if (!unit || unit->baseEquip >= MAX_EQUIP)
        return 0;
    return gEquipTable[unit->baseEquip].equipClass;
}

// 0 means on its own equipment, 1 in its transport and 2 neither. If both are the same equipment,
// the first test wins and the result is 0.
int GetMountIndex(const Unit* unit) {
    if (!unit)
        return 2;
    if (unit->currentEquip == unit->baseEquip)
        return 0;
    return unit->currentEquip == unit->transportEquip ? 1 : 2;
}

void CountUnitKinds(int player, int* core, int* auxiliary) {
    *core = *auxiliary = 0;
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    for (const Unit& u : gUnitTable[player]) {
        if (u.status == UNIT_FREE)
            continue;
        (u.flags & UNIT_AUXILIARY ? *auxiliary : *core) += 1;
    }
}

// Counts units on the map belonging to playing slots of the side. CountAllUnits differs in also
// taking units off the map and slots that are not playing.
int CountSideUnits(int side) {
    int n = 0;
    for (int p = 0; p < MAX_PLAYERS; p++) {
        if (!gPlayerTable[p].playing || gPlayerTable[p].side != side)
            continue;
        for (const Unit& u : gUnitTable[p])
            n += u.status == UNIT_ON_MAP;
    }
    return n;
}

int CountAllUnits() {
    int n = 0;
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (const Unit& u : gUnitTable[p])
            n += u.status != UNIT_FREE;
    return n;
}

// The same index is read from one of three text tables depending on the flags, and a renamed unit
// takes precedence over a scenario name.
const char* GetUnitName(const Unit* unit) {
    if (!unit)
        return nullptr;
    if (unit->flags & UNIT_RENAMED)
        return GetText(TEXT_UNIT_NAMES, unit->nameIndex);
    if (unit->flags & UNIT_SCENARIO_NAME)
        return GetText(TEXT_SCENARIO_UNIT_NAMES, unit->nameIndex);
    return GetText(TEXT_EQUIP_NAMES, unit->nameIndex);
}

// Names what the unit uses at the moment: a mounted unit gives its transport's name, and a name of
// its own is ignored.
const char* GetEquipmentName(const Unit* unit) {
    if (!unit)
        return nullptr;
    const EquipRecord* e = GetEquipRecord(unit->currentEquip);
    return GetText(TEXT_EQUIP_NAMES, e ? e->equipIndex : -1);
}

const char* GetClassName(const EquipRecord* equipment) {
    if (!equipment)
        return nullptr;
    return GetText(TEXT_GUI, GUI_CLASS_NAME_BASE + equipment->equipClass);
}

// A line is cut at 63 characters. Formats may use one or two int values; with just one, the second
// argument is ignored.
static void AppendLine(std::string& text, const char* format, int a, int b = 0) {
    char line[64];
    snprintf(line, sizeof line, format, a, b);
    text += line;
}

void ShowUnitInfoBox(const Unit* unit, bool withCombatValues) {
    if (!unit)
        return;
    const EquipRecord* e = GetEquipRecord(unit->currentEquip);
    if (!e)
        return;
    std::string text = "class : ";
    text += GetClassName(e);
    text += "\n";
    // The cavalry attachment lowers the profile by one. A profile of 0 becomes -1 and is shown as
    // 0.
    int profile = e->profile - (UnitHasAttachment(unit, ATTACH_CAV) ? 1 : 0);
    AppendLine(text, "cost : %-3d\n", e->value);
    // Ammo is stored in half shots, so a value of 13 is shown as 6.
    AppendLine(text, "Max Ammo : %-3d(%d)\n", GetUnitMaxAmmo(unit), unit->ammo / 2);
    AppendLine(text, "Move : %-3d\n", e->move);
    AppendLine(text, "Spotting : %-3d\n", e->spotting);
    AppendLine(text, "Profile : %-3d\n", profile < 0 ? 0 : profile);
    AppendLine(text, "Range : %-3d\n", e->range);
    AppendLine(text, "Close Combat : %-3d\n", GetUnitCloseCombat(unit));
    AppendLine(text, "Soft Attack : %-3d\n", GetUnitSoftAttack(unit));
    AppendLine(text, "Hard Attack : %-3d\n", GetUnitHardAttack(unit));
    AppendLine(text, "Air Attack : %-3d\n", GetUnitAirAttack(unit));
    AppendLine(text, "Helicoptor Attack : %-3d\n", GetUnitHeliAttack(unit));
    AppendLine(text, "Ground Defense : %-3d\n", e->groundDefense);
    AppendLine(text, "Air Defense : %-3d\n", GetUnitAirDefense(unit));
    AppendLine(text, "Indirect Defense : %-3d\n", e->indirectDefense);
    AppendLine(text, "UnitIx : %-3d\n", unit->unitIx);
    AppendLine(text, "Player : %-3d\n", unit->player);
    AppendLine(text, "Rot : %-3d\n", unit->facing);
    AppendLine(text, "Level : %-3d\n", unit->level);
    // Without fog of war the unit is reported as spotted whatever its level.
    text += gFogOfWar && SpottedLevel(unit) < SPOT_PRESENT ? "Spotted : FALSE\n" : "Spotted : TRUE\n";
    if (withCombatValues)
        for (int slot = SLOT_ATTACKER; slot <= SLOT_DEFENDER; slot++) {
            const CombatSlot* s = GetCombatSlot(slot);
            char line[64];
            snprintf(line, sizeof line, "atck(%d) dfnd(%d) init(%d) \n", s->attack, s->defence, s->initiative);
            text += line;
        }
    ShowMessageBox(GetText(TEXT_EQUIP_NAMES, e->equipIndex), text.c_str(), false);
}

void ToggleAirLayer() {
    // Swaps 0 and 1, so the value must be one of these two for the toggle to work.
    gAirLayer = uint8_t(1 - gAirLayer);
    HookSetAirLayerButton(gAirLayer != 0);
    HookRequestRedraw(true);
}
