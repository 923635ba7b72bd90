#pragma once
// Cursors made from our own pictures, registered by number in the screen's cursor table.
#include <QCursor>
#include <QPoint>
#include <QString>
#include <string>

#include "platform/vcl/Controls.h"

// The hot spot that an XPM picture names in its values line, (-1, -1) when it names none.
QPoint XpmHotSpot(const QString& file);
// A cursor from a picture (any format Qt reads, ":/" resources too) with its hot spot; (-1, -1)
// takes the XPM's own hot spot, else the centre. An empty cursor (Qt::BlankCursor shape with
// no picture) when the picture does not load.
QCursor LoadCursorPicture(const QString& file, QPoint hotSpot = QPoint(-1, -1));
// Loads the picture and makes it Screen's cursor number; false (and nothing registered) when
// the picture does not load.
bool RegisterCursor(TCursor number, const QString& file, QPoint hotSpot = QPoint(-1, -1));
// The program's cursors: 1 "CUR_HAND", 2 "CUR_GRIP", 3 "CUR_FINGER", 4 "CUR_SPOIT", 5 "CUR_MARK".
bool RegisterProgramCursors();
// The carried picture of a cursor resource name (":/cursors/CUR_HAND.xpm").
QString CursorResource(const std::string& name);
