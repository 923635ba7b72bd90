#pragma once
// The message boxes on Qt: a Yes/No confirmation and a plain box, button texts in the current
// user-interface language.
#include <QWidget>

#include "base/core/MessageBoxes.h"

class TQtMessageBoxes : public IMessageBoxes {
public:
    explicit TQtMessageBoxes(QWidget* parent = nullptr) : FParent(parent) {}
    // The program's window, for boxes asked while none of its windows is active.
    void SetParent(QWidget* parent) { FParent = parent; }
    bool Confirm(const std::string& text) override;
    void Show(const std::string& text) override;

private:
    QWidget* BoxParent() const;
    QWidget* FParent;
};

// Message text with CR line breaks as Qt shows it.
QString MessageBoxText(const std::string& text);
