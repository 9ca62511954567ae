// Messages.cpp -- the game's message queue: window messages, keys, accelerators and timers
#include "platform/sdl/Messages.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Instance.h"
#include <SDL.h>

// Turns SDL events into Win32-style messages in a fixed ring and hands them to a loop that
// dispatches them to one registered window procedure. Pump drains SDL through Translate into the
// ring; the quit flag and the timers live outside it and become messages only when it is empty, in
// that order. A key-down carries the character it typed until PlatformTranslateMessage posts it as
// WM_CHAR, so the loop has to try its accelerators first. The inject functions push SDL events, so
// test input takes the same path. All of it shares file statics without a lock, so the calls
// belong on one thread.
enum { QUEUE_SIZE = 256, MAX_TIMERS = 16 };

static PlatformMessage sQueue[QUEUE_SIZE];
// The oldest message is at sQueueHead and the next free slot at (sQueueHead + sQueueCount) %
// QUEUE_SIZE: head 250 with count 10 gives slot 4. Taking a message moves the head but leaves the
// slot's contents.
static int sQueueHead = 0, sQueueCount = 0;
// A flag and not a ring entry, so a full ring cannot lose the quit and messages already posted
// come out before it.
static bool sQuitPending = false;
static int sQuitCode = 0;
static bool sActive = true;
// Set once WM_DESTROY was sent; PlatformResetMessages clears it.
static bool sDestroyed = false;
static WindowProc sWindowProc = nullptr;

// due is a PlatformTimeMs value. It is compared through a signed 32-bit difference, which stays
// right when the clock wraps.
struct Timer {
    bool on;
    uint32_t id, interval, due;
};
static Timer sTimers[MAX_TIMERS];

struct KeyMap {
    SDL_Keycode sym;
    uint32_t vk;
};

// Searched from the top in both directions, so order matters: VirtualKey folds left and right keys
// into one code, and SdlKey gets the first match, such as the main Return for VK_RETURN and left
// Shift for VK_SHIFT.
static const KeyMap KEY_MAP[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
};

// 0 means the key has no code here, and Translate then drops the event. SDL names letter keys by
// their lower-case codes, so SDLK_c becomes 'A' + 2 = 'C'.
static uint32_t VirtualKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + uint32_t(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + uint32_t(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return VK_F1 + uint32_t(sym - SDLK_F1);
    for (const KeyMap& k : KEY_MAP)
        if (k.sym == sym)
            return k.vk;
    return 0;
}

static SDL_Keycode SdlKey(uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z')
        return SDLK_a + SDL_Keycode(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return SDLK_0 + SDL_Keycode(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return SDLK_F1 + SDL_Keycode(vk - VK_F1);
    for (const KeyMap& k : KEY_MAP)
        if (k.vk == vk)
            return k.sym;
    return SDLK_UNKNOWN;
}

uint8_t PlatformCp1252(uint32_t cp) {
    // Codes 0x80 to 0x9F by index, 0 where the code page assigns none: 0x2019 is at index 18 and
    // gives 0x92.
    static const uint16_t HIGH[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Printable ASCII and 0xA0 to 0xFF have the same number in both sets. Control characters fall
    // through to 0.
    if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF))
        return uint8_t(cp);
    // The first test keeps code point 0 from matching an unassigned entry, which would return
    // 0x81.
    for (int i = 0; i < 32; i++)
        if (HIGH[i] && HIGH[i] == cp)
            return uint8_t(0x80 + i);
    return 0;
}

// The newest message still pending, writable so that Enqueue and TextTyped can amend it in place.
// A message already taken is never returned.
static PlatformMessage* Tail() { return sQueueCount ? &sQueue[(sQueueHead + sQueueCount - 1) % QUEUE_SIZE] : nullptr; }

static bool Enqueue(uint32_t message, uint32_t wParam, int32_t lParam, uint8_t mods) {
    PlatformMessage* tail = Tail();
    // Moves are merged into a move at the end of the queue, so only the newest is pending but
    // a click still sees the position that came before it.
    if (message == WM_MOUSEMOVE && tail && tail->message == WM_MOUSEMOVE) {
        // Done before the check for a full ring, so the newest pointer position still gets in when
        // the last entry is a move.
        tail->lParam = lParam;
        tail->time = PlatformTimeMs();
        return true;
    }
    // When full, the new message is refused and the older ones stay.
    if (sQueueCount == QUEUE_SIZE)
        return false;
    sQueue[(sQueueHead + sQueueCount) % QUEUE_SIZE] = {message, wParam, lParam, PlatformTimeMs(), mods, 0};
    sQueueCount++;
    return true;
}

// Decodes UTF-8 one code point at a time; characters without a Windows-1252 code are left out.
static void TextTyped(const char* utf8) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp = *p++;
        // The lead byte tells how many bytes follow. For E2 82 AC that is 2, and the mask leaves
        // 2; the loop makes 0x82, then 0x20AC, which becomes code 0x80.
        int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        cp &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        // Stops at the first byte that is not a continuation, so a sequence cut short does not run
        // past the terminating zero.
        for (; more && (*p & 0xC0) == 0x80; more--)
            cp = cp << 6 | (*p++ & 0x3F);
        uint8_t c = PlatformCp1252(cp);
        if (!c)
            continue;
        // The character belongs to the key-down just before it, so an accelerator that takes
        // the key takes the character too.
        PlatformMessage* tail = Tail();
        // A key-down has room for one character, and only while it is the newest pending message;
        // other text is queued as WM_CHAR by itself.
        if (tail && (tail->message == WM_KEYDOWN || tail->message == WM_SYSKEYDOWN) && !tail->text)
            tail->text = c;
        else
            Enqueue(WM_CHAR, c, 0, 0);
    }
}

