// The action factory, list copy and the action reader.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "swf/ActionListing.h"
#include "swf/ActionRecords.h"
#include "swf/SimpleActions.h"

// Returns a new action, or null when no class handles the code. 0xFF gives the plain marker class,
// so a caller that needs a TSWFTryOffsetMarker has to make it itself, as CopyActionList does.
std::unique_ptr<TSWFAction> CreateActionByCode(uint8_t Code) {
    switch (Code) {
#define SWF_CASE(N)            \
    case TSWFAction##N::kCode: \
        return std::make_unique<TSWFAction##N>();
        // Each simple action expands to a case of its own, so a code from that list cannot be
        // repeated below: the switch would not compile.
        SWF_SIMPLE_ACTIONS(SWF_CASE)
#undef SWF_CASE
    case 0x81:
        return std::make_unique<TSWFActionGotoFrame>();
    case 0x83:
        return std::make_unique<TSWFActionGetUrl>();
    case 0x87:
        return std::make_unique<TSWFActionStoreRegister>();
    case 0x88:
        return std::make_unique<TSWFActionConstantPool>();
    case 0x8A:
        return std::make_unique<TSWFActionWaitForFrame>();
    case 0x8B:
        return std::make_unique<TSWFActionSetTarget>();
    case 0x8C:
        return std::make_unique<TSWFActionGoToLabel>();
    case 0x8D:
        return std::make_unique<TSWFActionWaitForFrame2>();
    case 0x8E:
        return std::make_unique<TSWFActionDefineFunction2>();
    case 0x8F:
        return std::make_unique<TSWFActionTry>();
    case 0x94:
        return std::make_unique<TSWFActionWith>();
    case 0x96:
        return std::make_unique<TSWFActionPush>();
    case 0x99:
        return std::make_unique<TSWFActionJump>();
    case 0x9A:
        return std::make_unique<TSWFActionGetURL2>();
    case 0x9B:
        return std::make_unique<TSWFActionDefineFunction>();
    case 0x9D:
        return std::make_unique<TSWFActionIf>();
    case 0x9F:
        return std::make_unique<TSWFActionGotoFrame2>();
    case 0xFE:
        return std::make_unique<TSWFActionByteCode>();
    case 0xFF:
        return std::make_unique<TSWFOffsetMarker>();
    default:
        return nullptr;
    }
}

