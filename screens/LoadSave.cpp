// LoadSave.cpp -- the save and load screens (modes 9, 10, 11), the quick save and the in-game menu (mode 12)
#include "screens/LoadSave.h"
#include "screens/MapScreen.h"
#include "screens/Start.h"
#include "engine/Draw.h"
#include "engine/FileDialog.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "opponent/TurnDriver.h"
#include "platform/LoadReport.h"
#include "platform/sdl/Clock.h"
#include "world/SaveGame.h"
#include "world/Scenario.h"
#include "world/SlotPassword.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sodium.h>
#include <strings.h>

// Lists saved games or scenarios in a paged table, takes a typed name and description, writes or
// loads the chosen file, and runs the in-game menu that leads there. gLoadSave carries the state
// between the handlers: a selection is an index into its files, and a row on screen is that index
// minus top. Loading goes through a staging step, so a file that fails to load leaves the running
// game alone. A digest taken after saving or loading later tells whether leaving would lose work.
// The mode's init function has to run first, because it installs the hotspot list that the click
// and hover handlers index.
const char gSaveExtensions[6][10] = {".sav", ".csv", ".msv", ".eml", ".rpy", ".scn"};
LoadSaveState gLoadSave;

// The menu's choices are the hotspots before its OK button, so the index of OK is also their
// number.
enum : int {
    MENU_ITEMS = GAME_MENU_OK,
    DOUBLE_CLICK_MS = 500,
    START_PICTURE_FRAME = 1, // the start screen's own picture
    FILE_PANEL_FRAME = 0,
    MENU_PANEL_FRAME = 0,
    ROW_HIGHLIGHT_FRAME = 1,
    NEW_FILE_TEXT = 266,
    NO_SAVES_TEXT = 454,
    GUI_QUIT_UNSAVED = 578,  // closing the window or Ctrl+Q
    GUI_REPLACE_FILE = 598,  // after the file's name
    GUI_LEAVE_UNSAVED = 599, // the menu's New game
};

static void ClearSaveRow(int index);
static void PrintSaveRow(int index);
static void PrintSaveDescription(int index);
static void ClickSaveListRow();
static void PressLoadSaveOk();
static void CancelLoadSaveScreen();
static void HoverLoadSaveScreen();

// Row r lies 27 pixels below the one before it: row 0 spans 240 to 259 and row 7 spans 429 to 448.
// Rows start greyed, and ShowSaveListRows makes live those that have an entry.
#define SAVE_ROW(r)                                                                                                    \
    {                                                                                                                  \
        HOTSPOT_GREYED | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, 229, int16_t(240 + 27 * (r)),     \
            556, int16_t(259 + 27 * (r)), -1, -1, 0, ClearSaveRow, PrintSaveRow, ClickSaveListRow, nullptr,            \
            HoverLoadSaveScreen                                                                                        \
    }

// The position in this array is the index the code uses: a row's index is its distance from top,
// and SAVE_OK, SAVE_CANCEL and SAVE_DESCRIPTION name later places. An entry moved here must move
// in the enum too.
static Hotspot sLoadSaveList[] = {
    SAVE_ROW(0),
    SAVE_ROW(1),
    SAVE_ROW(2),
    SAVE_ROW(3),
    SAVE_ROW(4),
    SAVE_ROW(5),
    SAVE_ROW(6),
    SAVE_ROW(7),
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 556, 233, 574, 243, 110, -1, 0, nullptr, nullptr, PageSaveListUp, nullptr,
     HoverLoadSaveScreen},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 556, 434, 574, 444, 109, -1, 0, nullptr, nullptr, PageSaveListDown, nullptr,
     HoverLoadSaveScreen},
    {HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 230, 99, 547, 211, -1, -1, 0, nullptr, PrintSaveDescription, nullptr,
     nullptr, HoverLoadSaveScreen},
    {HOTSPOT_GREYED | HOTSPOT_VISIBLE, 513, 470, 539, 496, 98, 235, 0, nullptr, nullptr, PressLoadSaveOk, nullptr,
     HoverLoadSaveScreen},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 552, 470, 578, 496, 88, 110, 0, nullptr, nullptr, CancelLoadSaveScreen, nullptr,
     HoverLoadSaveScreen},
    {HOTSPOT_GREYED, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverLoadSaveScreen},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The full-screen entry is the last named one, so the array holds its index plus one entries and
// then the end marker: eight rows, two page buttons, the description, OK, Cancel, the screen and
// the end make 15, with SAVE_SCREEN at 13. Only the number is checked, not the order.
static_assert(sizeof sLoadSaveList / sizeof sLoadSaveList[0] == SAVE_SCREEN + 2, "one name per entry");

// A wait, a question or a text entry runs in a mode of its own, and coming back runs the init
// function again. The init functions test this to keep the selection or menu choice the player had
// made.
static bool ReturningFromOverlay() {
    int last = gLastGameMode;
    return last == GAME_MODE_TIMED_WAIT || last == GAME_MODE_YES_NO || last == GAME_MODE_TEXT_ENTRY;
}

static bool FromStartScreen() { return gMenuReturnMode == GAME_MODE_START_SCREEN; }
static int DescriptionBox() { return FromStartScreen() ? 101 : 102; }
static int RowBox() { return FromStartScreen() ? 103 : 104; }

// The folder entry's name as a row shows it; nullptr past the list.
static const char* EntryName(int entry) {
    if (entry < 0 || entry >= gLoadSave.count)
        return nullptr;
    if (gLoadSave.saving && entry == 0)
        return GetText(TEXT_GUI, NEW_FILE_TEXT);
    return gLoadSave.files[entry].name;
}

