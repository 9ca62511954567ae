// EditMenu.cpp -- the editor menu: the map screen with the editor's command column
#include "editor/EditorModes.h"
#include "editor/EditorBar.h"
#include "engine/Draw.h"
#include "engine/FileDialog.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Dialog.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "screens/MapScreen.h"
#include "screens/Mapclick.h"
#include "world/CampaignScript.h"
#include "world/EquipImport.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"

// Shows the map with a column of command buttons that lead to the other editor modes, import
// equipment, compile and save a campaign, or start play. RegisterEditMenu hands over the set-up
// and draw functions; the set-up installs sEditMenuList, whose entries call the press and
// right-click handlers. Those handlers learn which button was meant from gActiveButton. Compiling
// and saving are separate commands joined by sCompiledCampaign, so a compile must succeed before a
// save can.
enum { GUI_QUIT_QUESTION = 578, GUI_IMPORTED = 460 };

static void PressEditMenuButton();
static void RightClickEditMenu();

// The index sets the vertical place: entries are 30 apart and 21 high, so entry 2 spans 91 to 112.
#define MENU_BUTTON(i, flags, pic, help)                                                                               \
    {                                                                                                                  \
        uint16_t(flags), 762, int16_t(31 + 30 * (i)), 787, int16_t(52 + 30 * (i)), int16_t(pic), int16_t(help), 0,     \
            nullptr, nullptr, PressEditMenuButton, RightClickEditMenu, ShowHotspotHelp                                 \
    }
constexpr uint16_t ON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
// Drawn greyed and without HOTSPOT_ACTIVE, so the place in the column is kept for a command that
// is not offered.
constexpr uint16_t OFF = HOTSPOT_VISIBLE | HOTSPOT_GREYED;

// The order must agree with the EDIT_MENU_ constants, since the handlers compare them with the
// index of the entry.
static Hotspot sEditMenuList[] = {
    MENU_BUTTON(0, ON, 69, 116),
    MENU_BUTTON(1, ON, 71, 122),
    MENU_BUTTON(2, ON, 71, 120),
    MENU_BUTTON(3, ON, 71, 117),
    MENU_BUTTON(4, ON, 73, 118),
    MENU_BUTTON(5, ON, 74, 119),
    MENU_BUTTON(6, OFF, 81, -1),
    MENU_BUTTON(7, OFF, 89, -1),
    MENU_BUTTON(8, OFF, 76, -1),
    MENU_BUTTON(9, OFF, 75, -1),
    MENU_BUTTON(10, OFF, 83, -1),
    MENU_BUTTON(11, OFF, 90, -1),
    MENU_BUTTON(12, OFF, 71, -1),
    MENU_BUTTON(13, ON, 77, -1),
    {HOTSPOT_ACTIVE, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, HandleMapRightClick, ShowHoverStatus,
     ShowHoverStatus},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra one is the HOTSPOT_END entry; the names cover the 14 buttons and the map area.
static_assert(sizeof sEditMenuList / sizeof sEditMenuList[0] == EDIT_MENU_ENTRIES + 1, "one name per entry");

static void ImportEquipment() {
    char path[FILE_DIALOG_PATH_SIZE];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_TEXT))
        return;
    // A refused text names the file and why; a failed write has told the user already.
    if (ImportEquipmentText(path))
        TellFileDone("Import equipment", path, GetText(TEXT_GUI, GUI_IMPORTED));
    else if (gImportRefusal[0])
        DialogMessageBox("Import equipment", gImportRefusal, MSGBOX_OK);
}

// The compiled campaign waits here until it is saved.
static CampaignRecord sCompiledCampaign;
// Tells whether sCompiledCampaign holds a complete campaign.
static bool sCampaignCompiled;

// Also serves callers outside the menu. Reading the script and compiling it are two steps with
// separate messages; a compile error is shown with its line and reason.
void CompileCampaignScriptCommand() {
    char path[FILE_DIALOG_PATH_SIZE], text[220];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_TEXT))
        return;
    if (!ReadCampaignScript(path)) {
        DialogMessageBox("Compile campaign", "The script could not be read.", MSGBOX_OK);
        return;
    }
    // A failed compile also withdraws an earlier good one from saving, as the record has been
    // handed over for writing. Cancelling, or a script that cannot be read, returns before this
    // and keeps the earlier result.
    sCampaignCompiled = CompileCampaign(&sCompiledCampaign);
    if (sCampaignCompiled)
        snprintf(text, sizeof text, "The campaign script compiled. Save it with the next command.");
    else
        snprintf(text, sizeof text, "Line %d: %s", gCampaignScriptError.line, gCampaignScriptError.reason);
    DialogMessageBox("Compile campaign", text, MSGBOX_OK);
}

void SaveCampaignCommand() {
    char path[FILE_DIALOG_PATH_SIZE];
    if (!sCampaignCompiled) {
        DialogMessageBox("Save campaign", "Compile a campaign script first.", MSGBOX_OK);
        return;
    }
    if (!ChooseSaveFile(nullptr, path, FILE_KIND_CAMPAIGN))
        return;
    // The flag stays set afterwards, so the same campaign can be saved again under another name or
    // after a failed write.
    if (SaveCampaignFile(path, sCompiledCampaign))
        TellFileDone("Save campaign", path, GetText(TEXT_GUI, FILE_SAVED_TEXT));
    else
        DialogMessageBox("Save campaign", "The campaign file could not be written.", MSGBOX_OK);
}

static void PressEditMenuButton() {
    switch (gActiveButton) {
    case EDIT_MENU_CHOOSER: SetGameMode(GAME_MODE_EDITOR_SCENARIO_LIST, true); break;
    case EDIT_MENU_MAP_EDITOR: SetGameMode(GAME_MODE_MAP_EDITOR, true); break;
    case EDIT_MENU_HEX_EDIT: SetGameMode(GAME_MODE_HEX_EDIT, true); break;
    case EDIT_MENU_IMPORT_EQUIPMENT: ImportEquipment(); break;
    case EDIT_MENU_COMPILE_CAMPAIGN: CompileCampaignScriptCommand(); break;
    case EDIT_MENU_SAVE_CAMPAIGN: SaveCampaignCommand(); break;
    case EDIT_MENU_PLAY:
        // The first round is set up before the map mode takes over.
        StartFirstRound(false, false);
        SetGameMode(GAME_MODE_MAP, true);
        break;
    default: break;
    }
    // Reached by all the commands, including a cancelled file choice, since a dialog may have
    // covered the screen.
    RequestRedraw(true);
}

// A stray right click must not lose the editing: the quit is asked first.
static void RightClickEditMenu() {
    int e = gActiveButton;
    // Only the working commands ask; the greyed buttons ignore the right click. Answering no just
    // repaints.
    if ((e >= EDIT_MENU_CHOOSER && e <= EDIT_MENU_SAVE_CAMPAIGN) || e == EDIT_MENU_PLAY) {
        if (AskYesNo(GetText(TEXT_GUI, GUI_QUIT_QUESTION), true))
            endgame(__LINE__, "EditMenu");
        else
            RequestRedraw(true);
    }
}

static void InitEditMenuScreen() {
    // Fog is switched off on each entry to the menu, as play started from here may have had it on.
    gFogOfWar = 0;
    SetHotspotList(sEditMenuList);
    SetHelpHotspot(-1);
}

static void DrawEditMenuScreen() {
    DrawMainScreen();
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(1, "MAIN EDIT MODE");
}

void RegisterEditMenu() {
    RegisterGameMode(GAME_MODE_EDITOR_MENU, InitEditMenuScreen, DrawEditMenuScreen, nullptr, nullptr);
}
