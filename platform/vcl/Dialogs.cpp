/*
 * Shows Qt's own dialogs modally and carries the result back into the component's public fields.
 * Those fields are input and output at once: they preset the dialog, and an accepted run
 * overwrites them, so the next run starts from the last choice. Opening and saving share one
 * routine that differs by a flag. A cancelled dialog returns false and leaves the fields as they
 * were.
 */
#include "platform/vcl/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

// Splits at each bar and joins the parts in pairs, title then patterns. A last part without a
// partner is dropped, so an empty filter gives an empty list.
std::vector<std::string> FilterToNameFilters(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        // Qt separates patterns with spaces: "*.jpg;*.png" becomes "*.jpg *.png".
        for (char& c : patterns)
            if (c == ';') c = ' ';
        out.push_back(parts[i] + " (" + patterns + ")");
    }
    return out;
}

void FitFileDialogColumns(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all sections, which would otherwise overwrite it.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // Room for the name beside the size, type and date columns, and for the places' names.
    dialog.resize(std::max(dialog.width(), 860), std::max(dialog.height(), 480));
    if (auto* splitter = dialog.findChild<QSplitter*>("splitter")) splitter->setSizes({200, dialog.width() - 200});
}

bool TOpenDialog::Execute() { return Run(false); }

bool TOpenDialog::Run(bool save) {
    QFileDialog d(nullptr, QString::fromStdString(Title));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save) d.setFileMode(QFileDialog::AnyFile);
    else d.setFileMode(Options.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Qt asks before overwriting unless told not to.
    if (save && !Options.Contains(ofOverwritePrompt)) d.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const std::string& f : FilterToNameFilters(Filter)) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) {
        d.setNameFilters(filters);
        const int i = FilterIndex - 1;
        // An index out of range leaves Qt's own preselection.
        if (i >= 0 && i < filters.size()) d.selectNameFilter(filters[i]);
    }
    if (!DefaultExt.empty()) d.setDefaultSuffix(QString::fromStdString(DefaultExt));
    if (!InitialDir.empty()) d.setDirectory(QString::fromStdString(InitialDir));
    if (!FileName.empty()) d.selectFile(QString::fromStdString(FileName));
    FitFileDialogColumns(d);
    if (d.exec() != QDialog::Accepted) return false;
    Files.clear();
    for (const QString& f : d.selectedFiles()) Files.push_back(f.toStdString());
    if (Files.empty()) return false;
    FileName = Files.front();
    // Back to counting from 1. Without filters indexOf gives -1, so 0 is stored, which the range
    // check above skips next time.
    FilterIndex = static_cast<int>(filters.indexOf(d.selectedNameFilter())) + 1;
    return true;
}

bool TColorDialog::Execute() {
    const QColor c =
        QColorDialog::getColor(ColorToQColor(Color), nullptr, QString(), QColorDialog::DontUseNativeDialog);
    // An invalid colour means the user cancelled.
    if (!c.isValid()) return false;
    Color = QColorToColor(c);
    return true;
}

bool TFontDialog::Execute() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, Font.ToQFont(), nullptr, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok) return false;
    // QFont carries no colour, so the current one is kept aside and put back.
    const TColor color = Font.Color();
    Font.FromQFont(f);
    Font.SetColor(color);
    return true;
}