// The file an entry names, nullptr for the new-file row or a name that is not a plain file name.
static const char* EntryFile(int entry) {
    // Refusing entry 0 while saving is what keeps the new-file row from being read, overwritten or
    // removed as if it were a file. An index of -1, meaning no selection, gives nullptr as well.
    if (entry < 0 || entry >= gLoadSave.count || (gLoadSave.saving && entry == 0))
        return nullptr;
    const char* name = gLoadSave.files[entry].name;
    return IsBareFileName(name) ? name : nullptr;
}

// ---- leaving a game that changed ---------------------------------------------------------------

void NoteGameInPlay(bool inPlay) { gLoadSave.gameInPlay = inPlay; }

// Called after a load as well as after a save, so a game just loaded counts as unchanged.
static void NoteGameSaved() {
    gLoadSave.savedDigest = SaveImageDigest(gCampaignRunning != 0);
    gLoadSave.saved = true;
}

bool GameChangedSinceSave() {
    // A network game is never saved here: leaving it is the session's business, not lost work.
    if (!gLoadSave.gameInPlay || gEditorActive || gMultiPlayerActive)
        return false;
    uint64_t now = SaveImageDigest(gCampaignRunning != 0);
    // Without an earlier save or load there is nothing to compare with, and a digest of 0 is taken
    // as no answer. Both count as changed, so the doubtful case asks the player.
    return !gLoadSave.saved || !now || now != gLoadSave.savedDigest;
}

// The question before a changed game is left; true to leave it. No leaves the screen as it was.
static bool ConfirmLeavingGame(int question) {
    // The question comes up only when the game changed; otherwise the left side already decides
    // and the player leaves without a prompt.
    if (!GameChangedSinceSave() || AskYesNo(GetText(TEXT_GUI, question), true))
        return true;
    RequestRedraw(true);
    return false;
}

static bool ConfirmQuitSeam() {
    static bool asking = false; // a second close while the question is up changes nothing
    if (asking)
        return false;
    asking = true;
    bool quit = ConfirmLeavingGame(GUI_QUIT_UNSAVED);
    asking = false;
    return quit;
}

// ---- the list ----------------------------------------------------------------------------------

static void FreeSaveList() {
    // Goes over the whole array rather than the first count entries.
    FreeFolderList(gLoadSave.files, SAVE_LIST_SIZE);
    gLoadSave.count = 0;
}

// An exchange sort without regard to case that leaves the new-file row at entry 0. While saving,
// {new file, "b.sav", "A.sav"} starts at index 1 and becomes {new file, "A.sav", "b.sav"}. Whole
// entries are swapped, so attributes and description stay with their name.
static void SortSaveList() {
    int first = gLoadSave.saving ? 1 : 0;
    for (int end = gLoadSave.count - 1; end > first; end--)
        for (int i = first; i < end; i++) {
            const char* a = gLoadSave.files[i].name ? gLoadSave.files[i].name : "";
            const char* b = gLoadSave.files[i + 1].name ? gLoadSave.files[i + 1].name : "";
            if (strcasecmp(a, b) > 0) {
                FolderEntry t = gLoadSave.files[i];
                gLoadSave.files[i] = gLoadSave.files[i + 1];
                gLoadSave.files[i + 1] = t;
            }
        }
}

// The selection belongs to an entry, not to a row, so the check marks must be worked out again
// when top changes. With entry 10 selected and top at 8, row 2 is checked; with top at 0 none is.
static void MarkSelectedRow() {
    for (int r = 0; r < SAVE_LIST_ROWS; r++) {
        bool on = gLoadSave.selection >= 0 && gLoadSave.top + r == gLoadSave.selection;
        Hotspot& h = sLoadSaveList[r];
        h.flags = uint16_t(on ? h.flags | HOTSPOT_CHECKED : h.flags & ~HOTSPOT_CHECKED);
    }
}

// Hotspots are redrawn by index in the list now installed, so with another list in place these
// numbers would hit that screen's entries.
static void RedrawRows() {
    if (gHotspotList != sLoadSaveList)
        return;
    for (int r = 0; r < SAVE_LIST_ROWS; r++)
        RedrawHotspot(r);
}

// With three entries, rows 0 to 2 become live and rows 3 to 7 are greyed, hidden and wiped. The
// wipe is needed because a hidden row would otherwise keep the text it showed before.
static void ShowSaveListRows() {
    int shown = gLoadSave.count < SAVE_LIST_ROWS ? int(gLoadSave.count) : int(SAVE_LIST_ROWS);
    for (int r = 0; r < SAVE_LIST_ROWS; r++) {
        Hotspot& h = sLoadSaveList[r];
        if (r < shown) {
            h.flags = uint16_t((h.flags | HOTSPOT_ACTIVE | HOTSPOT_VISIBLE) & ~HOTSPOT_GREYED);
        } else {
            h.flags = uint16_t((h.flags | HOTSPOT_GREYED) & ~(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE));
            if (gHotspotList == sLoadSaveList)
                ClearSaveRow(r);
        }
    }
    RedrawRows();
}

