// EditorBar.cpp -- the ten-button bar of the editor's scenario screens and their shared hover rule
#include "editor/EditorBar.h"
#include "editor/EditScenario.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"

// Keeps the ten shared buttons in step with the current screen, carries out their clicks and draws
// the hover highlight for the screens that use them. The bar fills entries 0 to 9 of a screen's
// hotspot list, so an entry number below EDITOR_BAR_ENTRIES is a bar button. A screen hands over a
// table of highlight kinds for its other entries; only the pointer is kept, so the table must
// outlive the screen. sHighlighted remembers which entry carries the highlight and has to be reset
// when the screen is drawn anew.
static const uint8_t* sKinds;
static int sKindCount;
static int16_t sHighlighted = -1;

// The bar entry that is the screen itself, or -1.
static int OwnEntry() {
    switch (gGameMode) {
    case GAME_MODE_EDITOR_SCENARIO_LIST: return BAR_SCENARIO;
    case GAME_MODE_EDITOR_LOAD_MAP: return BAR_MAP;
    case GAME_MODE_EDITOR_CONFIG: return BAR_CONFIG;
    case GAME_MODE_EDITOR_PLAYERS: return BAR_PLAYERS;
    case GAME_MODE_EDITOR_PLAYER_HEXES:
        // Player index 2 gives BAR_HEXES_1 + 2; an index outside 0..3 counts as the first player.
        return BAR_HEXES_1 + (gCurrentPlayer >= 0 && gCurrentPlayer < 4 ? gCurrentPlayer : 0);
    default: return -1;
    }
}

void RefreshEditorBar(Hotspot* list) {
    // On the first two screens a map may still be lacking, so the later buttons then also depend
    // on mapLoaded. The map button itself works only from these two.
    bool early = gGameMode == GAME_MODE_EDITOR_SCENARIO_LIST || gGameMode == GAME_MODE_EDITOR_LOAD_MAP;
    bool mapLoaded = gCurrentMap >= 0;
    for (int e = 0; e < EDITOR_BAR_ENTRIES; e++) {
        bool on = true;
        if (e == BAR_MAP)
            on = early;
        if ((e == BAR_CONFIG || e == BAR_PLAYERS) && early)
            on = mapLoaded;
        // A player's hexes open only if the slot is playing and has at least a first nation.
        if (e >= BAR_HEXES_1 && e < BAR_SAVE)
            on = gPlayerTable[e - BAR_HEXES_1].playing && gScenarioHeader.players[e - BAR_HEXES_1].nations[0] != 0 &&
                 (!early || mapLoaded);
        int own = OwnEntry();
        list[e].flags = uint16_t(e == own ? list[e].flags | HOTSPOT_CHECKED : list[e].flags & ~HOTSPOT_CHECKED);
        if (e == own && gGameMode == GAME_MODE_EDITOR_SCENARIO_LIST)
            on = false;
        // This must come before the ACTIVE flag is cleared below, since it sets the button's state
        // and could make the screen's own entry clickable again.
        SetListButtonActive(list, e, on);
        if (e == own)
            list[e].flags = uint16_t(list[e].flags & ~HOTSPOT_ACTIVE); // shown checked, does nothing
    }
}

void LeaveEditor() {
    if (AskYesNo(GetText(TEXT_GUI, GUI_LEAVE_EDITOR), true)) {
        gEditorActive = false;
        FreeScenarioCatalog();
        SetGameMode(GAME_MODE_START_SCREEN, true);
    } else {
        // Refusing leaves the mode unchanged, so the screen is redrawn where the question stood.
        RequestRedraw(true);
    }
}

