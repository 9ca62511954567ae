// MapScreen.h -- the main map screen: frame, status boxes, button column, panels, volume sliders, chat and END TURN
#pragma once
#include <cstdint>

struct Unit;
struct Hotspot;

enum : int {
    MAIN_COLUMN_COUNT = 16,
    MAIN_BUTTON_END_TURN = 11,
    MAIN_MAP_ENTRY = 15,
    CHAT_LINES = 25,
    CHAT_TEXT_SIZE = 100,
    CHAT_LINE_SIZE = CHAT_TEXT_SIZE + 1, // text, then the sender's slot
    VOLUME_STEPS = 16,
};

// gMainPanelFlags bits (the flags live with the main loop).
enum : uint16_t { MAIN_PANEL_OPTIONS = 0x0001, MAIN_PANEL_FULL_MAP = 0x0008 };

extern Hotspot gMainColumnList[MAIN_COLUMN_COUNT + 1];
extern Hotspot gOptionsPanelList[9];
extern Hotspot gSoundPanelList[9];
extern Hotspot gFullMapList[4];

extern uint8_t gChatLines[CHAT_LINES][CHAT_LINE_SIZE];
extern int16_t gChatIx;     // lines in use
extern int16_t gChatOffset; // first line the chat window shows
extern uint8_t gChatResume; // reopen the chat window at the next entry of the screen

void InitMainScreen();
void DrawMainScreen();
void UpdateMainButtons();
void PressMainButton(); // reads gActiveButton; 18 is the keyboard's unit pop-up switch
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

void ToggleChatWindow();
void RunChatEntry();
// false for a missing text; the text is cut to 99 characters.
bool AddChatLine(const char* text, int sender, bool redraw);
void StopTextEntry();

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
