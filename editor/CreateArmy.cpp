// CreateArmy.cpp -- the create-army dialog: a slot's units, the equipment filters, the commands, the unit's fields
#include "editor/CreateArmy.h"
#include "editor/HexData.h"
#include "engine/Dialog.h"
#include "engine/MainLoop.h"
#include "engine/Mapobj.h"
#include "screens/Unitpanel.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>

// Runs the dialog that builds and edits armies directly in the unit table, so there is no
// cancelling of work already done. CreateArmyDialogProc receives the events; its first one fills
// the combos and builds gCreateArmyList, which then ties list rows to unit indexes. Add and
// Replace read and check the fields into a UnitFields before they touch a unit, then list the slot
// again. The handlers share gCurrentPlayer, gSelectedUnit, the two filters and sEquipment, the
// equipment the next Add or Replace will use.
enum : int {
    UNIT_NAME_ROOM = 20, // a scenario unit name: 19 characters and the end
    MISC_LEVEL_LABEL = 21,
    MISC_STRENGTH_LABEL = 33,
    CA_UNITS_LABEL = 2000,
    LEADER_ENTRY_OFFSET = 8, // combo entry k (1..35) is leader power k + 8
    NUMBER_ROOM = 5,
};

static const char NO_UNIT_NAME[] = "no unit name";
static const char CAPTION[] = "Create Army";

#define LABEL(l, t, r, b, text)                                                                                        \
    { 0, DLG_LABEL, l, t, r, b, text, 0, 0, 0 }
#define BUTTON(id, l, t, r, b, text)                                                                                   \
    { id, DLG_BUTTON, l, t, r, b, text, 0, 0, 0 }
#define COMBO(id, l, t, r, b)                                                                                          \
    { id, DLG_COMBO, l, t, r, b, "", 0, 0, 0 }
#define NUMBER(id, l, t, r, b)                                                                                         \
    { id, DLG_EDIT, l, t, r, b, "0", 0, DLGF_NUMERIC, NUMBER_ROOM }
