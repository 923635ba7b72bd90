#pragma once
// The pre-read thread of a picture list: at the lowest priority it only paces the host's pre-read
// routine, which runs on the GUI thread once per picture.
#include "picturelist/core/ListWorker.h"

class TListWorkers;

class TReadThread : public TListWorker {
public:
    // owner is used on the GUI thread only, while the worker is attached.
    TReadThread(std::shared_ptr<TScanSink> sink, TListWorkers& owner) : TListWorker(std::move(sink)), FOwner(&owner) {}
    // Call numbers, from 0: every picture of the list is pre-read.
    int CallNumber() const { return FCallNumber; }

protected:
    void Execute() override;

private:
    TListWorkers* FOwner;
    int FCallNumber = 0;  // GUI thread only
};
