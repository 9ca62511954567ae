// SlotPassword.h -- the e-mail game's slot passwords: verifiers, the older clear form and the check
#pragma once
#include <cstdint>

enum : int {
    PASSWORD_MAX_LENGTH = 20,  // characters a person may type
    PASSWORD_STORE_SIZE = 128, // room for a verifier string with its terminator
};

// How a slot's password is held: nothing yet, a verifier, or (a file of the older form) clear text.
enum : uint8_t { PASSWORD_NONE = 0, PASSWORD_VERIFIER = 1, PASSWORD_CLEAR = 2 };
struct SidePassword {
    uint8_t form;
    char text[PASSWORD_STORE_SIZE];
};
extern SidePassword gSidePasswords[4];

// Every slot back to "no password yet", the old contents wiped (a load or a new game).
void ClearSidePasswords();
// A verifier never holds the password; an empty or over-long text is refused.
bool StorePassword(SidePassword* slot, const char* typed);
bool PasswordMatches(const SidePassword* slot, const char* typed);
// The check once the text was typed: let in or refused. A slot without a password takes the
// typed one; a clear entry that matches is turned into a verifier.
bool AdmitSlotPassword(int slot, const char* typed);
// A zero-terminated verifier string made with our algorithm and cost; anything else (another
// algorithm, other costs, garbage) is refused before it could be verified.
bool IsOurVerifier(const char* text);
// Turns every clear entry into a verifier, so nothing is written in the clear; false on failure.
bool HashClearPasswords();