// Fills the list with one kind of file. With fresh false the files are added after those already
// there, which is how the load screen shows two kinds: five games and then three campaigns give
// start 5 and a count of 8. A save screen starts over in either case.
void ListSaveFiles(int kind, bool fresh) {
    if (kind < 0 || kind > SAVE_KIND_SCENARIO)
        return;
    int start = gLoadSave.count;
    if (fresh || gLoadSave.saving) {
        FreeSaveList();
        start = gLoadSave.saving ? 1 : 0; // entry 0 of a save screen is the new-file row
    }
    const char* folder = kind == SAVE_KIND_SCENARIO ? gUserScenarioFolder : gSaveFolder;
    char pattern[16];
    snprintf(pattern, sizeof pattern, "*%s", gSaveExtensions[kind]);
    // A list that is already full skips the search, so no pointer past the array and no zero room
    // is handed on.
    int found = start < SAVE_LIST_SIZE
                    ? ListFolder(gLoadSave.files + start, SAVE_LIST_SIZE - start, folder, pattern, false)
                    : 0;
    gLoadSave.count = int16_t(start + found);
    SortSaveList();
    for (int i = 0; i < gLoadSave.count; i++) {
        FolderEntry& e = gLoadSave.files[i];
        const char* name = EntryFile(i);
        // An entry that has its description was read by an earlier call for another kind. Skipping
        // it avoids a second read and keeps the pointer already stored.
        if (!name || (e.attributes & ATTR_FOLDER) || e.description)
            continue;
        char path[PATH_SIZE];
        if (snprintf(path, sizeof path, "%s%s", folder, name) < int(sizeof path))
            e.description = ReadSaveDescription(path);
    }
    gLoadSave.top = 0;
    ShowSaveListRows();
    // The last kind listed stays here and later picks the extension of a typed name. After the
    // load screen's two calls it is the campaign kind even for plain games, so loading relies on
    // it only to tell e-mail files apart.
    gLoadSave.fileKind = uint8_t(kind);
}

// The kinds this screen lists: the editor saves scenarios but loads games, as outside it.
static void ListScreenFiles() {
    // The order of the tests matters: saving in the editor comes before the e-mail flag, and the
    // e-mail flag before the choice between loading and saving. An e-mail game therefore lists
    // only its own kind on both screens.
    if (gEditorActive && gLoadSave.saving) {
        ListSaveFiles(SAVE_KIND_SCENARIO, true);
    } else if (gStart.emailGame) {
        ListSaveFiles(SAVE_KIND_EMAIL, true);
    } else if (!gLoadSave.saving) {
        ListSaveFiles(SAVE_KIND_GAME, true);
        ListSaveFiles(SAVE_KIND_CAMPAIGN, false);
    } else {
        ListSaveFiles(gCampaignRunning ? SAVE_KIND_CAMPAIGN : SAVE_KIND_GAME, true);
    }
}

static void SetListTop(int top) {
    if (top == gLoadSave.top)
        return;
    gLoadSave.top = int16_t(top);
    MarkSelectedRow();
    RequestRedraw(true);
}

void PageSaveListUp() { SetListTop(gLoadSave.top - SAVE_LIST_ROWS < 0 ? 0 : gLoadSave.top - SAVE_LIST_ROWS); }

// Stops where the last page is still full. With 20 entries and eight rows most is 12, so paging
// down from 8 aims at 16 and lands on 12. A list shorter than a page stays at 0.
void PageSaveListDown() {
    int most = gLoadSave.count - SAVE_LIST_ROWS < 0 ? 0 : gLoadSave.count - SAVE_LIST_ROWS;
    int top = gLoadSave.top + SAVE_LIST_ROWS;
    SetListTop(top > most ? most : top);
}

static void SaveListCommand(int command) {
    if (command == CMD_SCROLL_UP)
        PageSaveListUp();
    else if (command == CMD_SCROLL_DOWN)
        PageSaveListDown();
}

// ---- drawing -----------------------------------------------------------------------------------

static void ClearSaveRow(int index) {
    const Hotspot& h = sLoadSaveList[index];
    TextBox& b = gTextBoxes[RowBox()];
    b.left = h.left;
    b.top = h.top;
    b.right = int16_t(h.right + 1);
    b.bottom = int16_t(h.bottom + 1);
    ClearTextBox(RowBox());
}

static void PrintSaveRow(int index) {
    int entry = gLoadSave.top + index;
    const char* name = EntryName(entry);
    if (!name)
        return;
    const Hotspot& h = sLoadSaveList[index];
    // MoveHighlight stores the new lastHover before it redraws, so the row being left prints plain
    // here and the one being entered prints bright.
    bool lit = index == gLoadSave.lastHover || (h.flags & HOTSPOT_CHECKED);
    SelectTextColor(lit ? COLOUR_BRIGHT_YELLOW : COLOUR_LIGHT_GREEN);
    PrintXY(h.left + 19, h.top + 2, &gScreenTarget, "%s", name);
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

static void PrintSaveDescription(int) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(DescriptionBox(), "%s", gSaveDescription);
}

// Composes everything that stays the same behind the entries and keeps it with SaveScreen.
// DrawLoadSaveScreen restores that picture and draws only the hotspots on top. The count read
// below has to come from an earlier listing.
static void DrawLoadSavePanel() {
    if (FromStartScreen()) {
        FillSurface(gBackBuffer, nullptr, 0);
        DrawShape(&gScreenTarget, &gStartBackgroundShapes, START_PICTURE_FRAME, 0, 0);
    } else {
        if (gEditorActive)
            ClearScreenBars(); // the editor's panel screens leave no bars of their own above and below the map
        DrawMapView(gMapScrollX, gMapScrollY, false);
        DrawMovingObjects();
    }
    DrawShape(&gScreenTarget, &gLoadSaveShapes, FILE_PANEL_FRAME, 194, 78);
    if (!gLoadSave.saving && gLoadSave.count == 0) { // an empty list says so in its first row
        const Hotspot& row = sLoadSaveList[0];
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintCentered(row.left, row.top, row.right, row.bottom, &gScreenTarget, "%s", GetText(TEXT_GUI, NO_SAVES_TEXT));
    }
    gDirtyOverflow = 1;
    SaveScreen();
}

