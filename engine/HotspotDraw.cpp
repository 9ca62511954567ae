// HotspotDraw.cpp -- hotspot entries in their states, captions, help texts in the pop-up box, unit cards
#include "engine/HotspotDraw.h"
#include "world/Airpower.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unit.h"
#include <cstdio>

// Draws hotspot entries in their current state, with captions, help texts, unit status and unit
// cards. ResolveButtonFrame turns a picture id into a shape set and frame and leaves that range's
// state offsets in three globals; StateOffset reads them, so the lookup has to come first, with no
// other lookup between. DrawHotspot joins these steps for one entry, and the list and single
// redraws go through it. InitHotspotDrawSeams makes the redraw reachable from the mouse code.
int16_t gNormalOffset, gPressedOffset, gGreyedOffset;
// The entry whose help was handled last; ShowHotspotHelp does nothing while the pointer stays on
// it.
int16_t gHelpHotspot = -1;
// While nonzero, DrawHotspot returns before drawing or calling anything.
uint8_t gSuppressHotspotDraw = 0;
char gScratchText[SCRATCH_TEXT_SIZE];

// Ids first to last, both inclusive, share one set. The frame is id - base plus the offset of the
// button's state.
struct ButtonRange {
    int16_t first, last;
    ShapeSet* set;
    int16_t base, normal, pressed, greyed;
};
// The ranges meet without gaps or overlaps. Id 70 falls in 67 to 141 with base 68: frame 2 normal,
// 2 + 74 = 76 pressed, 2 + 148 = 150 greyed. Where two offsets are equal, those states look the
// same.
static const ButtonRange BUTTON_RANGES[] = {
    {0, 10, &gPurchaseShapes, 0, 0, 7, 14},
    {11, 13, &gDossierShapes, 11, 0, 0, 0},
    {14, 14, &gLoadSaveShapes, 14, 0, 10, 20},
    {15, 63, &gEditScenarioShapes, 35, 0, 19, 38},
    {64, 64, &gCareerShapes, 64, 0, 0, 0},
    {65, 66, &gNewEquipmentShapes, 65, 0, 0, 0},
    {67, 141, &gButtonShapes, 68, 0, 74, 148},
    {142, 184, &gScenarioListShapes, 142, 0, 36, 72},
    {185, 185, &gStartBackgroundShapes, 185, 0, 0, 0},
    {186, 241, &gInfoIconShapes, 186, 0, 23, 0},
    {242, 245, &gMainBarShapes, 242, 0, 0, 0},
    {246, 247, &gAudioShapes, 246, 0, 0, 0},
    {248, 259, &gAirSetShapes, 248, 7, 7, 0},
    {260, 262, &gGameFunctionShapes, 260, 0, 1, 0},
    {263, 271, &gAirSelectShapes, 263, 8, 16, 0},
    // The army screen's two buttons: their own frames, as the mission frames above leave none free.
    {272, 273, &gAirSelectShapes, 272 - 27, 2, 4, 0},
    {274, 291, &gInspectUnitShapes, 274, 8, 0, 8},
    {292, 301, &gDialogShapes, 292, 0, 10, 5},
    {302, 307, &gEditorHeadingShapes, 302, 0, 0, 0},
    {308, 309, &gScenarioDescShapes, 308, 0, 1, 0},
};

// Unit card frames of the info icon set.
enum {
    CARD_NORMAL = 56,
    CARD_PRESSED = 79,
    CARD_GREYED = 33,
    CARD_LEADER = 7,
    // A frame of gButtonShapes, not of the info icons.
    BUTTON_HIGHLIGHT_FRAME = 62,
    // A frame of the unit's own set in gUnitShapes.
    UNIT_CARD_PICTURE_FRAME = 4,
    MAX_STAR_LEVEL = 6,
    CHOOSE_SCENARIO_NO_PICTURE_ENTRY = 25,
    AIRCRAFT_CLASS = 11,
    TALL_PICTURE_CLASS = 12,
};
// Indexed by attachment - 1. A table is needed because the frames are not in step with the
// numbers: attachment 3 uses frame 11 and attachment 4 uses frame 10.
static const uint8_t ATTACHMENT_ICONS[9] = {8, 9, 11, 10, 12, 13, 14, 15, 16};

