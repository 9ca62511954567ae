// Seams.cpp -- the engine core's call-up table and its name list, empty until start-up fills it
#include "engine/Seams.h"
#include <cstddef>

// Holds the one table of function pointers through which the engine calls routines it does not
// link to by name, plus a list describing that table. Static storage starts every pointer null,
// the state CallSeam and AskSeam test for. The list pairs each member's name with its byte offset,
// so code can walk the table without naming members.
EngineSeams gSeams;

// The name string and the offset come from the same token, so they cannot disagree, and a renamed
// member stops this from compiling until its entry follows.
#define SEAM(m)                                                                                                        \
    { #m, uint16_t(offsetof(EngineSeams, m)) }
const MemberName ENGINE_SEAM_NAMES[] = {
    SEAM(registerScreenModes),
    SEAM(registerEditorModes),
    SEAM(registerNetworkPlay),
    SEAM(startClockThread),
    SEAM(playMusicTrack),
    SEAM(alternateMusicTrack),
    SEAM(playComputerTurn),
    SEAM(startNextPlayerTurn),
    SEAM(startNewRound),
    SEAM(refreshSessionList),
    SEAM(receiveGameMessages),
    SEAM(serveClockRequests),
    SEAM(redrawChatOverlay),
    SEAM(blitChatWindow),
    SEAM(closeSession),
    SEAM(startSound),
    SEAM(stopSound),
    SEAM(setMusicVolume),
    SEAM(setEffectsVolume),
    SEAM(placeScrollThumbs),
    SEAM(initMovies),
    SEAM(connectFromLobby),
    SEAM(playMovie),
    SEAM(loadHighScores),
    SEAM(setCursorShape),
    SEAM(refreshScreenFrame),
    SEAM(drawCursor),
    SEAM(eraseCursor),
    SEAM(afterSurfacesRestored),
    SEAM(redrawHotspot),
    SEAM(playSoundEffect),
    SEAM(hidePopupText),
    SEAM(setHelpHotspot),
    SEAM(clearScreenBars),
    SEAM(clearTextBox),
    SEAM(pressMainButton),
    SEAM(quickSaveGame),
    SEAM(canFlyAirMission),
    SEAM(canResupplyUnit),
    SEAM(sendSupply),
    SEAM(canReinforceUnit),
    SEAM(airMissionPossible),
    SEAM(cancelAirMission),
    SEAM(doTheAirMission),
    SEAM(sendChat),
    SEAM(sendPlayerQuit),
    SEAM(confirmQuit),
    SEAM(refreshDuringWait),
    SEAM(receiveDuringWait),
    SEAM(leaveOnLostReceipts),
    SEAM(messageApplied),
};
#undef SEAM
// Taken from the array itself, so it follows when an entry is added or removed.
const int ENGINE_SEAM_COUNT = int(sizeof ENGINE_SEAM_NAMES / sizeof ENGINE_SEAM_NAMES[0]);
// A member added to the struct must be named here too.
static_assert(sizeof ENGINE_SEAM_NAMES / sizeof ENGINE_SEAM_NAMES[0] * sizeof(void (*)()) == sizeof(EngineSeams));
