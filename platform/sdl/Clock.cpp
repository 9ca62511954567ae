// Clock.cpp -- the millisecond clock, sleeps, the virtual clock for tests, and thread-raised tick flags
#include "platform/sdl/Clock.h"
#include <SDL.h>
#include <atomic>
#include <chrono>
#include <thread>

static bool sVirtual = false;
static uint32_t sVirtualNow = 0;

uint32_t PlatformTimeMs() { return sVirtual ? sVirtualNow : SDL_GetTicks(); }

void PlatformSleep(uint32_t ms) {
    if (sVirtual)
        sVirtualNow += ms;
    else
        SDL_Delay(ms);
}

void PlatformUseVirtualClock(bool on) {
    // Virtual time that ran ahead of the real clock is kept: a clock going back would leave every
    // deadline taken before far in the future.
    if (on && !sVirtual && SDL_GetTicks() > sVirtualNow)
        sVirtualNow = SDL_GetTicks();
    sVirtual = on;
}

bool PlatformVirtualClock() { return sVirtual; }

void PlatformAdvanceClock(uint32_t ms) { sVirtualNow += ms; }

enum { MAX_TICK_FLAGS = 4 };

struct TickFlag {
    std::atomic<bool> raised;
    std::atomic<bool> running;
    uint32_t periodMs;
    uint32_t nextVirtual; // next deadline when the virtual clock drives the flag
    std::thread thread;
};

// Allocated once and never destroyed: exit() must not run a joinable thread's destructor.
static TickFlag* const sTickFlags = new TickFlag[MAX_TICK_FLAGS]();

static void TickThread(TickFlag* t) {
    auto next = std::chrono::steady_clock::now();
    while (t->running.load()) {
        next += std::chrono::milliseconds(t->periodMs);
        // Sleep in short steps so a stop does not wait a whole period.
        while (t->running.load() && std::chrono::steady_clock::now() < next)
            std::this_thread::sleep_for(std::chrono::milliseconds(t->periodMs < 5 ? t->periodMs : 5));
        if (t->running.load())
            t->raised.store(true);
    }
}

int PlatformStartTickFlag(uint32_t periodMs) {
    if (periodMs == 0)
        return -1;
    for (int i = 0; i < MAX_TICK_FLAGS; i++) {
        TickFlag& t = sTickFlags[i];
        if (t.running.load())
            continue;
        if (t.thread.joinable())
            t.thread.join();
        t.raised.store(false);
        t.periodMs = periodMs;
        t.nextVirtual = PlatformTimeMs() + periodMs;
        t.running.store(true);
        if (!sVirtual)
            t.thread = std::thread(TickThread, &t);
        return i;
    }
    return -1;
}

void PlatformStopTickFlag(int index) {
    if (index < 0 || index >= MAX_TICK_FLAGS)
        return;
    TickFlag& t = sTickFlags[index];
    t.running.store(false);
    if (t.thread.joinable())
        t.thread.join();
    t.raised.store(false);
}

bool PlatformTakeTickFlag(int index) {
    if (index < 0 || index >= MAX_TICK_FLAGS || !sTickFlags[index].running.load())
        return false;
    TickFlag& t = sTickFlags[index];
    if (!t.thread.joinable() && int32_t(PlatformTimeMs() - t.nextVirtual) >= 0) {
        while (int32_t(PlatformTimeMs() - t.nextVirtual) >= 0)
            t.nextVirtual += t.periodMs;
        return true;
    }
    return t.raised.exchange(false);
}
