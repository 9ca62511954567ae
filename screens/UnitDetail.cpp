// UnitDetail.cpp -- what the unit screens over the map share: the backdrop, the stat grid, card help texts
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "world/Leader.h"
#include "world/Purchase.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstdio>

// Turns a unit's equipment record and attachments into a grid of icons, printed values and help
// texts, and offers small tools for the hotspot lists of the screens that show them. FillStatGrid
// writes only pictures, texts and flags into a list; ShowDetailCardTexts calls it, redraws the
// cells and then lets PrintStatGridValues print the numbers into text boxes. The stat getters
// report through the shared gStatBoosted, so a value has to be printed before the next getter
// runs, or the flag kept aside. A null unit gives an empty card.
Unit gPanelUnit = {};

// Offsets from the grid's first cell, for the three cells whose icon depends on the unit. The
// printed values belong to cells 2 to 15, so box firstBox + 3, the move value, goes with cell 5.
enum { CELL_TRANSPORT = 0, CELL_TARGET = 1, CELL_MOVE = 5 };

// Indexed by moveMode 0 to 11, in step with the help texts 584 to 595: mode 3 shows picture 231
// and text 587.
static const int16_t MOVE_MODE_PICTURES[12] = {228, 228, 228, 231, 228, 230, 229, 229, 228, 229, 231, 231};

struct AbilityIcon {
    uint32_t flag;
    int16_t picture, text;
};
// The order is also the priority: FillStatGrid walks the table from the top and drops what comes
// after ABILITY_SLOTS matches.
static const AbilityIcon ABILITY_ICONS[8] = {
    {EQUIP_ENGINEER_1, 121, 465},  {EQUIP_ENGINEER_2, 124, 466}, {EQUIP_PARATROOP, 127, 467},
    {EQUIP_CSB, 128, 468},         {EQUIP_ENGINEER_4, 126, 469}, {EQUIP_LIGHT_INFANTRY, 123, 470},
    {EQUIP_ENGINEER_16, 122, 471}, {EQUIP_ENGINEER_8, 125, 472},
};

static void SetCell(Hotspot& h, int picture, int text, uint16_t flags) {
    h.picture = int16_t(picture);
    h.text = int16_t(text);
    h.flags = flags;
}

// Without equipment the transport cell and the ability slots are hidden, while the target and move
// cells still get an icon, so the empty card keeps its shape.
void FillStatGrid(Hotspot* list, int cells, int abilities, const Unit* unit, uint16_t shown) {
    const EquipRecord* e = unit ? unit->equipment : nullptr;
    int transport = e ? e->transportType : 0;
    if (transport == 1 || transport == 2)
        SetCell(list[cells + CELL_TRANSPORT], transport == 1 ? 221 : 220, transport == 1 ? 30 : 29, shown);
    else
        SetCell(list[cells + CELL_TRANSPORT], -1, -1, 0);
    // A type above 3 counts as 0, which keeps the text within 70 to 73. Type 2 gives picture 224
    // and text 72, type 7 gives picture 223 and text 70; no equipment gives 224 and 71.
    int target = e && e->targetType <= 3 ? e->targetType : 0;
    SetCell(list[cells + CELL_TARGET], target == 0 && e ? 223 : 224, e ? 70 + target : 71, shown);
    int mode = e && e->moveMode <= 11 ? e->moveMode : 0;
    SetCell(list[cells + CELL_MOVE], MOVE_MODE_PICTURES[mode], 584 + mode, shown);
    // The slots are emptied first because the loop below writes only as many as the unit has
    // abilities; icons of the unit shown before would otherwise stay.
    for (int i = 0; i < ABILITY_SLOTS; i++)
        SetCell(list[abilities + i], -1, -1, 0);
    int place = 0;
    for (const AbilityIcon& a : ABILITY_ICONS)
        if (e && (e->equipFlags & a.flag) && place < ABILITY_SLOTS)
            SetCell(list[abilities + place++], a.picture, a.text, shown);
}

