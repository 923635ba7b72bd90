/*
 * Sounds the warning through a slot whose default service, made on first use, calls
 * QApplication::beep.
 */
#include "platform/services/Beep.h"

#include <QApplication>

void TQtBeeper::Beep() { QApplication::beep(); }

TServiceSlot<IBeeper>& BeepService() {
    static TServiceSlot<IBeeper> slot([] { return std::make_unique<TQtBeeper>(); });
    return slot;
}

void MessageBeep(unsigned) { BeepService().Get().Beep(); }
