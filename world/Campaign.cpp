// Campaign.cpp -- the campaign record and progress codecs, and the advance from one scenario to the next
#include "world/Campaign.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "world/Dossier.h"
#include "world/HighScores.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// Runs a campaign as a chain of scenario blocks. A campaign file is decoded into gCampaign, which
// stays the script, while gCampaignProgress and gCampaignBlock hold how far the player has come.
// StartCampaign enters AdvanceCampaign with result -1, which resets the state and loads block 0; a
// call with a real result refits the core units, records the result, follows the block's branches
// and loads the next scenario or ends the campaign. The tail functions store that progress,
// reading it into a separate structure first and committing it in a second step.
CampaignRecord gCampaign;
CampaignProgress gCampaignProgress;
// Negative until a scenario has been finished; LoadCampaignScenario takes that as the sign to name
// the commander.
int16_t gLastCampaignResult = -1;
int16_t gPreviousScenarioYear = 99, gPreviousScenarioMonth = 0;
int16_t gNextScenarioYear = 0, gNextScenarioMonth = 0;

static void WriteName(ByteWriter& w, const char* name) { WriteBytes(w, name, CAMPAIGN_NAME_SIZE); }

// Field order and sizes must match DecodeCampaignRecord exactly, as the image carries no tags.
// Every block is written, used or not, so the image has one fixed size.
void EncodeCampaignRecord(const CampaignRecord& c, uint8_t* out) {
    ByteWriter w = MakeWriter(out, CAMPAIGN_IMAGE_SIZE);
    WriteI16(w, c.blockCount);
    WriteI16(w, c.startPrestige);
    WriteName(w, c.winMovie);
    WriteName(w, c.lossMovie);
    for (const CampaignBlock& b : c.blocks) {
        WriteI32(w, b.prestigeCap);
        WriteI32(w, b.prestigeMod);
        WriteName(w, b.scenario);
        WriteName(w, b.openMovie);
        WriteName(w, b.openVoice);
        WriteName(w, b.openText);
        for (const CampaignCondition& k : b.conditions) {
            WriteI16(w, k.reward);
            WriteName(w, k.movie);
            WriteName(w, k.voice);
            WriteName(w, k.text);
            WriteName(w, k.endMovie);
        }
        for (const auto& list : b.branches)
            for (const CampaignBranch& e : list) {
                WriteI16(w, e.target);
                WriteI16(w, e.ifBlock);
                WriteI16(w, e.elseBlock);
            }
        WriteZeros(w, CAMPAIGN_BLOCK_RESERVED);
    }
    WriteName(w, c.description);
    WriteU8(w, c.nation);
    WriteZeros(w, CAMPAIGN_RESERVED);
}

// A stored name: terminated, and empty or a plain file name.
static bool ReadName(ByteReader& r, char* out) {
    ReadBytes(r, out, CAMPAIGN_NAME_SIZE);
    // The terminator has to be found before the bytes are treated as a string below.
    if (!memchr(out, 0, CAMPAIGN_NAME_SIZE))
        return false;
    return !out[0] || IsBareFileName(out);
}

// Reads the names in their stored order, every one even after a bad one; false when any was bad.
static bool ReadNames(ByteReader& r, std::initializer_list<char*> names) {
    bool ok = true;
    // The call stands left of && so that an earlier bad name cannot short-circuit it; a skipped
    // read would shift every field that follows.
    for (char* name : names)
        ok = ReadName(r, name) && ok;
    return ok;
}

static bool ValidTarget(int t, int count) { return (t >= 0 && t < count) || t == CAMPAIGN_WON || t == CAMPAIGN_LOST; }