static void PrintBox(int box, bool bracketed, int value) {
    if (bracketed)
        PrintTextBox(box, "[%d]", value);
    else
        PrintTextBox(box, "%d", value);
}

// The value just computed, in the colour that tells whether an attachment raised it.
static void PrintStat(int box, int value, bool bracketed) {
    // SelectStatColor takes no value: it goes by what the last getter left behind, so nothing that
    // computes another stat may come between the getter and this call.
    SelectStatColor();
    PrintBox(box, bracketed, value);
}

// Box firstBox + k holds the value of cell k + 2. Values read straight from the equipment get a
// fixed colour instead of the stat colour.
void PrintStatGridValues(int firstBox, const Unit* unit) {
    const EquipRecord* e = unit ? unit->equipment : nullptr;
    if (!e)
        return;
    uint32_t ef = e->equipFlags;
    int b = firstBox;
    PrintStat(b, GetUnitMaxAmmo(unit), false);
    bool cav = UnitHasAttachment(unit, 1);
    int spotting = e->spotting + (cav ? 1 : 0) + (UnitHasAttachment(unit, 5) ? 1 : 0);
    SelectTextColor(spotting != e->spotting ? COLOUR_FLAME : COLOUR_LIGHT_GREEN);
    PrintBox(b + 1, false, spotting);
    SelectTextColor(cav ? COLOUR_FLAME : COLOUR_LIGHT_GREEN);
    // Attachment 1 lowers the profile by one but not below 0: 4 becomes 3, and both 1 and 0 become
    // 0.
    PrintBox(b + 2, false, cav ? (e->profile < 2 ? 0 : e->profile - 1) : e->profile);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintBox(b + 3, false, e->move);
    PrintBox(b + 4, false, e->range);
    int v = GetUnitSoftAttack(unit);
    PrintStat(b + 5, v, ef & EQUIP_DEF_SOFT);
    int close = GetUnitCloseCombat(unit);
    // Close combat is printed twice from one call. The getters in between overwrite gStatBoosted,
    // so its state is kept here and put back before the second print.
    bool boosted = gStatBoosted;
    PrintStat(b + 6, close, ef & EQUIP_NO_CLOSE_ATTACK);
    v = GetUnitHeliAttack(unit);
    PrintStat(b + 7, v, ef & EQUIP_DEF_HELI);
    v = GetUnitHardAttack(unit);
    PrintStat(b + 8, v, ef & EQUIP_DEF_HARD);
    v = GetUnitAirAttack(unit);
    PrintStat(b + 9, v, ef & EQUIP_DEF_AIR);
    gStatBoosted = boosted;
    PrintStat(b + 10, close, false);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintBox(b + 11, false, e->groundDefense);
    v = GetUnitAirDefense(unit);
    PrintStat(b + 12, v, false);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintBox(b + 13, false, e->indirectDefense);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

void ShowDetailCardTexts(Hotspot* list, int cells, int nation, int valuesBox, int nameBox, const Unit* unit) {
    FillStatGrid(list, cells, cells + STAT_CELLS, unit, HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE);
    list[nation].text = unit && unit->nation ? int16_t(unit->nation - 1) : int16_t(-1);
    // RedrawHotspot takes only an index, which would mean another screen's entry while a different
    // list is current.
    if (gHotspotList == list)
        for (int i = 0; i < STAT_CELLS + ABILITY_SLOTS; i++)
            RedrawHotspot(cells + i);
    // PrintStatGridValues prints nothing for a null unit, so the old numbers have to be cleared
    // here first.
    for (int b = valuesBox; b < valuesBox + 14; b++)
        ClearTextBox(b);
    PrintStatGridValues(valuesBox, unit);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(nameBox, "%s", unit ? GetUnitName(unit) : "");
    PrintTextBox(nameBox + 1, "%s", unit ? GetClassName(unit->equipment) : "");
    PrintTextBox(nameBox + 2, "%s", unit ? GetEquipmentName(unit) : "");
    SelectTextColor(COLOUR_PALE_YELLOW);
}

// The result is true exactly when some text was written. A unit without a leader, or an attachment
// code outside 1 to 9, leaves out empty. A kind other than the first four reads the second
// attachment.
bool FormatCardHelp(const Unit* u, int kind, char* out, size_t size) {
    if (!out || size == 0)
        return false;
    out[0] = 0;
    if (!u)
        return false;
    if (kind == CARD_HELP_NAME) {
        // A single blank stands for an empty name, so that the function still returns true for it.
        snprintf(out, size, "%s", *GetUnitName(u) ? GetUnitName(u) : " ");
    } else if (kind == CARD_HELP_EXPERIENCE) {
        FormatIntText(out, size, GetText(TEXT_GUI, GUI_EXPERIENCE_BASE + GetUnitGrade(u)), u->experience, 0);
    } else if (kind == CARD_HELP_LEADER) {
        const Leader* l = u->leaderSlot ? GetUnitLeader(u) : nullptr;
        // Two powers are joined with a slash, one is shown alone, and a leader with neither gets
        // the text for no special power.
        if (l && l->classPower && l->randomPower)
            snprintf(out, size, "%s/%s", GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + l->classPower),
                     GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + l->randomPower));
        else if (l)
            snprintf(out, size, "%s",
                     GetText(TEXT_GUI, l->classPower || l->randomPower
                                           ? GUI_LEADER_POWER_BASE + (l->classPower ? l->classPower : l->randomPower)
                                           : GUI_NO_SPECIAL_POWER));
    } else {
        int code = kind == CARD_HELP_ATTACH1 ? u->attachment1 : u->attachment2;
        if (code >= 1 && code <= 9)
            snprintf(out, size, "%s", GetText(TEXT_GUI, GUI_ATTACHMENT_NAME_BASE + code));
    }
    return *out != 0;
}

