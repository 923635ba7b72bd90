/*
 * Turns dropped file URLs into local paths and offers files for dragging out, both through Qt's
 * mime data. The message form of GetDroppedFiles unpacks the drop record behind WParam and leaves
 * the URLs to the other form; DoDrag starts only if BuildDragData succeeds.
 */
#include "platform/os/DragFiles.h"

#include <QDrag>
#include <QFileInfo>
#include <QUrl>

std::vector<std::string> GetDroppedFiles(const QMimeData* data) {
    std::vector<std::string> out;
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile()) out.push_back(u.toLocalFile().toStdString());
    return out;
}

std::vector<std::string> GetDroppedFiles(const TMessage& msg, TPoint& point) {
    const auto* drop = reinterpret_cast<const TDropFiles*>(msg.WParam);
    if (msg.Msg != WM_DROPFILES || !drop) return {};
    point = drop->Point;
    return GetDroppedFiles(drop->Data);
}

std::unique_ptr<QMimeData> TDropSourceEx::BuildDragData() const {
    if (DSFileName.empty() || DSFileName.size() > static_cast<size_t>(kMaxFiles)) return nullptr;
    QList<QUrl> urls;
    for (const std::string& p : DSFileName) {
        QFileInfo info(QString::fromStdString(p));
        if (!info.exists()) return nullptr;
        urls << QUrl::fromLocalFile(info.absoluteFilePath());
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

void TDropSourceEx::DoDrag(QWidget* window) {
    if (!window) return;
    std::unique_ptr<QMimeData> data = BuildDragData();
    if (!data) return;
    auto* drag = new QDrag(window);
    // The drag takes ownership of the data, and Qt disposes of the drag itself, so neither is
    // deleted here.
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The result of exec is not consulted, so this also runs after a cancelled drag.
    if (OnDropped) OnDropped(this);
}
