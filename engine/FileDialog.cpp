// FileDialog.cpp -- the Open and Save dialogs on the dialog toolkit: a fixed folder per kind, a list, a name
#include "engine/FileDialog.h"
#include "engine/Dialog.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

// Runs the modal Open and Save dialogs and hands back a full path. RunFileDialog picks the table
// row for the kind, puts a FileDialogState on its stack and passes it to RunDialog; FileDialogProc
// gets that state back through DlgUser at each event. FillList shows the folder's usable stems,
// and on OK the typed name goes through IsFileNameStem and PathOf before it is accepted. The
// caller's buffer is written with a path only at that last step, so refusals leave the dialog open
// with a status text.
struct FileKind {
    const char* saveTitle;
    const char* openTitle;
    const char* extension; // lower case, as our files carry it
    char* folder;
    char* otherFolder; // the switch's second folder, or nullptr
};
// Rows follow the FILE_KIND_ values from 1 to 5, so a kind indexes at kind - 1; a new kind needs
// its row in the same place.
static const FileKind FILE_KINDS[5] = {
    {"Save Map File", "Open Map File", "map", gScenarioFolder, nullptr},
    {"Save Scenario File", "Open Scenario File", "scn", gScenarioFolder, gUserScenarioFolder},
    {"Save Equipment File", "Open Equipment File", "eqp", gInstallFolder, nullptr},
    {"Save Text File", "Open Text File", "txt", gInstallFolder, gScenarioFolder},
    {"Save Campaign File", "Open Campaign File", "cam", gScenarioFolder, nullptr},
};

enum { FD_LIST = 100, FD_NAME = 101, FD_STATUS = 102, FD_FOLDER = 103, FD_SWITCH = 104, FD_LIST_MAX = 500 };

// Lives on RunFileDialog's stack while the dialog runs; out is the caller's buffer of
// FILE_DIALOG_PATH_SIZE bytes.
struct FileDialogState {
    const FileKind* kind;
    bool save;
    bool other; // the switch's folder is shown
    char* out;
};

bool IsFileNameStem(const char* name) {
    size_t n = name ? strlen(name) : 0;
    if (n == 0 || n > size_t(FILE_NAME_STEM_MAX))
        return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char above 127 may
    // be.
    for (size_t i = 0; i < n; i++)
        if (!isalnum(uint8_t(name[i])) && name[i] != '_')
            return false;
    return true;
}

static const char* ShownFolder(const FileDialogState* s) {
    return s->other && s->kind->otherFolder ? s->kind->otherFolder : s->kind->folder;
}

// The stems of the folder's files with the kind's extension, in any case.
static void FillList(Dialog* d, FileDialogState* s) {
    DlgReset(d, FD_LIST);
    // Static to keep the big array off the stack, so its contents are shared by all calls.
    static FolderEntry entries[FD_LIST_MAX];
    char pattern[16];
    snprintf(pattern, sizeof pattern, "*.%s", s->kind->extension);
    int n = ListFolder(entries, FD_LIST_MAX, ShownFolder(s), pattern, false);
    for (int i = 0; i < n; i++) {
        char stem[PATH_SIZE];
        snprintf(stem, sizeof stem, "%s", entries[i].name);
        // Only the last dot is cut: "a.b.map" becomes "a.b", which the stem test below then drops.
        if (char* dot = strrchr(stem, '.'))
            *dot = 0;
        // Lists just the names that OK would accept, so a file with a space or an overlong stem is
        // not shown.
        if (!(entries[i].attributes & ATTR_FOLDER) && IsFileNameStem(stem))
            DlgAdd(d, FD_LIST, stem);
    }
    FreeFolderList(entries, n);
    DlgSetText(d, FD_FOLDER, ShownFolder(s));
    DlgSetText(d, FD_SWITCH, s->other ? "User folder" : "Game folder");
}

// The path of stem in the folder; an existing file of another case is taken as it is.
static bool PathOf(const FileDialogState* s, const char* stem, char* out, bool* exists) {
    char want[PATH_SIZE];
    snprintf(want, sizeof want, "%s.%s", stem, s->kind->extension);
    *exists = false;
    FolderEntry entries[8] = {};
    int n = ListFolder(entries, 8, ShownFolder(s), want, false);
    // The first match wins and its spelling on disk replaces the typed one. With "Alps.MAP" in the
    // folder, "alps" gives a path to that file, so Save replaces it instead of adding a second
    // file that differs only in case.
    for (int i = 0; i < n; i++)
        if (!*exists && !(entries[i].attributes & ATTR_FOLDER) && strcasecmp(entries[i].name, want) == 0) {
            snprintf(want, sizeof want, "%s", entries[i].name);
            *exists = true;
        }
    FreeFolderList(entries, n);
    // Folder and name are joined without a separator, so the folder must end in one. snprintf
    // returns the length it needed, which is how a cut path is noticed and refused.
    int len = snprintf(out, FILE_DIALOG_PATH_SIZE, "%s%s", ShownFolder(s), want);
    return len > 0 && len < FILE_DIALOG_PATH_SIZE;
}

