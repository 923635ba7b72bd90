/*
 * Shows modal Qt boxes for UTF-8 text whose line breaks may be CR, LF or both. Confirm and Show
 * each normalise the text through MessageBoxText, ask BoxParent for the window at the moment of
 * the call, and block in exec until the box is closed.
 */
#include "base/qt/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "base/core/Messages.h"

namespace {

QString ButtonText(const char* japanese, const char* english) {
    return QString::fromUtf8(UILanguage() == 0 ? japanese : english);
}

}  // namespace

QWidget* TQtMessageBoxes::BoxParent() const {
    // The box stands over the window it speaks for: the modal dialog shown, else the active window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return FParent;
}

QString MessageBoxText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // The pair goes first: with the single CR replaced first, "a\r\nb" would come out with two
    // line breaks instead of one.
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

bool TQtMessageBoxes::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tovarel"), MessageBoxText(text), QMessageBox::NoButton,
                    BoxParent());
    QPushButton* yes = box.addButton(ButtonText("はい", "&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(ButtonText("いいえ", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape, or closing the box by its frame, counts as No, so Confirm then returns false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void TQtMessageBoxes::Show(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tovarel"), MessageBoxText(text), QMessageBox::NoButton,
                    BoxParent());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}