// Labels made by LABEL have id 0 and keep their text; a label that the code rewrites needs an id
// of its own, as the unit heading and the army values have.
static const DialogControl CONTROLS[] = {
    BUTTON(CA_PLAYER_FIRST + 0, 30, 48, 200, 70, "Player 1"),
    BUTTON(CA_PLAYER_FIRST + 1, 215, 48, 385, 70, "Player 2"),
    BUTTON(CA_PLAYER_FIRST + 2, 400, 48, 570, 70, "Player 3"),
    BUTTON(CA_PLAYER_FIRST + 3, 585, 48, 755, 70, "Player 4"),
    {CA_VALUE_FIRST + 0, DLG_LABEL, 30, 74, 200, 90, "n/a", 0, 0, 0},
    {CA_VALUE_FIRST + 1, DLG_LABEL, 215, 74, 385, 90, "n/a", 0, 0, 0},
    {CA_VALUE_FIRST + 2, DLG_LABEL, 400, 74, 570, 90, "n/a", 0, 0, 0},
    {CA_VALUE_FIRST + 3, DLG_LABEL, 585, 74, 755, 90, "n/a", 0, 0, 0},
    {CA_UNITS_LABEL, DLG_LABEL, 30, 100, 290, 116, "Units", 0, 0, 0},
    {CA_UNITS, DLG_LIST, 30, 116, 290, 420, "", 0, 0, 0},
    LABEL(30, 428, 290, 444, "Unit Info"),
    {CA_UNIT_INFO, DLG_LIST, 30, 444, 290, 548, "", 0, 0, 0},
    LABEL(310, 100, 530, 116, "Show Nationality"),
    COMBO(CA_NATION_FILTER, 310, 116, 530, 136),
    LABEL(550, 100, 770, 116, "Show Equipment Type"),
    COMBO(CA_CLASS_FILTER, 550, 116, 770, 136),
    LABEL(310, 146, 770, 162, "Equipment"),
    COMBO(CA_EQUIPMENT, 310, 162, 770, 182),
    BUTTON(CA_ADD, 310, 196, 385, 218, "Add"),
    BUTTON(CA_REPLACE, 393, 196, 468, 218, "Replace"),
    BUTTON(CA_DELETE, 476, 196, 551, 218, "Delete"),
    BUTTON(CA_RENAME, 559, 196, 659, 218, "Rename Unit"),
    BUTTON(CA_DELETE_ARMY, 667, 196, 770, 218, "Delete Army"),
    LABEL(310, 240, 440, 256, "Under Strength"),
    NUMBER(CA_STRENGTH, 450, 236, 510, 256),
    LABEL(560, 240, 650, 256, "Exp Level"),
    NUMBER(CA_LEVEL, 660, 236, 720, 256),
    LABEL(310, 270, 440, 286, "Attachment 1"),
    COMBO(CA_ATTACHMENT_1, 450, 266, 620, 286),
    LABEL(310, 300, 440, 316, "Attachment 2"),
    COMBO(CA_ATTACHMENT_2, 450, 296, 620, 316),
    LABEL(310, 330, 440, 346, "Leader Pwr"),
    COMBO(CA_LEADER_POWER, 450, 326, 720, 346),
    {0, DLG_GROUP, 310, 362, 770, 414, "Replacement", 0, 0, 0},
    LABEL(322, 384, 360, 400, "Turn"),
    NUMBER(CA_TURN, 362, 380, 412, 400),
    LABEL(448, 384, 464, 400, "X"),
    NUMBER(CA_COLUMN, 466, 380, 516, 400),
    LABEL(552, 384, 568, 400, "Y"),
    NUMBER(CA_ROW, 570, 380, 620, 400),
    LABEL(310, 428, 770, 444, "The fields apply to a unit through Add or Replace."),
    BUTTON(CA_QUIT, 680, 540, 770, 564, "QUIT"),
};
#undef LABEL
#undef BUTTON
#undef COMBO
#undef NUMBER
static const DialogTemplate CREATE_ARMY = {
    CREATE_ARMY_DIALOG_ID, CAPTION, 20, 20, 780, 580, CONTROLS, int(sizeof CONTROLS / sizeof CONTROLS[0])};

// The dialog's state while it is open: the current equipment, the two filters (-1 all) and the
// equipment of each row of the equipment combo (sNumDialog rows).
static int16_t sEquipment;
static int sNationFilter = -1;
static int sClassFilter = -1;
static int16_t sEquipmentRows[MAX_EQUIP];
static int sNumDialog;
// Set by the functions that write or destroy units, and cleared only when the dialog is started;
// choosing a player, row or filter leaves it alone.
static bool sChanged;

// ---- the combos ----

static void FillNationCombo(Dialog* d) {
    DlgReset(d, CA_NATION_FILTER);
    for (const char* name : gNationNames)
        DlgAdd(d, CA_NATION_FILTER, name);
}
// As with nations, the entry number is compared with an equipment class, so the table order
// matters.
static void FillClassCombo(Dialog* d) {
    DlgReset(d, CA_CLASS_FILTER);
    for (const char* name : gClassNames)
        DlgAdd(d, CA_CLASS_FILTER, name);
}
// Both combos get the same names in table order, because AttachmentOf turns an entry number
// straight into the stored attachment.
static void FillAttachmentCombos(Dialog* d) {
    for (int id : {CA_ATTACHMENT_1, CA_ATTACHMENT_2}) {
        DlgReset(d, id);
        for (const char* name : gAttachmentNames)
            DlgAdd(d, id, name);
    }
}
static void FillLeaderPowerCombo(Dialog* d) {
    // Room for entries 0 to 36: none, the 35 fixed powers, and the random one at the end.
    const char* names[CA_LEADER_RANDOM_ENTRY + 1];
    int n = BuildLeaderPowerList(names, CA_LEADER_RANDOM_ENTRY + 1);
    DlgReset(d, CA_LEADER_POWER);
    for (int i = 0; i < n; i++)
        DlgAdd(d, CA_LEADER_POWER, names[i]);
}
// Must run after each change of a filter: it renews sEquipmentRows and sNumDialog together with
// the visible rows, and a row number means nothing without them. The caller then selects a row.
static void FillEquipmentCombo(Dialog* d) {
    DlgReset(d, CA_EQUIPMENT);
    sNumDialog = BuildEquipmentList(sNationFilter, sClassFilter, sEquipmentRows, MAX_EQUIP);
    for (int i = 0; i < sNumDialog; i++)
        DlgAdd(d, CA_EQUIPMENT, GetText(TEXT_EQUIP_NAMES, sEquipmentRows[i]));
}

