// CampaignChoice.cpp -- the campaign choice screen (mode 23): the .cam files of the scenario folder and the start
#include "screens/CampaignChoice.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "platform/Memory.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "world/Campaign.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>

// Lets the player pick a campaign from the .cam files in the scenario folder, set two prestige
// percentages and start it. Entering the screen reads and sorts the files into gCampaignChoice,
// whose selection and first row are positions in that sorted list; the row, description and hover
// routines all work from it. The list owns its title and description texts, so it is freed on
// leaving, before being read again and once a chosen campaign has loaded. Starting copies the file
// name into the progress record before the list goes. Files that cannot be used are collected with
// their reasons and reported in one message.
CampaignChoiceState gCampaignChoice;

enum {
    BACKGROUND_FRAME = 0,
    ROW_HIGHLIGHT_FRAME = 1,
    MARKER_0_FRAME = 8,
    MARKER_1_FRAME = 7,
    DESCRIPTION_BOX = 97,
    HELP_BOX = 100,
};

static void PrintCampaignRow(int index);
static void DrawCampaignPercent(int index);
static void ClickCampaignRow();
static void ClickCampaignPercent();
static void ClickCampaignArrow();
// Fits the start routine to the click handler's type by dropping its result; failures have already
// been reported by then.
static void PressCampaignStart() { StartSelectedCampaign(); }
static void HoverCampaignChoice();

// Rows are 33 pixels apart, so row 5 runs from 36 + 165 = 201 to 228. PrintCampaignRow is the
// after-draw handler, which means that redrawing a row also prints its title and flag.
#define ROW(r)                                                                                                         \
    {                                                                                                                  \
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 33, int16_t(36 + 33 * (r)), 299,                        \
            int16_t(63 + 33 * (r)), 155, -1, 0, nullptr, PrintCampaignRow, ClickCampaignRow, nullptr,                  \
            HoverCampaignChoice                                                                                        \
    }
#define ENTRY(flags, l, t, r, b, pic, text, after, click)                                                              \
    { uint16_t(flags), l, t, r, b, pic, text, 0, nullptr, after, click, nullptr, HoverCampaignChoice }

constexpr uint16_t BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
constexpr uint16_t SHOWN = HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER;