static void FileDialogProc(Dialog* d, const DialogEvent& e) {
    FileDialogState* s = static_cast<FileDialogState*>(DlgUser(d));
    if (e.kind == DLG_INIT) {
        DlgSetCaption(d, s->save ? s->kind->saveTitle : s->kind->openTitle);
        DlgShow(d, FD_SWITCH, s->kind->otherFolder != nullptr);
        FillList(d, s);
        return;
    }
    char row[DIALOG_ROW_SIZE];
    switch (e.id) {
    case FD_LIST:
        if (DlgGetRow(d, FD_LIST, DlgGetSel(d, FD_LIST), row, sizeof row))
            DlgSetText(d, FD_NAME, row);
        // A double click has just copied its row into the name field, so it re-enters as an OK
        // press and passes the same checks as a typed name.
        if (e.notify == DLGN_DBLCLK)
            FileDialogProc(d, {DLG_COMMAND, DLG_IDOK, DLGN_CLICKED});
        break;
    case FD_SWITCH:
        s->other = !s->other;
        FillList(d, s);
        break;
    case DLG_IDCANCEL: DlgEnd(d, DLG_IDCANCEL); break;
    case DLG_IDOK: {
        char stem[DIALOG_TEXT_SIZE];
        DlgGetText(d, FD_NAME, stem, sizeof stem);
        // "alps.map" has n = 8 and e2 = 3, so the dot at index 4 is cut and "alps" stays. A bare
        // ".map" is too short for this and fails the stem test instead.
        size_t n = strlen(stem), e2 = strlen(s->kind->extension);
        // A typed extension of the kind is the one that would be added.
        if (n > e2 + 1 && stem[n - e2 - 1] == '.' && strcasecmp(stem + n - e2, s->kind->extension) == 0)
            stem[n - e2 - 1] = 0;
        bool exists = false;
        char path[FILE_DIALOG_PATH_SIZE];
        // The order counts: PathOf fills path and exists for the tests after it, and the replace
        // question comes up only for a save onto an existing file.
        if (!IsFileNameStem(stem)) {
            DlgSetText(d, FD_STATUS, "A name is 1 to 19 letters, digits or _");
        } else if (!PathOf(s, stem, path, &exists)) {
            DlgSetText(d, FD_STATUS, "The name is too long");
        } else if (!s->save && !exists) {
            DlgSetText(d, FD_STATUS, "No such file");
        } else if (s->save && exists &&
                   DialogMessageBox(s->kind->saveTitle, "The file exists. Replace it?", MSGBOX_YES_NO) != DLG_IDYES) {
            DlgSetText(d, FD_STATUS, "");
        } else {
            snprintf(s->out, FILE_DIALOG_PATH_SIZE, "%s", path);
            DlgEnd(d, DLG_IDOK);
        }
        break;
    }
    default: break;
    }
}

// Coordinates share the space of the dialog's own box (200,90 to 600,510) and are not relative to
// its corner. The name field takes 23 characters: 19 for the stem and 4 for a typed extension with
// its dot.
static const DialogControl FILE_CONTROLS[] = {
    {FD_FOLDER, DLG_LABEL, 215, 115, 585, 131, "", 0, 0, 0},
    {FD_LIST, DLG_LIST, 215, 135, 585, 375, "", 0, 0, 0},
    {FD_SWITCH, DLG_BUTTON, 215, 385, 335, 407, "", 0, 0, 0},
    {0, DLG_LABEL, 215, 420, 265, 436, "Name:", 0, 0, 0},
    {FD_NAME, DLG_EDIT, 270, 417, 585, 437, "", 0, DLGF_NAME, FILE_NAME_STEM_MAX + 4},
    {FD_STATUS, DLG_LABEL, 215, 445, 585, 461, "", 0, 0, 0},
    {DLG_IDOK, DLG_BUTTON, 395, 475, 485, 500, "OK", 0, DLGF_DEFAULT, 0},
    {DLG_IDCANCEL, DLG_BUTTON, 495, 475, 585, 500, "Cancel", 0, DLGF_CANCEL, 0},
};

static bool RunFileDialog(char* out, int kind, bool save) {
    if (!out)
        return false;
    // Emptied before the kind is checked, so a bad kind also leaves an empty path.
    out[0] = 0;
    if (kind < FILE_KIND_MAP || kind > FILE_KIND_CAMPAIGN)
        return false;
    // Save begins in the user folder only for the kind that has it as second folder; Open begins
    // in the first.
    FileDialogState s = {&FILE_KINDS[kind - 1], save, save && FILE_KINDS[kind - 1].otherFolder == gUserScenarioFolder,
                         out};
    DialogTemplate t = {int16_t(save ? DIALOG_SAVE_FILE_ID : DIALOG_OPEN_FILE_ID), "", 200, 90, 600, 510, FILE_CONTROLS,
                        int(sizeof FILE_CONTROLS / sizeof FILE_CONTROLS[0])};
    if (RunDialog(&t, FileDialogProc, &s) == DLG_IDOK && out[0])
        return true;
    out[0] = 0;
    return false;
}

bool ChooseOpenFile(const void*, char* out, int kind) { return RunFileDialog(out, kind, false); }

bool ChooseSaveFile(const void*, char* out, int kind) { return RunFileDialog(out, kind, true); }

void TellFileDone(const char* title, const char* path, const char* done) {
    char name[FILE_DIALOG_PATH_SIZE], text[2 * FILE_DIALOG_PATH_SIZE];
    if (!GetFileNamePart(path, name))
        snprintf(name, sizeof name, "%s", path);
    snprintf(text, sizeof text, "%s %s", name, done);
    DialogMessageBox(title, text, MSGBOX_OK);
}
