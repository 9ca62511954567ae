// TurnScreens.h -- the turn information screen, the result screen and the final map, with the long date
#pragma once
#include <cstddef>
#include <cstdint>

// The turn information and result screens' state.
struct TurnScreensState {
    unsigned char startInfo = 0; // the information screen opened at the start of a turn
    int16_t tipIndex = -1;
    int16_t backgroundScrollX = -1;
    int16_t backgroundScrollY = -1;
};
extern TurnScreensState gTurnScreens;

// The information screen's and the result screen's entries by their index in their hotspot lists.
enum TurnInfoEntry : int { TURN_INFO_SCREEN, TURN_INFO_ENTRIES };
enum ResultEntry : int { RESULT_FINAL_MAP, RESULT_SCREEN, RESULT_ENTRIES };

// Our own long date for language ids 9 (English), 7 (German) and 12 (French; others read as
// English); no system locale. year is the full year. False for a date outside the calendar.
bool FormatLongDate(int day, int month, int year, int language, char* out, size_t size);
// fmt (a text from a file) with only %s taken from strs and %d from ints, in their order, and
// %%; any other conversion, or one without an argument left, is printed as it stands.
void FormatText(char* out, size_t size, const char* fmt, const char* const* strs, int strCount, const int* ints,
                int intCount);

// The name of a side (0 or 1) as every screen of a game shows it; of a player slot's side with PlayerSideName.
const char* SideName(int side);
const char* PlayerSideName(int player);

void ShowTurnInfo(bool fromMessage);
void ShowScenarioInfo();
void ShowScenarioResult();
// Where a notice over the result screen stands: the screen writes its lines at 230 to 286.
constexpr int RESULT_NOTICE_Y = 380;
void FullScreenButton();
void DoDelayedPress();
void ViewFinalMap();

// Fills the rows of modes 14 and 15 and the world hooks that open them.
void RegisterTurnScreens();