// Must stay in the order of the entry names. The six rows come first because their hotspot index
// doubles as the row number, and the first percentage's entries come before the second's because
// ClickCampaignPercent tells them apart by position.
static Hotspot sCampaignChoiceList[] = {
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    ROW(5),
    ENTRY(SHOWN, 77, 474, 117, 500, 154, 333, DrawCampaignPercent, nullptr),
    ENTRY(BUTTON, 89, 460, 107, 470, 110, 331, nullptr, ClickCampaignPercent),
    ENTRY(BUTTON, 89, 505, 107, 521, 109, 332, nullptr, ClickCampaignPercent),
    ENTRY(SHOWN, 77, 543, 117, 569, 154, 338, DrawCampaignPercent, nullptr),
    ENTRY(BUTTON, 89, 529, 107, 539, 110, 336, nullptr, ClickCampaignPercent),
    ENTRY(BUTTON, 89, 574, 107, 590, 109, 337, nullptr, ClickCampaignPercent),
    ENTRY(BUTTON, 272, 543, 297, 569, 88, 110, nullptr, LeaveCampaignScreen),
    ENTRY(HOTSPOT_VISIBLE | HOTSPOT_GREYED, 241, 543, 266, 569, 98, 161, nullptr, PressCampaignStart),
    ENTRY(BUTTON, 307, 36, 325, 46, 110, -1, nullptr, ClickCampaignArrow),
    ENTRY(BUTTON, 307, 212, 325, 228, 109, -1, nullptr, ClickCampaignArrow),
    ENTRY(HOTSPOT_GREYED, 0, 0, 799, 599, -1, 572, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sCampaignChoiceList / sizeof sCampaignChoiceList[0] == CAMPAIGN_ENTRIES + 1, "one name per entry");

// Frees the texts of the entries in use and clears each entry, so that a second call finds a count
// of 0 and does nothing. Pointers obtained from SelectedCampaign are invalid afterwards.
void FreeCampaignList() {
    for (int i = 0; i < gCampaignChoice.count; i++) {
        TrackedFree(gCampaignChoice.list[i].title);
        TrackedFree(gCampaignChoice.list[i].description);
        gCampaignChoice.list[i] = {};
    }
    gCampaignChoice.count = 0;
}

char gCampaignsLeftOut[CAMPAIGN_LEFT_OUT_SIZE];
// The 64 spare bytes are for the heading that InitCampaignScreen puts before the list.
static_assert(CAMPAIGN_LEFT_OUT_SIZE + 64 <= PANEL_TEXT_SIZE, "the list of campaigns left out fits one message");

// Adds a line "file: why" to the campaigns left out; a line that would not fit is dropped.
static void LeaveCampaignOut(const char* name) {
    char line[LOAD_REPORT_SIZE];
    size_t named = strlen(name);
    if (gLoadRefusal[0] && strncmp(gLoadRefusal, name, named) == 0 && gLoadRefusal[named] == ':')
        snprintf(line, sizeof line, "%s", gLoadRefusal);
    else if (gLoadRefusal[0])
        snprintf(line, sizeof line, "%.60s: its description %.400s", name, gLoadRefusal);
    else
        snprintf(line, sizeof line, "%s: its description text is missing or cannot be read", name);
    size_t used = strlen(gCampaignsLeftOut);
    // The 2 covers the line break and the closing zero. The whole line is tested beforehand, so
    // the message never ends in half a reason.
    if (used + strlen(line) + 2 < sizeof gCampaignsLeftOut)
        snprintf(gCampaignsLeftOut + used, sizeof gCampaignsLeftOut - used, "\n%s", line);
}

// Reads the folder into a fresh list and returns how many campaigns can be used. The order is the
// one in which the folder gave the files; the caller sorts afterwards.
int ListCampaigns() {
    FreeCampaignList();
    gCampaignsLeftOut[0] = 0;
    static FolderEntry files[CAMPAIGN_LIST_SIZE];
    int found = ListFolder(files, CAMPAIGN_LIST_SIZE, gScenarioFolder, "*.cam", false);
    if (found == 0)
        DebugPrint("ERROR : No *.cam files in current directory!\n");
    for (int i = 0; i < found; i++) {
        const char* name = files[i].name;
        if (!name)
            continue;
        // Clears the previous file's refusal, which LeaveCampaignOut would otherwise report
        // against this one.
        ClearLoadReport();
        char path[PATH_SIZE];
        // The progress record keeps the name in 25 bytes: a longer one could not be found again.
        bool listed = strlen(name) < CAMPAIGN_FILE_NAME_SIZE && MakeScenarioPath(name, path);
        if (!listed)
            RefuseFile(name, "its name is longer than %d characters", CAMPAIGN_FILE_NAME_SIZE - 1);
        // The tests run from left to right and stop at the first failure, so the text is loaded
        // only for a campaign file that was accepted, and the recorded reason belongs to the step
        // that failed.
        if (!listed || !LoadCampaignFile(path) || !LoadCampaignText(path)) {
            LeaveCampaignOut(name);
            continue;
        }
        CampaignListEntry& e = gCampaignChoice.list[gCampaignChoice.count++];
        // Only the pointers are stored, and FreeCampaignList frees them later. The file name is
        // copied instead, because the folder list that holds it is freed at the end of this
        // routine.
        e.title = gCampaignTitle;
        e.description = gCampaignDescription;
        snprintf(e.fileName, sizeof e.fileName, "%s", name);
        e.nation = gCampaign.nation;
    }
    FreeFolderList(files, found);
    // Reasons for the files left out are already in gCampaignsLeftOut, so the last one must not
    // remain as if it concerned a later load.
    ClearLoadReport();
    return gCampaignChoice.count;
}

// A bubble sort by file name, not by title. strcmp compares bytes, so on ASCII names capitals come
// before small letters. Swapping whole entries moves the text pointers with their names. Sort
// before anything is selected, since the selection is a position.
void SortCampaignList() {
    for (int i = 0; i + 1 < gCampaignChoice.count; i++)
        for (int j = 0; j + 1 < gCampaignChoice.count - i; j++)
            if (strcmp(gCampaignChoice.list[j].fileName, gCampaignChoice.list[j + 1].fileName) > 0) {
                CampaignListEntry t = gCampaignChoice.list[j];
                gCampaignChoice.list[j] = gCampaignChoice.list[j + 1];
                gCampaignChoice.list[j + 1] = t;
            }
}

// Returns nullptr for a selection of -1 or one past the end, so callers need just one test for
// nothing chosen.
static const CampaignListEntry* SelectedCampaign() {
    int chosen = gCampaignChoice.selection;
    return chosen >= 0 && chosen < gCampaignChoice.count ? &gCampaignChoice.list[chosen] : nullptr;
}

// The index is the hotspot's and equals the row, as the rows come first in the list. The selected
// row is printed dark, and the colour is set back before the flag is drawn.
static void PrintCampaignRow(int index) {
    int entry = gCampaignChoice.firstRow + index;
    if (entry < 0 || entry >= gCampaignChoice.count)
        return;
    const Hotspot& h = sCampaignChoiceList[index];
    const CampaignListEntry& e = gCampaignChoice.list[entry];
    SelectTextColor(entry == gCampaignChoice.selection ? COLOUR_DARK_GREEN : COLOUR_LIGHT_GREEN);
    // A campaign without a title shows its file name, so the row is never blank.
    PrintXY(h.left + 11, h.top + 7, &gScreenTarget, "%s", e.title ? e.title : e.fileName);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    if (e.nation >= 1 && e.nation <= CAMPAIGN_NATIONS)
        DrawShape(&gScreenTarget, &gFlagShapes, e.nation - 1, h.left - 25, h.top + 5);
}

// Sets each row's flags from the list before redrawing it. Rows past the end of a short list
// become invisible and cannot be clicked.
static void DrawCampaignRows() {
    for (int r = 0; r < CAMPAIGN_ROWS; r++) {
        Hotspot& h = sCampaignChoiceList[r];
        int entry = gCampaignChoice.firstRow + r;
        bool shown = entry < gCampaignChoice.count;
        h.flags = uint16_t(shown ? (h.flags | HOTSPOT_ACTIVE | HOTSPOT_VISIBLE)
                                 : (h.flags & ~(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE)));
        if (shown && entry == gCampaignChoice.selection)
            h.flags |= HOTSPOT_CHECKED;
        else
            h.flags &= ~HOTSPOT_CHECKED;
        RedrawHotspot(r);
    }
}

static void DrawCampaignPercent(int index) {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(index == CAMPAIGN_PERCENT_0 ? 98 : 99, "%d",
                 int(gPrestigePercent[index == CAMPAIGN_PERCENT_0 ? 0 : 1]));
}

static void DrawCampaignDescription() {
    ClearTextBox(DESCRIPTION_BOX);
    const CampaignListEntry* e = SelectedCampaign();
    if (!e || !e->description)
        return;
    const TextBox& b = gTextBoxes[DESCRIPTION_BOX];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintScrolledText(gCampaignChoice.descriptionLine, e->description, &t, false);
}

// Paints the whole screen only on a full redraw; between those the handlers draw their own
// changes. The background must come first, as everything else lies on it.
static void DrawCampaignScreen() {
    if (!gFullRedraw)
        return;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, BACKGROUND_FRAME, 0, 0);
    DrawHotspotList(sCampaignChoiceList);
    gFullRedraw = 0;
    gDirtyOverflow = 1;
    // Runs after the general hotspot drawing to bring the row flags in line with the list as it
    // now stands.
    DrawCampaignRows();
    DrawCampaignDescription();
    DrawShape(&gScreenTarget, &gScenarioListShapes, MARKER_0_FRAME, 135, 474);
    DrawShape(&gScreenTarget, &gScenarioListShapes, MARKER_1_FRAME, 135, 543);
}