// Builds the record in a scratch copy and assigns it to *out only after the last check, so a
// refused file leaves the caller's record as it was. The size must match exactly.
bool DecodeCampaignRecord(const uint8_t* data, size_t size, CampaignRecord* out, const char* file) {
    if (!data || size != CAMPAIGN_IMAGE_SIZE)
        return RefuseFile(file, "it holds %zu bytes; a campaign holds %zu", size, CAMPAIGN_IMAGE_SIZE);
    static CampaignRecord c;
    memset(&c, 0, sizeof c);
    ByteReader r = MakeReader(data, size);
    c.blockCount = ReadI16(r);
    c.startPrestige = ReadI16(r);
    if (c.blockCount < 1 || c.blockCount > CAMPAIGN_MAX_BLOCKS)
        return RefuseFile(file, "it counts %d blocks; a campaign has 1..%d", c.blockCount, CAMPAIGN_MAX_BLOCKS);
    bool names = ReadNames(r, {c.winMovie, c.lossMovie});
    // Goes through all stored blocks, not just blockCount, to bring the reader to the description
    // behind them. Branches and scenario names are checked only in counted blocks, but a malformed
    // name in an unused block still refuses the file.
    for (int i = 0; i < CAMPAIGN_MAX_BLOCKS; i++) {
        CampaignBlock& b = c.blocks[i];
        b.prestigeCap = ReadI32(r);
        b.prestigeMod = ReadI32(r);
        names &= ReadNames(r, {b.scenario, b.openMovie, b.openVoice, b.openText});
        for (CampaignCondition& k : b.conditions) {
            k.reward = ReadI16(r);
            if (k.reward < 0)
                k.reward = 0;
            names &= ReadNames(r, {k.movie, k.voice, k.text, k.endMovie});
        }
        for (auto& list : b.branches)
            for (CampaignBranch& e : list) {
                e.target = ReadI16(r);
                e.ifBlock = ReadI16(r);
                e.elseBlock = ReadI16(r);
                if (i < c.blockCount && (!ValidTarget(e.target, c.blockCount) || e.ifBlock < 0 ||
                                         e.ifBlock >= c.blockCount || e.elseBlock < 0 || e.elseBlock >= c.blockCount))
                    return RefuseFile(file, "block %d branches to %d (if %d, else %d); it has blocks 0..%d", i + 1,
                                      e.target, e.ifBlock, e.elseBlock, c.blockCount - 1);
            }
        SkipBytes(r, CAMPAIGN_BLOCK_RESERVED);
        if (i < c.blockCount && !b.scenario[0])
            return RefuseFile(file, "block %d names no scenario", i + 1);
    }
    names &= ReadName(r, c.description);
    c.nation = ReadU8(r);
    // Judged only after all blocks are read, so a bad branch or an absent scenario name is
    // reported ahead of a malformed name.
    if (!names)
        return RefuseFile(file, "a name is not a terminated plain file name");
    if (c.nation > CAMPAIGN_NATIONS)
        return RefuseFile(file, "its nation %d is none of 1..%d", c.nation, CAMPAIGN_NATIONS);
    *out = c;
    return true;
}

bool LoadCampaignFile(const char* path) {
    static uint8_t buffer[CAMPAIGN_IMAGE_SIZE + 1];
    size_t size = 0;
    if (!path || !ReadWholeFile(path, FOLDER_PATH, &size, buffer, sizeof buffer)) {
        DebugPrint("could not load %s scenario file \n", path ? path : "");
        return RefuseUnreadableFile(path ? path : "", FOLDER_PATH, CAMPAIGN_IMAGE_SIZE);
    }
    return DecodeCampaignRecord(buffer, size, &gCampaign, path);
}

bool SaveCampaignFile(const char* path, const CampaignRecord& c) {
    static uint8_t image[CAMPAIGN_IMAGE_SIZE];
    EncodeCampaignRecord(c, image);
    return path && WriteWholeFile(path, image, sizeof image);
}