static void DrawLoadSaveScreen() {
    RestoreScreen();
    gFullRedraw = 0;
    DrawHotspotList(sLoadSaveList);
}

// The text being typed, in the row being named or in the description box, with a caret.
static void DrawSaveEntryField(const char* text) {
    SelectTextColor(gLoadSave.editedEntry == SAVE_DESCRIPTION ? COLOUR_LIGHT_GREEN : COLOUR_BRIGHT_YELLOW);
    if (gLoadSave.editedEntry == SAVE_DESCRIPTION) {
        PrintTextBoxWithCaret(DescriptionBox(), "%s", text);
    } else if (gLoadSave.editedEntry >= 0 && gLoadSave.editedEntry < SAVE_LIST_ROWS) {
        // Clearing also places the shared box on this row; only its left and top edges then move
        // in, to where PrintSaveRow puts the name, so the text does not jump when editing starts.
        ClearSaveRow(gLoadSave.editedEntry);
        const Hotspot& h = sLoadSaveList[gLoadSave.editedEntry];
        TextBox& b = gTextBoxes[RowBox()];
        b.left = int16_t(h.left + 19);
        b.top = int16_t(h.top + 2);
        PrintTextBoxWithCaret(RowBox(), "%s", text);
    }
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

// ---- entry and leaving -------------------------------------------------------------------------

static void ClearSelection() {
    gLoadSave.selection = -1;
    SetButtonActive(SAVE_OK, false);
    memset(gSaveDescription, 0, sizeof gSaveDescription);
    MarkSelectedRow();
}

// There are three ways in. Back from a question, wait or text entry only the hotspot list is
// installed again; back from a message panel the picture and the files are renewed; any other
// entry starts afresh. The first two keep returnMode and saving as the first entry set them.
static void InitLoadSaveScreen() {
    SetHotspotList(sLoadSaveList);
    gActiveButton = -1;
    gLoadSave.lastHover = -1;
    if (ReturningFromOverlay())
        return;
    if (gLastGameMode == GAME_MODE_MESSAGE_PANEL) {
        // The panel kept its own frame in the saved screen: the screen is composed again under it.
        DrawLoadSavePanel();
        ListScreenFiles();
        RequestRedraw(false);
        return;
    }
    sLoadSaveList[SAVE_OK].text = int16_t(gGameMode == GAME_MODE_SAVE_GAME   ? 235
                                          : gGameMode == GAME_MODE_LOAD_GAME ? 236
                                                                             : 121);
    gLoadSave.returnMode = gLastGameMode;
    // From the in-game menu the way back skips the menu and leads to the screen below it. The
    // editor keeps the menu as its way back.
    if (gLastGameMode == GAME_MODE_GAME_MENU && !gEditorActive)
        gLoadSave.returnMode = gMenuReturnMode;
    // Must be set before the files are listed, since it decides the kinds and whether entry 0 is
    // the new-file row. The panel is drawn after the listing because it reads the count for its
    // empty-list text.
    gLoadSave.saving = gGameMode != GAME_MODE_LOAD_GAME;
    ListScreenFiles();
    DrawLoadSavePanel();
    ClearSelection();
    gLoadSave.top = 0;
    RequestRedraw(false);
}

static void CancelLoadSaveScreen() {
    RequestRedraw(false);
    SetGameMode(gEditorActive ? gLastGameMode : gLoadSave.returnMode, true);
}

// ---- saving ------------------------------------------------------------------------------------

static bool SaveFileKindIsCampaign() { return gLoadSave.fileKind == SAVE_KIND_CAMPAIGN; }
static bool SaveFileKindIsEmail() { return gLoadSave.fileKind == SAVE_KIND_EMAIL; }

// The typed name also names the description file written beside it.
static bool WriteEditedScenario(const char* name, const char* path) {
    char stem[HEADER_NAME_SIZE];
    snprintf(stem, sizeof stem, "%s", name);
    StripExtension(stem);
    // Cleared first because the copy brings no terminator and would leave the tail of a longer
    // name: "ALP" over "DESERT" would read "ALPERT".
    memset(gScenarioHeader.descName, 0, sizeof gScenarioHeader.descName);
    memcpy(gScenarioHeader.descName, stem, strlen(stem));
    gScenarioHeader.plyFlag = 1;
    return SaveScenarioFile(path, true);
}

// A file that stands under the name is replaced only when the player says so.
static bool MayReplace(const char* name, const char* path) {
    char found[PATH_SIZE];
    // A path that does not resolve means nothing stands there, so no question is asked. Saving an
    // entry over its own file passes through here too and is confirmed like any other replacement.
    if (!ResolveDataPath(path, found, sizeof found))
        return true;
    char text[YES_NO_TEXT_SIZE];
    snprintf(text, sizeof text, "%s %s", name, GetText(TEXT_GUI, GUI_REPLACE_FILE));
    return AskYesNo(text, true);
}

// The confirmation over the screen the save returns to, then that screen.
static void FinishSave(const char* name) {
    SetButtonActive(SAVE_OK, true);
    SetButtonActive(SAVE_CANCEL, true);
    int back = gEditorActive ? gLoadSave.returnMode : gMenuReturnMode;
    char text[YES_NO_TEXT_SIZE];
    snprintf(text, sizeof text, "%s %s", name, GetText(TEXT_GUI, FILE_SAVED_TEXT));
    SetGameMode(back, false);
    // Only an acknowledgement, so the answer is dropped. The mode was switched just before it so
    // that the message stands over the screen being returned to, not over the file list.
    AskYesNo(text, false);
    // An e-mail turn ends here: the file goes to the other person.
    SetGameMode(gStart.emailGame && !gEditorActive ? GAME_MODE_START_SCREEN : back, true);
    RequestRedraw(false);
}

// Leaves the save screen open with the selection intact, so the player can try again. A refused
// replacement and an empty name end here as well as a failed write.
static void SaveFailed() {
    SetButtonActive(SAVE_OK, true);
    SetButtonActive(SAVE_CANCEL, true);
    RequestRedraw(true);
}

// Writes the game (or the edited scenario) under name; the file of the entry it replaces goes
// only once the new one stands, and never when both are the same file.
static void WriteNamedSave(int entry, const char* name) {
    char path[PATH_SIZE];
    // The name is checked before a path is built from it. When either step fails path is not used:
    // named stays false, which skips the question and the write and ends in SaveFailed.
    bool named = IsBareFileName(name) && (gEditorActive ? MakeUserScenarioPath(name, path) : MakeSavePath(name, path));
    if (named && !MayReplace(name, path)) {
        SaveFailed();
        return;
    }
    bool saved = named && (gEditorActive ? WriteEditedScenario(name, path)
                                         : SaveGame(path, SaveFileKindIsCampaign(), SaveFileKindIsEmail()));
    if (!saved) {
        SaveFailed();
        return;
    }
    const char* old = EntryFile(entry);
    char oldPath[PATH_SIZE];
    // Typing another name over an existing entry thus renames it: with "old.sav" selected and
    // "new" typed, new.sav is written first and old.sav removed afterwards. The new-file row has
    // no old name, and the editor keeps both files.
    if (old && strcmp(old, name) != 0 && !gEditorActive && MakeSavePath(old, oldPath))
        remove(oldPath);
    if (!gEditorActive)
        NoteGameSaved();
    FinishSave(name);
}

// GO_ON accepts the text and lets the next step follow, SAVE_NOW accepts it and skips the
// description. DROPPED gives up the text and the selection, CANCELLED gives up the text because
// Cancel was clicked.
enum EntryEnd { ENTRY_GO_ON, ENTRY_SAVE_NOW, ENTRY_DROPPED, ENTRY_CANCELLED };

// One text entry of the save screens; a click on the page buttons, the description box or
// outside every entry is ignored and the entry goes on.
static EntryEnd RunSaveEntry(int maxLength, bool namesOnly, int edited, const char* initial) {
    char text[ENTRY_BUFFER_SIZE];
    snprintf(text, sizeof text, "%s", initial);
    gLoadSave.editedEntry = edited;
    for (;;) {
        bool ran = EnterText(maxLength, namesOnly, text, DrawSaveEntryField);
        if (!ran || gEntryCancelled)
            return ENTRY_DROPPED;
        if (!gEntryClicked)
            return ENTRY_GO_ON;
        // The hit test leaves the entry under the click in gActiveButton, which is why it is read
        // right after.
        scanbuttons(SCAN_HIT_TEST, gEntryClickX, gEntryClickY);
        int hit = gActiveButton;
        if (hit == SAVE_CANCEL) {
            ReplayTextEntryClick();
            return ENTRY_CANCELLED;
        }
        // While the description is being typed a click anywhere but on Cancel accepts it. The
        // ignored clicks below therefore concern only the typing of a name.
        if (hit == SAVE_OK || edited == SAVE_DESCRIPTION)
            return ENTRY_GO_ON;
        if (hit == edited)
            return ENTRY_SAVE_NOW;
        if (hit >= 0 && hit < SAVE_LIST_ROWS && (sLoadSaveList[hit].flags & HOTSPOT_ACTIVE))
            return ENTRY_DROPPED;
        // An ignored click has ended EnterText, so what was typed so far becomes the starting text
        // of the next round; otherwise the entry would fall back to the older text.
        snprintf(text, sizeof text, "%s", gEntryBuffer);
    }
}

static void DropSelection() {
    ClearSelection();
    SetButtonActive(SAVE_CANCEL, true);
    RequestRedraw(true);
}

// Asks for a name, then for a description, then writes. Nothing on disk changes before
// WriteNamedSave, so giving up at either entry leaves the files as they were. A selection that was
// paged out of view does nothing, as there is no row to type in.
static void SaveUnderNewName() {
    int entry = gLoadSave.selection;
    int row = entry - gLoadSave.top;
    if (entry < 0 || row < 0 || row >= SAVE_LIST_ROWS)
        return;
    char name[PATH_SIZE] = "";
    if (const char* file = EntryFile(entry)) {
        snprintf(name, sizeof name, "%s", file);
        StripExtension(name);
    }
    EntryEnd end = RunSaveEntry(SAVE_NAME_MAX, true, row, name);
    if (end == ENTRY_DROPPED || end == ENTRY_CANCELLED) {
        if (end == ENTRY_DROPPED)
            DropSelection();
        return;
    }
    memset(name, 0, sizeof name);
    memcpy(name, gEntryBuffer, strnlen(gEntryBuffer, SAVE_NAME_MAX));
    // Cuts at the last dot, so a typed extension gives way to the one of the listed kind. For
    // plain games "turn5.sav" stays "turn5.sav", while "v1.2" becomes "v1.sav". A name such as
    // ".sav" ends up empty and is refused.
    if (char* dot = strrchr(name, '.'))
        *dot = 0;
    if (!name[0]) {
        SaveFailed();
        return;
    }
    if (gEditorActive)
        name[SAVE_NAME_MAX] = 0;
    size_t length = strlen(name);
    snprintf(name + length, sizeof name - length, "%s", gSaveExtensions[gLoadSave.fileKind]);
    if (end != ENTRY_SAVE_NOW && !gEditorActive) {
        const char* old = gLoadSave.files[entry].description;
        // An entry with a description offers it for editing, as the click on its row already
        // copied it into gSaveDescription. Without one the buffer is emptied, so no other text is
        // offered.
        if (!old || !old[0])
            memset(gSaveDescription, 0, sizeof gSaveDescription);
        EntryEnd d = RunSaveEntry(SAVE_DESCRIPTION_MAX, false, SAVE_DESCRIPTION, gSaveDescription);
        if (d == ENTRY_DROPPED || d == ENTRY_CANCELLED) {
            if (d == ENTRY_DROPPED)
                DropSelection();
            return;
        }
        memset(gSaveDescription, 0, sizeof gSaveDescription);
        memcpy(gSaveDescription, gEntryBuffer, strnlen(gEntryBuffer, SAVE_DESCRIPTION_MAX));
    }
    WriteNamedSave(entry, name);
}

// Writes under a fixed name without asking, so each quick save replaces the last one of its kind.
// A running campaign takes precedence over the e-mail flag. On failure the digest stays as it was
// and the game still counts as changed.
bool QuickSaveGame() {
    int kind = gCampaignRunning ? SAVE_KIND_CAMPAIGN : gStart.emailGame ? SAVE_KIND_EMAIL : SAVE_KIND_GAME;
    gLoadSave.fileKind = uint8_t(kind);
    // An e-mail game keeps its slots' verifiers in the quick save too, so no turn is played unguarded.
    char name[PATH_SIZE], path[PATH_SIZE];
    snprintf(name, sizeof name, "%s%s",
             GetText(TEXT_GUI, kind == SAVE_KIND_CAMPAIGN ? GUI_QUICKCAMPAIGN_NAME : GUI_QUICKSAVE_NAME),
             gSaveExtensions[kind]);
    if (!IsBareFileName(name) || !MakeSavePath(name, path))
        return false;
    if (!SaveGame(path, kind == SAVE_KIND_CAMPAIGN, kind == SAVE_KIND_EMAIL))
        return false;
    NoteGameSaved();
    return true;
}

static void QuickSaveSeam() { QuickSaveGame(); }

// ---- loading -----------------------------------------------------------------------------------

// An e-mail file replaces the running game only once the password of the slot whose turn follows
// was typed: a refused one leaves the game and its passwords as they were.
static bool AdmitEmailFile() {
    int slot = ResumeSlotOf(StagedPlayers(), nullptr);
    SidePassword kept[MAX_PLAYERS];
    memcpy(kept, gSidePasswords, sizeof kept);
    memcpy(gSidePasswords, StagedPasswords(), sizeof gSidePasswords);
    SetGameMode(GAME_MODE_START_SCREEN, true);
    gStart.emailGame = 1;
    bool admitted = CheckSlotPassword(slot);
    // A slot's first opening chose its password: the installed file's entries must not undo that.
    SidePassword chosen = gSidePasswords[slot];
    memcpy(gSidePasswords, kept, sizeof gSidePasswords);
    // sodium_memzero is used because a plain memset on a buffer about to go out of scope may be
    // optimized away.
    sodium_memzero(kept, sizeof kept);
    if (!admitted) {
        DropStagedGame();
        gStart.emailGame = 0;
        RequestRedraw(true);
        sodium_memzero(&chosen, sizeof chosen);
        return false;
    }
    LoadStagedGame(true);
    gSidePasswords[slot] = chosen;
    sodium_memzero(&chosen, sizeof chosen);
    FindResumePlayer();
    return true;
}

// The file is staged first and installed later, so the failure and refusal returns come before the
// running game is replaced. An e-mail file is installed inside AdmitEmailFile, the other kinds
// here.
static void LoadSelectedGame() {
    const char* name = EntryFile(gLoadSave.selection);
    char path[PATH_SIZE];
    if (!name || !MakeSavePath(name, path))
        return;
    bool email = SaveFileKindIsEmail();
    bool loaded = StageGameFile(path, email);
    RequestRedraw(false);
    if (!loaded) {
        // The running game is untouched; the player is told which file and why.
        char text[PANEL_TEXT_SIZE];
        snprintf(text, sizeof text, "The saved game \"%s\" could not be loaded.\n\n%s", name,
                 gLoadRefusal[0] ? gLoadRefusal : "The file could not be read.");
        ShowMessage(text);
        return;
    }
    if (email && !AdmitEmailFile())
        return;
    if (!email)
        LoadStagedGame(false);
    ResetComputerOpponent(); // what the computer carried from turn to turn belongs to the game left
    NoteGameInPlay(true);
    // The digest must be taken after the game is installed; taken earlier it would describe the
    // game that was left.
    NoteGameSaved();
    if (email) {
        // An e-mail game goes straight into the next player's turn; on -1 a new round is started
        // instead.
        if (StartNextPlayerTurn(false) == -1)
            StartNewRound(true, false);
        return;
    }
    if (gEditorActive) { // the loaded game's hexes and forces to edit
        SetGameMode(GAME_MODE_EDITOR_HEX_FLAGS, true);
        return;
    }
    if (gCampaignPurchasePhase) {
        SetGameMode(GAME_MODE_ARMY, true);
        return;
    }
    RedrawMapObjects(false, true);
    SetGameMode(GAME_MODE_MAP, true);
}

// ---- clicks and hover --------------------------------------------------------------------------

static void ShowSelectedDescription() {
    memset(gSaveDescription, 0, sizeof gSaveDescription);
    if (const char* d = gLoadSave.files[gLoadSave.selection].description)
        memcpy(gSaveDescription, d, strnlen(d, SAVE_DESCRIPTION_SIZE - 1));
    MarkSelectedRow();
    RedrawRows();
    RedrawHotspot(SAVE_DESCRIPTION);
}

static void ClickSaveListRow() {
    int row = gActiveButton;
    int entry = gLoadSave.top + row;
    if (row < 0 || row >= SAVE_LIST_ROWS || entry >= gLoadSave.count)
        return;
    int old = gLoadSave.selection;
    uint32_t now = PlatformTimeMs();
    // The unsigned difference stays right when the millisecond clock wraps: a click at 4294967200
    // followed by one at 100 gives 196, still under 500. The entry must match too, so fast clicks
    // on two rows are not a double click.
    bool twice = entry == old && now - gLoadSave.lastRowClick < DOUBLE_CLICK_MS;
    gLoadSave.lastRowClick = now;
    gLoadSave.selection = int16_t(entry);
    SetButtonActive(SAVE_OK, true);
    RedrawHotspot(SAVE_OK);
    ShowSelectedDescription();
    if (gLoadSave.saving) {
        // While saving, the new-file row or a newly chosen row opens the name entry. Another click
        // on the same existing row, however late, saves under its present name, with MayReplace
        // still asking.
        if (entry == 0 || entry != old)
            SaveUnderNewName();
        else if (const char* name = EntryFile(entry))
            WriteNamedSave(entry, name);
    } else if (twice) {
        LoadSelectedGame();
    }
}

// When saving, OK leads through the name entry even for an existing file, unlike a second click on
// its row.
static void PressLoadSaveOk() {
    if (gLoadSave.selection < 0)
        return;
    if (!gLoadSave.saving) {
        LoadSelectedGame();
        return;
    }
    int row = gLoadSave.selection - gLoadSave.top;
    if (row >= 0 && row < SAVE_LIST_ROWS)
        gActiveButton = int16_t(row);
    SaveUnderNewName();
}

// The old highlight is put back; a row gets the highlight bar, a button its frame.
static void MoveHighlight(const Hotspot* list, int rows, int buttonFirst, int buttonLast) {
    int now = gActiveButton;
    if (now == gLoadSave.lastHover)
        return;
    int old = gLoadSave.lastHover;
    // Stored before any redraw, because the row printers compare against it to choose their
    // colour.
    gLoadSave.lastHover = int16_t(now);
    if (old >= 0 && (old < rows || (old >= buttonFirst && old <= buttonLast)))
        RedrawHotspot(old);
    if (now >= 0 && now < rows && (list[now].flags & HOTSPOT_VISIBLE)) {
        // Kept inside the entry, so redrawing the entry takes it away again.
        const Hotspot& h = list[now];
        DrawTarget row = {h.left, h.top, h.right, h.bottom, gBackBuffer};
        DrawShape(&row, &gGameFunctionShapes, ROW_HIGHLIGHT_FRAME, 0, 0);
        // The bar was drawn over the row's text, so the text is printed once more on top of it.
        if (list[now].drawAfter)
            list[now].drawAfter(now);
    } else if (now >= buttonFirst && now <= buttonLast) {
        DrawButtonHighlight();
    }
}

static void HoverLoadSaveScreen() {
    if (gActiveButton == gLoadSave.lastHover)
        return;
    MoveHighlight(sLoadSaveList, SAVE_LIST_ROWS, SAVE_OK, SAVE_CANCEL);
    ShowHotspotHelp();
}

// ---- the in-game menu --------------------------------------------------------------------------

static const int MENU_ITEM_BOXES[MENU_ITEMS] = {261, 259, 260, 262};

static void ClearMenuItem(int index);
static void PrintMenuItem(int index);
static void ClickGameMenuRow();
static void RunGameMenuChoice();
static void CancelGameMenu();
static void HoverGameMenu();

// An item is given by its top left corner alone: 426, 207 spans to 577, 226.
#define MENU_ITEM(left, top, text)                                                                                     \
    {                                                                                                                  \
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER, left, top, int16_t((left) + 151), \
            int16_t((top) + 19), -1, text, 0, ClearMenuItem, PrintMenuItem, ClickGameMenuRow, nullptr, HoverGameMenu   \
    }

// The order is that of the GAME_MENU_ indices: new game, load, save, leave, then OK, Cancel and
// the screen. A clicked item's index is stored as the choice and switched on in RunGameMenuChoice.
static Hotspot sGameMenuList[] = {
    MENU_ITEM(426, 207, 239),
    MENU_ITEM(215, 207, 236),
    MENU_ITEM(215, 242, 235),
    MENU_ITEM(426, 242, 169),
    {HOTSPOT_GREYED | HOTSPOT_VISIBLE, 501, 287, 526, 322, 98, -1, 0, nullptr, nullptr, RunGameMenuChoice, nullptr,
     HoverGameMenu},
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 540, 287, 565, 322, 88, -1, 0, nullptr, nullptr, CancelGameMenu, nullptr,
     HoverGameMenu},
    {HOTSPOT_ACTIVE, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HoverGameMenu},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sGameMenuList / sizeof sGameMenuList[0] == GAME_MENU_SCREEN + 2, "one name per entry");