static void InitCampaignScreen() {
    SetHotspotList(sCampaignChoiceList);
    gCampaignChoice.hover = -1;
    gCampaignChoice.firstRow = 0;
    // A return from a wait, text entry or message keeps the list, selection and percentages.
    // Without this, closing the message about campaigns left out would read the folder again and
    // bring the same message back.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY ||
        gLastGameMode == GAME_MODE_MESSAGE_PANEL)
        return;
    gCampaignChoice.selection = -1;
    gCampaignChoice.descriptionLine = 0;
    ListCampaigns();
    SortCampaignList();
    for (int32_t& p : gPrestigePercent)
        p = 100;
    // Start stays inactive until ClickCampaignRow has chosen a campaign.
    SetListButtonActive(sCampaignChoiceList, CAMPAIGN_START, false);
    RequestRedraw(false);
    if (gCampaignsLeftOut[0]) {
        char text[PANEL_TEXT_SIZE];
        snprintf(text, sizeof text, "These campaigns were left out of the list:%s", gCampaignsLeftOut);
        ShowMessage(text);
    }
}

// The first click on a row selects it and shows its description from the top; a click on the row
// already selected starts the campaign.
static void ClickCampaignRow() {
    int entry = gCampaignChoice.firstRow + gActiveButton;
    if (gActiveButton < 0 || gActiveButton >= CAMPAIGN_ROWS || entry >= gCampaignChoice.count)
        return;
    if (entry == gCampaignChoice.selection) {
        StartSelectedCampaign();
        return;
    }
    gCampaignChoice.selection = int16_t(entry);
    gCampaignChoice.descriptionLine = 0;
    DrawCampaignDescription();
    DrawCampaignRows();
    SetButtonActive(CAMPAIGN_START, true);
    RedrawHotspot(CAMPAIGN_START);
}

static void ClickCampaignPercent() {
    int b = gActiveButton;
    // Relies on the entry order: everything up to CAMPAIGN_LOWER_0 belongs to the first
    // percentage, later buttons to the second. The number is redrawn only if the step changed it.
    int slot = b <= CAMPAIGN_LOWER_0 ? 0 : 1;
    int before = gPrestigePercent[slot];
    gPrestigePercent[slot] = StepPrestigePercent(before, b == CAMPAIGN_RAISE_0 || b == CAMPAIGN_RAISE_1);
    if (gPrestigePercent[slot] != before)
        RedrawHotspot(slot == 0 ? CAMPAIGN_PERCENT_0 : CAMPAIGN_PERCENT_1);
}