// The order and sizes here must stay in step with ReadCampaignTail.
void WriteCampaignTail(ByteWriter& w) {
    const CampaignProgress& p = gCampaignProgress;
    WriteI16(w, gCampaignBlock);
    WriteBytes(w, p.campaignFile, sizeof p.campaignFile);
    WriteBytes(w, p.played, sizeof p.played);
    WriteBytes(w, p.results, sizeof p.results);
    WriteBytes(w, p.commander, sizeof p.commander);
    WriteI16(w, gRewardGate);
    WriteBytes(w, p.levelHistory, sizeof p.levelHistory);
    WriteBytes(w, p.titles, sizeof p.titles);
    // The trigger prestige is unsigned in memory but signed in the image. Without the cap, 40000
    // would be stored as a negative number, which ReadCampaignTail refuses.
    WriteI16(w, int16_t(gCampaignTriggerPrestige > 32767 ? 32767 : gCampaignTriggerPrestige));
    WriteZeros(w, PROGRESS_RESERVED);
}

// Fills only *out and leaves the running campaign alone. On false, *out already holds the rejected
// values, so it must not go to CommitCampaignTail.
bool ReadCampaignTail(ByteReader& r, CampaignTail* out) {
    CampaignProgress& p = out->progress;
    out->block = ReadI16(r);
    ReadBytes(r, p.campaignFile, sizeof p.campaignFile);
    ReadBytes(r, p.played, sizeof p.played);
    ReadBytes(r, p.results, sizeof p.results);
    ReadBytes(r, p.commander, sizeof p.commander);
    out->rewardGate = ReadI16(r);
    ReadBytes(r, p.levelHistory, sizeof p.levelHistory);
    ReadBytes(r, p.titles, sizeof p.titles);
    out->triggerPrestige = ReadI16(r);
    SkipBytes(r, PROGRESS_RESERVED);
    // Forces an end on each stored string, so a full field loses its last character instead of
    // running on into the next one.
    p.campaignFile[CAMPAIGN_FILE_NAME_SIZE - 1] = 0;
    p.commander[CAMPAIGN_COMMANDER_SIZE - 1] = 0;
    for (char* t : p.titles)
        t[CAMPAIGN_TITLE_SIZE - 1] = 0;
    bool blockOk = (out->block >= 0 && out->block < CAMPAIGN_MAX_BLOCKS) || out->block == CAMPAIGN_WON ||
                   out->block == CAMPAIGN_LOST;
    return blockOk && out->rewardGate >= 0 && out->rewardGate <= 255 && out->triggerPrestige >= 0 &&
           IsBareFileName(p.campaignFile);
}

void CommitCampaignTail(const CampaignTail& t) {
    // The narrowing casts here and below lose nothing for a tail that ReadCampaignTail accepted,
    // since it limits the reward gate to 0..255 and refuses a negative trigger prestige.
    gCampaignBlock = uint8_t(t.block);
    gCampaignProgress = t.progress;
    gRewardGate = uint8_t(t.rewardGate);
    gCampaignTriggerPrestige = uint16_t(t.triggerPrestige);
}

// Result 3 covers both a win by another side and any game result above 3; otherwise the game
// result passes through, so 1 stays 1 when slot 0's side has won.
int CampaignResultOfScenario() { return gWinningSide == gPlayerTable[0].side && gGameResult <= 3 ? gGameResult : 3; }

// Walks the branch list for this result until an entry resolves to 0. An ifBlock of 0 makes the
// entry unconditional; otherwise the played flag picks the target. With target 5, ifBlock 3 and
// elseBlock 6, the entry gives 5 if block 3 was played, else 6. One candidate is returned as it
// is, none gives 0, and two or more give back the current block.
int ChooseNextBlock(int block, int result) {
    if (block < 0 || block >= CAMPAIGN_MAX_BLOCKS || result < 0 || result >= CAMPAIGN_RESULT_KINDS)
        return 0;
    int candidates = 0, chosen = 0;
    for (const CampaignBranch& e : gCampaign.blocks[block].branches[result]) {
        int c = e.target;
        if (e.ifBlock != 0 && e.ifBlock < CAMPAIGN_MAX_BLOCKS)
            c = gCampaignProgress.played[e.ifBlock] ? e.target : e.elseBlock;
        if (c == 0)
            break;
        candidates++;
        chosen = c;
    }
    return candidates == 0 ? 0 : candidates == 1 ? chosen : block;
}

