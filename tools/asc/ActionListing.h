/*
 * Turns an action list into text for comparing or reading. The list is first encoded to bytes and
 * decoded into a second list, so the text shows what the encoded form really holds, with jump
 * targets and function ends as labels. A single pass over the second list then tells the kinds of
 * action apart by their class and prints the operands of those that have them. The latest constant
 * pool is remembered on the way, so that pushed indexes can show their strings.
 */
#pragma once
#include "swf/ActionRecords.h"
#include "swf/BitsEngine.h"

#include <iomanip>
#include <sstream>
#include <string>

// A list as the player would read it: written out, read back with label markers, one action a line.
inline std::string ListActions(TSWFActionList& compiled) {
    TMemoryStream bytes;
    TBitsEngine writer(&bytes);
    compiled.WriteActions(writer);
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before the reader can see the actions.
    bytes.SetPosition(0);
    TBitsEngine reader(&bytes);
    TSWFActionList list;
    ReadActionList(reader, list, bytes.Size());

    // Each ConstantPool action replaces this. Before the first one it is empty, and pushed
    // constants show only their index.
    std::vector<std::string> pool;
    std::ostringstream out;
    // A function end without a marker prints as "?".
    auto label = [](TSWFOffsetMarker* m) { return m ? m->Label : std::string("?"); };
    auto quoted = [](const std::string& s) {
        std::string q = "'";
        // Only line breaks are escaped, to keep one action on one line. Quotes and backslashes
        // pass unchanged, so the text is not meant to be parsed back.
        for (char c : s) q += c == '\n' ? std::string("\\n") : std::string(1, c);
        return q + "'";
    };
    for (size_t i = 0; i < list.Count(); ++i) {
        TSWFAction* a = list[i];
        // Markers sit in the list beside the actions but are only places to jump to. They get a
        // line with the label and a colon, and the rest of the loop is skipped.
        if (auto* m = dynamic_cast<TSWFOffsetMarker*>(a)) {
            out << m->Label << ":\n";
            continue;
        }
        if (auto* cp = dynamic_cast<TSWFActionConstantPool*>(a)) {
            pool = cp->ConstantPool;
            out << "ConstantPool";
            for (const auto& s : pool) out << ' ' << quoted(s);
        } else if (auto* p = dynamic_cast<TSWFActionPush*>(a)) {
            out << "Push";
            for (size_t k = 0; k < p->ValueCount(); ++k) {
                const TPushValueInfo& v = p->ValueInfo(k);
                out << ' ';
                // The cases are the value types of the SWF push action. A type with no case, such
                // as 1 for a float, prints as "type1" without its value.
                switch (v.ValueType) {
                    case 0: out << "s:" << quoted(std::get<std::string>(v.Value)); break;
                    case 2: out << "null"; break;
                    case 3: out << "undef"; break;
                    // The visitor takes whichever number type the variant holds and gives -1 for
                    // anything else, where std::get would throw on a different type.
                    case 4: out << "r:" << std::visit([](auto x) -> int64_t {
                                if constexpr (std::is_arithmetic_v<decltype(x)>) return static_cast<int64_t>(x); else return -1; }, v.Value); break;
                    case 5: out << (std::get<bool>(v.Value) ? "true" : "false"); break;
                    // Seventeen digits are enough to tell any two doubles apart, at the price of
                    // 0.1 printing as 0.10000000000000001.
                    case 6: out << "d:" << std::setprecision(17) << std::get<double>(v.Value); break;
                    case 7: out << "i:" << std::visit([](auto x) -> int64_t {
                                if constexpr (std::is_arithmetic_v<decltype(x)>) return static_cast<int64_t>(x); else return -1; }, v.Value); break;
                    case 8: case 9: {
                        int64_t idx = std::visit([](auto x) -> int64_t {
                            if constexpr (std::is_arithmetic_v<decltype(x)>) return static_cast<int64_t>(x); else return -1; }, v.Value);
                        // A small c marks an index stored in one byte and a capital C one stored
                        // in two, so the listing shows which form was written.
                        out << (v.ValueType == 8 ? "c:" : "C:") << idx;
                        // With a pool of 'a' and 'b', index 1 prints as c:1'b', while index 5 is
                        // outside the pool and prints as c:5 alone.
                        if (idx >= 0 && idx < static_cast<int64_t>(pool.size())) out << quoted(pool[idx]);
                        break;
                    }
                    default: out << "type" << int(v.ValueType);
                }
            }
        } else if (auto* f2 = dynamic_cast<TSWFActionDefineFunction2*>(a)) {
            out << "DefineFunction2 " << quoted(f2->FunctionName) << " (";
            // Register 0 means that the parameter is passed as a named variable, so only others
            // get a suffix: two parameters may print as (a=r1, b).
            for (size_t k = 0; k < f2->Parameters.size(); ++k)
                out << (k ? ", " : "") << f2->Parameters[k].Name << (f2->Parameters[k].Register ? "=r" + std::to_string(f2->Parameters[k].Register) : "");
            out << ") regs=" << int(f2->RegisterCount) << " end " << label(f2->PeekEndMarker());
        } else if (auto* f = dynamic_cast<TSWFActionDefineFunction*>(a)) {
            out << "DefineFunction " << quoted(f->FunctionName) << " end " << label(f->PeekEndMarker());
        } else if (auto* j = dynamic_cast<TSWFActionJump*>(a)) {
            // Conditional jumps pass this cast too, so the action code 0x9D tells If from Jump.
            out << (a->ActionCode == 0x9D ? "If " : "Jump ");
            // Without a marker for the target, the raw byte offset is printed instead.
            if (j->PeekBranchMarker()) out << label(j->PeekBranchMarker()); else out << j->BranchOffset;
        } else if (auto* s = dynamic_cast<TSWFActionStoreRegister*>(a)) {
            // The cast makes a byte-sized register number print as a number and not as a
            // character.
            out << "StoreRegister " << int(s->RegisterNumber);
        } else if (auto* g = dynamic_cast<TSWFActionGetURL2*>(a)) {
            out << "GetURL2 target=" << g->LoadTargetFlag << " vars=" << g->LoadVariablesFlag << " method=" << int(g->SendVarsMethod);
        } else if (auto* u = dynamic_cast<TSWFActionGetUrl*>(a)) {
            out << "GetURL " << quoted(u->URL) << ' ' << quoted(u->Target);
        } else if (auto* g2 = dynamic_cast<TSWFActionGotoFrame2*>(a)) {
            out << "GotoFrame2" << (g2->PlayFlag ? " play" : "");
        } else if (auto* g1 = dynamic_cast<TSWFActionGotoFrame*>(a)) {
            out << "GotoFrame " << g1->Frame;
        } else {
            // Reached by actions that no cast above claimed, mostly those with no operands, where
            // the name is all there is to print. A new action with operands needs its own branch
            // above, or its operands will not show in the listing.
            static const std::pair<uint8_t, const char*> names[] = {
                {0x04, "NextFrame"}, {0x05, "PreviousFrame"}, {0x06, "Play"}, {0x07, "Stop"}, {0x09, "StopSounds"},
                {0x0A, "Add"}, {0x0B, "Subtract"}, {0x0C, "Multiply"}, {0x0D, "Divide"}, {0x0E, "Equals"},
                {0x0F, "Less"}, {0x10, "And"}, {0x11, "Or"}, {0x12, "Not"}, {0x13, "StringEquals"},
                {0x14, "StringLength"}, {0x15, "StringExtract"}, {0x17, "Pop"}, {0x18, "ToInteger"},
                {0x1C, "GetVariable"}, {0x1D, "SetVariable"}, {0x20, "SetTarget2"}, {0x21, "StringAdd"},
                {0x22, "GetProperty"}, {0x23, "SetProperty"}, {0x24, "CloneSprite"}, {0x25, "RemoveSprite"},
                {0x27, "StartDrag"}, {0x28, "EndDrag"}, {0x29, "StringLess"}, {0x2A, "Throw"}, {0x2B, "CastOp"},
                {0x2C, "ImplementsOp"}, {0x2D, "FSCommand2"}, {0x30, "RandomNumber"}, {0x31, "MBStringLength"},
                {0x32, "CharToAscii"}, {0x33, "AsciiToChar"}, {0x34, "GetTime"}, {0x36, "MBCharToAscii"},
                {0x37, "MBAsciiToChar"}, {0x3A, "Delete"}, {0x3B, "Delete2"}, {0x3C, "DefineLocal"},
                {0x3D, "CallFunction"}, {0x3E, "Return"}, {0x3F, "Modulo"}, {0x40, "NewObject"},
                {0x41, "DefineLocal2"}, {0x42, "InitArray"}, {0x43, "InitObject"}, {0x44, "TypeOf"},
                {0x47, "Add2"}, {0x48, "Less2"}, {0x49, "Equals2"}, {0x4A, "ToNumber"}, {0x4B, "ToString"},
                {0x4C, "PushDuplicate"}, {0x4D, "StackSwap"}, {0x4E, "GetMember"}, {0x4F, "SetMember"},
                {0x50, "Increment"}, {0x51, "Decrement"}, {0x52, "CallMethod"}, {0x53, "NewMethod"},
                {0x54, "InstanceOf"}, {0x55, "Enumerate2"}, {0x60, "BitAnd"}, {0x61, "BitOr"}, {0x62, "BitXor"},
                {0x63, "BitLShift"}, {0x64, "BitRShift"}, {0x65, "BitURShift"}, {0x66, "StrictEquals"},
                {0x69, "Extends"}, {0x9E, "Call"}};
            const char* name = nullptr;
            for (auto& [code, n] : names) if (code == a->ActionCode) name = n;
            // Codes not in the table print in hexadecimal. The stream keeps that setting, so it
            // has to go back to decimal or the numbers of later actions would come out in
            // hexadecimal too.
            if (name) out << name; else out << "Action 0x" << std::hex << int(a->ActionCode) << std::dec;
        }
        out << '\n';
    }
    return out.str();
}