// Posts only on a change, so losing focus and then being minimised gives one WM_ACTIVATEAPP.
static void SetActive(bool active) {
    if (active == sActive)
        return;
    sActive = active;
    Enqueue(WM_ACTIVATEAPP, active ? 1 : 0, 0, 0);
}

// The renderer's logical size has already mapped the point into the game's pixels; a point
// in the letterbox bars or outside the window lands on the nearest edge.
static int32_t LogicalPoint(int x, int y) {
    // The clamp also keeps both values non-negative, so they unpack unchanged from the 16-bit
    // halves of lParam.
    x = x < 0 ? 0 : x > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : x;
    y = y < 0 ? 0 : y > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : y;
    return MouseLParam(x, y);
}

// Starts in the middle, so a leave event before any motion does not report a screen edge.
static int32_t sLastPointer = MouseLParam(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);

// A pointer that left a window for another one stops one pixel inside the edge it crossed, so
// the map does not go on scrolling while the person works elsewhere.
static int32_t InsideEdges(int32_t xy) {
    int x = xy & 0xFFFF, y = (xy >> 16) & 0xFFFF;
    // Column 0 becomes 1 and the last column becomes the one before it; points further in stay as
    // they are.
    x = x < 1 ? 1 : x > SCREEN_WIDTH - 2 ? SCREEN_WIDTH - 2 : x;
    y = y < 1 ? 1 : y > SCREEN_HEIGHT - 2 ? SCREEN_HEIGHT - 2 : y;
    return MouseLParam(x, y);
}

static void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // Remembered because SDL's leave event carries no position.
        sLastPointer = LogicalPoint(e.motion.x, e.motion.y);
        Enqueue(WM_MOUSEMOVE, 0, sLastPointer, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int32_t xy = LogicalPoint(e.button.x, e.button.y);
        // Other buttons make no message. SDL's click count is not read, so a double click arrives
        // as two plain down and up pairs.
        if (e.button.button == SDL_BUTTON_LEFT)
            Enqueue(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, xy, 0);
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Enqueue(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, xy, 0);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t vk = VirtualKey(e.key.keysym.sym);
        if (!vk)
            break;
        // Left and right variants fold into one bit. Caps Lock and Num Lock are left out, since
        // accelerators compare the modifiers for equality and a lock key would otherwise stop them
        // matching.
        uint16_t m = e.key.keysym.mod;
        uint8_t mods = (m & KMOD_SHIFT ? KEYMOD_SHIFT : 0) | (m & KMOD_CTRL ? KEYMOD_CONTROL : 0) |
                       (m & KMOD_ALT ? KEYMOD_ALT : 0);
        bool sys = mods & KEYMOD_ALT;
        // Bit 30 of lParam marks an auto-repeated key-down, as in Win32.
        if (e.type == SDL_KEYDOWN)
            Enqueue(sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, e.key.repeat ? 1 << 30 : 0, mods);
        else
            Enqueue(sys ? WM_SYSKEYUP : WM_KEYUP, vk, 0, mods);
        break;
    }
    case SDL_TEXTINPUT: TextTyped(e.text.text); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            SetActive(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            SetActive(false);
        if (e.window.event == SDL_WINDOWEVENT_LEAVE)
            Enqueue(WM_MOUSEMOVE, 0, InsideEdges(sLastPointer), 0);
        // Uncovered or resized: the window shows the last frame again, at its new scale.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            PlatformRenderReset(false);
        break;
    case SDL_RENDER_TARGETS_RESET: PlatformRenderReset(false); break;
    // After a device reset SDL's textures are lost and have to be made again, while a targets
    // reset loses only the contents of render targets; the argument tells the two apart.
    case SDL_RENDER_DEVICE_RESET: PlatformRenderReset(true); break;
    // A request that the window procedure answers. WM_QUIT comes from PlatformPostQuitMessage
    // instead.
    case SDL_QUIT: Enqueue(WM_CLOSE, 0, 0, 0); break;
    }
}

