// EditorModes.cpp -- registers the editor's screens at start-up
#include "editor/EditorModes.h"

// Calls each editor screen's own registration function in turn, so that the game modes they own
// can later be opened by number.
void RegisterEditorModes() {
    RegisterScenarioChooser();
    RegisterGameConfig();
    RegisterEditMenu();
    RegisterMapEditorScreen();
    RegisterLoadMapScreen();
    RegisterHexPainting();
    RegisterHexEditScreen();
    RegisterHexFlagScreen();
    RegisterForceList();
    RegisterEditUnitList();
    RegisterPlayersScreen();
    RegisterPrestigeSchedule();
}
