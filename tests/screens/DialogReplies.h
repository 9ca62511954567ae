// DialogReplies.h -- the dialog driver of the editor tests: each dialog that opens takes the next answer
#pragma once
#include "engine/Dialog.h"
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// The dialogs' answers, in the order they open; an unexpected dialog is cancelled and fails.
inline std::deque<std::function<void(Dialog*)>> gAnswers;
inline void AnswerDialog(Dialog* d) {
    if (gAnswers.empty()) {
        ADD_FAILURE() << "dialog " << DlgTemplateId(d) << " opened unexpectedly";
        return;
    }
    auto step = gAnswers.front();
    gAnswers.pop_front();
    step(d);
}
