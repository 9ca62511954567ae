// HexDataDialog.cpp -- the "Set Hex Data" dialog over one hex, and the brush that paints what it entered
#include "editor/HexDataDialog.h"
#include "editor/HexData.h"
#include "editor/HexPaint.h"
#include "engine/Dialog.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Values.h"
#include <cstring>

// Shows the flags and name of the hex in gHexData.editHex as dialog controls and, on OK, writes
// them back to both the hex and the brush. The control ids are laid out in runs, so a nation,
// owner or zone becomes a radio button by adding it to the first id of its run. The first left
// click opens the dialog; once its data has been read, later clicks stamp the brush on the clicked
// hex instead. Callers must set editHex before the dialog is opened, since filling and reading
// both find their hex through it.
enum { GROUP_COUNTRY = 1, GROUP_OWNER = 2, GROUP_DEPLOY = 3, COUNTRY_RADIOS = 20, COUNTRY_ROWS = 11 };

#define RADIO(id, l, t, text, group)                                                                                   \
    { int16_t(id), DLG_RADIO, int16_t(l), int16_t(t), int16_t((l) + 150), int16_t((t) + 18), text, group, 0, 0 }
#define CHECK(id, l, t, text)                                                                                          \
    { int16_t(id), DLG_CHECK, int16_t(l), int16_t(t), int16_t((l) + 100), int16_t((t) + 18), text, 0, 0, 0 }
// Eleven rows to a column, 20 pixels apart: country 10 ends the first column at 130, 294 and
// country 11 starts the second at 285, 94.
#define COUNTRY(i, text)                                                                                               \
    RADIO(HD_COUNTRY_FIRST + (i), 130 + 155 * ((i) / COUNTRY_ROWS), 94 + 20 * ((i) % COUNTRY_ROWS), text, GROUP_COUNTRY)

// The short names of the resource; the twentieth, the United Nations, keeps such a flag through OK.
static const DialogControl HEX_DATA_CONTROLS[] = {
    {0, DLG_GROUP, 120, 76, 445, 328, "Country", 0, 0, 0},
    COUNTRY(0, "USA"),
    COUNTRY(1, "Russia"),
    COUNTRY(2, "China"),
    COUNTRY(3, "Vietnam"),
    COUNTRY(4, "North Korea"),
    COUNTRY(5, "South Korea"),
    COUNTRY(6, "Thailand"),
    COUNTRY(7, "Germany"),
    COUNTRY(8, "United Kingdom"),
    COUNTRY(9, "France"),
    COUNTRY(10, "Japan"),
    COUNTRY(11, "Singapore"),
    COUNTRY(12, "Indonesia"),
    COUNTRY(13, "Australia"),
    COUNTRY(14, "Mongolia"),
    COUNTRY(15, "Taiwan"),
    COUNTRY(16, "Ukraine"),
    COUNTRY(17, "Kazak"),
    COUNTRY(18, "Malay"),
    COUNTRY(19, "United Nations"),
    RADIO(HD_NO_COUNTRY, 285, 94 + 20 * 9, "NO COUNTRY", GROUP_COUNTRY),
    {0, DLG_GROUP, 455, 76, 680, 124, "Type Of Hex Placed", 0, 0, 0},
    CHECK(HD_VICTORY, 465, 96, "Victory"),
    CHECK(HD_SUPPLY, 570, 96, "Supply"),
    {0, DLG_GROUP, 455, 130, 680, 246, "Owner Of Hex", 0, 0, 0},
    RADIO(HD_OWNER_FIRST, 465, 150, "Player 1", GROUP_OWNER),
    RADIO(HD_OWNER_FIRST + 1, 465, 169, "Player 2", GROUP_OWNER),
    RADIO(HD_OWNER_FIRST + 2, 465, 188, "Player 3", GROUP_OWNER),
    RADIO(HD_OWNER_FIRST + 3, 465, 207, "Player 4", GROUP_OWNER),
    RADIO(HD_OWNER_NONE, 465, 226, "No One", GROUP_OWNER),
    {0, DLG_GROUP, 455, 252, 564, 328, "Eastern", 0, 0, 0},
    CHECK(HD_REACTION_EAST, 462, 272, "Reaction"),
    CHECK(HD_TRIGGER_EAST, 462, 296, "Trigger"),
    {0, DLG_GROUP, 571, 252, 680, 328, "Western", 0, 0, 0},
    CHECK(HD_REACTION_WEST, 578, 272, "Reaction"),
    CHECK(HD_TRIGGER_WEST, 578, 296, "Trigger"),
    {0, DLG_GROUP, 120, 336, 445, 418, "Deployment Hex", 0, 0, 0},
    RADIO(HD_DEPLOY_FIRST, 130, 356, "Player 1", GROUP_DEPLOY),
    RADIO(HD_DEPLOY_FIRST + 1, 285, 356, "Player 2", GROUP_DEPLOY),
    RADIO(HD_DEPLOY_FIRST + 2, 130, 376, "Player 3", GROUP_DEPLOY),
    RADIO(HD_DEPLOY_FIRST + 3, 285, 376, "Player 4", GROUP_DEPLOY),
    RADIO(HD_DEPLOY_NONE, 130, 396, "No One", GROUP_DEPLOY),
    {0, DLG_LABEL, 455, 340, 680, 356, "Name:", 0, 0, 0},
    {HD_NAME, DLG_EDIT, 455, 360, 680, 380, "", 0, 0, HEX_NAME_MAX},
    {HD_OK, DLG_BUTTON, 560, 430, 680, 454, "OK", 0, DLGF_DEFAULT, 0},
};
// The controls are placed in the same coordinates as the box, not from its corner: the box starts
// at 110, 50 and its first group at 120, 76. The count follows the array, so a new control needs
// no change here.
static const DialogTemplate HEX_DATA = {HEX_DATA_DIALOG,
                                        "Set Hex Data",
                                        110,
                                        50,
                                        690,
                                        466,
                                        HEX_DATA_CONTROLS,
                                        int(sizeof HEX_DATA_CONTROLS / sizeof HEX_DATA_CONTROLS[0])};

