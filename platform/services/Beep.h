#pragma once
// The system's warning sound, behind an interface that tests replace.
#include "platform/services/ServiceSlot.h"

class IBeeper {
public:
    virtual ~IBeeper() = default;
    virtual void Beep() = 0;
};

// QApplication::beep.
class TQtBeeper : public IBeeper {
public:
    void Beep() override;
};

// Counts the beeps.
class TBeepCounter : public IBeeper {
public:
    void Beep() override { ++Count; }
    int Count = 0;
};

TServiceSlot<IBeeper>& BeepService();
// The system's MessageBeep: the beep of the service in use, whatever the sound type asks.
void MessageBeep(unsigned type = 0);