static void Pump() {
    // Asked before the SDL check, so a second copy's request is picked up even when SDL events are
    // not running.
    if (PlatformTakeRaiseRequest())
        PlatformRaiseWindow();
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Translate(e);
}

static Timer* DueTimer() {
    Timer* best = nullptr;
    uint32_t now = PlatformTimeMs();
    // Picks the timer longest overdue, the lower slot on a tie. The signed difference survives a
    // wrap: due 0xFFFFFFF0 at time 0x10 counts as 32 ms late.
    for (Timer& t : sTimers)
        if (t.on && int32_t(now - t.due) >= 0 && (!best || int32_t(t.due - best->due) < 0))
            best = &t;
    return best;
}

void PlatformSetWindowProc(WindowProc proc) { sWindowProc = proc; }

bool PlatformPeekMessage(PlatformMessage* msg, bool remove) {
    if (!msg)
        return false;
    // Runs even when messages wait, so SDL's own queue is emptied on each peek.
    Pump();
    if (sQueueCount) {
        *msg = sQueue[sQueueHead];
        if (remove) {
            sQueueHead = (sQueueHead + 1) % QUEUE_SIZE;
            sQueueCount--;
        }
        return true;
    }
    if (sQuitPending) {
        *msg = {WM_QUIT, uint32_t(sQuitCode), 0, PlatformTimeMs(), 0, 0};
        if (remove)
            sQuitPending = false;
        return true;
    }
    if (Timer* t = DueTimer()) {
        *msg = {WM_TIMER, t->id, 0, PlatformTimeMs(), 0, 0};
        // Counted from now and not from the old deadline, so missed ticks are not made up: a 50 ms
        // timer read 120 ms late fires once, then 50 ms later.
        if (remove)
            t->due = PlatformTimeMs() + t->interval;
        return true;
    }
    return false;
}

// Milliseconds until the first timer is due, at most limit; 0 when one is due now.
static uint32_t UntilNextTimer(uint32_t limit) {
    uint32_t now = PlatformTimeMs();
    for (const Timer& t : sTimers) {
        if (!t.on)
            continue;
        int32_t left = int32_t(t.due - now);
        if (left <= 0)
            return 0;
        if (uint32_t(left) < limit)
            limit = uint32_t(left);
    }
    return limit;
}

void PlatformWaitMessage(uint32_t maxMs) {
    Pump();
    if (sQueueCount || sQuitPending)
        return;
    uint32_t wait = UntilNextTimer(maxMs);
    if (wait == 0)
        return;
    // Under the virtual clock nothing sleeps; time jumps ahead by the whole wait.
    if (PlatformVirtualClock()) {
        PlatformAdvanceClock(wait);
        return;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Delay(wait);
        return;
    }
    SDL_Event e;
    // This call takes the event out of SDL's queue, so it must be translated here or it would be
    // lost.
    if (SDL_WaitEventTimeout(&e, int(wait)))
        Translate(e);
}

// msg must not be null, since peek delivers nothing for a null.
int PlatformGetMessage(PlatformMessage* msg) {
    while (!PlatformPeekMessage(msg, true)) {
        if (PlatformVirtualClock()) {
            // Nothing can arrive but a timer: move the clock to the next deadline.
            uint32_t step = 1;
            for (const Timer& t : sTimers)
                if (t.on && int32_t(t.due - PlatformTimeMs()) > 0 && (step == 1 || t.due - PlatformTimeMs() < step))
                    step = t.due - PlatformTimeMs();
            PlatformAdvanceClock(step);
        } else if (SDL_WasInit(SDL_INIT_EVENTS)) {
            // With a null event SDL leaves the input in its queue for the next Pump. The 5 ms
            // limit lets timers and raise requests be looked at again.
            SDL_WaitEventTimeout(nullptr, 5);
        } else {
            SDL_Delay(1);
        }
    }
    return msg->message == WM_QUIT ? 0 : 1;
}

// A posted WM_MOUSEMOVE merges into a pending one like real motion.
bool PlatformPostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    return Enqueue(message, wParam, lParam, 0);
}

// A second call before the quit is taken replaces the exit code.
void PlatformPostQuitMessage(int code) {
    sQuitPending = true;
    sQuitCode = code;
}

// Calls the procedure directly, ahead of everything pending; 0 when none is set.
int32_t PlatformSendMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    return sWindowProc ? sWindowProc(message, wParam, lParam) : 0;
}

int32_t PlatformDispatchMessage(const PlatformMessage* msg) {
    return msg ? PlatformSendMessage(msg->message, msg->wParam, msg->lParam) : 0;
}