// Rewrites *id from picture id to frame within the returned set. When no range fits, *id and the
// offsets stay as they were.
const ShapeSet* ResolveButtonFrame(int* id) {
    if (!id)
        return nullptr;
    for (const ButtonRange& r : BUTTON_RANGES)
        if (*id >= r.first && *id <= r.last) {
            gNormalOffset = r.normal;
            gPressedOffset = r.pressed;
            gGreyedOffset = r.greyed;
            *id -= r.base;
            return r.set;
        }
    return nullptr;
}

// The entry's picture set and frame, or nullptr when it has none.
static const ShapeSet* EntryPicture(const Hotspot& h, int index, int* frame) {
    *frame = h.picture;
    if (h.picture < 0 || (index == CHOOSE_SCENARIO_NO_PICTURE_ENTRY && gGameMode == GAME_MODE_CHOOSE_SCENARIO))
        return nullptr;
    return ResolveButtonFrame(frame);
}

static const ShapeFrame* FrameOf(const ShapeSet* set, int frame) {
    // The negative test comes first because the cast would turn -1 into a huge number.
    if (!set || frame < 0 || uint32_t(frame) >= set->count || !set->frames)
        return nullptr;
    return &set->frames[frame];
}

// The state offset of a visible entry; a blinking one steps its phase.
static int StateOffset(Hotspot& h) {
    // Checked or pressed wins over blinking, and blinking over greyed.
    if (h.flags & (HOTSPOT_CHECKED | HOTSPOT_PRESSED))
        return gPressedOffset;
    // Each draw flips the phase, so the blink rate is the rate of redraws, and it stops once
    // gChatNewLine is clear. Starting from a clear phase, the first draw shows the normal frame.
    if ((h.flags & HOTSPOT_BLINK) && gChatNewLine) {
        h.flags ^= HOTSPOT_BLINK_PHASE;
        return (h.flags & HOTSPOT_BLINK_PHASE) ? gNormalOffset : gPressedOffset;
    }
    if (h.flags & HOTSPOT_GREYED)
        return gGreyedOffset;
    return gNormalOffset;
}

static void DrawCaption(const Hotspot& h, const ShapeFrame* picture) {
    if (!(h.flags & HOTSPOT_CAPTION) || h.text < 0)
        return;
    const char* text = GetText(TEXT_GUI, h.text);
    if (!*text)
        return;
    int midY = h.top + (h.bottom - h.top) / 2;
    int x, y = midY - 3;
    if (picture && (h.flags & HOTSPOT_CENTRED_CAPTION)) {
        // Centres on the entry: left 100, right 180 and a text 40 wide give x = 100 + 40 - 20 =
        // 120.
        x = h.left + (h.right - h.left) / 2 - GetTextWidth(text) / 2;
        y = midY - 7;
        if (h.flags & (HOTSPOT_CHECKED | HOTSPOT_PRESSED))
            SelectTextColor(COLOUR_BLACK);
    } else if (picture) {
        // Otherwise the caption stands 5 pixels to the right of the picture.
        x = h.left + picture->width + 5;
    } else {
        x = h.left + (h.right - h.left) / 2 - GetTextWidth(text) / 2;
    }
    PrintXY(x, y, &gScreenTarget, "%s", text);
    // Puts back the usual colour, so the black of a pressed button does not leak into later text.
    SelectTextColor(COLOUR_PALE_YELLOW);
}

