// TurnClock.cpp -- the clock thread: the time limit of network turns, held-button repeat, the chat blink
#include "engine/TurnClock.h"
#include "engine/Cursor.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "world/State.h"
#include "world/Turn.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

std::atomic<int32_t> gClockArmed{0};
std::atomic<int32_t> gClockMinutes{0};
std::atomic<int32_t> gClockSeconds{0};
std::atomic<uint32_t> gClockLastTick{0};
std::atomic<int16_t> gRepeatHeld{-1};
std::atomic<uint8_t> gClockShowDue{0};
std::atomic<uint8_t> gChatBlinkDue{0};
int16_t gTimeLimitMinutes = 0;
int16_t gClockSawShape = -1;

constexpr int CHAT_BUTTON = 8;

// The main thread's state as the thread sees it; the thread reads nothing else of the game.
struct ClockView {
    std::atomic<bool> active{true};
    std::atomic<bool> busy{false};
    std::atomic<bool> myNetworkTurn{false};
    std::atomic<int> mode{0};
    std::atomic<int> held{-1}; // the entry under the held left button, -1 none
    std::atomic<bool> heldRepeats{false};
    std::atomic<bool> chatEligible{false};
};

// Never destroyed: exit() may come while the thread still waits on them.
struct ClockThreadState {
    std::mutex clockLock; // the clock's values
    std::mutex wakeLock;
    std::condition_variable wake;
    bool stop = false;
    bool woken = false;
    std::thread thread;
};
static ClockView* const sView = new ClockView;
static ClockThreadState* const sThread = new ClockThreadState;
static uint32_t sSleep = CLOCK_SLEEP_MS;

int SetTurnTimeLimit(int minutes) {
    if (minutes > 0) {
        std::lock_guard<std::mutex> hold(sThread->clockLock);
        gClockMinutes = minutes - 1;
        gClockSeconds = 60;
        gClockLastTick = 0;
        gClockArmed = minutes;
    }
    return minutes - 1;
}

void DisarmTurnClock() {
    std::lock_guard<std::mutex> hold(sThread->clockLock);
    gClockArmed = 0;
    gClockLastTick = 0;
}

static void Wake() {
    {
        std::lock_guard<std::mutex> hold(sThread->wakeLock);
        sThread->woken = true;
    }
    sThread->wake.notify_one();
}

void PublishClockView() {
    sView->active = gAppActive != 0;
    gClockSawShape = gCursorShape;
    sView->busy = gCursorShape >= 3 && gCursorShape <= 10;
    sView->myNetworkTurn = gMultiPlayerActive && gMySlot == gCurrentPlayer;
    sView->mode = gGameMode;
    bool valid = gLeftButtonDown && gHotspotList && gActiveButton >= 0 && gActiveButton < gHotspotCount;
    int held = valid ? gActiveButton : -1;
    sView->heldRepeats = valid && (gHotspotList[gActiveButton].flags & HOTSPOT_REPEAT);
    // A press wakes the thread, so the first repeat comes 400 ms after it, not up to a second later.
    if (sView->held.exchange(held) != held && held >= 0)
        Wake();
    // Only the main button column's chat button blinks.
    sView->chatEligible = gGameMode == GAME_MODE_MAP && gMultiPlayerActive && !gChatWindowOpen && gHotspotList &&
                          gHotspotCount > CHAT_BUTTON && (gHotspotList[CHAT_BUTTON].flags & HOTSPOT_BLINK) &&
                          (gHotspotList[CHAT_BUTTON].flags & HOTSPOT_VISIBLE);
}

static void CountTurnTime(uint32_t now) {
    std::lock_guard<std::mutex> hold(sThread->clockLock);
    if (!sView->myNetworkTurn || !gClockArmed) {
        gClockLastTick = 0; // another player's turn costs this one nothing
        return;
    }
    if (gClockLastTick == 0)
        gClockLastTick = now;
    uint32_t passed = now - gClockLastTick;
    sSleep = CLOCK_SLEEP_MS;
    if (passed <= 1000)
        return;
    gClockLastTick = now;
    int32_t seconds = gClockSeconds - int32_t(passed / 1000);
    int32_t minutes = gClockMinutes;
    if (seconds < 0) {
        int32_t borrow = (59 - seconds) / 60;
        minutes -= borrow;
        seconds += 60 * borrow;
    }
    if (minutes < 0) {
        minutes = seconds = 0;
        gClockArmed = 0;
        gTurnTimeUp = 1;
    }
    gClockMinutes = minutes;
    gClockSeconds = seconds;
    int mode = sView->mode;
    if (mode == GAME_MODE_MAP || mode == GAME_MODE_AIR_MISSION_RUNNING || mode == GAME_MODE_AIR_MISSION_TARGET)
        gClockShowDue = 1;
}

uint32_t ClockPass(uint32_t now) {
    if (sView->busy) {
        gClockLastTick = 0; // loading time is not the player's
        return sSleep;
    }
    CountTurnTime(now);
    // A window in the background still has its turn timed; nothing else is done for it.
    if (!sView->active)
        return CLOCK_SLEEP_MS;
    int held = sView->held;
    if (held >= 0) {
        if (held == gRepeatHeld) {
            if (sView->heldRepeats)
                gRepeatPressDue = 1;
            sSleep = REPEAT_NEXT_MS;
        } else {
            gRepeatHeld = int16_t(held);
            sSleep = REPEAT_FIRST_MS;
        }
    } else {
        gRepeatHeld = -1;
    }
    if (sView->chatEligible)
        gChatBlinkDue = 1;
    return sSleep;
}

void ServeClockRequests() {
    PublishClockView();
    if (gClockShowDue.exchange(0)) {
        int minutes, seconds;
        {
            std::lock_guard<std::mutex> hold(sThread->clockLock);
            minutes = gClockMinutes;
            seconds = gClockSeconds;
        }
        ClearTextBox(3);
        PrintTextBox(10, "%d:%02d", minutes, seconds);
    }
    if (gChatBlinkDue.exchange(0) && sView->chatEligible)
        RedrawHotspot(CHAT_BUTTON);
}

static uint32_t ThreadNow() {
    using namespace std::chrono;
    uint32_t ms = uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    return ms ? ms : 1;
}

static void ClockThreadProc() {
    sSleep = CLOCK_SLEEP_MS;
    gClockLastTick = 0;
    std::unique_lock<std::mutex> lock(sThread->wakeLock);
    while (!sThread->stop) {
        lock.unlock();
        uint32_t sleep = ClockPass(ThreadNow());
        lock.lock();
        sThread->wake.wait_for(lock, std::chrono::milliseconds(sleep), [] { return sThread->stop || sThread->woken; });
        sThread->woken = false;
    }
}

void StartClockThread() {
    if (sThread->thread.joinable())
        return;
    PublishClockView();
    sThread->stop = false;
    sThread->thread = std::thread(ClockThreadProc);
}

void StopClockThread() {
    if (!sThread->thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(sThread->wakeLock);
        sThread->stop = true;
    }
    sThread->wake.notify_one();
    sThread->thread.join();
}

// Every turn start arms the clock; a game without a limit runs none, whatever an earlier game left.
static void ArmTurnClock() {
    if (gMultiPlayerActive && gTimeLimitMinutes > 0)
        SetTurnTimeLimit(gTimeLimitMinutes);
    else
        DisarmTurnClock();
}

void InstallTurnClockSeams() {
    gSeams.startClockThread = StartClockThread;
    gSeams.serveClockRequests = ServeClockRequests;
    gHooks.armTurnClock = ArmTurnClock;
}
