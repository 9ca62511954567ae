// FileDialog.cpp -- the Open and Save dialogs as a modal of the toolkit: folder list, name entry, OK and Cancel
#include "engine/FileDialog.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Hotspot.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

char gDialogFolder[PATH_SIZE] = ".";

struct FileKind {
    const char* saveTitle;
    const char* openTitle;
    const char* extension;
    const char* pattern;
};
static const FileKind FILE_KINDS[5] = {
    {"Save Map File", "Open Map File", "MAP", "*.map"},
    {"Save Scenario File", "Open Scenario File", "SCN", "*.scn"},
    {"Save Equipment File", "Open Equipment File", "EQP", "*.eqp"},
    {"Save Text File?", "Open Text File", "TXT", "*.txt"},
    {"Save Campaign File", "Open Campaign File", "CAM", "*.cam"},
};

enum { DIALOG_ENTRIES = 256, DIALOG_ROWS = 14, ROW_HEIGHT = 18, TYPED_NAME_MAX = 100 };
enum { ACT_NONE, ACT_ROW, ACT_UP, ACT_DOWN, ACT_OK, ACT_CANCEL };
enum { BOX_L = 200, BOX_T = 90, BOX_R = 600, BOX_B = 510, LIST_L = 215, LIST_R = 585, LIST_T = 140 };

static FolderEntry sEntries[DIALOG_ENTRIES];
static int sFolderCount, sEntryCount; // folders first, then files; item 0 is ".."
static int sFirstItem;
static int sAction, sActionRow;
static const char* sTitle;
static const char* sStatus = "";
static bool sDialogDrawn;
static char sShownName[ENTRY_BUFFER_SIZE];

static void ClickRow() {
    sAction = ACT_ROW;
    sActionRow = gActiveButton;
}
static void ClickUp() { sAction = ACT_UP; }
static void ClickDown() { sAction = ACT_DOWN; }
static void ClickOk() { sAction = ACT_OK; }
static void ClickCancel() { sAction = ACT_CANCEL; }

static SurfaceRect ButtonRect(int i) {
    static const SurfaceRect RECTS[4] = {{215, 400, 275, 420}, {285, 400, 345, 420}, {395, 475, 485, 500}, {495, 475, 585, 500}};
    return RECTS[i];
}

static Hotspot sDialogList[DIALOG_ROWS + 5];