void PressEditorBarButton() {
    int e = gActiveButton;
    if (e < 0 || e >= EDITOR_BAR_ENTRIES || e == OwnEntry())
        return;
    static const int MODES[BAR_HEXES_1] = {GAME_MODE_EDITOR_SCENARIO_LIST, GAME_MODE_EDITOR_LOAD_MAP,
                                           GAME_MODE_EDITOR_CONFIG, GAME_MODE_EDITOR_PLAYERS};
    if (e == BAR_LEAVE) {
        LeaveEditor();
        return;
    }
    if (e == BAR_SAVE) {
        // The check comes before the catalog is freed: a refused save stays on the current screen,
        // and the chooser still needs its catalog there.
        int code = ValidateScenario();
        if (code) {
            ShowMessage(GetText(TEXT_GUI, code));
            return;
        }
    }
    // The chooser's catalog lives only while the chooser is shown.
    if (gGameMode == GAME_MODE_EDITOR_SCENARIO_LIST)
        FreeScenarioCatalog();
    if (e >= BAR_HEXES_1 && e < BAR_SAVE) {
        gCurrentPlayer = int16_t(e - BAR_HEXES_1);
        if (gGameMode == GAME_MODE_EDITOR_PLAYER_HEXES) { // another player's hexes: the same screen set up for it
            ReenterGameMode();
            return;
        }
    }
    SetGameMode(e < BAR_HEXES_1 ? MODES[e]
                : e < BAR_SAVE  ? GAME_MODE_EDITOR_PLAYER_HEXES
                                : GAME_MODE_SAVE_SCENARIO,
                true);
}

void SetEditorHighlights(const uint8_t* kinds, int count) {
    sKinds = kinds;
    sKindCount = count;
    // The old index belongs to the previous screen's list and would make the next hover redraw an
    // unrelated entry.
    sHighlighted = -1;
}

void ResetEditorHover() { sHighlighted = -1; }

enum { ROW_HIGHLIGHT_FRAME = 1, CHOICE_HIGHLIGHT_FRAME = 2, VALUE_HIGHLIGHT_FRAME = 4, WIDE_VALUE_HIGHLIGHT_FRAME = 6 };

void HoverEditorScreen() {
    int a = gActiveButton;
    // While the pointer rests on one entry nothing is redrawn.
    if (a == sHighlighted || a < 0 || a >= gHotspotCount)
        return;
    // The highlight is painted over the entry, so the old entry is drawn again to remove it before
    // the new one is marked.
    if (sHighlighted >= 0)
        RedrawHotspot(sHighlighted);
    sHighlighted = int16_t(a);
    const Hotspot& h = gHotspotList[a];
    uint8_t kind = HIGHLIGHT_NONE;
    if (a < EDITOR_BAR_ENTRIES)
        kind = HIGHLIGHT_BUTTON;
    else if (sKinds && a < sKindCount)
        kind = sKinds[a];
    switch (kind) {
    case HIGHLIGHT_BUTTON: DrawButtonHighlight(); break;
    case HIGHLIGHT_ROW: DrawShape(&gScreenTarget, &gScenarioListShapes, ROW_HIGHLIGHT_FRAME, h.left, h.top); break;
    case HIGHLIGHT_VALUE: DrawShape(&gScreenTarget, &gScenarioListShapes, VALUE_HIGHLIGHT_FRAME, h.left, h.top); break;
    case HIGHLIGHT_CHOICE:
        DrawShape(&gScreenTarget, &gScenarioListShapes, CHOICE_HIGHLIGHT_FRAME, h.left, h.top);
        break;
    case HIGHLIGHT_WIDE_VALUE:
        DrawShape(&gScreenTarget, &gScenarioListShapes, WIDE_VALUE_HIGHLIGHT_FRAME, h.left, h.top);
        break;
    case HIGHLIGHT_CHECKED: {
        Hotspot* list = gHotspotList;
        // The checked flag is set only for this one redraw and then put back, so hovering never
        // changes which choice is really checked.
        uint16_t was = list[a].flags;
        list[a].flags |= HOTSPOT_CHECKED;
        RedrawHotspot(a);
        list[a].flags = was;
        break;
    }
    default: break;
    }
    // The help box is cleared even if the new entry has no text, so the previous entry's help does
    // not linger.
    ClearTextBox(EDITOR_HELP_BOX);
    if (h.text >= 0 && *GetText(TEXT_GUI, h.text)) {
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintTextBox(EDITOR_HELP_BOX, "%s", GetText(TEXT_GUI, h.text));
    }
}
