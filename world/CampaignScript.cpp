// CampaignScript.cpp -- compiles a campaign script: labels first, then the blocks and their branches
#include "world/CampaignScript.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "world/EquipImport.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Compiles the text of a campaign script into a CampaignRecord by reading the same bytes twice.
// The first pass collects the labels, whose order gives the block numbers, so that a branch in the
// second pass can name a block that comes later in the text. Both passes pull tokens through Next,
// which keeps the line number that Refuse reports. The script, the labels and the line counters
// are shared by the whole file, so one compilation must finish before another starts. The record
// is built in a staging copy and reaches the caller once both passes have succeeded.
CampaignScriptError gCampaignScriptError;

// The index of a word is its CampaignKeyword value, so this order must follow the enum. The four
// result words must also stay adjacent, because CompileBlock subtracts the first of them to get
// the result number.
static const char* const KEYWORDS[KW_COUNT] = {"start_prestige",
                                               "generic_win_cine",
                                               "generic_loss_cine",
                                               "description",
                                               "begin_campaign",
                                               "end_campaign",
                                               "scenario",
                                               "brilliant_victory",
                                               "victory",
                                               "minor_victory",
                                               "lost",
                                               "end",
                                               "branch",
                                               "reward",
                                               "if",
                                               "else",
                                               "game_over_won",
                                               "game_over_lost",
                                               "open_cine",
                                               "open_text",
                                               "open_voice",
                                               "victory_cine",
                                               "victory_text",
                                               "victory_voice",
                                               "prestige_mod",
                                               "prestige_cap",
                                               "player_nation"};

// The terminator is included, so a label has at most 63 characters.
enum { LABEL_SIZE = 64 };

// Points either at the buffer in sOwnedScript or at the text handed to CompileCampaignText;
// sOwnedScript is the one that is freed here.
static const uint8_t* sScript = nullptr;
static size_t sScriptSize = 0;
static uint8_t* sOwnedScript = nullptr;
static char sLabels[CAMPAIGN_MAX_BLOCKS][LABEL_SIZE];
static int sLabelCount = 0;

// A null word ends the loop at once and gives -1, so callers may pass the result of a failed read.
int FindCampaignKeyword(const char* word) {
    for (int k = 0; word && k < KW_COUNT; k++)
        if (strcasecmp(word, KEYWORDS[k]) == 0)
            return k;
    return -1;
}

// The line of the last token read, counted as the cursor moves: CR LF, CR and LF end a line.
static size_t sLineScan = 0;
// sLine follows the scan position, while sTokenLine holds the line of the last token for error
// messages.
static int sLine = 1, sTokenLine = 1;

static void ResetLines() {
    sLineScan = 0;
    sLine = sTokenLine = 1;
}

static void CountLinesTo(size_t end) {
    if (end > sScriptSize)
        end = sScriptSize;
    for (; sLineScan < end; sLineScan++) {
        uint8_t b = sScript[sLineScan];
        if (b == '\n' || (b == '\r' && (sLineScan + 1 >= sScriptSize || sScript[sLineScan + 1] != '\n')))
            sLine++;
    }
}

// Declared separately to carry the format attribute, which lets the compiler check the arguments
// against the format.
static bool Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is false in every case, so a caller can report and give up in one return statement. A
// reason too long for the buffer is cut short.
static bool Refuse(const char* format, ...) {
    gCampaignScriptError.line = sTokenLine;
    va_list args;
    va_start(args, format);
    vsnprintf(gCampaignScriptError.reason, sizeof gCampaignScriptError.reason, format, args);
    va_end(args);
    DebugPrint("campaign script line %d: %s \n", gCampaignScriptError.line, gCampaignScriptError.reason);
    return false;
}

// When there is no further token, sTokenLine keeps its value, so a missing argument is reported on
// the line of the keyword that wanted it.
static const char* Next() {
    const char* t = ReadToken(true, ' ');
    if (t) {
        // The token ends one before the cursor; its terminator is not counted yet.
        size_t end = ImportTextPosition();
        // The test for 0 keeps the unsigned subtraction from wrapping to a huge position.
        CountLinesTo(end > 0 ? end - 1 : 0);
        sTokenLine = sLine;
    }
    return t;
}

// The index returned is the block number in the record. A null label gives -1, which is why the
// result of Next can be passed in directly.
static int FindLabel(const char* label) {
    for (int i = 0; label && i < sLabelCount; i++)
        if (strcasecmp(sLabels[i], label) == 0)
            return i;
    return -1;
}