namespace {

// The markers a branch or block action takes from markers, with their setters.
struct TMarkerRef {
    TSWFOffsetMarker* Marker;
    std::function<void(TSWFOffsetMarker*)> Set;
};

// Actions with an explicit offset or size yield nothing, as their number stands by itself. The
// setters capture a raw pointer to the action, so the result must not outlive A. The order depends
// on class and flags alone, which lets CopyActionList pair an action with its copy by index.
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

// Appends copies to Dest and ties the copied branches to the copied markers. Linking needs a
// second pass, since a forward branch comes before its marker. Source and Dest must be different
// lists, because the first loop tests Source.Count() on every round while Dest grows.
void CopyActionList(const TSWFActionList& Source, TSWFActionList& Dest) {
    size_t base = Dest.Count();
    for (size_t i = 0; i < Source.Count(); ++i) {
        TSWFAction* s = Source[i];
        // Code 0xFF does not tell the two marker classes apart, and a plain marker would lose the
        // chained origin that Try sizes need.
        std::unique_ptr<TSWFAction> a = dynamic_cast<TSWFTryOffsetMarker*>(s) ? std::make_unique<TSWFTryOffsetMarker>()
                                                                              : CreateActionByCode(s->ActionCode);
        if (!a) a = std::make_unique<TSWFActionByteCode>();  // cannot happen for list members
        a->Assign(*s);
        // Assign of a marker leaves isPlaced out, and this copy is about to enter a list.
        if (auto* m = dynamic_cast<TSWFOffsetMarker*>(a.get())) m->isPlaced = true;
        Dest.Add(std::move(a));
    }
    std::unordered_map<const TSWFAction*, size_t> index;
    for (size_t i = 0; i < Source.Count(); ++i)
        if (Source[i]->ActionCode == 0xFF) index.emplace(Source[i], i);
    for (size_t i = 0; i < Source.Count(); ++i) {
        auto srcRefs = MarkerRefs(*Source[i]);
        auto dstRefs = MarkerRefs(*Dest[base + i]);
        for (size_t k = 0; k < srcRefs.size() && k < dstRefs.size(); ++k) {
            TSWFOffsetMarker* sm = srcRefs[k].Marker;
            if (!sm) continue;
            auto at = index.find(sm);
            if (at != index.end()) {
                // With base 10, a marker at index 3 of Source has its copy at index 13.
                dstRefs[k].Set(static_cast<TSWFOffsetMarker*>(Dest[base + at->second]));
            } else if (auto* j = dynamic_cast<TSWFActionJump*>(Dest[base + i])) {
                j->BranchMarker()->Assign(*sm);  // an unplaced marker: the copy gets its own
            }
        }
    }
}

namespace {

// Where a marker goes: the gap before the action of index Gap in the list as read. A marker placed
// after an action goes in front of the markers already in that gap, one placed before an action
// behind them; markers have no bytes, so the walk over the records never depends on them.
struct TPlacedMarker {
    size_t Gap;
    bool AfterAction;
    size_t Seq;
    std::unique_ptr<TSWFOffsetMarker> Marker;
};

// The gap Offset bytes from the end of action I; -1 when no record boundary is there or the target
// lies outside the list. Starts[k] is the byte position of action k, Starts[n] the end.
int64_t MarkerGap(const std::vector<int64_t>& Starts, size_t I, int64_t Offset) {
    // With records of 5, 2 and 1 bytes, Starts is 0, 5, 7, 8. From action 0 an offset of 2 hits 7
    // and gives gap 2, while 1 hits 6, inside a record, and gives -1. Hitting 8 gives gap 3,
    // behind the last action.
    int64_t target = Starts[I + 1] + Offset;
    if (target < 0 || target > Starts.back()) return -1;
    auto it = std::lower_bound(Starts.begin(), Starts.end(), target);
    if (it == Starts.end() || *it != target) return -1;
    return it - Starts.begin();
}

// Turns the offsets just read into labelled markers. Byte positions are worked out on the list
// before it holds markers, then the branches hand over theirs, and the list is rebuilt in one go
// at the end so that indexes hold during the walk.
void InsertLabelMarkers(TSWFActionList& L) {
    const size_t n = L.Count();
    std::vector<int64_t> starts(n + 1, 0);
    for (size_t i = 0; i < n; ++i) starts[i + 1] = starts[i] + L[i]->RecordSize();
    std::vector<TPlacedMarker> placed;
    int counter = 0;
    for (size_t i = 0; i < n; ++i) {
        TSWFAction* a = L[i];
        struct TJob {
            int64_t Offset;
            std::string Label;
            bool Before;
            std::function<TSWFOffsetMarker*()> Marker;  // the action's own, created here
        };
        std::vector<TJob> jobs;
        if (auto* j = dynamic_cast<TSWFActionJump*>(a)) {
            // A branch uses up a number even when its offset is 0 and no label is made, so the
            // numbering can have gaps.
            jobs.push_back({j->BranchOffset, "label " + std::to_string(++counter), j->BranchOffset < 0,
                            [j] { return j->BranchMarker(); }});
        } else if (auto* w = dynamic_cast<TSWFActionWith*>(a)) {
            jobs.push_back({w->Size, "label " + std::to_string(++counter), false, [w] { return w->EndMarker(); }});
        } else if (auto* f = dynamic_cast<TSWFActionDefineFunction*>(a)) {
            jobs.push_back({f->CodeSize, "label " + std::to_string(++counter), false, [f] { return f->EndMarker(); }});
        } else if (auto* f2 = dynamic_cast<TSWFActionDefineFunction2*>(a)) {
            jobs.push_back(
                {f2->CodeSize, "label " + std::to_string(++counter), false, [f2] { return f2->EndMarker(); }});
        } else if (auto* t = dynamic_cast<TSWFActionTry*>(a)) {
            std::string n = std::to_string(++counter);
            int64_t catchEnd = t->TrySize + t->CatchSize;
            // The catch size counts when there is a catch block. Sizes 20, 10 and 5 put the ends
            // at 20, 30 and 35; without the catch block the finally end is at 25.
            int64_t finallyEnd = t->TrySize + (t->CatchBlockFlag ? t->CatchSize : 0) + t->FinallySize;
            jobs.push_back({t->TrySize, "Try " + n, false, [t] { return t->TryEndMarker(); }});
            if (t->CatchBlockFlag) jobs.push_back({catchEnd, "Catch " + n, false, [t] { return t->CatchEndMarker(); }});
            if (t->FinallyBlockFlag)
                jobs.push_back({finallyEnd, "Finally " + n, false, [t] { return t->FinallyEndMarker(); }});
        }
        for (auto& job : jobs) {
            if (job.Offset == 0) continue;
            TSWFOffsetMarker* m = job.Marker();
            if (m->Label.empty()) m->Label = job.Label;
            // A disabled marker patches no field when it is written; it serves as a label.
            m->Enabled = false;
            m->isBeforeBranch = job.Before;
            int64_t gap = MarkerGap(starts, i, job.Offset);
            if (gap < 0) {
                // The marker stays with its action, outside the list, and its label tells the
                // listing what went wrong.
                m->Label = "Error Size offset: " + std::to_string(job.Offset);
                continue;
            }
            auto own = a->TakeMarker(m);
            own->isPlaced = true;
            placed.push_back({static_cast<size_t>(gap), job.Offset > 0, placed.size(), std::move(own)});
        }
    }
    if (placed.empty()) return;
    // When an inner and an outer function end in the same gap, the inner one has the higher Seq,
    // so its marker comes first. Seq is unique, which gives a fixed order although std::sort is
    // not stable.
    std::sort(placed.begin(), placed.end(), [](const TPlacedMarker& x, const TPlacedMarker& y) {
        if (x.Gap != y.Gap) return x.Gap < y.Gap;
        if (x.AfterAction != y.AfterAction) return x.AfterAction;
        return x.AfterAction ? x.Seq > y.Seq : x.Seq < y.Seq;
    });
    auto actions = L.TakeAll();
    size_t next = 0;
    // Runs up to n itself, so that markers in the gap behind the last action are added too.
    for (size_t k = 0; k <= n; ++k) {
        for (; next < placed.size() && placed[next].Gap == k; ++next) L.Add(std::move(placed[next].Marker));
        if (k < n) L.Add(std::move(actions[k]));
    }
}

}  // namespace

// "Action 0x96 (Push) at byte 5 of the tag body"
static std::string ActionPlace(uint8_t Code, int64_t At) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", Code);
    return "Action " + std::string(code) + " (" + ActionName(Code) + ") at byte " + std::to_string(At) +
        " of the tag body";
}

