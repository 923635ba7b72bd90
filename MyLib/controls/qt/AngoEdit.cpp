/*
 * Masks an edit box and passes its text through the cipher on the way in and out, and gives a list
 * box access to its selected line.
 */
#include "controls/qt/AngoEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

TAngoEdit::TAngoEdit(TComponent* owner) : TEdit(owner) {
    setEchoMode(QLineEdit::Password);
    // Printable ASCII, space to tilde; the star lets the box be empty.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), this));
}

std::string TAngoEdit::AngoText() { return FCipher.ToScrambled(EditText()); }

void TAngoEdit::SetAngoText(const std::string& value) {
    FAngoText = value;
    SetText(FCipher.ToPlain(value));
}

std::string TLogLS::Text() const {
    const int i = ItemIndex();
    // Without a selection, reading gives an empty string and SetText does nothing.
    return i >= 0 ? const_cast<TLogLS*>(this)->Items().Strings(i) : std::string();
}

void TLogLS::SetText(const std::string& line) {
    const int i = ItemIndex();
    if (i >= 0) Items().SetStrings(i, line);
}

void TLogLS::AppendLine(const std::string& line) {
    Items().Add(line);
    SetItemIndex(Items().Count() - 1);
}
