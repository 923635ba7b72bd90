// The folder tree's network: enumerations on the worker, servers read at once, copies of the
// enumerated network in the visible tree.
#include <QDateTime>

#include "picturelist/qt/FolderTree.h"
#include "base/qt/NetIcons.h"

namespace {

int NetKindIcon(uint8_t kind) {
    switch (kind) {
    case nkProvider:
        return niProvider;
    case nkDomain:
        return niDomain;
    case nkServer:
        return niServer;
    case nkPrinterShare:
        return niCdRom;
    case nkDiskShare:
        return niNetDrive;
    default:
        return niFolder;
    }
}

}  // namespace

bool TMyShell::RefreshNetwork() {
    if (FNetThread || !FEntireNetwork) return false;
    // The nodes below FEntireNetwork point into this list through Mirror, so the list and the
    // nodes are dropped together.
    FNetRoot.clear();
    FNetEnumerated = false;
    DeleteChildren(FEntireNetwork);
    return StartNetThread(nrRoot, nullptr, FEntireNetwork, "");
}

bool TMyShell::StartNetThread(TNetRequest kind, TNetResource* source, TFolderNode* target, const std::string& path) {
    // The request fields set below are read when the enumeration ends, so a second one must not
    // overwrite them.
    if (FNetThread) return false;
    FNetRequest = kind;
    FNetSource = source;
    FNetTarget = target;
    FNetPath = path;
    StartNetProgress();
    std::unique_ptr<TNetResource> container;
    int depth = 1;
    if (kind == nrDomain && source) {
        // The worker gets a copy without the children, so it does not share the resource that the
        // tree's nodes point to.
        container = std::make_unique<TNetResource>(TNetResource{source->Kind, source->Name, source->Path, {}});
    } else if (!path.empty()) {
        depth = 2;  // the providers with their domains
    }
    // Tells a late result from the current one: if enumeration 4 was stopped and 5 is running, a
    // result still arriving from 4 is ignored.
    uint64_t serial = ++FNetSerial;
    FNetThread = std::make_unique<TNetThread>(FProvider, std::move(container), depth, this,
                                              [this, serial](std::vector<TNetResource> found) {
                                                  if (FNetThread && serial == FNetSerial)
                                                      OnNetThreadDone(std::move(found));
                                              });
    return true;
}

void TMyShell::OnNetThreadDone(std::vector<TNetResource> found) {
    // Comes first, so that NetworkBusy is already false while nodes are selected and opened below.
    FNetThread.reset();
    StopNetProgress();
    if (FNetRequest == nrRoot) {
        // Moved to its lasting place before the copy, since CopySubtree keeps pointers to the
        // elements.
        FNetRoot = std::move(found);
        FNetEnumerated = true;
        if (FEntireNetwork) {
            CopySubtree(FNetRoot, FEntireNetwork);
            if (FNetPath.empty()) {
                SelectNode(FEntireNetwork);
                FEntireNetwork->setExpanded(true);
            } else {
                // The path is compared with the captions of the top nodes; the first match is
                // selected, and without one the selection stays.
                QString name = QString::fromStdString(FNetPath);
                for (int i = 0; i < FEntireNetwork->childCount(); ++i)
                    if (TFolderNode* n = FEntireNetwork->child(i); n->text(0) == name) {
                        SelectNode(n);
                        if (n->childCount() > 0) n->setExpanded(true);
                        break;
                    }
            }
        }
    } else if (FNetSource && FNetTarget) {
        FNetSource->Children = std::move(found);
        CopySubtree(FNetSource->Children, FNetTarget);
        FNetTarget->setExpanded(true);
    }
    // Cleared before OnNetworkDone, because a handler may call RefreshNetwork, which sets the
    // target anew.
    FNetSource = nullptr;
    FNetTarget = nullptr;
    if (OnNetworkDone) OnNetworkDone(this);
}

void TMyShell::EnumerateServer(TFolderNode* node) {
    TNodeEntry* e = Entry(node);
    if (!e || !e->Mirror) return;
    if (FProvider) {
        TNetResource server{e->Mirror->Kind, e->Mirror->Name, e->Mirror->Path, {}};
        // Runs on the calling thread, which waits for the answer; a default stop token never asks
        // for a stop. Without a provider the children already known are copied.
        e->Mirror->Children = FProvider->Enumerate(&server, 1, std::stop_token());
    }
    CopySubtree(e->Mirror->Children, node);
}

// The source must outlive the nodes and must not be resized under them, since each node's Mirror
// is the address of an element.
void TMyShell::CopySubtree(std::vector<TNetResource>& source, TFolderNode* target) {
    if (!target) return;
    DeleteChildren(target);
    for (TNetResource& r : source) {
        bool opens = r.Kind == nkProvider || r.Kind == nkDomain || r.Kind == nkServer || r.Kind == nkDiskShare;
        // A kind that can be opened but has no known children gets a placeholder: a server without
        // children does, a printer share does not.
        TFolderNode* n = AddNode(target, r.Name, r.Kind, r.Path, NetKindIcon(r.Kind), opens && r.Children.empty());
        Entry(n)->Mirror = &r;
        if (!r.Children.empty()) CopySubtree(r.Children, n);
    }
}

void TMyShell::StartNetProgress() {
    if (FNetProgress) FNetProgress->SetRange(0, 50);
    // The delay counts from here: started at 1000 ms, the bar steps with each tick but appears
    // only at the first one from 1500 ms on.
    FProgressStart = QDateTime::currentMSecsSinceEpoch();
    FProgressTimer.start();
}

void TMyShell::NetProgressTick() {
    if (!FNetProgress) return;
    // Shown only when the enumeration takes a while.
    if (QDateTime::currentMSecsSinceEpoch() - FProgressStart >= 500) FNetProgress->SetVisible(true);
    FNetProgress->StepBusy(1);
}

void TMyShell::StopNetProgress() {
    FProgressTimer.stop();
    if (FNetProgress) FNetProgress->SetVisible(false);
}
