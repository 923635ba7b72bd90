/*
 * Checks the Japanese texts for Qt's own dialogs at two levels. The translator object is asked
 * directly with pairs of class context and source text, and then UseQtDialogTexts switches the
 * whole application, so that QCoreApplication::translate and the label of a real file dialog show
 * the result.
 */
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <gtest/gtest.h>

#include "base/qt/QtDialogTexts.h"

namespace {

TEST(QtDialogTexts, TheFileDialogsTextsAreJapaneseOnlyInTheirOwnClasses) {
    // This object is asked directly and not installed here, so the cases don't depend on the
    // application's language.
    const TQtDialogTexts texts;
    const struct {
        const char* context;
        const char* source;
        const char* shown;  // "" for no translation
    } cases[] = {
        {"QFileDialog", "Look in:", "ファイルの場所:"},
        {"QFileSystemModel", "Date Modified", "更新日時"},
        {"QPlatformTheme", "Cancel", "キャンセル"},
        {"QFileDialog", "Something else", ""},
        {"QWebEngineView", "Back", ""},  // another class's text keeps its own
        {nullptr, "Name", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(texts.translate(c.context, c.source).toStdString(), c.shown) << c.source;
}

TEST(QtDialogTexts, TheProgramsLanguageTurnsTheDialogJapaneseAndBack) {
    UseQtDialogTexts(0);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "ファイルの場所:");
    {
        QFileDialog dialog;
        // Qt builds its own widgets only without the native dialog; a platform's dialog would have
        // no lookInLabel child to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text().toStdString(), "ファイルの場所:");
    }
    UseQtDialogTexts(1);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Look in:");
}

}  // namespace