// A row past the list becomes the last one, a negative row the first; its equipment is current.
static void SelectEquipmentRow(Dialog* d, int row) {
    if (row >= sNumDialog)
        row = sNumDialog - 1;
    // Has to follow the upper limit. With an empty list the test above gives -1, this makes it 0,
    // and 0 < 0 fails below, so sEquipment becomes 0.
    if (row < 0)
        row = 0;
    DlgSetSel(d, CA_EQUIPMENT, row);
    sEquipment = row < sNumDialog ? sEquipmentRows[row] : 0; // 0: the filters leave nothing to add
}
// Returns -1 when the current filters hide the equipment; ShowUnitFields uses that to decide
// whether a filter has to go.
static int EquipmentRowOf(int equipment) {
    for (int i = 0; i < sNumDialog; i++)
        if (sEquipmentRows[i] == equipment)
            return i;
    return -1;
}

// The reverse of LeaderPowerOf: power 20 selects entry 12. A power outside the known range,
// including 0, selects entry 0.
static int LeaderEntryOf(int power) {
    if (power == LEADER_POWER_RANDOM)
        return CA_LEADER_RANDOM_ENTRY;
    return power >= LEADER_POWER_FIRST && power <= LEADER_POWER_LAST ? power - LEADER_ENTRY_OFFSET : 0;
}
static uint8_t LeaderPowerOf(int entry) {
    if (entry <= 0)
        return 0;
    // The entry after the last fixed power lands here: 35 + 8 = 43 is still a fixed power, 36 + 8
    // = 44 is random. No selection (-1) was caught above as no leader.
    if (entry + LEADER_ENTRY_OFFSET > LEADER_POWER_LAST)
        return LEADER_POWER_RANDOM;
    return uint8_t(entry + LEADER_ENTRY_OFFSET);
}
// Serves both ways, from combo entry to unit and from unit to combo, since the numbers are the
// same. Anything out of range, such as -1 for no selection, becomes 0.
static uint8_t AttachmentOf(int entry) { return entry > 0 && entry < ATTACH_COUNT ? uint8_t(entry) : 0; }

// ---- the army list: gCreateArmyList holds each slot's units and the rows they stand at ----

static Unit* SlotUnit(int slot, int index) {
    Unit* u = GetUnitPtr(slot, index);
    return u && u->status != UNIT_FREE ? u : nullptr;
}
static bool ValidSlot(int slot) { return slot >= 0 && slot < MAX_PLAYERS; }

// Packs each slot's used units to the front of its list: units 0, 3 and 7 take entries 0, 1 and 2.
// Rows stay -1 until ListArmy shows the slot.
static void BuildArmyList() {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        int j = 0;
        for (ArmyRow& e : gCreateArmyList[p])
            e = {-1, -1};
        for (int i = 0; i < UNITS_PER_PLAYER; i++)
            if (gUnitTable[p][i].status != UNIT_FREE)
                gCreateArmyList[p][j++] = {-1, int16_t(i)};
    }
}

// Searches by the noted row, not by position, because deleting a unit leaves a hole in
// gCreateArmyList while the rows on screen close up. Returns -1 for no selection or an unknown
// row.
static int UnitOfRow(int slot, int row) {
    if (!ValidSlot(slot) || row < 0)
        return -1;
    for (const ArmyRow& e : gCreateArmyList[slot])
        if (e.unit >= 0 && e.row == row)
            return e.unit;
    return -1;
}

