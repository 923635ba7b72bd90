/*
 * Turns a message number and an argument into text and hands it to the box object currently
 * installed, through one pointer shared by the whole program.
 */
#include "base/core/MessageBoxes.h"
#include "base/core/Format.h"
#include <atomic>

namespace {
// Atomic for the pointer alone: the installed object must outlive its use here.
std::atomic<IMessageBoxes*> gBoxes{nullptr};
}

void SetMessageBoxes(IMessageBoxes* boxes) { gBoxes = boxes; }
IMessageBoxes* CurrentMessageBoxes() { return gBoxes; }

std::string MessageTextWith(int n, const std::string& argument) {
    if (n < 0) return argument;
    return DFormat(GetMessageText(n), argument);
}

bool ConfirmMessage(const void*, int n, const std::string& argument) {
    // Built before the pointer is checked, so a row that does not fit the argument throws even
    // with no boxes installed.
    std::string text = MessageTextWith(n, argument);
    // One copy serves both the test and the call, so a swap on another thread cannot put a null
    // between them.
    IMessageBoxes* boxes = gBoxes;
    return boxes ? boxes->Confirm(text) : false;
}

int ShowMessageText(const void*, int n, const std::string& argument) {
    std::string text = MessageTextWith(n, argument);
    if (IMessageBoxes* boxes = gBoxes) boxes->Show(text);
    return 0;
}

// The box is recorded first, so a confirmation with no queued answer still appears in Shown.
bool TRecordingMessageBoxes::Confirm(const std::string& text) {
    Shown.push_back({true, text});
    if (Answers.empty()) return false;
    bool a = Answers.front();
    Answers.pop_front();
    return a;
}

void TRecordingMessageBoxes::Show(const std::string& text) { Shown.push_back({false, text}); }