// Pass 1: a begin_campaign that starts a line names the next block.
static bool CollectCampaignLabels() {
    sLabelCount = 0;
    SetImportText(sScript, sScriptSize);
    ResetLines();
    TakeEndOfLine();
    while (const char* t = Next()) {
        // Tells whether the word was the last on its line. If it was, a begin_campaign has no
        // label, and skipping to the next line below would lose a whole line.
        bool ended = TakeEndOfLine();
        if (FindCampaignKeyword(t) == KW_BEGIN_CAMPAIGN) {
            const char* label = ended ? nullptr : Next();
            if (!label)
                return Refuse("begin_campaign without a label on its line");
            // Refused rather than cut, since a shortened label would no longer match the branches
            // that name it.
            if (strlen(label) >= LABEL_SIZE)
                return Refuse("the label %.20s... is longer than %d characters", label, LABEL_SIZE - 1);
            // Tested before the label is stored: the 50th label fits in the array, the 51st is
            // refused.
            if (sLabelCount == CAMPAIGN_MAX_BLOCKS)
                return Refuse("more than %d blocks", CAMPAIGN_MAX_BLOCKS);
            // FindLabel returns the first match, so a second block of the same name could not be
            // reached. The numbers in the message are the two block numbers.
            int same = FindLabel(label);
            if (same >= 0)
                return Refuse("Fatal Error in Script token %s[%d] = token %s[%d]", sLabels[same], same, label,
                              sLabelCount);
            snprintf(sLabels[sLabelCount++], LABEL_SIZE, "%s", label);
            ended = TakeEndOfLine();
        }
        // The rest of the line is dropped, so a begin_campaign further along a line does not
        // create a block.
        if (!ended && !SkipToNextLine())
            break;
    }
    if (sLabelCount == 0)
        return Refuse("no begin_campaign block");
    return true;
}

// Takes the next token whatever it is, even a keyword. The destination must hold
// CAMPAIGN_NAME_SIZE bytes and is left untouched when the name is refused.
static bool ReadName(const char* after, char* out) {
    const char* t = Next();
    if (!t)
        return Refuse("%s without a name", after);
    if (strlen(t) >= CAMPAIGN_NAME_SIZE)
        return Refuse("the name %s after %s is longer than %d characters", t, after, CAMPAIGN_NAME_SIZE - 1);
    if (!IsBareFileName(t))
        return Refuse("the name %s after %s is not a plain file name", t, after);
    snprintf(out, CAMPAIGN_NAME_SIZE, "%s", t);
    return true;
}

// A decimal number; a word gives 0 (signs are no part of a token).
static bool ReadNumber(const char* after, long max, long* out) {
    const char* t = Next();
    if (!t)
        return Refuse("%s without a number", after);
    long v = 0;
    // The limit is tested after each digit. With a limit of 32767, the text 32768 is refused at
    // its last digit, as 3276 * 10 + 8 is too large. Reading stops at the first other character,
    // so 12abc gives 12.
    for (; *t >= '0' && *t <= '9'; t++)
        if ((v = v * 10 + (*t - '0')) > max)
            return Refuse("the number after %s is above %ld", after, max);
    *out = v;
    return true;
}

// Depends on the label table from pass 1, which must be complete before any branch is read.
static bool ReadLabel(const char* after, int16_t* out) {
    const char* t = Next();
    int block = FindLabel(t);
    if (block < 0)
        return Refuse("cannot find label %s in %s", t ? t : "(none)", after);
    *out = int16_t(block);
    return true;
}

// The position plus one is what the record stores, so us gives 1 and un gives 20. Reordering the
// list would change the meaning of stored records.
static const char* const NATION_CODES[CAMPAIGN_NATIONS] = {"us", "ru", "ch", "vi", "nk", "sk", "th", "ge", "uk", "fr",
                                                           "ja", "si", "id", "au", "mn", "ta", "kr", "kz", "ma", "un"};

