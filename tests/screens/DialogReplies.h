// DialogReplies.h -- the dialog driver of the editor tests: each dialog that opens takes the next answer
#pragma once
#include "engine/Dialog.h"
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>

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

// An answer that types a file name into a file box and confirms it.
inline std::function<void(Dialog*)> TypeNameAndConfirm(std::string name) {
    return [name](Dialog* d) {
        DlgType(d, 101, name.c_str());
        DlgClick(d, DLG_IDOK);
    };
}

// An answer that keeps the text a message box shows and closes it.
inline std::function<void(Dialog*)> KeepMessageAndClose(std::string* into) {
    return [into](Dialog* d) {
        char text[220];
        DlgGetText(d, 100, text, sizeof text);
        *into = text;
        DlgClick(d, DLG_IDOK);
    };
}
