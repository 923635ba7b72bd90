#include "picturelist/core/ReadThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "picturelist/core/ListWorkers.h"

namespace {
// The lowest priority for the calling thread only.
void LowerOwnPriority() {
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
}
}  // namespace

void TReadThread::Execute() {
    LowerOwnPriority();
    bool endFlag = false;
    while (!endFlag && WaitWhilePaused()) {
        bool called = false;
        bool delivered = Sync([&] {
            TListWorkers& list = *FOwner;
            if (!list.OnPreRead || int(list.List().Doc.Table.Picts.size()) <= FCallNumber) return;
            list.OnPreRead(list.Sender, FCallNumber, endFlag);
            ++FCallNumber;
            called = true;
        });
        if (!delivered || !called) break;
    }
}
