// NewEquipment.cpp -- the new-equipment screen (mode 32) before a campaign scenario: what the nation fields since the last one
#include "screens/NewEquipment.h"
#include "screens/InspectUnit.h"
#include "screens/UnitDetail.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "world/Equipment.h"
#include "world/TextTables.h"
#include "world/Unit.h"

// Finds the equipment that enters a nation's service within a span of months and shows it as lines
// of name and class on a panel. ListNewEquipment fills the index list and its count, which
// DrawNewEquipmentScreen reads, so the listing has to come before the drawing. Closing the screen
// empties the count and starts the scenario.
int gNewEquipment[NEW_EQUIPMENT_MAX];
int gNewEquipmentCount = 0;

enum : int { PANEL_LEFT = 111, PANEL_TOP = 64, LIST_LEFT = 140, LIST_TOP = 100, LINE_STEP = 14 };

static void HoverNewEquipment() {
    if (gActiveButton != gHelpHotspot && gActiveButton == NEW_EQUIPMENT_OK)
        DrawButtonHighlight();
    ShowHotspotHelp();
}

static Hotspot sNewEquipmentList[] = {
    {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, 355, 492, 444, 519, 66, 110, 0, nullptr, nullptr, CloseNewEquipmentScreen,
     nullptr, HoverNewEquipment},
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, CloseNewEquipmentScreen, nullptr},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sNewEquipmentList / sizeof sNewEquipmentList[0] == NEW_EQUIPMENT_ENTRIES + 1,
              "one name per entry");

// One running number per month lets dates compare across a year's end: 1940/12 gives 23292 and
// 1941/1 gives 23293.
static int MonthIndex(int year, int month) { return year * 12 + month; }

bool ListNewEquipment(int nation, int fromYear, int fromMonth, int toYear, int toMonth) {
    gNewEquipmentCount = 0;
    int from = MonthIndex(fromYear, fromMonth), to = MonthIndex(toYear, toMonth);
    // Index 0 is skipped. A full list ends the search, so matches beyond the thirtieth are left
    // out, in table order.
    for (int i = 1; i < MAX_EQUIP && gNewEquipmentCount < NEW_EQUIPMENT_MAX; i++) {
        const EquipRecord& e = gEquipTable[i];
        int start = MonthIndex(e.startYear, e.startMonth);
        // The first month is exclusive and the last inclusive, so consecutive spans never list a
        // record twice: from 1940/5 to 1940/8, June, July and August pass and May does not.
        if ((e.equipFlags & EQUIP_DEFINED) && e.nation == nation && start > from && start <= to)
            gNewEquipment[gNewEquipmentCount++] = i;
    }
    return gNewEquipmentCount > 0;
}

void InitNewEquipmentScreen() {
    SetHotspotList(sNewEquipmentList);
    DrawMapUnderPanels();
    DrawShape(&gScreenTarget, &gNewEquipmentShapes, 0, PANEL_LEFT, PANEL_TOP);
    SaveScreen();
    RequestRedraw(true);
}

void DrawNewEquipmentScreen() {
    BeginPanelRedraw();
    SelectTextColor(COLOUR_LIGHT_GREEN);
    for (int k = 0; k < gNewEquipmentCount; k++) {
        const EquipRecord* e = GetEquipRecord(gNewEquipment[k]);
        PrintXY(LIST_LEFT, LIST_TOP + LINE_STEP * k, &gScreenTarget, "%s  %s",
                GetText(TEXT_EQUIP_NAMES, gNewEquipment[k]), GetClassName(e));
    }
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(sNewEquipmentList);
}

void CloseNewEquipmentScreen() {
    gNewEquipmentCount = 0;
    StartCampaignScenario();
}

void RegisterNewEquipmentScreen() {
    RegisterGameMode(GAME_MODE_NEW_EQUIPMENT, InitNewEquipmentScreen, DrawNewEquipmentScreen, CloseNewEquipmentScreen,
                     nullptr);
}
