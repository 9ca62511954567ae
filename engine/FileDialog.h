// FileDialog.h -- the in-game Open and Save file dialogs of the editor and the tools
#pragma once
#include "platform/Files.h"

enum : int {
    FILE_DIALOG_PATH_SIZE = 260,
    FILE_NAME_STEM_MAX = 19, // letters, digits and '_'
    FILE_KIND_MAP = 1,
    FILE_KIND_SCENARIO = 2,
    FILE_KIND_EQUIPMENT = 3,
    FILE_KIND_TEXT = 4,
    FILE_KIND_CAMPAIGN = 5,
};

// Each kind has its folder: maps and campaigns the scenario folder, scenarios the scenario or
// the user-scenario folder (a switch; Save starts in the user one), equipment the install
// folder, texts the install or the scenario folder. There is no other navigation.
// true when a file was chosen: out (FILE_DIALOG_PATH_SIZE bytes) holds its full path. false on
// cancel or a bad kind, out then empty. The name is a stem; the kind's extension is added.
// Open wants an existing file (found ignoring case); Save asks before it replaces one.
// owner is unused: the dialogs are drawn in the game's one window.
bool ChooseOpenFile(const void* owner, char* out, int kind);
bool ChooseSaveFile(const void* owner, char* out, int kind);
// true for 1..19 letters, digits and '_'.
bool IsFileNameStem(const char* name);
// The box that tells what was done to a file: title, the file's name, then done, such as the
// interface text "has been saved." (FILE_SAVED_TEXT).
constexpr int FILE_SAVED_TEXT = 240;
void TellFileDone(const char* title, const char* path, const char* done);