// One block's items up to end_campaign. *pending gets a begin_campaign that ended the block early.
static bool CompileBlock(CampaignBlock& b, bool* pending) {
    // cond is -1 outside a condition and 0..3 inside one; entries counts the branches filled for
    // that condition.
    int cond = -1, entries = 0, after = -1; // after: the branch or if just read, for if and else
    bool gameOver = false;
    long v = 0;
    while (const char* t = Next()) {
        int k = FindCampaignKeyword(t);
        // Cleared for each token, so an if or else is accepted when it comes directly after its
        // partner. In "branch a if b else c" the labels are consumed by ReadLabel and do not break
        // the chain.
        int last = after;
        after = -1;
        CampaignCondition* c = cond >= 0 ? &b.conditions[cond] : nullptr;
        // The branch filled last, which a following if or else completes.
        CampaignBranch* e = cond >= 0 && entries > 0 ? &b.branches[cond][entries - 1] : nullptr;
        switch (k) {
        case KW_END_CAMPAIGN: return true;
        case KW_BEGIN_CAMPAIGN:
            // The keyword has been consumed but its label has not, so the caller must act as if it
            // had just read begin_campaign.
            DebugPrint("*** ERROR : GOT ANOTHER BEGIN_CAMPAIGN *** \n");
            *pending = true;
            return true;
        case KW_SCENARIO:
            if (!ReadName(KEYWORDS[k], b.scenario))
                return false;
            break;
        case KW_OPEN_CINE:
            if (!ReadName(KEYWORDS[k], b.openMovie))
                return false;
            break;
        case KW_OPEN_VOICE:
            if (!ReadName(KEYWORDS[k], b.openVoice))
                return false;
            break;
        case KW_OPEN_TEXT:
            if (!ReadName(KEYWORDS[k], b.openText))
                return false;
            break;
        case KW_PRESTIGE_MOD:
            if (!ReadNumber(KEYWORDS[k], 2147483647L, &v))
                return false;
            b.prestigeMod = int32_t(v);
            break;
        case KW_PRESTIGE_CAP:
            if (!ReadNumber(KEYWORDS[k], 2147483647L, &v))
                return false;
            b.prestigeCap = int32_t(v);
            break;
        case KW_BRILLIANT_VICTORY:
        case KW_VICTORY:
        case KW_MINOR_VICTORY:
        case KW_LOST:
            // A condition left open ends the block without refusing the script; CompileStatements
            // carries on with the tokens that follow.
            if (cond >= 0) {
                DebugPrint("*** ERROR : GOT A VICTORY CONDITION BEFORE ENDING PREVIOUS CONDITION \n");
                return true;
            }
            // Gives 0 for brilliant_victory up to 3 for lost, the index used for both conditions
            // and branches.
            cond = k - KW_BRILLIANT_VICTORY;
            entries = 0;
            gameOver = false;
            break;
        case KW_END:
            if (cond < 0) {
                DebugPrint("*** ERROR : WE GOT AN UNEXPECTED END \n");
                return true;
            }
            cond = -1;
            break;
        default:
            if (!c)
                break; // condition items outside a condition, and other words, are skipped
            switch (k) {
            case KW_REWARD:
                if (!ReadNumber(KEYWORDS[k], 32767, &v))
                    return false;
                c->reward = int16_t(v);
                break;
            case KW_VICTORY_CINE:
                if (!ReadName(KEYWORDS[k], c->movie))
                    return false;
                break;
            case KW_VICTORY_TEXT:
                if (!ReadName(KEYWORDS[k], c->text))
                    return false;
                break;
            case KW_VICTORY_VOICE:
                if (!ReadName(KEYWORDS[k], c->voice))
                    return false;
                break;
            case KW_GAME_OVER_WON:
            case KW_GAME_OVER_LOST:
                // Branches and a game_over exclude each other within a condition. A second
                // game_over passes this test and replaces the first.
                if (entries > 0 && !gameOver)
                    return Refuse("%s after a branch in one condition", KEYWORDS[k]);
                if (!ReadName(KEYWORDS[k], c->endMovie))
                    return false;
                // The end codes 254 and 255 lie above the highest block number, 49, so they cannot
                // be mistaken for a block.
                b.branches[cond][0] = {int16_t(k == KW_GAME_OVER_WON ? CAMPAIGN_WON : CAMPAIGN_LOST), 0, 0};
                entries = 1;
                gameOver = true;
                break;
            case KW_BRANCH:
                if (gameOver)
                    return Refuse("branch after game_over in one condition");
                // Tested before the entry is written. A full list has no zero target after it, so
                // a reader must also stop at CAMPAIGN_BRANCHES.
                if (entries == CAMPAIGN_BRANCHES)
                    return Refuse("more than %d branches in one condition", CAMPAIGN_BRANCHES);
                if (!ReadLabel(KEYWORDS[k], &b.branches[cond][entries].target))
                    return false;
                entries++;
                after = KW_BRANCH;
                break;
            case KW_IF:
                if (last != KW_BRANCH || !e)
                    return Refuse("if not directly after a branch");
                if (!ReadLabel(KEYWORDS[k], &e->ifBlock))
                    return false;
                after = KW_IF;
                break;
            case KW_ELSE:
                if (last != KW_IF || !e)
                    return Refuse("else not directly after an if");
                if (!ReadLabel(KEYWORDS[k], &e->elseBlock))
                    return false;
                // The marker stays at -1 after an else, so a second else for the same branch is
                // refused.
                break;
            }
        }
    }
    // Text that runs out inside a block is accepted as if end_campaign had been read.
    return true;
}