static void ClearMenuItem(int index) { ClearTextBox(MENU_ITEM_BOXES[index]); }

static void PrintMenuItem(int index) {
    const Hotspot& h = sGameMenuList[index];
    if (h.text < 0)
        return;
    bool lit = index == gLoadSave.lastHover || (h.flags & HOTSPOT_CHECKED);
    // Grey wins over the highlight, so an item switched off for this kind of game does not light
    // up under the mouse.
    SelectTextColor((h.flags & HOTSPOT_GREYED) ? COLOUR_GREY : lit ? COLOUR_BRIGHT_YELLOW : COLOUR_LIGHT_GREEN);
    PrintXY(h.left + 19, h.top + 2, &gScreenTarget, "%s", GetText(TEXT_GUI, h.text));
    SelectTextColor(COLOUR_LIGHT_GREEN);
}

// The picture is composed on each entry, but the choice is reset only on a fresh opening. Coming
// back from a question or message keeps the item checked and OK live.
static void InitGameMenu() {
    SetHotspotList(sGameMenuList);
    gLoadSave.lastHover = -1;
    // The screen that opened the menu, whole (the map screen with its button column), under the panel.
    RequestRedraw(false);
    DrawScreenUnder(gMenuReturnMode);
    DrawShape(&gScreenTarget, &gGameFunctionShapes, MENU_PANEL_FRAME, 194, 184);
    gDirtyOverflow = 1;
    SaveScreen();
    if (ReturningFromOverlay() || gLastGameMode == GAME_MODE_MESSAGE_PANEL)
        return;
    gLoadSave.menuChoice = -1;
    gLoadSave.lastMenuItem = -1;
    SetButtonActive(GAME_MENU_OK, false);
    // The list is static and keeps its flags between openings, so the last choice would still show
    // as checked.
    for (int i = 0; i < MENU_ITEMS; i++)
        sGameMenuList[i].flags &= ~HOTSPOT_CHECKED;
    // A network game is saved and loaded by nobody; an e-mail game is saved only by END TURN.
    SetButtonActive(GAME_MENU_LOAD, !gMultiPlayerActive);
    SetButtonActive(GAME_MENU_SAVE, !gMultiPlayerActive && !gStart.emailGame);
    RequestRedraw(false);
}

