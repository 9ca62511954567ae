// MapScreen.h -- the main map screen: frame, status boxes, button column, panels, volume sliders and END TURN
#pragma once
#include <cstdint>

struct Unit;
struct Hotspot;

// The main column's buttons that the keyboard presses too; 18 is the keyboard's unit pop-up switch.
enum : int {
    MAIN_BUTTON_AIR_MISSIONS = 0,
    MAIN_BUTTON_NEXT_UNIT = 1,
    MAIN_BUTTON_UNDO_MOVE = 2,
    MAIN_BUTTON_PURCHASE = 3,
    MAIN_BUTTON_DEPLOY = 4,
    MAIN_BUTTON_ARMY = 5,
    MAIN_BUTTON_AIR_LAYER = 6,
    MAIN_BUTTON_STRATEGIC_MAP = 7,
    MAIN_BUTTON_CHAT = 8,
    MAIN_BUTTON_END_TURN = 11,
    MAIN_BUTTON_GAME_MENU = 12,
    MAIN_KEY_UNIT_POPUPS = 18,
};
// The options panel's buttons that the keyboard presses too.
enum : int { OPTIONS_SCENARIO_INFO = 0, OPTIONS_HIDE_UNITS = 3, OPTIONS_HEX_GRID = 4 };

enum : int {
    MAIN_COLUMN_COUNT = 16,
    MAIN_MAP_ENTRY = 15,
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
void PressMainButton();           // reads gActiveButton; 18 is the keyboard's unit pop-up switch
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