static void BuildHotspots() {
    for (int r = 0; r < DIALOG_ROWS; r++)
        sDialogList[r] = {HOTSPOT_ACTIVE, LIST_L, int16_t(LIST_T + r * ROW_HEIGHT), LIST_R - 1,
                          int16_t(LIST_T + (r + 1) * ROW_HEIGHT - 1), -1, -1, 0, nullptr, nullptr, ClickRow, nullptr, nullptr};
    void (*clicks[4])() = {ClickUp, ClickDown, ClickOk, ClickCancel};
    for (int i = 0; i < 4; i++) {
        SurfaceRect b = ButtonRect(i);
        sDialogList[DIALOG_ROWS + i] = {HOTSPOT_ACTIVE, int16_t(b.left), int16_t(b.top), int16_t(b.right - 1),
                                        int16_t(b.bottom - 1), -1, -1, 0, nullptr, nullptr, clicks[i], nullptr, nullptr};
    }
    sDialogList[DIALOG_ROWS + 4] = {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}

static int ItemCount() { return 1 + sEntryCount; }

// The name shown for item i: "..", a folder in brackets, or a file.
static void ItemLabel(int i, char* out, size_t size) {
    if (i == 0)
        snprintf(out, size, "..");
    else if (i - 1 < sFolderCount)
        snprintf(out, size, "[%s]", sEntries[i - 1].name);
    else
        snprintf(out, size, "%s", sEntries[i - 1].name);
}

static void LoadFolder(const char* pattern) {
    FreeFolderList(sEntries, sEntryCount);
    sFolderCount = ListFolder(sEntries, DIALOG_ENTRIES, gDialogFolder, "*.*", true);
    int files = ListFolder(sEntries + sFolderCount, DIALOG_ENTRIES - sFolderCount, gDialogFolder, pattern, false);
    // A folder whose name ends like the pattern is no file.
    int kept = 0;
    for (int i = 0; i < files; i++) {
        FolderEntry& e = sEntries[sFolderCount + i];
        if (e.attributes & ATTR_FOLDER) {
            FreeFolderList(&e, 1);
            continue;
        }
        if (kept != i) {
            sEntries[sFolderCount + kept] = e;
            e.name = e.description = nullptr;
        }
        kept++;
    }
    sEntryCount = sFolderCount + kept;
    sFirstItem = 0;
}

// gDialogFolder := the real path of folder, ending in '/'; false (unchanged) when it is no folder.
static bool SetFolder(const char* folder) {
    char real[PATH_MAX];
    struct stat st;
    if (!realpath(folder, real) || stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    size_t n = strlen(real);
    bool slash = n > 0 && real[n - 1] == '/';
    if (n + (slash ? 0 : 1) >= PATH_SIZE)
        return false;
    memcpy(gDialogFolder, real, n);
    if (!slash)
        gDialogFolder[n++] = '/';
    gDialogFolder[n] = 0;
    return true;
}

static void DrawDialog() {
    DrawBoxFrame(BOX_L, BOX_T, BOX_R, BOX_B);
    FillRectColor(BOX_L + 4, BOX_T + 4, BOX_R - 4, BOX_B - 4, 0);
    SelectTextColor(9);
    PrintXY(LIST_L, BOX_T + 10, &gScreenTarget, "%s", sTitle);
    SelectTextColor(0);
    DrawTarget folderLine = {LIST_L, BOX_T + 28, LIST_R, BOX_T + 42, gBackBuffer};
    PrintXY(0, 0, &folderLine, "%s", gDialogFolder);
    for (int r = 0; r < DIALOG_ROWS && sFirstItem + r < ItemCount(); r++) {
        char label[PATH_SIZE + 2];
        ItemLabel(sFirstItem + r, label, sizeof label);
        DrawTarget row = {LIST_L, LIST_T + r * ROW_HEIGHT, LIST_R, LIST_T + (r + 1) * ROW_HEIGHT - 1, gBackBuffer};
        PrintXY(2, 2, &row, "%s", label);
    }
    static const char* const LABELS[4] = {"Up", "Down", "OK", "Cancel"};
    for (int i = 0; i < 4; i++) {
        SurfaceRect b = ButtonRect(i);
        DrawBoxFrame(b.left, b.top, b.right, b.bottom);
        PrintCentered(b.left, b.top + 3, b.right, b.bottom, &gScreenTarget, "%s", LABELS[i]);
    }
    PrintXY(LIST_L, 430, &gScreenTarget, "Name:");
    PrintXY(LIST_L, 455, &gScreenTarget, "%s", sStatus);
}

static void DrawNameField(const char* text) {
    DrawBoxFrame(265, 426, LIST_R, 448);
    FillRectColor(267, 428, LIST_R - 2, 446, 0);
    DrawTarget field = {270, 430, LIST_R - 4, 444, gBackBuffer};
    PrintTextWithCaret(0, text, &field);
}

// The entry's field callback: draws the whole dialog again after a full frame.
static void RedrawDialog(const char* text) {
    if (gRedrawNeeded) {
        DrawFrame();
        sDialogDrawn = false;
    }
    if (!sDialogDrawn) {
        DrawDialog();
        sDialogDrawn = true;
        sShownName[0] = 1; // forces the field
    }
    if (strcmp(text, sShownName) != 0) {
        DrawNameField(text);
        snprintf(sShownName, sizeof sShownName, "%s", text);
    }
}

// out := the chosen file's full path, or a refusal in sStatus.
static bool AcceptName(const char* name, const FileKind& kind, bool save, char* out) {
    if (!IsBareFileName(name)) {
        sStatus = "Not a valid file name";
        return false;
    }
    char file[PATH_SIZE];
    char ext[8];
    size_t e = 0;
    for (const char* p = kind.extension; *p && e + 1 < sizeof ext; p++)
        ext[e++] = char(tolower(uint8_t(*p)));
    ext[e] = 0;
    // Our files carry lower-case extensions, as the lists' patterns expect.
    int n = strchr(name, '.') ? snprintf(file, sizeof file, "%s%s", gDialogFolder, name)
                              : snprintf(file, sizeof file, "%s%s.%s", gDialogFolder, name, ext);
    if (n < 0 || n >= FILE_DIALOG_PATH_SIZE) {
        sStatus = "The name is too long";
        return false;
    }
    if (save) {
        snprintf(out, FILE_DIALOG_PATH_SIZE, "%s", file);
        return true;
    }
    char found[PATH_SIZE];
    struct stat st;
    if (!ResolveDataPath(file, found, sizeof found) || stat(found, &st) != 0 || !S_ISREG(st.st_mode) ||
        strlen(found) >= size_t(FILE_DIALOG_PATH_SIZE)) {
        sStatus = "No such file";
        return false;
    }
    snprintf(out, FILE_DIALOG_PATH_SIZE, "%s", found);
    return true;
}

static bool RunFileDialog(char* out, int kind, bool save) {
    if (!out)
        return false;
    out[0] = 0;
    if (kind < FILE_KIND_MAP || kind > FILE_KIND_CAMPAIGN)
        return false;
    const FileKind& k = FILE_KINDS[kind - 1];
    sTitle = save ? k.saveTitle : k.openTitle;
    sStatus = "";
    if (!SetFolder(gDialogFolder) && !SetFolder("."))
        return false;
    BuildHotspots();
    LoadFolder(k.pattern);
    char name[TYPED_NAME_MAX + 1] = "";
    bool chosen = false;
    for (;;) {
        sAction = ACT_NONE;
        sDialogDrawn = false;
        bool alive = EnterText(TYPED_NAME_MAX, false, name, RedrawDialog);
        // The entry holds at most TYPED_NAME_MAX characters.
        memcpy(name, gEntryBuffer, sizeof name - 1);
        name[sizeof name - 1] = 0;
        if (!alive || gEntryCancelled)
            break;
        if (gEntryClicked) {
            Hotspot* screenList = gHotspotList;
            SetHotspotList(sDialogList);
            ReplayTextEntryClick();
            SetHotspotList(screenList);
        } else {
            sAction = ACT_OK;
        }
        if (sAction == ACT_CANCEL)
            break;
        if (sAction == ACT_OK && AcceptName(name, k, save, out)) {
            chosen = true;
            break;
        }
        if (sAction == ACT_UP)
            sFirstItem = sFirstItem > DIALOG_ROWS ? sFirstItem - DIALOG_ROWS : 0;
        if (sAction == ACT_DOWN && sFirstItem + DIALOG_ROWS < ItemCount())
            sFirstItem += DIALOG_ROWS;
        int item = sFirstItem + sActionRow;
        if (sAction == ACT_ROW && item < ItemCount()) {
            sStatus = "";
            if (item <= sFolderCount) {
                // Folders change only through the list, ".." included.
                char next[PATH_SIZE * 2];
                snprintf(next, sizeof next, "%s%s", gDialogFolder, item == 0 ? ".." : sEntries[item - 1].name);
                if (SetFolder(next))
                    LoadFolder(k.pattern);
            } else {
                snprintf(name, sizeof name, "%s", sEntries[item - 1].name);
            }
        }
    }
    FreeFolderList(sEntries, sEntryCount);
    sEntryCount = sFolderCount = 0;
    if (!chosen)
        out[0] = 0;
    RequestRedraw(true);
    return chosen;
}

bool ChooseOpenFile(const void* owner, char* out, int kind) { return RunFileDialog(out, kind, false); }

bool ChooseSaveFile(const void* owner, char* out, int kind) { return RunFileDialog(out, kind, true); }