static void ShowUnitInfoLines(Dialog* d) {
    DlgReset(d, CA_UNIT_INFO);
    // Reads the global selection, so callers must set gSelectedUnit first. The box was emptied
    // above and stays empty when nothing valid is selected.
    const Unit* u = ValidSlot(gCurrentPlayer) ? SlotUnit(gCurrentPlayer, gSelectedUnit) : nullptr;
    if (!u)
        return;
    const char* name = GetUnitName(u);
    char line[DIALOG_ROW_SIZE];
    DlgAdd(d, CA_UNIT_INFO, name && *name ? name : NO_UNIT_NAME);
    // A nation number beyond the table shows entry 0 in place of reading past the end.
    DlgAdd(d, CA_UNIT_INFO, gNationNames[u->nation < NATION_COUNT ? u->nation : 0]);
    DlgAdd(d, CA_UNIT_INFO, GetEquipmentName(u));
    DlgAdd(d, CA_UNIT_INFO, GetClassName(GetEquipRecord(u->currentEquip)));
    snprintf(line, sizeof line, "%s %d", GetText(TEXT_MISC, MISC_STRENGTH_LABEL), u->strength);
    DlgAdd(d, CA_UNIT_INFO, line);
    snprintf(line, sizeof line, "%s %d", GetText(TEXT_MISC, MISC_LEVEL_LABEL), u->level);
    DlgAdd(d, CA_UNIT_INFO, line);
}

// The slot's units into list 1102 in army-list order, each entry noting its row; the unit's row
// (when it has one) becomes the selection.
static void ListArmy(Dialog* d, int slot, int selectUnit) {
    DlgReset(d, CA_UNITS);
    // By reference, since the loop rewrites the entries: each listed unit gets its new row.
    for (ArmyRow& e : gCreateArmyList[slot]) {
        const Unit* u = e.unit >= 0 ? SlotUnit(slot, e.unit) : nullptr;
        // The unit has been destroyed since the list was built; its entry is emptied so that no
        // row can lead to it.
        if (!u) {
            e = {-1, -1};
            continue;
        }
        const char* name = GetUnitName(u);
        e.row = int16_t(DlgAdd(d, CA_UNITS, name && *name ? name : NO_UNIT_NAME));
        // A selectUnit of -1 matches nothing here, because entries without a unit were skipped
        // above.
        if (e.unit == selectUnit)
            DlgSetSel(d, CA_UNITS, e.row);
    }
    ShowUnitInfoLines(d);
}

// Only the slot's first nation counts; 0 or a number beyond the table reads "None".
static const char* SlotCaption(int slot) {
    int nation = gScenarioHeader.players[slot].nations[0];
    return nation > 0 && nation < NATION_COUNT ? gNationNames[nation] : "None";
}

static void ShowArmyOfPlayer(Dialog* d, int slot) {
    if (!ValidSlot(slot))
        return;
    gCurrentPlayer = int16_t(slot);
    // The old index belongs to the previous slot. It must be dropped before ListArmy, which ends
    // by showing the unit that gSelectedUnit names in the new slot.
    gSelectedUnit = -1;
    char label[DIALOG_ROW_SIZE];
    snprintf(label, sizeof label, "Units of player %d (%s)", slot + 1, SlotCaption(slot));
    DlgSetText(d, CA_UNITS_LABEL, label);
    ListArmy(d, slot, -1);
}

static void ShowArmyValues(Dialog* d) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        // Set afresh for each slot, so one that is not playing shows "n/a" again.
        char text[32] = "n/a";
        if (gPlayerTable[p].playing)
            snprintf(text, sizeof text, "%d/%d", SumUnitValues(p, 2), int(gScenarioHeader.players[p].startPrestige));
        DlgSetText(d, CA_VALUE_FIRST + p, text);
    }
}

// ---- the unit's fields ----

struct UnitFields {
    // Holds the checked values between reading and applying. When turn is 0, col and row are 0 and
    // are not written to the unit.
    uint8_t attachment1, attachment2, leaderPower;
    int strength, level, turn, col, row;
};

