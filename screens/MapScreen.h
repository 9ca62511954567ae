// MapScreen.h -- the main map screen: frame, status boxes, button column, panels, volume sliders and END TURN
#pragma once
#include <cstdint>

struct Unit;
struct Hotspot;

enum : int {
    MAIN_COLUMN_COUNT = 16,
    MAIN_BUTTON_END_TURN = 11,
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
void PressEndTurn();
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
