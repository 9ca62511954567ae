// Diag.cpp -- diagnostics: the switched-off logs, the debug message boxes and display error names
#include "platform/Diag.h"
#include <cstdarg>
#include <cstdio>

// Formats printf-style diagnostics and hands them to whatever hooks are installed in the global
// pointers. Text flows through a fixed buffer into a sink, and the message variants then also
// raise a box through gMessageBox. With the pointers null, as they start, log output is dropped
// and a box falls back to the debug log with a default answer. Display error codes take the same
// route after being looked up in a table of names.
DebugSink gDebugSink = nullptr;
DebugSink gNetDebugSink = nullptr;
MessageBoxFn gMessageBox = nullptr;
// Holds the last text formatted by OutputDebugText, ShowDebugMessage or DebugMessage; each call
// overwrites it, so a caller that needs the text later must copy it.
char gDebugText[DEBUG_TEXT_SIZE];

// A null sink returns before any formatting, so a switched-off log costs little more than the
// evaluation of its arguments. The call uses up args, so the caller may only va_end it afterwards.
static void SendToSink(DebugSink sink, const char* format, va_list args) {
    if (!sink)
        return;
    // Output is cut to 1023 characters plus the terminator. The buffer lives on this stack frame,
    // so a sink that keeps the text must copy it before returning.
    char line[1024];
    vsnprintf(line, sizeof line, format, args);
    sink(line);
}

void DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SendToSink(gDebugSink, format, args);
    va_end(args);
}

void NetDebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SendToSink(gNetDebugSink, format, args);
    va_end(args);
}

// Null caption or text becomes an empty string before it reaches the hook or the log. Callers see
// only three results: ANSWER_OK for a plain message, ANSWER_YES or ANSWER_NO for a question.
int ShowMessageBox(const char* caption, const char* text, bool yesNo) {
    if (gMessageBox) {
        int answer = gMessageBox(caption ? caption : "", text ? text : "", yesNo);
        // A plain message has nothing to decide, so the hook's return value is ignored.
        if (!yesNo)
            return ANSWER_OK;
        // Anything other than an explicit yes, such as a closed box, counts as no.
        return answer == ANSWER_YES ? ANSWER_YES : ANSWER_NO;
    }
    DebugPrint("%s : %s\n", caption ? caption : "", text ? text : "");
    // With no box to show, a question is answered no, so code that asks before acting takes the
    // declining branch instead of waiting.
    return yesNo ? ANSWER_NO : ANSWER_OK;
}

void OutputDebugText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(gDebugText, sizeof gDebugText, format, args);
    va_end(args);
    // The finished text goes through "%s" because it may contain percent signs, which would be
    // read as conversions if it were passed as the format.
    DebugPrint("%s", gDebugText);
}

// Logs first, then shows the box, so the text is already in the log while the box waits. Without a
// hook the log gets it twice, the second time after the caption.
void ShowDebugMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(gDebugText, sizeof gDebugText, format, args);
    va_end(args);
    DebugPrint("%s", gDebugText);
    ShowMessageBox("Debug Message", gDebugText, false);
}

// Works like ShowDebugMessage but asks a yes/no question and returns the answer; without a hook
// that is ANSWER_NO.
int DebugMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(gDebugText, sizeof gDebugText, format, args);
    va_end(args);
    DebugPrint("%s", gDebugText);
    return ShowMessageBox("Debug Message", gDebugText, true);
}

struct ErrorName {
    uint32_t code;
    const char* name;
};

// Builds a DirectDraw failure code by putting n in the low 16 bits under the fixed upper half: 450
// is 0x1C2, giving 0x887601C2. n must stay below 0x10000 or it would alter the upper half.
constexpr uint32_t DisplayCode(uint32_t n) { return 0x88760000u | n; }