void DrawHotspot(Hotspot* list, int index) {
    if (!list || index < 0 || gSuppressHotspotDraw)
        return;
    Hotspot& h = list[index];
    int frame;
    const ShapeSet* set = EntryPicture(h, index, &frame);
    const ShapeFrame* drawn = nullptr;
    if (h.flags & HOTSPOT_VISIBLE) {
        // A full redraw leaves this callback out; drawAfter below runs in both cases.
        if (!gFullRedraw && (h.flags & HOTSPOT_DRAW_BEFORE) && h.drawBefore)
            h.drawBefore(index);
        if (set) {
            // Only visible entries get a state offset. An invisible one flagged HOTSPOT_PICTURE
            // shows its base frame whatever its state.
            frame += StateOffset(h);
            drawn = FrameOf(set, frame);
        }
    } else if ((h.flags & HOTSPOT_PICTURE) && set) {
        drawn = FrameOf(set, frame);
    }
    // The frame's own x and y shift it from the entry's corner. drawn stays null for a frame
    // outside the set, and the caption is then centred as if there were no picture.
    if (drawn)
        DrawShape(&gScreenTarget, set, frame, h.left + drawn->x, h.top + drawn->y);
    DrawCaption(h, drawn);
    if ((h.flags & HOTSPOT_DRAW_AFTER) && h.drawAfter)
        h.drawAfter(index);
}

// The count is -1 in the map-backdrop mode, so no index passes there.
void RedrawHotspot(int index) {
    if (gHotspotList && index >= 0 && index < gHotspotCount)
        DrawHotspot(gHotspotList, index);
}

void DrawHotspotList(Hotspot* list) {
    if (!list)
        return;
    for (int i = 0; !(list[i].flags & HOTSPOT_END); i++)
        if (list[i].flags & (HOTSPOT_VISIBLE | HOTSPOT_PICTURE))
            DrawHotspot(list, i);
}

void DrawCurrentHotspots() { DrawHotspotList(gHotspotList); }

