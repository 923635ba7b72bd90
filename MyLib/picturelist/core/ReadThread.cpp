#include "picturelist/core/ReadThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "picturelist/core/ListWorkers.h"
#include "picturelist/core/ThumbProduction.h"

namespace {
// The lowest priority for the calling thread only: nice 19, not SCHED_IDLE. An idle-class thread can
// go without the processor for long on a busy machine, also while it holds a lock of the GUI
// thread's call queue.
void LowerOwnPriority() { setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19); }
}  // namespace

TReadThread::~TReadThread() = default;

void TReadThread::Execute() {
    LowerOwnPriority();
    AllocExifInfo(FExif);
    bool endFlag = false;
    while (!endFlag && WaitWhilePaused()) {
        bool more = false;
        std::unique_ptr<TPreReadJob> job;
        bool delivered = Sync([&] {
            TListWorkers& list = *FOwner;
            if (!list.OnPreRead || int(list.List().Doc.Table.Picts.size()) <= FCallNumber) return;
            more = true;
            if (list.Thumbs) job = list.Thumbs->PlanPreRead(FCallNumber, list.PreReadRaw);
        });
        if (!delivered || !more) break;
        // the decoding is done here, so the window stays responsive meanwhile
        if (job) RunPreReadJob(*job, FExif);
        if (StopRequested()) break;
        bool called = false;
        delivered = Sync([&] {
            CallPreRead(std::move(job), endFlag);
            called = true;
        });
        if (!delivered || !called) break;
    }
}

void TReadThread::CallPreRead(std::unique_ptr<TPreReadJob> job, bool& endFlag) {
    TListWorkers& list = *FOwner;
    if (!list.OnPreRead) return;
    if (list.Thumbs) list.Thumbs->OfferPreRead(FCallNumber, std::move(job));
    list.OnPreRead(list.Sender, FCallNumber, endFlag);
    if (list.Thumbs) list.Thumbs->OfferPreRead(-1, nullptr);  // not taken: dropped
    ++FCallNumber;
}