// Searched from the top by OutputError, so order does not affect the result as long as codes are
// unique. The four entries written as full hex values are general COM errors that lie outside the
// DisplayCode range.
static const ErrorName ERROR_NAMES[] = {
    {DisplayCode(5), "DDERR_ALREADYINITIALIZED"},
    {DisplayCode(10), "DDERR_CANNOTATTACHSURFACE"},
    {DisplayCode(20), "DDERR_CANNOTDETACHSURFACE"},
    {DisplayCode(40), "DDERR_CURRENTLYNOTAVAIL"},
    {DisplayCode(55), "DDERR_EXCEPTION"},
    {0x80004005u, "DDERR_GENERIC"},
    {DisplayCode(90), "DDERR_HEIGHTALIGN"},
    {DisplayCode(95), "DDERR_INCOMPATIBLEPRIMARY"},
    {DisplayCode(100), "DDERR_INVALIDCAPS"},
    {DisplayCode(110), "DDERR_INVALIDCLIPLIST"},
    {DisplayCode(130), "DDERR_INVALIDOBJECT"},
    {0x80070057u, "DDERR_INVALIDPARAMS"},
    {DisplayCode(145), "DDERR_INVALIDPIXELFORMAT"},
    {DisplayCode(150), "DDERR_INVALIDRECT"},
    {DisplayCode(160), "DDERR_LOCKEDSURFACES"},
    {DisplayCode(170), "DDERR_NO3D"},
    {DisplayCode(180), "DDERR_NOALPHAHW"},
    {DisplayCode(205), "DDERR_NOCLIPLIST"},
    {DisplayCode(210), "DDERR_NOCOLORCONVHW"},
    {DisplayCode(212), "DDERR_NOCOOPERATIVELEVELSET"},
    {DisplayCode(215), "DDERR_NOCOLORKEY"},
    {DisplayCode(220), "DDERR_NOCOLORKEYHW"},
    {DisplayCode(222), "DDERR_NODIRECTDRAWSUPPORT"},
    {DisplayCode(225), "DDERR_NOEXCLUSIVEMODE"},
    {DisplayCode(230), "DDERR_NOFLIPHW"},
    {DisplayCode(240), "DDERR_NOGDI"},
    {DisplayCode(250), "DDERR_NOMIRRORHW"},
    {DisplayCode(255), "DDERR_NOTFOUND"},
    {DisplayCode(260), "DDERR_NOOVERLAYHW"},
    {DisplayCode(280), "DDERR_NORASTEROPHW"},
    {DisplayCode(290), "DDERR_NOROTATIONHW"},
    {DisplayCode(310), "DDERR_NOSTRETCHHW"},
    {DisplayCode(316), "DDERR_NOT4BITCOLOR"},
    {DisplayCode(317), "DDERR_NOT4BITCOLORINDEX"},
    {DisplayCode(320), "DDERR_NOT8BITCOLOR"},
    {DisplayCode(330), "DDERR_NOTEXTUREHW"},
    {DisplayCode(335), "DDERR_NOVSYNCHW"},
    {DisplayCode(340), "DDERR_NOZBUFFERHW"},
    {DisplayCode(350), "DDERR_NOZOVERLAYHW"},
    {DisplayCode(360), "DDERR_OUTOFCAPS"},
    {0x8007000Eu, "DDERR_OUTOFMEMORY"},
    {DisplayCode(380), "DDERR_OUTOFVIDEOMEMORY"},
    {DisplayCode(382), "DDERR_OVERLAYCANTCLIP"},
    {DisplayCode(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
    {DisplayCode(387), "DDERR_PALETTEBUSY"},
    {DisplayCode(400), "DDERR_COLORKEYNOTSET"},
    {DisplayCode(410), "DDERR_SURFACEALREADYATTACHED"},
    {DisplayCode(420), "DDERR_SURFACEALREADYDEPENDENT"},
    {DisplayCode(430), "DDERR_SURFACEBUSY"},
    {DisplayCode(440), "DDERR_SURFACEISOBSCURED"},
    {DisplayCode(450), "DDERR_SURFACELOST"},
    {DisplayCode(460), "DDERR_SURFACENOTATTACHED"},
    {DisplayCode(470), "DDERR_TOOBIGHEIGHT"},
    {DisplayCode(480), "DDERR_TOOBIGSIZE"},
    {DisplayCode(490), "DDERR_TOOBIGWIDTH"},
    {0x80004001u, "DDERR_UNSUPPORTED"},
    {DisplayCode(510), "DDERR_UNSUPPORTEDFORMAT"},
    {DisplayCode(520), "DDERR_UNSUPPORTEDMASK"},
    {DisplayCode(537), "DDERR_VERTICALBLANKINPROGRESS"},
    {DisplayCode(540), "DDERR_WASSTILLDRAWING"},
    {DisplayCode(560), "DDERR_XALIGN"},
    {DisplayCode(561), "DDERR_INVALIDDIRECTDRAWGUID"},
    {DisplayCode(562), "DDERR_DIRECTDRAWALREADYCREATED"},
    {DisplayCode(563), "DDERR_NODIRECTDRAWHW"},
    {DisplayCode(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {DisplayCode(565), "DDERR_NOEMULATION"},
    {DisplayCode(566), "DDERR_REGIONTOOSMALL"},
    {DisplayCode(567), "DDERR_CLIPPERISUSINGHWND"},
    {DisplayCode(568), "DDERR_NOCLIPPERATTACHED"},
    {DisplayCode(569), "DDERR_NOHWND"},
    {DisplayCode(570), "DDERR_HWNDSUBCLASSED"},
    {DisplayCode(571), "DDERR_HWNDALREADYSET"},
    {DisplayCode(572), "DDERR_NOPALETTEATTACHED"},
    {DisplayCode(573), "DDERR_NOPALETTEHW"},
    {DisplayCode(574), "DDERR_BLTFASTCANTCLIP"},
    {DisplayCode(575), "DDERR_NOBLTHW"},
    {DisplayCode(576), "DDERR_NODDROPSHW"},
    {DisplayCode(577), "DDERR_OVERLAYNOTVISIBLE"},
    {DisplayCode(578), "DDERR_NOOVERLAYDEST"},
    {DisplayCode(579), "DDERR_INVALIDPOSITION"},
    {DisplayCode(580), "DDERR_NOTAOVERLAYSURFACE"},
    {DisplayCode(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
    {DisplayCode(582), "DDERR_NOTFLIPPABLE"},
    {DisplayCode(583), "DDERR_CANTDUPLICATE"},
    {DisplayCode(584), "DDERR_NOTLOCKED"},
    {DisplayCode(585), "DDERR_CANTCREATEDC"},
    {DisplayCode(586), "DDERR_NODC"},
    {DisplayCode(588), "DDERR_IMPLICITLYCREATED"},
    {DisplayCode(589), "DDERR_NOTPALETTIZED"},
};
// Stops the build if an entry is lost or added by accident; a deliberate change to the table must
// change this count too.
static_assert(sizeof ERROR_NAMES / sizeof ERROR_NAMES[0] == 89);

// Invalid mode and wrong mode: expected while probing display modes, so not worth a line.
constexpr uint32_t SILENT_CODES[] = {DisplayCode(120), DisplayCode(587)};

// Silent codes leave before anything is formatted. Other results are logged by name, or by number
// if the table lacks them; 0 is not in the table, so it is logged as "Confused = 0".
void OutputError(int32_t result, int line, const char* file) {
    // The table holds unsigned codes while results arrive signed: -2005532222 becomes 0x887601C2
    // and matches DDERR_SURFACELOST.
    uint32_t code = uint32_t(result);
    for (uint32_t silent : SILENT_CODES)
        if (code == silent)
            return;
    char text[64];
    // The numeric fallback is written first and replaced only when the loop finds a name, so text
    // is valid either way.
    snprintf(text, sizeof text, "Confused = %i \n", int(result));
    for (const ErrorName& e : ERROR_NAMES) {
        if (e.code == code) {
            snprintf(text, sizeof text, "%s\n", e.name);
            break;
        }
    }
    DebugPrint("OutputError : %s at %d from %s\n", text, line, file ? file : "");
}
