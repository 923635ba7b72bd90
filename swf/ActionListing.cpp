/*
 * Turns a list of actions into readable text, one line per entry. ListActions starts a line with
 * the name ActionName finds for the code, then tests the class of the entry and appends its
 * operands; a class with no branch here shows its name alone. Push values go through
 * PushValueText, which formats them by their type number. The list is read through const access,
 * so listing it does not change it.
 */
#include "swf/ActionListing.h"

#include <cstdio>
#include <map>

#include "swf/SimpleActions.h"

namespace {

// Quotes inside S are not escaped, so the result is meant for reading and not for parsing back.
std::string Quote(const std::string& S) { return "'" + S + "'"; }

std::string Number(double D) {
    char buf[64];
    // Fifteen significant digits show a double 0.1 as 0.1, while a float 0.1 shows its rounding as
    // 0.100000001490116.
    std::snprintf(buf, sizeof buf, "%.15g", D);
    return buf;
}

// The type number picks the format, not the alternative the variant holds. Where the two disagree,
// the value falls back to an empty string or 0, since a bare std::get would throw.
std::string PushValueText(const TPushValueInfo& V) {
    const TPushValue& v = V.Value;
    auto asInt = [&]() -> int64_t {
        if (auto* i = std::get_if<int64_t>(&v)) return *i;
        if (auto* u = std::get_if<uint64_t>(&v)) return static_cast<int64_t>(*u);
        return 0;
    };
    switch (V.ValueType) {
    case 0:
        return Quote(std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "") + " (string)";
    case 1:
        return Number(std::holds_alternative<float>(v) ? std::get<float>(v) : 0) + " (float)";
    case 2:
        return "null";
    case 3:
        return "undefined";
    case 4:
        return "register " + std::to_string(asInt());
    case 5: {
        // A boolean may also be held as an integer, and then anything but 0 is true.
        bool b = std::holds_alternative<bool>(v) ? std::get<bool>(v) : asInt() != 0;
        return std::string(b ? "true" : "false") + " (boolean)";
    }
    case 6:
        return Number(std::holds_alternative<double>(v) ? std::get<double>(v) : 0) + " (double)";
    case 7:
        return std::to_string(asInt()) + " (integer)";
    // Types 8 and 9 differ in the width of the stored index, one byte or two, which does not
    // matter in the text.
    case 8:
    case 9:
        return "constant " + std::to_string(asInt());
    default:
        return "type " + std::to_string(V.ValueType);
    }
}

}  // namespace

std::string ActionName(uint8_t Code) {
    // Built on first use and then kept. The macro adds an entry for each action in
    // SWF_SIMPLE_ACTIONS with the tail of its class name as text; the entries below it are kept by
    // hand and have to agree with the codes in CreateActionByCode.
    static const std::map<uint8_t, std::string> names = [] {
        std::map<uint8_t, std::string> m;
#define SWF_NAME(N) m[TSWFAction##N::kCode] = #N;
        SWF_SIMPLE_ACTIONS(SWF_NAME)
#undef SWF_NAME
        m[0x81] = "GotoFrame";
        m[0x83] = "GetUrl";
        m[0x87] = "StoreRegister";
        m[0x88] = "ConstantPool";
        m[0x8A] = "WaitForFrame";
        m[0x8B] = "SetTarget";
        m[0x8C] = "GoToLabel";
        m[0x8D] = "WaitForFrame2";
        m[0x8E] = "DefineFunction2";
        m[0x8F] = "Try";
        m[0x94] = "With";
        m[0x96] = "Push";
        m[0x99] = "Jump";
        m[0x9A] = "GetURL2";
        m[0x9B] = "DefineFunction";
        m[0x9D] = "If";
        m[0x9F] = "GotoFrame2";
        // These two codes are for entries of the list itself, raw bytes and markers.
        // ReadActionList keeps a record that carries either code as raw bytes.
        m[0xFE] = "ByteCode";
        m[0xFF] = "Marker";
        return m;
    }();
    auto it = names.find(Code);
    if (it != names.end()) return it->second;
    char buf[32];
    std::snprintf(buf, sizeof buf, "Unknown 0x%02X", Code);
    return buf;
}