// Count limits where a record may start, not where it ends: one that begins below Count is read
// whole. An end byte 0 stops the loop earlier and is consumed without being added.
void ReadActionList(TBitsEngine& BE, TSWFActionList& Dest, int64_t Count) {
    TStream& s = *BE.BitsStream;
    const int64_t start = s.Position();
    // A separate list leaves Dest untouched when a record throws, and gives InsertLabelMarkers
    // positions that count from the first record read here.
    TSWFActionList read;
    while (s.Position() - start < Count && s.Remaining() > 0) {
        const int64_t at = s.Position();
        uint8_t code = BE.ReadByte();
        if (code == 0) break;
        uint16_t len = 0;
        if (code >= 0x80) {
            if (s.Remaining() < 2 || (len = BE.ReadWord()) > s.Remaining())
                throw ESWFError(ActionPlace(code, at) + " runs past the end of the data");
        }
        std::vector<uint8_t> body(len);
        s.ReadBuffer(body.data(), len);
        // In the list these two codes mean raw bytes and markers. A record turned into a marker
        // would write no bytes and so be lost.
        auto a = code == 0xFE || code == 0xFF ? nullptr : CreateActionByCode(code);
        if (!a) {
            auto raw = std::make_unique<TSWFActionByteCode>();
            // The record is put together again as it stood, low length byte first: length 0x0102
            // gives 02 01.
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
        // The action reads from its own body alone, so reading too little or too much cannot shift
        // the start of the next record.
        TBitsEngine inner(&bs);
        try {
            a->ReadData(inner);
        } catch (const ESWFError& e) {
            throw ESWFError(ActionPlace(code, at) + ": " + e.what());
        }
        read.Add(std::move(a));
    }
    InsertLabelMarkers(read);
    Dest.AppendFrom(read);
}

// Returns the position right after the end byte 0, or the start position when none is found, and
// puts the stream back where it was. For the bytes 96 02 00 08 01 00 at position 0, the push is
// skipped up to 5 and the result is 6.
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
            // The body is skipped by its length, since a 0 inside it is not an end byte.
            s.SetPosition(s.Position() + (l[0] | (l[1] << 8)));
            if (s.Position() > s.Size()) break;
        }
    }
    s.SetPosition(start);
    return result;
}
