#pragma once
// Qt's own dialogs (the file and folder dialogs) in the program's language: a translator that gives
// their texts in Japanese while the program speaks Japanese. Qt carries no translations here.
#include <QTranslator>

class TQtDialogTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs the translator for language 0 (Japanese) and takes it away for any other.
void UseQtDialogTexts(int language);
