// FileDialog.h -- the in-game Open and Save file dialogs of the editor and the tools
#pragma once
#include "platform/Files.h"

enum : int {
    FILE_DIALOG_PATH_SIZE = 260,
    FILE_KIND_MAP = 1,
    FILE_KIND_SCENARIO = 2,
    FILE_KIND_EQUIPMENT = 3,
    FILE_KIND_TEXT = 4,
    FILE_KIND_CAMPAIGN = 5,
};

// The folder the dialogs show next: "." at first, then the one last shown.
extern char gDialogFolder[PATH_SIZE];

// true when a file was chosen: out (FILE_DIALOG_PATH_SIZE bytes) holds its full path. false on
// cancel or a bad kind, out then empty. A typed name is a bare file name (no folders, no "..");
// a name without an extension gets the kind's. Open wants an existing file, Save takes new names.
// owner is unused: the dialogs are drawn in the game's one window.
bool ChooseOpenFile(const void* owner, char* out, int kind);
bool ChooseSaveFile(const void* owner, char* out, int kind);
