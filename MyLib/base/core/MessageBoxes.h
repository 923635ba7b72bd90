#pragma once
#include "base/core/Messages.h"
#include <deque>
#include <string>
#include <vector>

// Where message texts are shown; the UI tier installs the real boxes.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    virtual bool Confirm(const std::string& text) = 0;  // Yes/No with the confirmation icon; true for Yes
    virtual void Show(const std::string& text) = 0;     // plain box with OK
};

// Installs the boxes the two routines below use (not owned); nullptr: confirmations answer No.
void SetMessageBoxes(IMessageBoxes* boxes);
IMessageBoxes* CurrentMessageBoxes();

// The argument itself when n < 0, else message n formatted with the argument. The owner is
// accepted and not used. A row whose placeholders do not take one text raises EFormatError.
std::string MessageTextWith(int n, const std::string& argument);
bool ConfirmMessage(const void* owner, int n, const std::string& argument);
int ShowMessageText(const void* owner, int n, const std::string& argument);

// Test double: records every box and answers confirmations from a queue (No when empty).
class TRecordingMessageBoxes : public IMessageBoxes {
public:
    struct TEntry {
        bool Confirmation;
        std::string Text;
    };
    std::vector<TEntry> Shown;
    std::deque<bool> Answers;

    bool Confirm(const std::string& text) override;
    void Show(const std::string& text) override;
};

// Installs boxes for a scope and puts the previous ones back.
class TMessageBoxesScope {
public:
    explicit TMessageBoxesScope(IMessageBoxes* boxes) : FPrevious(CurrentMessageBoxes()) { SetMessageBoxes(boxes); }
    ~TMessageBoxesScope() { SetMessageBoxes(FPrevious); }
    TMessageBoxesScope(const TMessageBoxesScope&) = delete;
    TMessageBoxesScope& operator=(const TMessageBoxesScope&) = delete;

private:
    IMessageBoxes* FPrevious;
};