// Every field within its range, or a message naming the field and false (nothing read). like
// gives the full strength: the unit as it will be.
static bool ReadUnitFields(Dialog* d, const Unit* like, UnitFields* f) {
    // The combos cannot be refused: an entry out of range becomes none, so only the number fields
    // can make the read fail.
    f->attachment1 = AttachmentOf(DlgGetSel(d, CA_ATTACHMENT_1));
    f->attachment2 = AttachmentOf(DlgGetSel(d, CA_ATTACHMENT_2));
    f->leaderPower = LeaderPowerOf(DlgGetSel(d, CA_LEADER_POWER));
    // A scenario without a turn count falls back to PRESTIGE_TURNS, and below a map without a
    // usable size falls back to the largest map, so the limits are usable before either is set.
    int lastTurn = gScenarioHeader.totalTurns > 0 ? gScenarioHeader.totalTurns : PRESTIGE_TURNS;
    int columns = gMap.width > 0 && gMap.width <= MAP_COLUMNS ? gMap.width : MAP_COLUMNS;
    int rows = gMap.height > 0 && gMap.height <= MAP_ROWS ? gMap.height : MAP_ROWS;
    f->col = f->row = 0;
    // Level comes first because it raises the limit of the strength: with a full strength of 10,
    // level 3 allows 1 to 13. The checks stop at the first refused field, so the user gets one
    // message at a time.
    if (!DlgReadInt(d, CA_LEVEL, 0, MAX_UNIT_LEVEL, "Exp Level", &f->level) ||
        !DlgReadInt(d, CA_STRENGTH, 1, GetFullStrength(like) + f->level, "Under Strength", &f->strength) ||
        !DlgReadInt(d, CA_TURN, 0, lastTurn, "Turn", &f->turn))
        return false;
    // The arrival hex matters only for a unit that arrives later.
    return f->turn == 0 ||
           (DlgReadInt(d, CA_COLUMN, 0, columns - 1, "X", &f->col) && DlgReadInt(d, CA_ROW, 0, rows - 1, "Y", &f->row));
}

static void ApplyUnitFields(Unit* u, const UnitFields& f) {
    u->attachment1 = f.attachment1;
    u->attachment2 = f.attachment2;
    // A leader made for the old power would contradict the new one; loading makes the new one's.
    if (u->leaderSlot && u->leaderPower != f.leaderPower) {
        // leaderSlot is one-based with 0 for no leader, so a value of 3 frees leader 2.
        FreeLeader(u->player, u->leaderSlot - 1);
        // Without this the unit would still point at the leader just freed.
        u->leaderSlot = 0;
    }
    u->leaderPower = f.leaderPower;
    // Current and maximum strength are set alike, so the unit starts whole at the strength typed
    // in.
    u->maxStrength = u->strength = uint8_t(f.strength);
    u->startLevel = u->level = uint8_t(f.level);
    // Keeps experience in step with the level: level 3 stores 300.
    u->experience = uint16_t(f.level * 100);
    // Cleared first, or a unit lowered from level 3 to level 1 would keep the grade it had.
    u->flags &= ~(UNIT_GRADE_1 | UNIT_GRADE_2);
    if (f.level >= 2)
        u->flags |= UNIT_GRADE_1;
    u->arrivalTurn = uint8_t(f.turn);
    // With turn 0 the position is left alone, so replacing a unit that already stands on the map
    // does not move it.
    if (f.turn != 0) {
        u->col = int16_t(f.col);
        u->row = int16_t(f.row);
    }
    sChanged = true;
}