// Moves by one row and keeps the last page full. With 9 campaigns and 6 rows the first row stops
// at 3; with 4 campaigns the limit is -2, which the next test raises to 0.
void ScrollCampaignList(bool up) {
    int first = gCampaignChoice.firstRow + (up ? -1 : 1);
    if (!up && first > gCampaignChoice.count - CAMPAIGN_ROWS)
        first = gCampaignChoice.count - CAMPAIGN_ROWS;
    if (first < 0)
        first = 0;
    if (first != gCampaignChoice.firstRow) {
        gCampaignChoice.firstRow = int16_t(first);
        DrawCampaignRows();
    }
}

static void ClickCampaignArrow() { ScrollCampaignList(gActiveButton == CAMPAIGN_LIST_UP); }

static void HoverCampaignChoice() {
    int now = gActiveButton, old = gCampaignChoice.hover;
    if (now == old || now < 0 || now >= gHotspotCount)
        return;
    // Redrawing the entry left behind removes its highlight. The two percentage fields get no
    // highlight below, so they are passed over.
    if (old >= 0 && old != CAMPAIGN_PERCENT_0 && old != CAMPAIGN_PERCENT_1)
        RedrawHotspot(old);
    gCampaignChoice.hover = int16_t(now);
    const Hotspot& h = sCampaignChoiceList[now];
    if (now < 4 && (h.flags & HOTSPOT_VISIBLE))
        DrawShape(&gScreenTarget, &gScenarioListShapes, ROW_HIGHLIGHT_FRAME, h.left, h.top);
    else if ((now == CAMPAIGN_LEAVE || now == CAMPAIGN_START) && (h.flags & HOTSPOT_ACTIVE))
        DrawButtonHighlight();
    ClearTextBox(HELP_BOX);
    if (h.text >= 0)
        PrintTextBox(HELP_BOX, "%s", GetText(TEXT_GUI, h.text));
}

// Loads the chosen file again, because reading the folder left the campaign data of whichever file
// was loaded last. On false the list tells how far it got: still there if the file was refused,
// gone if StartCampaign failed.
bool LoadSelectedCampaign() {
    const CampaignListEntry* e = SelectedCampaign();
    if (!e)
        return false;
    memset(&gCampaignProgress, 0, sizeof gCampaignProgress);
    char path[PATH_SIZE];
    if (!MakeScenarioPath(e->fileName, path) || !LoadCampaignFile(path))
        return false;
    // The name must be copied before FreeCampaignList, since e points into the list that it
    // clears.
    snprintf(gCampaignProgress.campaignFile, CAMPAIGN_FILE_NAME_SIZE, "%s", e->fileName);
    FreeCampaignList();
    return StartCampaign();
}

// Prepares the players, then loads and starts the selected campaign. Outside a multi-player game,
// slot 0 becomes the human player and slot 1 the computer. Mission experience is cleared for every
// slot so that nothing carries over from an earlier game.
bool StartSelectedCampaign() {
    FillSurface(gBackBuffer, nullptr, 0);
    DrawShape(&gScreenTarget, &gStartBackgroundShapes, BACKGROUND_FRAME, 0, 0);
    if (!gMultiPlayerActive) {
        gPlayerTable[0].computer = 0;
        gPlayerTable[1].computer = 1;
    }
    for (PlayerSlot& s : gPlayerTable)
        memset(s.missionExperience, 0, sizeof s.missionExperience);
    // Emptied so that a refusal found after a failure comes from this attempt; if there is none,
    // the general message is shown.
    ClearLoadReport();
    if (LoadSelectedCampaign())
        return true;
    // The list stays when the file was refused; a scenario that failed leaves the list gone.
    ShowMessage(gLoadRefusal[0] ? gLoadRefusal : "The campaign could not be started.");
    gCampaignRunning = 0;
    // An empty list means there is nothing left to choose from here, so the player goes back to
    // the start screen. Otherwise a redraw brings the choice back over the plain background drawn
    // above.
    if (!gCampaignChoice.count)
        SetGameMode(GAME_MODE_START_SCREEN, true);
    else
        RequestRedraw(false);
    return false;
}

void LeaveCampaignScreen() {
    FreeCampaignList();
    SetGameMode(GAME_MODE_START_SCREEN, true);
}

void RegisterCampaignChoice() {
    RegisterGameMode(GAME_MODE_CAMPAIGN_CHOICE, InitCampaignScreen, DrawCampaignScreen, LeaveCampaignScreen,
                     PreGameProc);
}
