// EditorBar.h -- the ten-button bar of the editor's scenario screens and their shared hover rule
#pragma once
#include "engine/Hotspot.h"
#include <cstdint>

// The bar's buttons, the first entries of each of these screens' hotspot lists.
enum EditorBarEntry : int {
    BAR_SCENARIO,
    BAR_MAP,
    BAR_CONFIG,
    BAR_PLAYERS,
    BAR_HEXES_1, // .. BAR_HEXES_1 + 3: the hexes of players 1 to 4
    BAR_SAVE = BAR_HEXES_1 + 4,
    BAR_LEAVE,
    EDITOR_BAR_ENTRIES,
};

enum : int { EDITOR_HELP_BOX = 119, GUI_LEAVE_EDITOR = 577 };

// How an entry shows the pointer.
enum : uint8_t {
    HIGHLIGHT_NONE,
    HIGHLIGHT_BUTTON,
    HIGHLIGHT_ROW,
    HIGHLIGHT_VALUE,
    HIGHLIGHT_CHOICE,
    HIGHLIGHT_CHECKED,
    HIGHLIGHT_WIDE_VALUE
};

void PressEditorBarButton();
void HoverEditorScreen();
// Bar entry i of a screen's list.
#define EDITOR_BAR_ENTRY(x, picture, help)                                                                             \
    {                                                                                                                  \
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, int16_t(x), 33, int16_t((x) + 24), 57, int16_t(picture), int16_t(help), 0,   \
            nullptr, nullptr, PressEditorBarButton, nullptr, HoverEditorScreen                                         \
    }
#define EDITOR_BAR                                                                                                     \
    EDITOR_BAR_ENTRY(117, 174, 518), EDITOR_BAR_ENTRY(153, 175, 519), EDITOR_BAR_ENTRY(224, 176, 520),                 \
        EDITOR_BAR_ENTRY(260, 177, 521), EDITOR_BAR_ENTRY(331, 170, 522), EDITOR_BAR_ENTRY(367, 171, 523),             \
        EDITOR_BAR_ENTRY(403, 172, 524), EDITOR_BAR_ENTRY(439, 173, 525), EDITOR_BAR_ENTRY(510, 68, 121),              \
        EDITOR_BAR_ENTRY(546, 88, 110)

// The bar's states for the current screen: its own entry checked and inert, the slots that can be edited.
void RefreshEditorBar(Hotspot* list);
// The screen's highlight kinds by entry (the hover rule reads them); entries past count take none.
void SetEditorHighlights(const uint8_t* kinds, int count);
// Forgets the highlighted entry (a screen's entry or full redraw).
void ResetEditorHover();
// Asks the leave question; on yes the editor closes and the start screen opens.
void LeaveEditor();