void RefitCoreUnits() {
    StartUnitsTurn(0);
    for (Unit& u : gUnitTable[0]) {
        // Only core units are refitted; free entries and auxiliaries stay as they are.
        if (u.status == UNIT_FREE || (u.flags & UNIT_AUXILIARY))
            continue;
        int amount = 0;
        if (ComputeSupply(&u, 0, &amount, true)) {
            // Twice the field supply, but never more than the unit's full load.
            int ammo = u.ammo + 2 * amount, full = 2 * GetUnitMaxAmmo(&u);
            u.ammo = uint8_t(ammo > full ? full : ammo);
        }
        // Strength above normal survives only up to one point per level: with full strength 10 and
        // level 2, a maximum of 14 falls to 12. The maximum must be cut before it is copied to
        // strength.
        int cap = GetFullStrength(&u) + u.level;
        if (u.maxStrength > cap)
            u.maxStrength = uint8_t(cap);
        u.strength = u.maxStrength;
        u.replacementsTaken = 0;
        u.entrenchment = 0;
        u.entrenchPoints = 0;
    }
}

void RecordCampaignLevel(int player, int unitIx, int level) {
    if (!gCampaignRunning || player != 0 || unitIx < 0 || unitIx >= CAMPAIGN_CORE_UNITS || level < 1 ||
        level > CAMPAIGN_LEVELS || gCampaignBlock >= CAMPAIGN_MAX_BLOCKS)
        return;
    const Unit& u = gUnitTable[0][unitIx];
    // The block is stored counting from 1, so block 0 becomes 1 and a zero entry never stands for
    // a block. The row is the unit's index and the column its level less one.
    if (u.status != UNIT_FREE && !(u.flags & UNIT_AUXILIARY))
        gCampaignProgress.levelHistory[unitIx][level - 1] = uint8_t(gCampaignBlock + 1);
}

// The dossier of player slot 0 counts the result of block and cites its title.
static void RecordCampaignResult(int block, int result) {
    Dossier& d = gDossierTable[0];
    d.results[result]++;
    // Moves the scenario's captures into the running total, so the next scenario counts from zero
    // and nothing is counted twice.
    d.earlierCaptures += d.captures;
    d.captures = 0;
    if (result > 2)
        return;
    // Takes the first entry still above 2, the free mark set by StartCampaignState. Results 0..2
    // overwrite that mark, so each entry is used once; when none is free, only the counts above
    // change.
    for (int i = 0; i < DOSSIER_CAMPAIGN_RESULTS; i++)
        if (d.campaignResults[i] > 2) {
            d.campaignResults[i] = uint8_t(result);
            snprintf(d.citations[i], DOSSIER_CITATION_SIZE, "%s", gCampaignProgress.titles[block]);
            break;
        }
}

static void PlayVictoryMovie(int result) {
    int side = FindNationSide(gScenarioHeader.players[0].nations[0]);
    if (result >= 0 && result <= 2 && (side == 0 || side == 1))
        HookPlayCampaignMovie("intro.avi");
}

static void StartCampaignState() {
    gCampaignBlock = 0;
    gPreviousScenarioYear = 99;
    gPreviousScenarioMonth = 0;
    memset(gPrestige, 0, sizeof gPrestige);
    ClearDossiers();
    // 3 marks an entry as free for RecordCampaignResult, which looks for values above 2.
    memset(gDossierTable[0].campaignResults, 3, sizeof gDossierTable[0].campaignResults);
    gPrestige[0] = uint16_t(gCampaign.startPrestige < 0 ? 0 : gCampaign.startPrestige);
    gRewardGate = 100;
    gCampaignTriggerPrestige = 0;
}