// Pass 2: the statements, token by token.
static bool CompileStatements(CampaignRecord* out) {
    // Items the script leaves out stay zero or empty, and the scenario check at the end relies on
    // that.
    memset(out, 0, sizeof *out);
    out->blockCount = int16_t(sLabelCount);
    SetImportText(sScript, sScriptSize);
    ResetLines();
    bool pending = false;
    long v = 0;
    for (;;) {
        // After a block that was cut short by begin_campaign, the keyword is supplied again here
        // and the next token is its label.
        const char* t = pending ? KEYWORDS[KW_BEGIN_CAMPAIGN] : Next();
        pending = false;
        if (!t)
            break;
        switch (int k = FindCampaignKeyword(t)) {
        case KW_START_PRESTIGE:
            if (!ReadNumber(KEYWORDS[k], 32767, &v))
                return false;
            out->startPrestige = int16_t(v);
            break;
        case KW_GENERIC_WIN_CINE:
            if (!ReadName(KEYWORDS[k], out->winMovie))
                return false;
            break;
        case KW_GENERIC_LOSS_CINE:
            if (!ReadName(KEYWORDS[k], out->lossMovie))
                return false;
            break;
        case KW_DESCRIPTION:
            if (!ReadName(KEYWORDS[k], out->description))
                return false;
            break;
        case KW_PLAYER_NATION: {
            const char* code = Next();
            // Cleared first, so an unknown code is refused even if an earlier player_nation was
            // valid.
            out->nation = 0;
            for (int n = 0; code && n < CAMPAIGN_NATIONS; n++)
                if (strcasecmp(code, NATION_CODES[n]) == 0)
                    out->nation = uint8_t(n + 1);
            if (!out->nation)
                return Refuse("Failed to get legal player country %s", code ? code : "(none)");
            break;
        }
        case KW_BEGIN_CAMPAIGN: {
            int block = FindLabel(Next());
            if (block < 0) {
                DebugPrint("begin_campaign with a label that starts no line: block left unparsed \n");
                break;
            }
            if (!CompileBlock(out->blocks[block], &pending))
                return false;
            break;
        }
        default:
            // A known keyword in the wrong place is logged, while an unknown word gives -1 and is
            // skipped in silence.
            if (k >= 0)
                DebugPrint("Error we parsed token %s \n", KEYWORDS[k]);
        }
    }
    for (int i = 0; i < out->blockCount; i++)
        if (!out->blocks[i].scenario[0]) {
            // Filled in directly instead of through Refuse, which would report the line of the
            // last token, unrelated to this block.
            gCampaignScriptError.line = 0;
            snprintf(gCampaignScriptError.reason, sizeof gCampaignScriptError.reason, "block %s names no scenario",
                     sLabels[i]);
            return false;
        }
    return true;
}

bool CompileCampaignText(const uint8_t* text, size_t size, CampaignRecord* out) {
    gCampaignScriptError = {};
    // CompileCampaign passes sScript itself, and freeing the owned buffer in that case would
    // destroy the text about to be compiled.
    if (text != sScript) {
        TrackedFree(sOwnedScript);
        sOwnedScript = nullptr;
        sScript = text;
        sScriptSize = text ? size : 0;
    }
    // Static because the record is about 32 KB, a lot for the stack. CompileStatements clears it
    // on each run.
    static CampaignRecord staged;
    bool ok = CollectCampaignLabels() && CompileStatements(&staged);
    // Done on success and failure alike, so the token reader is not left pointing at this text.
    SetImportText(nullptr, 0);
    if (ok)
        *out = staged;
    return ok;
}

// The old script is released after the new one has been read, so a failed read leaves the earlier
// script ready to compile.
bool ReadCampaignScript(const char* path) {
    size_t size = 0;
    uint8_t* data = path ? ReadWholeFile(path, FOLDER_PATH, &size, nullptr, 0) : nullptr;
    if (!data) {
        DebugPrint("ERROR : Failed to load campaign script \n");
        return false;
    }
    TrackedFree(sOwnedScript);
    sOwnedScript = data;
    sScript = data;
    sScriptSize = size;
    return true;
}

// Without a script this gives false and leaves gCampaignScriptError as it was.
bool CompileCampaign(CampaignRecord* out) { return sScript && CompileCampaignText(sScript, sScriptSize, out); }