// May be null, so the callers test it before they touch the flags.
static HexCell* EditCell() { return GetHexCellPtr(gHexData.editHex[0], gHexData.editHex[1]); }

void FillHexData(Dialog* d) {
    HexCell* cell = EditCell();
    if (!cell)
        return;
    uint32_t f = cell->flags;
    DlgSetText(d, HD_NAME, GetHexName(gHexData.editHex[0], gHexData.editHex[1]));
    // Nation 0 has a radio of its own; nation 3 checks id 5000 + 3 - 1 = 5002.
    int nation = int(f & HEX_NATION_MASK);
    if (nation == 0)
        DlgCheckRadio(d, HD_NO_COUNTRY);
    else if (nation <= COUNTRY_RADIOS)
        DlgCheckRadio(d, HD_COUNTRY_FIRST + nation - 1);
    // Owners are stored as slot + 1 with 0 for none: owner 2 checks id 101, and a value outside
    // the slots shows as No One.
    int owner = int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT);
    DlgCheckRadio(d, owner >= 1 && owner <= MAX_PLAYERS ? HD_OWNER_FIRST + owner - 1 : HD_OWNER_NONE);
    DlgCheck(d, HD_SUPPLY, f & HEX_SUPPLY);
    DlgCheck(d, HD_VICTORY, f & HEX_VICTORY);
    // Eastern stands for side 0 and Western for side 1; ReadHexData must keep the same pairing.
    DlgCheck(d, HD_REACTION_EAST, f & HEX_REACTION_SIDE0);
    DlgCheck(d, HD_REACTION_WEST, f & HEX_REACTION_SIDE1);
    DlgCheck(d, HD_TRIGGER_EAST, f & HEX_TRIGGER_SIDE0);
    DlgCheck(d, HD_TRIGGER_WEST, f & HEX_TRIGGER_SIDE1);
    int zone = int((f & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT);
    DlgCheckRadio(d, zone >= 1 && zone <= MAX_PLAYERS ? HD_DEPLOY_FIRST + zone - 1 : HD_DEPLOY_NONE);
}

// The bits of mask := value, in the hex and in the brush alike.
static void SetBits(HexCell* cell, uint32_t mask, uint32_t value) {
    // The value is masked too, so a caller can't disturb bits outside the field it names.
    cell->flags = (cell->flags & ~mask) | (value & mask);
    gHexData.brush.flags = (gHexData.brush.flags & ~mask) | (value & mask);
}

static uint32_t Bit(const Dialog* d, int check, uint32_t bit) { return DlgIsChecked(d, check) ? bit : 0; }

