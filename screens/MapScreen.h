// MapScreen.h -- the main map screen: frame, status boxes, button column, panels, volume sliders and END TURN
#pragma once
#include <cstdint>

struct Unit;
struct Hotspot;

// The map screen's button column by index in its hotspot list (gMainColumnList).
enum MainColumnEntry : int {
    MAIN_BUTTON_AIR_MISSIONS,
    MAIN_BUTTON_NEXT_UNIT,
    MAIN_BUTTON_UNDO_MOVE,
    MAIN_BUTTON_PURCHASE,
    MAIN_BUTTON_DEPLOY,
    MAIN_BUTTON_ARMY,
    MAIN_BUTTON_AIR_LAYER,
    MAIN_BUTTON_STRATEGIC_MAP,
    MAIN_BUTTON_CHAT,
    MAIN_BUTTON_OPTIONS,
    MAIN_BUTTON_FULL_MAP,
    MAIN_BUTTON_END_TURN,
    MAIN_BUTTON_GAME_MENU,
    MAIN_CHAT_STRIP, // the chat window's top strip
    MAIN_CHAT_LINE,
    MAIN_MAP_ENTRY,
    MAIN_COLUMN_COUNT,
    MAIN_KEY_UNIT_POPUPS = 18, // no entry: the keyboard's unit pop-up switch
};

// The options panel's entries by index in gOptionsPanelList.
enum OptionsPanelEntry : int {
    OPTIONS_SCENARIO_INFO,
    OPTIONS_SCENARIO_TEXT,
    OPTIONS_SOUND,
    OPTIONS_HIDE_UNITS,
    OPTIONS_HEX_GRID,
    OPTIONS_TIPS,
    OPTIONS_OK,
    OPTIONS_MAP_ENTRY,
};

// The sound panel's entries by index in gSoundPanelList.
enum SoundPanelEntry : int {
    SOUND_PANEL_MUSIC,
    SOUND_PANEL_MUSIC_THUMB,
    SOUND_PANEL_MUSIC_TRACK,
    SOUND_PANEL_EFFECTS,
    SOUND_PANEL_EFFECTS_THUMB,
    SOUND_PANEL_EFFECTS_TRACK,
    SOUND_PANEL_OK,
    SOUND_PANEL_MAP_ENTRY,
};

// The full-screen map's buttons by index in gFullMapList.
enum FullMapEntry : int { FULL_MAP_STRATEGIC, FULL_MAP_CLOSE, FULL_MAP_MAP_ENTRY };

enum : int {
    VOLUME_STEPS = 16,
};

// gMainPanelFlags bits (the flags live with the main loop).
enum : uint16_t { MAIN_PANEL_OPTIONS = 0x0001, MAIN_PANEL_FULL_MAP = 0x0008 };

extern Hotspot gMainColumnList[MAIN_COLUMN_COUNT + 1];
extern Hotspot gOptionsPanelList[9];
extern Hotspot gSoundPanelList[9];
extern Hotspot gFullMapList[4];

void InitMainScreen();
void DrawMainScreen();
void UpdateMainButtons();
void PressMainButton(); // reads gActiveButton, a MainColumnEntry
void PressOptionsPanelButton();
void PressSoundPanelButton();
void LeaveEndedScenario();
void SwitchMainPanel(int kind);
void ToggleFullScreenMap();
void CloseMainPanels();
void RefreshOptionsPanel();
void RefreshSoundPanel();
void ToggleHideUnits();
void ToggleMusic();
void ToggleSoundEffects();

// Slider arithmetic: thumb top for a step, the step a thumb top stands for, a track click.
int VolumeThumbTop(bool music, int step);
int VolumeStepFromThumb(bool music, int top);
// Sets the thumb from a click at y on the track; the step it gives.
int ClickVolumeSlider(bool music, int y);
void DragVolumeThumb();
void PlaceScrollThumbs();

// Sets or clears a button's checked mark.
void SetChecked(Hotspot* h, bool on);

bool CanUndoMove();
bool IsNetworkGame();
bool CanResupplyUnit(Unit* unit);
bool CanReinforceUnit(Unit* unit);
bool HasUnitsToDeploy();

// A point of the strategic map's picture: centre the view there, or the hex under it.
bool ScrollToStrategicPoint(int x, int y);
bool StrategicPointToHex(int x, int y, int* col, int* row);

void DrawScreenFrame();
void RefreshScreenFrame();
void ClearScreenBars();
void ClearTopBar();
void ClearBottomBar();

// Registers modes 5, 16, 35 and 36 and fills the map screen's seams.
void RegisterMainScreen();
