/*
 * Supplies Japanese texts for Qt's file dialogs from a built-in table. UseQtDialogTexts installs
 * or removes one translator on the application; while installed, Qt calls translate for each text
 * it looks up, which filters by context and then searches the table.
 */
#include "base/qt/QtDialogTexts.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstring>
#include <map>
#include <string>

namespace {

// The texts of the file dialog, its file list and its buttons, by their English source text.
const std::map<std::string, const char*>& JapaneseTexts() {
    // Keys must match Qt's source text exactly, with ampersand and colon, so "Open" and "&Open"
    // are separate entries.
    static const std::map<std::string, const char*> texts = {
        {"Look in:", "ファイルの場所:"},
        {"File &name:", "ファイル名(&N):"},
        {"Files of type:", "ファイルの種類:"},
        {"Directory:", "フォルダ:"},
        {"&Open", "開く(&O)"},
        {"Open", "開く"},
        {"&Save", "保存(&S)"},
        {"Save", "保存"},
        {"&Choose", "選択(&C)"},
        {"Cancel", "キャンセル"},
        {"&Cancel", "キャンセル(&C)"},
        {"Back", "戻る"},
        {"Forward", "進む"},
        {"Parent Directory", "上のフォルダ"},
        {"Create New Folder", "新しいフォルダを作成"},
        {"List View", "一覧"},
        {"Detail View", "詳細"},
        {"&Rename", "名前の変更(&R)"},
        {"&Delete", "削除(&D)"},
        {"Show &hidden files", "隠しファイルを表示(&H)"},
        {"&New Folder", "新しいフォルダ(&N)"},
        {"Name", "名前"},
        {"Size", "サイズ"},
        {"Type", "種類"},
        {"Date Modified", "更新日時"},
        {"Computer", "コンピュータ"},
        {"Folder", "フォルダ"},
        {"Drive", "ドライブ"},
    };
    return texts;
}

// Only the file dialog's own classes and the standard buttons it takes.
bool IsDialogContext(const char* context) {
    // Matches "File" anywhere in the name, so any other context containing it is also translated
    // when its text is in the table.
    return context && (std::strstr(context, "File") != nullptr || std::strcmp(context, "QPlatformTheme") == 0);
}

}  // namespace

QString TQtDialogTexts::translate(const char* context, const char* sourceText, const char*, int) const {
    // A null QString means no translation here, and Qt goes on to other translators or the source
    // text. The null check must come first, as the map lookup builds a std::string.
    if (!sourceText || !IsDialogContext(context)) return {};
    const auto& texts = JapaneseTexts();
    const auto it = texts.find(sourceText);
    return it == texts.end() ? QString() : QString::fromUtf8(it->second);
}

void UseQtDialogTexts(int language) {
    // Gone with the application that owned it.
    static QPointer<TQtDialogTexts> installed;
    // Without an application nothing is remembered, so the call has to be repeated once one
    // exists.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Repeated calls with the same language change nothing: 0, 0 installs once, and a following 1,
    // 1 removes once.
    if (language == 0 && !installed) {
        installed = new TQtDialogTexts(app);
        QCoreApplication::installTranslator(installed);
    } else if (language != 0 && installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
}