void ShowCardHelpText(const char* text, int x, int y) {
    CallSeam(gSeams.clearScreenBars);
    if (text && *text)
        ShowPopupText(x, y, 0, "%s", text);
    else
        HidePopupText();
}

void DrawMapUnderPanels() {
    DrawMapView(gMapScrollX, gMapScrollY, false);
    DrawMovingObjects();
}

void BeginPanelRedraw() {
    CallSeam(gSeams.clearScreenBars);
    RestoreScreen();
    gFullRedraw = 0;
    gDirtyOverflow = 1;
}

void SetEntryFlag(Hotspot* list, int entry, uint16_t flag, bool on) { SetHotspotFlag(list[entry], flag, on); }

// Sets active and greyed as opposites, so a change of state cannot leave both on an entry.
void SetEntryUsable(Hotspot* list, int entry, bool on) {
    SetEntryFlag(list, entry, HOTSPOT_VISIBLE, true);
    SetEntryFlag(list, entry, HOTSPOT_ACTIVE, on);
    SetEntryFlag(list, entry, HOTSPOT_GREYED, !on);
}

void HideEntry(Hotspot* list, int entry) {
    SetEntryFlag(list, entry, HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_GREYED, false);
}

// The scratch box is overwritten with the entry's area, so it must not be one that holds text of
// its own. Its right and bottom lie one past the hotspot's: 271 to 296 becomes 271 to 297.
void ClearBehindEntry(Hotspot* list, int count, int entry, int scratchBox) {
    if (gHotspotList != list || entry < 0 || entry >= count)
        return;
    const Hotspot& h = list[entry];
    gTextBoxes[scratchBox] = {h.left, h.top, int16_t(h.right + 1), int16_t(h.bottom + 1), TEXT_BG_SAVED_SCREEN, 0, 0};
    ClearTextBox(scratchBox);
}
