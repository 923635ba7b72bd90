/*
 * Loads pictures as cursors and puts them into Screen's table by number. The hot spot comes from
 * the caller, else from the XPM header, else from the centre of the picture.
 */
#include "platform/services/Cursors.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include "platform/vcl/Forms.h"

QPoint XpmHotSpot(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
    // The first string of the file: "width height colours chars-per-pixel [x y]".
    const QString head = QString::fromLatin1(f.read(4096));
    if (!head.startsWith("/* XPM */")) return {-1, -1};
    const auto m =
        QRegularExpression("\"\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)(?:\\s+(\\d+)\\s+(\\d+))?\\s*\"").match(head);
    // Group 5 is empty when the values line has only its four required numbers.
    if (!m.hasMatch() || m.captured(5).isEmpty()) return {-1, -1};
    const QPoint p(m.captured(5).toInt(), m.captured(6).toInt());
    // Coordinates count from 0: in a picture 32 wide, x may be 0 to 31, and 32 counts as no hot
    // spot.
    if (p.x() >= m.captured(1).toInt() || p.y() >= m.captured(2).toInt()) return {-1, -1};
    return p;
}

QCursor LoadCursorPicture(const QString& file, QPoint hotSpot) {
    const QImage picture(file);
    if (picture.isNull()) return QCursor(Qt::BlankCursor);
    if (hotSpot.x() < 0 || hotSpot.y() < 0) hotSpot = XpmHotSpot(file);
    if (hotSpot.x() < 0 || hotSpot.y() < 0) hotSpot = QPoint(picture.width() / 2, picture.height() / 2);
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

bool RegisterCursor(TCursor number, const QString& file, QPoint hotSpot) {
    const QCursor c = LoadCursorPicture(file, hotSpot);
    // A picture that did not load arrives as a cursor without a pixmap.
    if (c.pixmap().isNull() || !Screen) return false;
    Screen->SetCursorShape(number, c);
    return true;
}

QString CursorResource(const std::string& name) { return ":/cursors/" + QString::fromStdString(name) + ".xpm"; }

bool RegisterProgramCursors() {
    bool all = true;
    TCursor n = 1;
    // The call stands before "&& all", so one failure does not keep the later cursors from being
    // registered.
    for (const char* name : {"CUR_HAND", "CUR_GRIP", "CUR_FINGER", "CUR_SPOIT", "CUR_MARK"})
        all = RegisterCursor(n++, CursorResource(name)) && all;
    return all;
}
