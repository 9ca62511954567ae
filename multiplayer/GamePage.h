// GamePage.h -- the set-up screen's game page (scenario, slots, prestige, time limit, log and chat), the
// start of a network game, and the map screen's chat window
#pragma once
#include <cstdint>

constexpr int GAME_PAGE_FIRST_ENTRY = 36;
constexpr int GAME_PAGE_LAST_ENTRY = 74;
constexpr int GAME_PAGE_ROWS = 8;
constexpr int NET_PERCENT_STEP = 10;
constexpr int TIME_LIMIT_MAX = 59;
constexpr int LOG_LINES_SHOWN = 7;
constexpr int CHAT_WINDOW_LINES = 11;
constexpr int CHAT_LINE_LENGTH = 22;
constexpr int START_FILE_NAME_MAX = 19; // what START carries of the file name

// The game page's state.
struct GamePageState {
    uint8_t timeLimitPanelOpen = 0;
    int8_t markedSlot = -1; // the slot box marked for a swap, -1 none
};
extern GamePageState gGamePage;

// Shows page 7, set up afresh first when gSetup.gamePageFresh is set.
void ShowGamePage();
// The entry states of the page from the session and the chosen scenario.
void RefreshGamePageStates();
void DrawGamePageEntry(int index);
void ClickGamePageEntry(int index);
void DrawGamePageTexts();
// The host's start: the scenario loaded, the dice seeded, SET_SEED and START sent. false when
// nothing started.
bool StartMultiPlayerGame();
// The host's start of the scenario file at path (name: what START carries) with the dice seeded; false
// when it does not load.
bool StartNetworkScenario(const char* path, const char* name, int32_t seed);
// The networked self-play: the host starts the named scenario with the seed once every slot is filled.
bool SetNetSelfPlay(const char* scenario, int32_t seed);
// Called from the receive pump: the host's start when the set-up is done.
void StartNetSelfPlayWhenReady();
// The others told this machine left (a lost connection), the session closed, the start screen.
void LeaveSession();
// The set-up screen is up, alone or under the text entry: no network game runs yet.
bool OnSetupScreen();
// Escape in mode 19: the start, when the start button is active.
void MultiPlayerStartButton();
// SET_SCENARIO from the host: chosen (and scrolled to) when this machine lists it.
bool SelectScenarioByName(const char* fileName);
void AddMessageLogLine(const char* text, int slot);
// The lines of the player leaving the slot keep the name in their text and no longer name the
// slot, so that a later player there is not shown as their sender.
void DetachMessageLines(int slot);
// The last lines into the 420 x 200 chat surface, with the senders' names.
void DrawChatWindow();
// The chat surface onto the back buffer at (20, 43).
void BlitChatWindow();