void DrawButtonHighlight() {
    // gActiveButton is -1 after a scan that hit nothing.
    if (!gHotspotList || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return;
    const Hotspot& h = gHotspotList[gActiveButton];
    DrawShape(&gScreenTarget, &gButtonShapes, BUTTON_HIGHLIGHT_FRAME, h.left, h.top);
}

void SetHelpHotspot(int index) { gHelpHotspot = int16_t(index); }

void ShowHotspotHelp() {
    // Returning for an unchanged entry avoids redoing the box at each mouse move.
    // SetHelpHotspot(-1) makes the next call show it again.
    if (!gHotspotList || gActiveButton == gHelpHotspot || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return;
    CallSeam(gSeams.setCursorShape, 0);
    const Hotspot& h = gHotspotList[gActiveButton];
    const char* text = h.text >= 0 ? GetText(TEXT_GUI, h.text) : "";
    if (h.text < 0 || (h.flags & HOTSPOT_TRANSPARENT) || !*text) {
        HidePopupText();
    } else {
        // The width is needed first, as each mode places the box from it. Centring on 400 with a
        // text 100 wide gives x = 350.
        int w = GetTextWidth(text), x, y;
        switch (gGameMode) {
        case 2:
        case 3:
            DrawButtonHighlight();
            x = h.left - w;
            y = h.top - 15;
            break;
        case 6:
        case 7:
        case 8:
        case 18:
        case 25:
        case 26:
        case 34:
        case 35:
        case 36:
        case 42:
        case 43:
        case 47:
            CallSeam(gSeams.clearScreenBars);
            x = 400 - w / 2;
            y = 5;
            break;
        case 9:
        case 10:
        case 11:
            x = 394 - w / 2;
            y = 83;
            break;
        case 17:
            x = 399 - w / 2;
            y = 67;
            break;
        case 31:
            x = 387 - w / 2;
            y = 484;
            break;
        default:
            // By default the text ends 15 pixels left of the entry, near its middle height.
            x = h.left - w - 15;
            y = h.top + (h.bottom - h.top) / 2 - 5;
            break;
        }
        ShowPopupText(x, y, 0, "%s", text);
    }
    gHelpHotspot = gActiveButton;
}

static bool OnMap(const Unit* unit) { return unit && unit->col >= 0 && unit->col != OFF_MAP_COL && unit->row >= 0; }

// nullptr tells the caller to show entrenchment instead. The mission range is checked before it
// indexes the name table.
static const char* MissionName(const Unit* unit) {
    if (!unit->equipment || unit->equipment->equipClass != AIRCRAFT_CLASS || unit->airMission < MISSION_RECON ||
        unit->airMission > MISSION_STAY)
        return nullptr;
    return GetText(TEXT_GUI, MISSION_NAME_TEXT[unit->airMission]);
}

void ShowUnitStatus(const Unit* unit, bool toPanel) {
    if (!OnMap(unit))
        return;
    const char* name = GetUnitName(unit);
    const char* equipment = GetEquipmentName(unit);
    const char* entrenchLabel = GetText(TEXT_MISC, MISC_ENTRENCHMENT);
    if (toPanel || !gUnitPopups) {
        // Cleared before the fog test, so an enemy unit that is not identified leaves the panel
        // empty instead of showing the previous unit.
        ClearTextBox(4);
        ClearTextBox(5);
        ClearTextBox(6);
        if (unit->side != gViewSide && SpottedLevel(unit) < SPOT_IDENTIFIED && gFogOfWar)
            return;
        PrintTextBox(5, "%s", name);
        PrintTextBox(4, "%s", equipment);
        if (const char* mission = MissionName(unit))
            PrintTextBox(6, "%s", mission);
        else
            PrintTextBox(6, "%s%d", entrenchLabel, unit->entrenchment);
        SelectTextColor(COLOUR_PALE_YELLOW);
        return;
    }
    char text[POPUP_TEXT_MAX + 1];
    // snprintf returns the length it wanted, which can exceed the buffer. The later tests of used
    // keep the size subtraction from wrapping round.
    int used = snprintf(text, sizeof text, "%s\n", name);
    int lines = 1, w = GetTextWidth(name);
    // The equipment line is left out when it would only repeat the name.
    if (strcmp(name, equipment) != 0 && used < int(sizeof text)) {
        used += snprintf(text + used, sizeof text - size_t(used), "%s\n", equipment);
        lines = 2;
        int we = GetTextWidth(equipment);
        w = we > w ? we : w;
    }
    if (used < int(sizeof text))
        snprintf(text + used, sizeof text - size_t(used), "%s%d\n", entrenchLabel, unit->entrenchment);
    int h = 10 * lines + 20;
    int col, row;
    // From screen to map pixels: take off the window's corner, add the scroll. The box position
    // below reverses this.
    int mx = gMouseX - gMapWindowLeft + gMapScrollX, my = gMouseY - gMapWindowTop + gMapScrollY;
    // The box goes to the hex under the mouse, or to the unit's own hex when the mouse is on none.
    if (!MapPixelToHex(mx, my, &col, &row)) {
        col = unit->col;
        row = unit->row;
    }
    int x = HexCentreX(col) - gMapScrollX + gMapWindowLeft - w / 2;
    int y = HexCentreY(col, row) - gMapScrollY + gMapWindowTop - 40;
    // Right and bottom are limited before left and top, so a box larger than the window keeps its
    // upper left corner in view.
    if (x + w > gMapWindowRight)
        x = gMapWindowRight - w;
    if (y + h > gMapWindowBottom)
        y = gMapWindowBottom - h;
    if (x < gMapWindowLeft)
        x = gMapWindowLeft;
    if (y < gMapWindowTop)
        y = gMapWindowTop;
    ShowPopupText(x, y, 0, "%s", text);
}

// Also shows the unit's status as a side effect. The loss line is left in gScratchText for the
// caller, and the next use of that buffer overwrites it.
void FormatCombatPreview(int ignored, const Unit* unit, int lossA, int lossB) {
    ShowUnitStatus(unit, false);
    snprintf(gScratchText, sizeof gScratchText, "%s%-3d%s%-3d", GetText(TEXT_MISC, MISC_LOSSES_ATTACKER), lossA,
             GetText(TEXT_MISC, MISC_LOSSES_DEFENDER), lossB);
}

void DrawUnitCard(const Unit* unit, int entry) {
    if (!unit || !gHotspotList || entry < 0 || entry >= gHotspotCount)
        return;
    const Hotspot& h = gHotspotList[entry];
    // Greyed wins over pressed here, the reverse of StateOffset.
    int card = (h.flags & HOTSPOT_GREYED)                        ? CARD_GREYED
               : (h.flags & (HOTSPOT_CHECKED | HOTSPOT_PRESSED)) ? CARD_PRESSED
                                                                 : CARD_NORMAL;
    DrawShape(&gScreenTarget, &gInfoIconShapes, card, h.left, h.top);
    if (unit->leaderSlot)
        DrawShape(&gScreenTarget, &gInfoIconShapes, CARD_LEADER, h.left + 4, h.top + 31);
    // Values outside 1 to 9 draw no icon, which also keeps the table index in range.
    if (unit->attachment1 >= 1 && unit->attachment1 <= 9)
        DrawShape(&gScreenTarget, &gInfoIconShapes, ATTACHMENT_ICONS[unit->attachment1 - 1], h.left + 95, h.top + 6);
    if (unit->attachment2 >= 1 && unit->attachment2 <= 9)
        DrawShape(&gScreenTarget, &gInfoIconShapes, ATTACHMENT_ICONS[unit->attachment2 - 1], h.left + 95, h.top + 31);
    // One star level for each full 100 points: 350 gives level 3.
    int level = unit->experience / 100;
    DrawUnitPictureAndStars(entry, unit->baseEquip, level, GetUnitGrade(unit));
}

void DrawUnitPictureAndStars(int entry, int equipment, int level, int style) {
    if (!gHotspotList || entry < 0 || entry >= gHotspotCount)
        return;
    const Hotspot& h = gHotspotList[entry];
    const EquipRecord* e = GetEquipRecord(equipment);
    // The limit keeps the picture number inside gUnitShapes; without a valid picture the stars are
    // still drawn.
    if (e && e->picture < SHAPE_NAME_MAX) {
        const ShapeSet* set = &gUnitShapes[e->picture];
        if (const ShapeFrame* f = FrameOf(set, UNIT_CARD_PICTURE_FRAME)) {
            // The picture stands on the card's lower edge with a gap of 10 or 20 pixels. If its
            // top would come within 4 pixels of the card's top, the gap shrinks to 4: top 100,
            // bottom 150 and height 40 give 100, which is under 104, so y becomes 106.
            int y = h.bottom - f->height - (e->equipClass == TALL_PICTURE_CLASS ? 20 : 10);
            if (y < h.top + 4)
                y = h.bottom - f->height - 4;
            DrawShape(&gScreenTarget, set, UNIT_CARD_PICTURE_FRAME, h.left + f->x + 8, y);
        }
    }
    if (level < 0)
        level = 0;
    if (level > MAX_STAR_LEVEL)
        level = MAX_STAR_LEVEL;
    // Each style has a run of seven frames, one per level from 0 to 6, so the clamp above keeps
    // the frame in its run. Style 2 at level 3 draws frame 27.
    int first = style == 0 ? 17 : style == 2 ? 24 : 0;
    DrawShape(&gScreenTarget, &gInfoIconShapes, first + level, h.left + 4, h.top + 6);
}

// Fills the two seams; a button press in scanbuttons reaches RedrawHotspot through the first of
// them.
void InitHotspotDrawSeams() {
    gSeams.redrawHotspot = RedrawHotspot;
    gSeams.setHelpHotspot = SetHelpHotspot;
}
