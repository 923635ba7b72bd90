/*
 * Asks for an existing folder in Qt's own file dialog and hands the choice back in Folder. Execute
 * centres the dialog before running it and writes Folder only after the path has passed the last
 * check, so a cancelled or failed call leaves the old value.
 */
#include "base/qt/SelectFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include "platform/vcl/Dialogs.h"

void CenterBrowseDialog(QWidget& dialog) {
    QWidget* active = QApplication::activeWindow();
    QScreen* screen = active ? active->screen() : QApplication::primaryScreen();
    if (!screen) return;
    // Centred across, a third from the top.
    QRect area = screen->availableGeometry();
    // A dialog not shown yet may still be smaller than its layout needs, so the size hint sets a
    // lower bound.
    QSize size = dialog.isVisible() ? dialog.size() : dialog.size().expandedTo(dialog.sizeHint());
    dialog.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 3);
}

TSelectFolder::TSelectFolder() {
    Options.Include(sfoUseNewStyle);
    Options.Include(sfoUseInitialFolder);
}

bool TSelectFolder::Execute() {
    try {
        QString start = QString::fromStdString(Options.Contains(sfoUseInitialFolder) ? InitialFolder : Folder);
        QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(Title), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // Qt's own dialog in both styles: it can make folders, and it works without a desktop portal.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // The dialog returns a link as it was picked; the target is looked up below.
        dialog.setOption(QFileDialog::DontResolveSymlinks, true);
        FitFileDialogColumns(dialog);
        CenterBrowseDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        QFileInfo chosen(dialog.selectedFiles().front());
        QString path = chosen.isSymLink() ? chosen.symLinkTarget() : chosen.absoluteFilePath();
        // A link whose target is gone fails here.
        if (path.isEmpty() || !QFileInfo(path).isDir()) return false;
        Folder = path.toStdString();
        return true;
    } catch (...) {
        return false;
    }
}