static void DrawGameMenu() {
    RestoreScreen();
    gFullRedraw = 0;
    DrawHotspotList(sGameMenuList);
}

static void CancelGameMenu() {
    RequestRedraw(false);
    SetGameMode(gMenuReturnMode, true);
}

// Runs the stored choice, from OK or from a double click. A choice of -1 matches no case and does
// nothing, and a declined question leaves the menu open.
static void RunGameMenuChoice() {
    switch (gLoadSave.menuChoice) {
    case GAME_MENU_NEW_GAME:
        if (!ConfirmLeavingGame(GUI_LEAVE_UNSAVED))
            break;
        // In a network game the question above does not come up, as GameChangedSinceSave answers
        // false there. The others are told of the departure before the mode changes, and the
        // player goes to the multiplayer setup instead of the start screen.
        if (gMultiPlayerActive) {
            CallSeam(gSeams.sendPlayerQuit, false);
            gStayInSession = 1;
            SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, true);
        } else {
            SetGameMode(GAME_MODE_START_SCREEN, true);
        }
        break;
    case GAME_MENU_LOAD: SetGameMode(GAME_MODE_LOAD_GAME, true); break;
    case GAME_MENU_SAVE: SetGameMode(GAME_MODE_SAVE_GAME, true); break;
    case GAME_MENU_LEAVE:
        // This question is put whether or not the game changed, unlike the one for a new game.
        if (AskYesNo(GetText(TEXT_GUI, GUI_LEAVE_GAME_QUESTION), true)) {
            if (gMultiPlayerActive)
                CallSeam(gSeams.sendPlayerQuit, false);
            endgame(__LINE__, "LoadSave");
        } else {
            RequestRedraw(true);
        }
        break;
    }
}

