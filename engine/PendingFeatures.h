// PendingFeatures.h -- the members of gHooks and gSeams that stay empty until the feature they wait for is built
#pragma once

struct PendingMember {
    const char* table; // "gHooks" or "gSeams"
    const char* member;
    const char* feature;
};

extern const PendingMember PENDING_MEMBERS[];
extern const int PENDING_MEMBER_COUNT;

// The feature an empty member waits for, or nullptr when it should have been filled.
const char* PendingFeatureOf(const char* table, const char* member);