// The name and nation go through the setters of HexData, which update the brush themselves; the
// plain flag fields go through SetBits for the same effect. The owner comes last because its loop
// returns as soon as it finds a checked slot.
void ReadHexData(Dialog* d) {
    HexCell* cell = EditCell();
    if (!cell)
        return;
    int col = gHexData.editHex[0], row = gHexData.editHex[1];
    // From here on PaintHexBrush copies the brush instead of opening the dialog.
    gHexData.brushSet = 1;
    char name[HEX_NAME_MAX + 1];
    DlgGetText(d, HD_NAME, name, sizeof name);
    const char* old = GetHexName(col, row);
    if (old && strcmp(old, name) == 0)
        gHexData.brush.name = cell->name; // unchanged: a shared name stays shared
    else if (name[0])
        SetHexName(col, row, name);
    else
        ClearHexName(col, row);
    SetBits(cell, HEX_REACTION_SIDE0 | HEX_REACTION_SIDE1,
            Bit(d, HD_REACTION_EAST, HEX_REACTION_SIDE0) | Bit(d, HD_REACTION_WEST, HEX_REACTION_SIDE1));
    SetBits(cell, HEX_TRIGGER_SIDE0 | HEX_TRIGGER_SIDE1,
            Bit(d, HD_TRIGGER_EAST, HEX_TRIGGER_SIDE0) | Bit(d, HD_TRIGGER_WEST, HEX_TRIGGER_SIDE1));
    // Stays 0 when none of the country radios is checked, which covers NO COUNTRY without asking
    // for it.
    int nation = 0;
    for (int n = 1; n <= COUNTRY_RADIOS && !nation; n++)
        if (DlgIsChecked(d, HD_COUNTRY_FIRST + n - 1))
            nation = n;
    if (!nation)
        EraseHexFlag(col, row);
    // Called for nation 0 as well, because it also takes the nation out of the brush.
    SetHexNation(col, row, nation);
    SetBits(cell, HEX_VICTORY, Bit(d, HD_VICTORY, HEX_VICTORY));
    SetBits(cell, HEX_SUPPLY, Bit(d, HD_SUPPLY, HEX_SUPPLY));
    // Player 3 is p = 2 and gives zone 3; with no player checked the zone stays 0 and the field is
    // cleared.
    uint32_t zone = 0;
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (DlgIsChecked(d, HD_DEPLOY_FIRST + p))
            zone = uint32_t(p + 1);
    SetBits(cell, HEX_DEPLOY_MASK, zone << HEX_DEPLOY_SHIFT);
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (DlgIsChecked(d, HD_OWNER_FIRST + p)) {
            // A slot that does not play has no side: both side bits then read side 0.
            uint32_t side = GetPlayerSide(p) == 1 ? HEX_ORIGINAL_SIDE | HEX_CURRENT_SIDE : 0;
            // Owner and both side bits are written together: slot 1 on side 1 stores owner 2 with
            // both bits set, and a change of owner leaves no side bit of the former one.
            SetBits(cell, HEX_OWNER_MASK | HEX_ORIGINAL_SIDE | HEX_CURRENT_SIDE,
                    uint32_t(p + 1) << HEX_OWNER_SHIFT | side);
            return;
        }
    // The side bits stay as they were; DrawHexLabel reads them just for a hex with an owner.
    SetBits(cell, HEX_OWNER_MASK, 0);
}

static void HexDataProc(Dialog* d, const DialogEvent& e) {
    if (e.kind == DLG_INIT) {
        FillHexData(d);
    } else if (e.id == HD_OK) {
        // The controls are read before the dialog is ended.
        ReadHexData(d);
        DlgEnd(d, DLG_IDOK);
    }
}

void OpenHexDataDialog() {
    if (!EditCell())
        return;
    RunDialog(&HEX_DATA, HexDataProc, nullptr);
    // Drawn after the dialog has run, so the label shows the flags that OK has just written.
    DrawHexLabel(gHexData.editHex[0], gHexData.editHex[1]);
    RedrawAfterDialog();
}

void PaintHexBrush(int col, int row) {
    HexCell* cell = GetHexCellPtr(col, row);
    if (!cell || !IsHexOnMap(col, row))
        return;
    // Noted for a plain brush stroke too, so editHex follows the last hex clicked in either case.
    gHexData.editHex[0] = int16_t(col);
    gHexData.editHex[1] = int16_t(row);
    if (!gHexData.brushSet) {
        OpenHexDataDialog();
    } else {
        // A name dropped since (a new scenario, a cleared table) is not painted on.
        const char* text = GetText(TEXT_SCENARIO, gHexData.brush.name - 1);
        if (gHexData.brush.name && (!*text || strcmp(text, "FREE") == 0))
            gHexData.brush.name = 0;
        // Worked out before the hex is overwritten: the clean map is needed when the hex had a
        // flag and the brush has none.
        bool clean = !(gHexData.brush.flags & HEX_NATION_MASK) && (cell->flags & HEX_NATION_MASK);
        // The hex's own name goes first, so an entry no other hex uses is not left behind.
        uint16_t name = gHexData.brush.name;
        // With equal indices nothing may be cleared: if this hex were the last user, the entry the
        // brush is about to store would be freed. ClearHexName also zeroes the brush's name, so it
        // is put back afterwards: hex name 7 under brush name 3 releases 7 and then stores 3.
        if (cell->name != name) {
            ClearHexName(col, row);
            gHexData.brush.name = name;
        }
        *cell = gHexData.brush;
        RedrawHexFlags(clean, true);
        DrawHexLabel(col, row);
    }
    RequestRedraw(false);
}