static bool LoadCampaignScenario() {
    const CampaignBlock& b = gCampaign.blocks[gCampaignBlock];
    char path[PATH_SIZE];
    DebugPrint("Load this campaign scenario = %s \n", b.scenario);
    if (!IsBareFileName(b.scenario) || !MakeScenarioPath(b.scenario, path) || !LoadScenarioFile(path, true, true)) {
        DebugPrint("failed to load campaign scenario %s \n", b.scenario);
        return false;
    }
    const char* title = gScenarioHeader.title >= 0 ? GetText(TEXT_SCENARIO, gScenarioHeader.title) : nullptr;
    // Kept by block because RecordCampaignResult cites it once the scenario is over.
    snprintf(gCampaignProgress.titles[gCampaignBlock], CAMPAIGN_TITLE_SIZE, "%s", title ? title : "");
    // Only the first scenario names the commander; later ones keep the name in the dossier and
    // progress.
    if (gLastCampaignResult < 0) {
        const char* name = GetLeaderName(gScenarioHeader.players[0].nations[0]);
        if (!name)
            DebugPrint("Failure GetLeaderName \n");
        snprintf(gDossierTable[0].commander, DOSSIER_NAME_SIZE, "%s", name ? name : "");
        snprintf(gCampaignProgress.commander, CAMPAIGN_COMMANDER_SIZE, "%s", name ? name : "");
    }
    gCurrentPlayer = 0; // the campaign's person prepares and plays first
    gNextScenarioYear = gScenarioHeader.year;
    gNextScenarioMonth = gScenarioHeader.month;
    return true;
}

// Returns true only when a new scenario is loaded and opened. False covers a bad block or result,
// a failed load and also the regular end of the campaign, so it does not by itself mean an error.
bool AdvanceCampaign(int block, int result) {
    gLastCampaignResult = int16_t(result);
    if (result < 0) {
        StartCampaignState();
    } else {
        if (block < 0 || block >= gCampaign.blockCount || block >= CAMPAIGN_MAX_BLOCKS ||
            result >= CAMPAIGN_RESULT_KINDS)
            return false;
        const CampaignCondition& k = gCampaign.blocks[block].conditions[result];
        // Taken now because loading the next scenario replaces the header.
        gPreviousScenarioYear = gScenarioHeader.year;
        gPreviousScenarioMonth = gScenarioHeader.month;
        RefitCoreUnits();
        RecordCampaignResult(block, result);
        HookPlayCampaignMovie(k.movie);
        HookShowCampaignResultText(result);
        if (result == 0)
            PlayVictoryMovie(result);
        // Set before ChooseNextBlock, so a branch whose ifBlock is the block just finished sees it
        // as played.
        gCampaignProgress.played[block] = 1;
        gCampaignProgress.results[block] = uint8_t(result);
        gCampaignBlock = uint8_t(ChooseNextBlock(block, result));
        static_assert(INT16_MAX <= MAX_PRESTIGE, "a stored reward never passes the prestige cap");
        // The reward replaces the old prestige and is not added to it: 300 left over with a reward
        // of 200 starts the next scenario at 200.
        gPrestige[0] = uint16_t(k.reward < 0 ? 0 : k.reward);
        // Values from CAMPAIGN_WON up are end marks, not blocks, so they must be caught before
        // gCampaignBlock is used as an index. Only the exact value CAMPAIGN_WON counts as a win
        // and enters a high score.
        if (gCampaignBlock >= CAMPAIGN_WON) {
            HookPlayCampaignMovie(k.endMovie);
            bool won = gCampaignBlock == CAMPAIGN_WON;
            if (won)
                AddHighScore();
            // Cleared before the hook, which therefore finds the campaign already stopped.
            gCampaignRunning = 0;
            HookEndCampaign(won);
            return false;
        }
    }
    if (gCampaignBlock >= gCampaign.blockCount || !LoadCampaignScenario())
        return false;
    HookOpenCampaignScenario();
    return true;
}

// Needs gCampaign loaded beforehand; an empty record has a block count of 0 and makes
// AdvanceCampaign return false. The flag is raised first so that the first scenario loads with the
// campaign marked as running, then takes the outcome, so a failed start leaves it at 0.
bool StartCampaign() {
    gMySlot = 0;
    gCampaignRunning = 1;
    gCampaignRunning = uint8_t(AdvanceCampaign(0, -1));
    return gCampaignRunning != 0;
}