static void ClickGameMenuRow() {
    int item = gActiveButton;
    if (item < 0 || item >= MENU_ITEMS)
        return;
    uint32_t now = PlatformTimeMs();
    // The first click only selects and wakes OK; a second one on the same item within 500 ms also
    // runs it. Opening the menu sets lastMenuItem to -1, so a click from an earlier opening cannot
    // make a pair.
    bool twice = item == gLoadSave.lastMenuItem && now - gLoadSave.lastMenuClick < DOUBLE_CLICK_MS;
    gLoadSave.lastMenuItem = int16_t(item);
    gLoadSave.lastMenuClick = now;
    gLoadSave.menuChoice = int16_t(item);
    SetButtonActive(GAME_MENU_OK, true);
    // Exactly one item stays checked. All are redrawn, so the mark leaves the old item as it
    // appears on the new one.
    for (int i = 0; i < MENU_ITEMS; i++) {
        Hotspot& h = sGameMenuList[i];
        h.flags = uint16_t(i == item ? h.flags | HOTSPOT_CHECKED : h.flags & ~HOTSPOT_CHECKED);
        RedrawHotspot(i);
    }
    RedrawHotspot(GAME_MENU_OK);
    if (twice)
        RunGameMenuChoice();
}

static void HoverGameMenu() { MoveHighlight(sGameMenuList, MENU_ITEMS, GAME_MENU_OK, GAME_MENU_CANCEL); }

// Three modes share one set of functions, and InitLoadSaveScreen tells them apart by gGameMode.
// The quick save and the quit question are also hung into gSeams, where callers reach them without
// knowing this screen.
void RegisterLoadSaveScreens() {
    for (int mode : {GAME_MODE_SAVE_GAME, GAME_MODE_LOAD_GAME, GAME_MODE_SAVE_SCENARIO}) {
        RegisterGameMode(mode, InitLoadSaveScreen, DrawLoadSaveScreen, CancelLoadSaveScreen, PreGameProc);
        gModeTable[mode].command = SaveListCommand;
    }
    RegisterGameMode(GAME_MODE_GAME_MENU, InitGameMenu, DrawGameMenu, CancelGameMenu, nullptr);
    gModeTable[GAME_MODE_GAME_MENU].overlay = DrawGameMenu;
    gSeams.quickSaveGame = QuickSaveSeam;
    gSeams.confirmQuit = ConfirmQuitSeam;
}