// The WM_CHAR goes to the end of the ring, behind messages already waiting.
void PlatformTranslateMessage(const PlatformMessage* msg) {
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->text)
        Enqueue(WM_CHAR, msg->text, 0, msg->mods);
}

bool PlatformTranslateAccelerator(const Accelerator* table, int count, const PlatformMessage* msg) {
    if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    for (int i = 0; i < count; i++) {
        // Equality, so an entry for Ctrl+S does not take Ctrl+Shift+S. The first matching entry
        // wins.
        if (table[i].key == msg->wParam && table[i].mods == msg->mods) {
            // The high word 1 marks a command from an accelerator, as in Win32: command 40 arrives
            // as 0x10028, so the receiver has to mask the low word.
            PlatformSendMessage(WM_COMMAND, 1u << 16 | table[i].command, 0);
            return true;
        }
    }
    return false;
}

int32_t PlatformDefWindowProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (message == WM_CLOSE)
        PlatformDestroyWindow();
    return 0;
}

void PlatformDestroyWindow() {
    if (sDestroyed)
        return;
    // Set before sending, so a procedure that calls this again while handling WM_DESTROY returns
    // at once.
    sDestroyed = true;
    PlatformSendMessage(WM_DESTROY, 0, 0);
}

void PlatformResetMessages() {
    sQueueHead = sQueueCount = 0;
    sQuitPending = false;
    sActive = true;
    sDestroyed = false;
    for (Timer& t : sTimers)
        t.on = false;
    // Draws out what SDL still holds so that the second clearing can discard it. A focus change
    // among those events still settles sActive.
    Pump();
    sQueueHead = sQueueCount = 0;
}

void PlatformWipeTakenMessages() {
    // Offsets from sQueueCount up are the slots not pending. With head 5 and count 2 this clears 7
    // to 255 and 0 to 4.
    for (int i = sQueueCount; i < QUEUE_SIZE; i++)
        sQueue[(sQueueHead + i) % QUEUE_SIZE] = PlatformMessage{};
}

bool PlatformQueueHolds(uint32_t message, uint32_t wParam) {
    for (const PlatformMessage& m : sQueue)
        if (m.message == message && m.wParam == wParam)
            return true;
    return false;
}

bool PlatformSetTimer(uint32_t id, uint32_t ms) {
    Timer* slot = nullptr;
    // A running timer with this id is looked for first, so an id never holds two slots; only then
    // is a free slot taken.
    for (Timer& t : sTimers)
        if (t.on && t.id == id)
            slot = &t;
    for (Timer& t : sTimers)
        if (!slot && !t.on)
            slot = &t;
    if (!slot)
        return false;
    *slot = {true, id, ms, PlatformTimeMs() + ms};
    return true;
}

// Ticks are made when read and not queued, so a killed timer leaves none behind.
void PlatformKillTimer(uint32_t id) {
    for (Timer& t : sTimers)
        if (t.on && t.id == id)
            t.on = false;
}

bool PlatformAppActive() { return sActive; }

// Starts SDL's event system when needed, because Pump reads nothing without it.
static void Push(SDL_Event& e) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

void PlatformInjectMouseMotion(int windowX, int windowY) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    // SDL's renderer maps the point to logical pixels only for events of its own window, so the id
    // is needed.
    e.motion.windowID = PlatformWindowId();
    e.motion.x = windowX;
    e.motion.y = windowY;
    Push(e);
}

void PlatformInjectMouseButton(bool right, bool down, int windowX, int windowY) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = PlatformWindowId();
    e.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 2; // a double click must still come as two plain clicks
    e.button.x = windowX;
    e.button.y = windowY;
    Push(e);
}

void PlatformInjectKey(uint32_t vk, uint8_t mods, bool down, const char* text) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A code without an SDL key becomes SDLK_UNKNOWN, which Translate drops.
    e.key.keysym.sym = SdlKey(vk);
    e.key.keysym.mod = (mods & KEYMOD_SHIFT ? KMOD_LSHIFT : 0) | (mods & KEYMOD_CONTROL ? KMOD_LCTRL : 0) |
                       (mods & KEYMOD_ALT ? KMOD_LALT : 0);
    Push(e);
    // Pushed right behind the key-down, so TextTyped finds that key at the end of the ring. Text
    // longer than SDL's fixed buffer is cut.
    if (down && text) {
        SDL_Event t = {};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, text, sizeof(t.text.text));
        Push(t);
    }
}

void PlatformInjectFocus(bool gained) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
}

// Comes out as a WM_MOUSEMOVE just inside the edge, not as a message of its own.
void PlatformInjectPointerLeave() {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    Push(e);
}

void PlatformInjectClose() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    Push(e);
}