std::vector<std::string> ListActions(const TSWFActionList& List) {
    std::vector<std::string> out;
    // A label wins over the number, even for a marker that could not be placed, so the error text
    // from InsertLabelMarkers shows up as the target. Without a label, 12 gives "+12 bytes" and
    // -15 gives "-15 bytes".
    auto target = [&](const TSWFOffsetMarker* M, bool Explicit, int Value) {
        if (M && M->isPlaced && !M->Label.empty()) return M->Label;
        if (M && !M->Label.empty()) return M->Label;
        return std::string(Value >= 0 ? "+" : "") + std::to_string(Value) + " bytes";
    };
    for (size_t i = 0; i < List.Count(); ++i) {
        const TSWFAction* a = List[i];
        std::string line = ActionName(a->ActionCode);
        if (auto* m = dynamic_cast<const TSWFOffsetMarker*>(a)) {
            // An unlabelled marker is named by its list index, which counts markers as well as
            // actions.
            line = (m->Label.empty() ? "marker " + std::to_string(i) : m->Label) + ":";
        } else if (auto* j = dynamic_cast<const TSWFActionJump*>(a)) {
            // The name was taken from the action code, so a class derived from TSWFActionJump
            // keeps its own name here.
            line += " " + target(j->PeekBranchMarker(), j->OffsetSet, j->BranchOffset);
        } else if (auto* p = dynamic_cast<const TSWFActionPush*>(a)) {
            for (size_t k = 0; k < p->ValueCount(); ++k) line += (k ? ", " : " ") + PushValueText(p->ValueInfo(k));
        } else if (auto* u = dynamic_cast<const TSWFActionGetUrl*>(a)) {
            line += " " + Quote(u->URL) + " " + Quote(u->Target);
        } else if (auto* c = dynamic_cast<const TSWFActionConstantPool*>(a)) {
            for (size_t k = 0; k < c->ConstantPool.size(); ++k) line += (k ? ", " : " ") + Quote(c->ConstantPool[k]);
        } else if (auto* f = dynamic_cast<const TSWFActionDefineFunction*>(a)) {
            line += " " + f->FunctionName + "(";
            for (size_t k = 0; k < f->Params.size(); ++k) line += (k ? ", " : "") + f->Params[k];
            line += ") end " + target(f->PeekEndMarker(), f->CodeSizeSet, f->CodeSize);
        } else if (auto* f2 = dynamic_cast<const TSWFActionDefineFunction2*>(a)) {
            line += " " + f2->FunctionName + "(";
            // Register 0 gets no prefix; register 2 with the name x prints as "r2:x".
            for (size_t k = 0; k < f2->Parameters.size(); ++k)
                line += (k ? ", " : "") +
                    (f2->Parameters[k].Register ? "r" + std::to_string(f2->Parameters[k].Register) + ":" : "") +
                    f2->Parameters[k].Name;
            line += ") registers " + std::to_string(f2->RegisterCount) + " end " +
                target(f2->PeekEndMarker(), f2->CodeSizeSet, f2->CodeSize);
        } else if (auto* w = dynamic_cast<const TSWFActionWith*>(a)) {
            line += " end " + target(w->PeekEndMarker(), w->SizeSet, w->Size);
        } else if (auto* t = dynamic_cast<const TSWFActionTry*>(a)) {
            line += t->CatchInRegisterFlag ? " catch register " + std::to_string(t->CatchRegister)
                                           : " catch " + Quote(t->CatchName);
            line += " try end " + target(t->PeekMarker(0), t->SizesSet, t->TrySize);
            // Without a label the figure is the size of this block alone, not the distance from
            // the start of the try block.
            if (t->CatchBlockFlag) line += ", catch end " + target(t->PeekMarker(1), t->SizesSet, t->CatchSize);
            if (t->FinallyBlockFlag) line += ", finally end " + target(t->PeekMarker(2), t->SizesSet, t->FinallySize);
        } else if (auto* g = dynamic_cast<const TSWFActionGotoFrame*>(a)) {
            line += " " + std::to_string(g->Frame);
        } else if (auto* g2 = dynamic_cast<const TSWFActionGotoFrame2*>(a)) {
            line += g2->PlayFlag ? " play" : " stop";
            if (g2->SceneBiasFlag) line += " bias " + std::to_string(g2->SceneBias);
        } else if (auto* l = dynamic_cast<const TSWFActionGoToLabel*>(a)) {
            line += " " + Quote(l->FrameLabel);
        } else if (auto* st = dynamic_cast<const TSWFActionSetTarget*>(a)) {
            line += " " + Quote(st->TargetName);
        } else if (auto* r = dynamic_cast<const TSWFActionStoreRegister*>(a)) {
            line += " " + std::to_string(r->RegisterNumber);
        } else if (auto* wf = dynamic_cast<const TSWFActionWaitForFrame*>(a)) {
            line += " " + std::to_string(wf->Frame) + " skip " + std::to_string(wf->SkipCount);
        } else if (auto* u2 = dynamic_cast<const TSWFActionGetURL2*>(a)) {
            static const char* methods[] = {"none", "GET", "POST", "3"};
            // The mask keeps the index within the four entries.
            line += std::string(" method ") + methods[u2->SendVarsMethod & 3];
            if (u2->LoadTargetFlag) line += " target";
            if (u2->LoadVariablesFlag) line += " variables";
        } else if (auto* b = dynamic_cast<const TSWFActionByteCode*>(a)) {
            static const char* d = "0123456789ABCDEF";
            for (uint8_t v : b->Bytes()) {
                line += ' ';
                line += d[v >> 4];
                line += d[v & 15];
            }
        }
        out.push_back(line);
    }
    return out;
}
