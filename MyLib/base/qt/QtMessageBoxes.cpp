#include "base/qt/QtMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "base/core/Messages.h"

namespace {

QString ButtonText(const char* japanese, const char* english) {
    return QString::fromUtf8(UILanguage() == 0 ? japanese : english);
}

}  // namespace

QString MessageBoxText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

bool TQtMessageBoxes::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tovarel"), MessageBoxText(text), QMessageBox::NoButton,
                    FParent);
    QPushButton* yes = box.addButton(ButtonText("はい", "&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(ButtonText("いいえ", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void TQtMessageBoxes::Show(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tovarel"), MessageBoxText(text), QMessageBox::NoButton,
                    FParent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}
