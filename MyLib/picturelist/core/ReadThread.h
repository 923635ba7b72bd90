#pragma once
// The pre-read thread of a picture list: at the lowest priority it reads each picture's file (EXIF,
// dates, thumbnail) on its own thread, then hands the finished record to the GUI thread and runs
// the host's pre-read routine there, once per picture.
#include "picturelist/core/ListWorker.h"
#include "pictinfo/core/ExifReader.h"

class TListWorkers;
struct TPreReadJob;

class TReadThread : public TListWorker {
public:
    // owner is used on the GUI thread only, while the worker is attached.
    TReadThread(std::shared_ptr<TScanSink> sink, TListWorkers& owner) : TListWorker(std::move(sink)), FOwner(&owner) {}
    ~TReadThread() override;
    // Call numbers, from 0: every picture of the list is pre-read.
    int CallNumber() const { return FCallNumber; }

protected:
    void Execute() override;

private:
    // GUI thread: the finished file work goes to the list's thumbnails, then the host's routine
    // runs for the call number.
    void CallPreRead(std::unique_ptr<TPreReadJob> job, bool& endFlag);
    TListWorkers* FOwner;
    int FCallNumber = 0;  // GUI thread only
    ExifInfo FExif;       // this thread's
};
