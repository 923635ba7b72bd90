// The action factory, list copy and the action reader.
#include <functional>

#include "swf/ActionRecords.h"

std::unique_ptr<TSWFAction> CreateActionByCode(uint8_t Code) {
    switch (Code) {
#define SWF_CASE(N) \
    case TSWFAction##N::kCode: return std::make_unique<TSWFAction##N>();
        SWF_SIMPLE_ACTIONS(SWF_CASE)
#undef SWF_CASE
        case 0x81: return std::make_unique<TSWFActionGotoFrame>();
        case 0x83: return std::make_unique<TSWFActionGetUrl>();
        case 0x87: return std::make_unique<TSWFActionStoreRegister>();
        case 0x88: return std::make_unique<TSWFActionConstantPool>();
        case 0x8A: return std::make_unique<TSWFActionWaitForFrame>();
        case 0x8B: return std::make_unique<TSWFActionSetTarget>();
        case 0x8C: return std::make_unique<TSWFActionGoToLabel>();
        case 0x8D: return std::make_unique<TSWFActionWaitForFrame2>();
        case 0x8E: return std::make_unique<TSWFActionDefineFunction2>();
        case 0x8F: return std::make_unique<TSWFActionTry>();
        case 0x94: return std::make_unique<TSWFActionWith>();
        case 0x96: return std::make_unique<TSWFActionPush>();
        case 0x99: return std::make_unique<TSWFActionJump>();
        case 0x9A: return std::make_unique<TSWFActionGetURL2>();
        case 0x9B: return std::make_unique<TSWFActionDefineFunction>();
        case 0x9D: return std::make_unique<TSWFActionIf>();
        case 0x9F: return std::make_unique<TSWFActionGotoFrame2>();
        case 0xFE: return std::make_unique<TSWFActionByteCode>();
        case 0xFF: return std::make_unique<TSWFOffsetMarker>();
        default: return nullptr;
    }
}

namespace {

// The markers a branch or block action takes from markers, with their setters.
struct TMarkerRef {
    TSWFOffsetMarker* Marker;
    std::function<void(TSWFOffsetMarker*)> Set;
};

std::vector<TMarkerRef> MarkerRefs(TSWFAction& A) {
    std::vector<TMarkerRef> r;
    if (auto* j = dynamic_cast<TSWFActionJump*>(&A)) {
        if (!j->OffsetSet) r.push_back({j->PeekBranchMarker(), [j](TSWFOffsetMarker* m) { j->SetBranchMarker(m); }});
    } else if (auto* w = dynamic_cast<TSWFActionWith*>(&A)) {
        if (!w->SizeSet) r.push_back({w->PeekEndMarker(), [w](TSWFOffsetMarker* m) { w->SetEndMarker(m); }});
    } else if (auto* f = dynamic_cast<TSWFActionDefineFunction*>(&A)) {
        if (!f->CodeSizeSet) r.push_back({f->PeekEndMarker(), [f](TSWFOffsetMarker* m) { f->SetEndMarker(m); }});
    } else if (auto* f2 = dynamic_cast<TSWFActionDefineFunction2*>(&A)) {
        if (!f2->CodeSizeSet) r.push_back({f2->PeekEndMarker(), [f2](TSWFOffsetMarker* m) { f2->SetEndMarker(m); }});
    } else if (auto* t = dynamic_cast<TSWFActionTry*>(&A)) {
        if (!t->SizesSet)
            for (int b = 0; b < 3; ++b) {
                if ((b == 1 && !t->CatchBlockFlag) || (b == 2 && !t->FinallyBlockFlag)) continue;
                r.push_back({t->PeekMarker(b), [t, b](TSWFOffsetMarker* m) { t->SetMarker(b, m); }});
            }
    }
    return r;
}

}  // namespace

void CopyActionList(const TSWFActionList& Source, TSWFActionList& Dest) {
    size_t base = Dest.Count();
    for (size_t i = 0; i < Source.Count(); ++i) {
        TSWFAction* s = Source[i];
        std::unique_ptr<TSWFAction> a =
            dynamic_cast<TSWFTryOffsetMarker*>(s) ? std::make_unique<TSWFTryOffsetMarker>() : CreateActionByCode(s->ActionCode);
        if (!a) a = std::make_unique<TSWFActionByteCode>();  // cannot happen for list members
        a->Assign(*s);
        if (auto* m = dynamic_cast<TSWFOffsetMarker*>(a.get())) m->isPlaced = true;
        Dest.Add(std::move(a));
    }
    for (size_t i = 0; i < Source.Count(); ++i) {
        auto srcRefs = MarkerRefs(*Source[i]);
        auto dstRefs = MarkerRefs(*Dest[base + i]);
        for (size_t k = 0; k < srcRefs.size() && k < dstRefs.size(); ++k) {
            TSWFOffsetMarker* sm = srcRefs[k].Marker;
            if (!sm) continue;
            int at = Source.IndexOf(sm);
            if (at >= 0) {
                dstRefs[k].Set(static_cast<TSWFOffsetMarker*>(Dest[base + static_cast<size_t>(at)]));
            } else if (auto* j = dynamic_cast<TSWFActionJump*>(Dest[base + i])) {
                j->BranchMarker()->Assign(*sm);  // an unplaced marker: the copy gets its own
            }
        }
    }
}