// Loads the unit into the same controls that Add and Replace read, so Replace starts from the
// unit's present values.
static void ShowUnitFields(Dialog* d, const Unit* u) {
    // The field edits the maximum, while the info box below the list shows the current strength;
    // the two differ for a damaged unit.
    DlgSetInt(d, CA_STRENGTH, u->maxStrength);
    DlgSetInt(d, CA_LEVEL, u->level);
    DlgSetSel(d, CA_ATTACHMENT_1, AttachmentOf(u->attachment1));
    DlgSetSel(d, CA_ATTACHMENT_2, AttachmentOf(u->attachment2));
    DlgSetSel(d, CA_LEADER_POWER, LeaderEntryOf(u->leaderPower));
    bool arrives = u->arrivalTurn != 0;
    DlgSetInt(d, CA_TURN, u->arrivalTurn);
    // For a unit that does not arrive later, 0 is shown in place of its map position, as the
    // fields mean an arrival hex.
    DlgSetInt(d, CA_COLUMN, arrives ? u->col : 0);
    DlgSetInt(d, CA_ROW, arrives ? u->row : 0);
    // The unit's own equipment is shown: a filter that hides it goes back to all.
    sEquipment = int16_t(u->baseEquip);
    const EquipRecord* e = GetEquipRecord(u->baseEquip);
    if (e && EquipmentRowOf(u->baseEquip) < 0) {
        // Only a filter that disagrees with the unit is lifted; if the nation matches and the
        // class does not, the nation filter stays.
        if (sNationFilter >= 0 && sNationFilter != e->nation) {
            sNationFilter = -1;
            DlgSetSel(d, CA_NATION_FILTER, 0);
        }
        if (sClassFilter >= 0 && sClassFilter != e->equipClass) {
            sClassFilter = -1;
            DlgSetSel(d, CA_CLASS_FILTER, 0);
        }
        FillEquipmentCombo(d);
    }
    // If the equipment is still not listed the row is -1, which selects the first row and makes
    // that row's equipment current.
    SelectEquipmentRow(d, EquipmentRowOf(u->baseEquip));
    ShowUnitInfoLines(d);
}

// ---- the commands ----

static void ReplaceUnitEquipment(Unit* u, int equipment) {
    EquipRecord* e = &gEquipTable[equipment];
    // The two numbers and the pointer below must change together, as they name the same record.
    u->baseEquip = u->currentEquip = uint16_t(equipment);
    u->equipment = e;
    // A name the author or the player gave stays.
    if (!(u->flags & (UNIT_SCENARIO_NAME | UNIT_RENAMED)))
        u->nameIndex = e->equipIndex;
    // Comes after the swap, so the unit handed over already carries the new equipment. The stored
    // ammo is twice the maximum, held to what a byte can take: 130 gives 260, stored as 255.
    int half = 2 * GetUnitMaxAmmo(u);
    u->ammo = uint8_t(half > 255 ? 255 : half);
    u->nation = e->nation;
    sChanged = true;
}

// Needs a valid slot, a free unit entry and a current equipment, and does nothing otherwise.
// Nothing is added until all the fields have been accepted.
static void AddUnit(Dialog* d) {
    int slot = gCurrentPlayer;
    if (!ValidSlot(slot) || FindFreeUnitSlot(slot) < 0 || sEquipment <= 0)
        return;
    Unit like = {};
    like.baseEquip = like.currentEquip = uint16_t(sEquipment);
    like.equipment = &gEquipTable[sEquipment];
    UnitFields f;
    if (!ReadUnitFields(d, &like, &f))
        return;
    // The row is made first because AddNewUnit is given its number; if no unit results, the row is
    // taken out again.
    int row = DlgAdd(d, CA_UNITS, GetText(TEXT_EQUIP_NAMES, sEquipment));
    int index = AddNewUnit({uint16_t(sEquipment), 0, 0, uint16_t(slot), 1, 0, int16_t(row)});
    if (index < 0) {
        DlgDelete(d, CA_UNITS, row); // no row without its unit
        DialogMessageBox(CAPTION, "No room is left on the map for another unit.", MSGBOX_OK);
        return;
    }
    gSelectedUnit = int16_t(index);
    ApplyUnitFields(GetUnitPtr(slot, index), f);
    // Lists the slot afresh, which replaces the equipment name just added by the unit's own name
    // and selects it.
    ListArmy(d, slot, index);
    ShowArmyValues(d);
}

