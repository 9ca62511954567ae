// SlotPassword.cpp -- the e-mail game's slot passwords: verifiers, the older clear form and the check
#include "world/SlotPassword.h"
#include "platform/Diag.h"
#include <cstring>
#include <sodium.h>

// Keeps one password per slot, as a libsodium hash string or, from an older file, as clear text;
// the form field decides how the text is read. AdmitSlotPassword handles typed text: an empty slot
// stores it, a filled one is compared, and a clear match is stored again as a verifier.
// HashClearPasswords converts the clear entries without anybody typing.
SidePassword gSidePasswords[4];

static_assert(crypto_pwhash_STRBYTES <= PASSWORD_STORE_SIZE);

void ClearSidePasswords() { sodium_memzero(gSidePasswords, sizeof gSidePasswords); }

bool StorePassword(SidePassword* slot, const char* typed) {
    if (!slot || !typed || !*typed || strlen(typed) > PASSWORD_MAX_LENGTH)
        return false;
    char verifier[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 || crypto_pwhash_str(verifier, typed, strlen(typed), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                               crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        DebugPrint("ERROR : the password could not be stored \n");
        return false;
    }
    // The slot is touched only after hashing has worked, so a failure keeps the old entry. The
    // wipe also supplies the terminator, which the copy leaves out.
    sodium_memzero(slot->text, sizeof slot->text);
    memcpy(slot->text, verifier, strlen(verifier));
    slot->form = PASSWORD_VERIFIER;
    return true;
}

bool IsOurVerifier(const char* text) {
    // The terminator is looked for first, since the string calls that follow read until they meet
    // one.
    if (!text || !memchr(text, 0, PASSWORD_STORE_SIZE) ||
        strncmp(text, crypto_pwhash_STRPREFIX, strlen(crypto_pwhash_STRPREFIX)))
        return false;
    // These limits must change together with those in StorePassword, or fresh verifiers would be
    // refused.
    return sodium_init() >= 0 && crypto_pwhash_str_needs_rehash(text, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                                crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

bool PasswordMatches(const SidePassword* slot, const char* typed) {
    if (!slot || !typed)
        return false;
    if (slot->form == PASSWORD_VERIFIER) {
        char verifier[PASSWORD_STORE_SIZE];
        memcpy(verifier, slot->text, sizeof verifier);
        verifier[PASSWORD_STORE_SIZE - 1] = 0;
        // A string of another algorithm or cost could make the check take minutes or gigabytes.
        return IsOurVerifier(verifier) && crypto_pwhash_str_verify(verifier, typed, strlen(typed)) == 0;
    }
    if (slot->form == PASSWORD_CLEAR) {
        // The older file form: compared whole, in constant time over the stored room.
        char a[PASSWORD_MAX_LENGTH + 1] = {}, b[PASSWORD_MAX_LENGTH + 1] = {};
        size_t n = strnlen(slot->text, PASSWORD_MAX_LENGTH), m = strlen(typed);
        // Must come before the copy, as b has room for 20 characters and a terminator.
        if (m > PASSWORD_MAX_LENGTH)
            return false;
        memcpy(a, slot->text, n);
        memcpy(b, typed, m);
        bool same = sodium_memcmp(a, b, sizeof a) == 0 && n == m;
        sodium_memzero(a, sizeof a);
        sodium_memzero(b, sizeof b);
        return same;
    }
    return false;
}

bool AdmitSlotPassword(int slot, const char* typed) {
    if (slot < 0 || slot >= 4 || !typed || !*typed)
        return false;
    SidePassword& p = gSidePasswords[slot];
    if (p.form == PASSWORD_NONE)
        return StorePassword(&p, typed);
    if (!PasswordMatches(&p, typed))
        return false;
    // Admission does not depend on this: if hashing fails, the clear entry stays and still matches
    // next time.
    if (p.form == PASSWORD_CLEAR)
        StorePassword(&p, typed);
    return true;
}

bool HashClearPasswords() {
    for (SidePassword& p : gSidePasswords) {
        if (p.form != PASSWORD_CLEAR)
            continue;
        char clear[PASSWORD_MAX_LENGTH + 1] = {};
        memcpy(clear, p.text, strnlen(p.text, PASSWORD_MAX_LENGTH));
        // An empty clear entry becomes a slot without a password, because StorePassword would
        // refuse it and fail the whole run.
        bool ok = clear[0] ? StorePassword(&p, clear) : (p = SidePassword{}, true);
        sodium_memzero(clear, sizeof clear);
        if (!ok)
            return false;
    }
    return true;
}