namespace {

int64_t RecordSizeAt(const TSWFActionList& L, size_t I) { return L[I]->RecordSize(); }

// Index at which a marker Offset bytes from the end of the action at I goes; -1 when no record boundary is there.
int64_t MarkerPlace(const TSWFActionList& L, size_t I, int64_t Offset) {
    int64_t rest = Offset;
    size_t j = I;
    if (Offset > 0) {
        while (rest > 0) {
            if (++j >= L.Count()) return -1;
            rest -= RecordSizeAt(L, j);
        }
        return rest == 0 ? static_cast<int64_t>(j + 1) : -1;
    }
    for (;;) {
        rest += RecordSizeAt(L, j);
        if (rest == 0) return static_cast<int64_t>(j);
        if (rest > 0 || j == 0) return -1;
        --j;
    }
}

void InsertLabelMarkers(TSWFActionList& L) {
    int counter = 0;
    for (size_t i = 0; i < L.Count(); ++i) {
        TSWFAction* a = L[i];
        struct TJob {
            int64_t Offset;
            std::string Label;
            bool Before;
            std::function<TSWFOffsetMarker*()> Marker;  // the action's own, created here
        };
        std::vector<TJob> jobs;
        if (auto* j = dynamic_cast<TSWFActionJump*>(a)) {
            jobs.push_back({j->BranchOffset, "label " + std::to_string(++counter), j->BranchOffset < 0,
                            [j] { return j->BranchMarker(); }});
        } else if (auto* w = dynamic_cast<TSWFActionWith*>(a)) {
            jobs.push_back({w->Size, "label " + std::to_string(++counter), false, [w] { return w->EndMarker(); }});
        } else if (auto* f = dynamic_cast<TSWFActionDefineFunction*>(a)) {
            jobs.push_back({f->CodeSize, "label " + std::to_string(++counter), false, [f] { return f->EndMarker(); }});
        } else if (auto* f2 = dynamic_cast<TSWFActionDefineFunction2*>(a)) {
            jobs.push_back({f2->CodeSize, "label " + std::to_string(++counter), false, [f2] { return f2->EndMarker(); }});
        } else if (auto* t = dynamic_cast<TSWFActionTry*>(a)) {
            std::string n = std::to_string(++counter);
            int64_t catchEnd = t->TrySize + t->CatchSize;
            int64_t finallyEnd = t->TrySize + (t->CatchBlockFlag ? t->CatchSize : 0) + t->FinallySize;
            jobs.push_back({t->TrySize, "Try " + n, false, [t] { return t->TryEndMarker(); }});
            if (t->CatchBlockFlag) jobs.push_back({catchEnd, "Catch " + n, false, [t] { return t->CatchEndMarker(); }});
            if (t->FinallyBlockFlag)
                jobs.push_back({finallyEnd, "Finally " + n, false, [t] { return t->FinallyEndMarker(); }});
        }
        size_t self = i;
        for (auto& job : jobs) {
            if (job.Offset == 0) continue;
            TSWFOffsetMarker* m = job.Marker();
            if (m->Label.empty()) m->Label = job.Label;
            m->Enabled = false;
            m->isBeforeBranch = job.Before;
            int64_t at = MarkerPlace(L, self, job.Offset);
            if (at < 0) {
                m->Label = "Error Size offset: " + std::to_string(job.Offset);
                continue;
            }
            auto own = a->TakeMarker(m);
            own->isPlaced = true;
            L.Insert(static_cast<size_t>(at), std::move(own));
            if (static_cast<size_t>(at) <= self) ++self;
        }
        i = self;
    }
}

}  // namespace

void ReadActionList(TBitsEngine& BE, TSWFActionList& Dest, int64_t Count) {
    TStream& s = *BE.BitsStream;
    const int64_t start = s.Position();
    TSWFActionList read;
    while (s.Position() - start < Count && s.Remaining() > 0) {
        uint8_t code = BE.ReadByte();
        if (code == 0) break;
        uint16_t len = 0;
        if (code >= 0x80) {
            len = BE.ReadWord();
            if (len > s.Remaining()) throw ESWFError("Action 0x" + std::to_string(code) + " runs past the end of the data");
        }
        std::vector<uint8_t> body(len);
        s.ReadBuffer(body.data(), len);
        auto a = code == 0xFE || code == 0xFF ? nullptr : CreateActionByCode(code);
        if (!a) {
            auto raw = std::make_unique<TSWFActionByteCode>();
            std::vector<uint8_t> rec{code};
            if (code >= 0x80) {
                rec.push_back(static_cast<uint8_t>(len));
                rec.push_back(static_cast<uint8_t>(len >> 8));
                rec.insert(rec.end(), body.begin(), body.end());
            }
            raw->SetBytes(rec.data(), rec.size());
            read.Add(std::move(raw));
            continue;
        }
        a->BodySize = len;
        TMemoryStream bs(std::move(body));
        TBitsEngine inner(&bs);
        a->ReadData(inner);
        read.Add(std::move(a));
    }
    InsertLabelMarkers(read);
    while (!read.Empty()) Dest.Add(read.Extract(0));
}

int64_t FindActionBlockEnd(TBitsEngine& BE) {
    TStream& s = *BE.BitsStream;
    const int64_t start = s.Position();
    int64_t result = start;
    uint8_t code;
    while (s.Read(&code, 1) == 1) {
        if (code == 0) {
            result = s.Position();
            break;
        }
        if (code >= 0x80) {
            uint8_t l[2];
            if (s.Read(l, 2) != 2) break;
            s.SetPosition(s.Position() + (l[0] | (l[1] << 8)));
            if (s.Position() > s.Size()) break;
        }
    }
    s.SetPosition(start);
    return result;
}