// Works on the list's selected row, not on gSelectedUnit, and changes the unit in place, so it
// keeps its index.
static void ReplaceSelectedUnit(Dialog* d) {
    int slot = gCurrentPlayer;
    int index = UnitOfRow(slot, DlgGetSel(d, CA_UNITS));
    Unit* u = index >= 0 ? SlotUnit(slot, index) : nullptr;
    if (!u || sEquipment <= 0)
        return;
    // The checks run on a copy with the new equipment, so the strength limit fits the result and a
    // refused field leaves the real unit as it was.
    Unit like = *u;
    like.baseEquip = like.currentEquip = uint16_t(sEquipment);
    like.equipment = &gEquipTable[sEquipment];
    UnitFields f;
    if (!ReadUnitFields(d, &like, &f))
        return;
    gSelectedUnit = int16_t(index);
    ReplaceUnitEquipment(u, sEquipment);
    ApplyUnitFields(u, f);
    ListArmy(d, slot, index);
    ShowArmyValues(d);
}

static void DeleteSelectedUnit(Dialog* d) {
    int slot = gCurrentPlayer;
    int row = DlgGetSel(d, CA_UNITS);
    if (!ValidSlot(slot) || row < 0)
        return;
    for (ArmyRow& e : gCreateArmyList[slot]) {
        if (e.unit >= 0 && e.row == row) {
            DestroyUnit(GetUnitPtr(slot, e.unit), false, true);
            e = {-1, -1};
            sChanged = true;
        } else if (e.unit >= 0 && e.row > row) {
            // Rows below the deleted one move up: after deleting row 2, rows 3 and 4 become 2 and
            // 3. Each entry is visited once, so a lowered row cannot be taken for the deleted one.
            e.row--;
        }
    }
    DlgDelete(d, CA_UNITS, row);
}

static void DeleteArmy(Dialog* d, int slot) {
    if (!ValidSlot(slot))
        return;
    // Goes backwards because later entries hold higher rows; removing from the end leaves the
    // noted rows of the remaining entries right.
    for (int j = UNITS_PER_PLAYER - 1; j >= 0; j--) {
        ArmyRow& e = gCreateArmyList[slot][j];
        if (e.unit >= 0) {
            DlgDelete(d, CA_UNITS, e.row);
            e = {-1, -1};
        }
    }
    // Walks the unit table itself, so a unit that has no entry in the army list is destroyed too.
    for (Unit& u : gUnitTable[slot])
        if (u.status != UNIT_FREE) {
            DestroyUnit(&u, false, true);
            sChanged = true;
        }
}

// A cancelled prompt or an empty name leaves the unit unchanged, and so does a failure to find a
// free name entry, which is reported.
static void RenameArmyUnit(Unit* u) {
    char name[UNIT_NAME_ROOM];
    snprintf(name, sizeof name, "%s", GetUnitName(u));
    if (!DialogPromptText("Rename Unit", name, UNIT_NAME_ROOM - 1) || !name[0])
        return;
    if (!NameScenarioUnit(u, name)) {
        DialogMessageBox("Error", "No unit name is free: the unit keeps its name.", MSGBOX_OK);
        return;
    }
    sChanged = true;
}

static void InitCreateArmyDialog(Dialog* d) {
    sEquipment = 1;
    // The filters are reset before the first fill, since they keep their values from the last time
    // the dialog was open.
    sNationFilter = sClassFilter = -1;
    gSelectedUnit = -1;
    FillEquipmentCombo(d);
    FillNationCombo(d);
    FillClassCombo(d);
    FillAttachmentCombos(d);
    FillLeaderPowerCombo(d);
    // Row 1 is the second row; a list with a single row falls back to row 0.
    SelectEquipmentRow(d, 1);
    DlgSetInt(d, CA_LEVEL, sEquipment > 0 ? gEquipTable[sEquipment].experience : 0);
    DlgSetInt(d, CA_STRENGTH, FULL_STRENGTH);
    for (int id : {CA_LEADER_POWER, CA_NATION_FILTER, CA_CLASS_FILTER, CA_ATTACHMENT_1, CA_ATTACHMENT_2})
        DlgSetSel(d, id, 0);
    // Must come before ShowArmyOfPlayer, which lists from gCreateArmyList.
    BuildArmyList();
    ShowArmyOfPlayer(d, ValidSlot(gCurrentPlayer) ? gCurrentPlayer : 0);
    // The nation names replace the "Player 1" to "Player 4" texts of the template.
    for (int p = 0; p < MAX_PLAYERS; p++)
        DlgSetText(d, CA_PLAYER_FIRST + p, SlotCaption(p));
    ShowArmyValues(d);
}

static void CreateArmyDialogProc(Dialog* d, const DialogEvent& e) {
    if (e.kind == DLG_INIT) {
        InitCreateArmyDialog(d);
        return;
    }
    int slot = gCurrentPlayer;
    switch (e.id) {
    case CA_QUIT: DlgEnd(d, DLG_IDOK); break;
    case CA_EQUIPMENT:
        if (e.notify == DLGN_SELCHANGE) {
            SelectEquipmentRow(d, DlgGetSel(d, CA_EQUIPMENT));
            if (sEquipment > 0)
                DlgSetInt(d, CA_LEVEL, gEquipTable[sEquipment].experience);
        }
        break;
    case CA_NATION_FILTER:
    case CA_CLASS_FILTER:
        if (e.notify == DLGN_SELCHANGE) {
            // Entry 0 lifts the filter and any other entry is the number to filter by: entry 3
            // filters by nation or class 3.
            int entry = DlgGetSel(d, e.id);
            (e.id == CA_NATION_FILTER ? sNationFilter : sClassFilter) = entry > 0 ? entry : -1;
            FillEquipmentCombo(d);
            SelectEquipmentRow(d, 1);
        }
        break;
    case CA_UNITS:
        // The selection is looked up again on each event of the list. A double click opens the
        // info box, any other event loads the fields, and a row without a unit only empties the
        // info lines.
        gSelectedUnit = int16_t(UnitOfRow(slot, DlgGetSel(d, CA_UNITS)));
        if (e.notify == DLGN_DBLCLK && gSelectedUnit >= 0)
            ShowUnitInfoBox(SlotUnit(slot, gSelectedUnit), false);
        else if (const Unit* u = gSelectedUnit >= 0 ? SlotUnit(slot, gSelectedUnit) : nullptr)
            ShowUnitFields(d, u);
        else
            ShowUnitInfoLines(d);
        break;
    case CA_ADD: AddUnit(d); break;
    case CA_DELETE:
        DeleteSelectedUnit(d);
        // The index now names a destroyed unit; it is dropped before the info lines are drawn from
        // it.
        gSelectedUnit = -1;
        ShowUnitInfoLines(d);
        ShowArmyValues(d);
        break;
    case CA_DELETE_ARMY:
        DeleteArmy(d, slot);
        gSelectedUnit = -1;
        ShowUnitInfoLines(d);
        ShowArmyValues(d);
        break;
    case CA_RENAME: {
        int index = UnitOfRow(slot, DlgGetSel(d, CA_UNITS));
        if (index < 0) {
            DialogMessageBox("Error", "Choose the unit to rename in the list first.", MSGBOX_OK);
            break;
        }
        gSelectedUnit = int16_t(index);
        RenameArmyUnit(SlotUnit(slot, index));
        // The rows show unit names, so the list has to be rebuilt after a rename.
        ListArmy(d, slot, index);
        break;
    }
    case CA_REPLACE: ReplaceSelectedUnit(d); break;
    default:
        // The button of the slot already shown is ignored, which keeps its selection.
        if (e.id >= CA_PLAYER_FIRST && e.id < CA_PLAYER_FIRST + MAX_PLAYERS && e.id - CA_PLAYER_FIRST != slot)
            ShowArmyOfPlayer(d, e.id - CA_PLAYER_FIRST);
        break;
    }
}

bool RunCreateArmyDialog() {
    sChanged = false;
    RunDialog(&CREATE_ARMY, CreateArmyDialogProc, nullptr);
    // Done even when nothing changed. The grid is rebuilt from the units before the map objects
    // are redrawn.
    RebuildUnitGrid();
    RedrawMapObjects(false, true);
    RedrawAfterDialog();
    return sChanged;
}
