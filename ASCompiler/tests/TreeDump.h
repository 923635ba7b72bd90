/*
 * Turns a parse tree into nested text, so that a test can compare a whole tree with one string.
 * The call operator finds a node's class by a chain of casts and calls itself for the children;
 * Items writes lists, Str looks names up and Op spells operators. The context must be the one
 * whose string table holds the tree's ids, and it must outlive the dumper, which keeps only a
 * reference.
 */
#pragma once
#include "ASCompiler/Declarations.h"
#include "ASCompiler/ParseContext.h"

#include <sstream>
#include <string>

// The parse tree as an S-expression, for tests.
class TTreeDump {
public:
    explicit TTreeDump(TParseContext& ctx) : FCtx(ctx) {}

    // The first cast that fits wins, so a node class derived from another must be tested before
    // its base. An assignment of b + 1 to a gives (= a (+ b 1)).
    std::string operator()(TParseTreeNode* n) {
        // An absent child still fills its place, so an if without an else ends in a dash.
        if (!n) return "-";
        if (auto* p = dynamic_cast<TProgramNode*>(n)) return "(prog" + Items(p->Items) + ")";
        if (auto* s = dynamic_cast<TStmtListNode*>(n)) return "{" + Items(s->Items).substr(1) + "}";
        if (dynamic_cast<TNullStmtNode*>(n)) return ";";
        if (auto* l = dynamic_cast<TListingStmtNode*>(n)) return "(listing " + Str(l->Text) + ")";
        if (auto* num = dynamic_cast<TNumberNode*>(n)) {
            std::ostringstream s;
            s << num->Value;
            return s.str();
        }
        if (auto* s = dynamic_cast<TStrNode*>(n)) {
            // The four literals share this class with strings and are told apart by id; they print
            // bare, strings in quotes.
            switch (s->Id) {
            case TStrNode::True:
                return "true";
            case TStrNode::False:
                return "false";
            case TStrNode::Null:
                return "null";
            case TStrNode::Undefined:
                return "undefined";
            default:
                return "'" + Str(s->Id) + "'";
            }
        }
        if (auto* lv = dynamic_cast<TLvalueNode*>(n)) {
            switch (lv->Form) {
            case TLvalueNode::lvName:
                return Str(lv->WrittenName());
            case TLvalueNode::lvMember:
                return (*this)(lv->Object) + "." + Str(lv->WrittenName());
            case TLvalueNode::lvIndex:
                return (*this)(lv->Object) + "[" + (*this)(lv->Member) + "]";
            case TLvalueNode::lvEval:
                // This form keeps its operand in Member, as the index form does, and does not use
                // Object.
                return "eval(" + (*this)(lv->Member) + ")";
            }
        }
        if (auto* a = dynamic_cast<TAssignNode*>(n)) {
            // Indexed by the operator code the scanner gives, so the order must match it: += is 2
            // and >>>= is 12.
            static const char* ops[] = {"", "=", "+=", "-=", "*=", "/=", "%=", "&=", "^=", "|=", "<<=", ">>=", ">>>="};
            // Tested before the table is used, because these two are token codes and not positions
            // in ops; Value is not read for them.
            if (a->Op == tkInc || a->Op == tkDec)
                return std::string("(") + (a->HasFlag(nfPostfix) ? "post" : "") + (a->Op == tkInc ? "++ " : "-- ") +
                    (*this)(a->Target) + ")";
            return std::string("(") + ops[a->Op] + " " + (*this)(a->Target) + " " + (*this)(a->Value) + ")";
        }
        if (auto* b = dynamic_cast<TBinOpNode*>(n))
            return "(" + Op(b->Op) + " " + (*this)(b->Left) + " " + (*this)(b->Right) + ")";
        // A minus is written neg here, so it cannot be taken for a subtraction.
        if (auto* u = dynamic_cast<TUnOpNode*>(n))
            return "(" + (u->Op == '-' ? std::string("neg") : Op(u->Op)) + " " + (*this)(u->Operand) + ")";
        if (auto* e = dynamic_cast<TExprListNode*>(n)) {
            // A sequence of one item prints as that item alone, with no sign that a list node was
            // there.
            if (e->HasFlag(nfSequence))
                return e->Items.size() == 1 ? (*this)(e->Items[0]) : "(," + Items(e->Items) + ")";
            // Items begins with a space, which is cut here; an empty array has none, and substr(1)
            // of an empty string throws.
            if (e->HasFlag(nfArrayLiteral)) return "[" + Items(e->Items).substr(e->Items.empty() ? 0 : 1) + "]";
            if (e->HasFlag(nfObjectLiteral)) return "{obj" + Items(e->Items) + "}";
            return Items(e->Items);
        }
        if (auto* c = dynamic_cast<TFuncCallNode*>(n)) {
            std::string head = c->HasFlag(nfNewCall) ? "new " : "call ";
            // With an Object the call reads (call a.b x), without one (call b x). Args must be set
            // even for a call with no arguments.
            std::string callee = (c->Object ? (*this)(c->Object) + "." : "") + Str(c->Name);
            return "(" + head + callee + Items(c->Args->Items) + ")";
        }
        if (auto* i = dynamic_cast<TIfStmtNode*>(n))
            return "(if " + (*this)(i->Cond) + " " + (*this)(i->Then) + " " + (*this)(i->Else) + ")";
        if (auto* v = dynamic_cast<TVarDeclListNode*>(n)) {
            std::string s = "(var";
            for (TVarDeclNode* d : v->Items) s += " " + Str(d->Entry->Name) + (d->Value ? "=" + (*this)(d->Value) : "");
            return s + ")";
        }
        if (auto* f = dynamic_cast<TFuncDefNode*>(n)) {
            std::string s = "(function " + Str(f->Name) + " (";
            // Joined by hand, as the names come from each parameter's Entry: two parameters give
            // (a b).
            for (size_t k = 0; k < f->Params->Items.size(); ++k)
                s += (k ? " " : "") + Str(f->Params->Items[k]->Entry->Name);
            return s + ") " + (*this)(f->Body) + ")";
        }
        if (auto* fi = dynamic_cast<TForInStmtNode*>(n))
            return "(forin " + Str(fi->Var->Name) + " " + (*this)(fi->Object) + " " + (*this)(fi->Body) + ")";
        if (auto* fo = dynamic_cast<TForStmtNode*>(n))
            return "(for " + (*this)(fo->Init) + " " + (*this)(fo->Cond) + " " + (*this)(fo->Step) + " " +
                (*this)(fo->Body) + ")";
        // Both loops print the condition first, also the do loop, whose body runs before it.
        if (auto* lo = dynamic_cast<TLoopStmtNode*>(n))
            return std::string(lo->HasFlag(nfBodyFirst) ? "(do " : "(while ") + (*this)(lo->Cond) + " " +
                (*this)(lo->Body) + ")";
        if (auto* r = dynamic_cast<TReturnStmtNode*>(n)) return "(return " + (*this)(r->Value) + ")";
        // A class without a branch above shows up by its type name, whose spelling depends on the
        // compiler.
        return std::string("<") + typeid(*n).name() + ">";
    }

private:
    std::string Str(TStrId id) { return FCtx.Strings().GetString(id); }
    std::string Items(const std::vector<TParseTreeNode*>& items) {
        std::string s;
        // Each item brings its own leading space, so the result can directly follow an opening
        // word and is empty for an empty list.
        for (TParseTreeNode* i : items) s += " " + (*this)(i);
        return s;
    }
    static std::string Op(int op) {
        switch (op) {
        case tkNot:
            return "!";
        case tkOrOr:
            return "||";
        case tkAndAnd:
            return "&&";
        case tkBitOr:
            return "|";
        case tkBitAnd:
            return "&";
        case tkBitXor:
            return "^";
        case tkEq:
            return "==";
        case tkLessEq:
            return "<=";
        case tkGreaterEq:
            return ">=";
        case tkNotEq:
            return "!=";
        case tkStrictEq:
            return "===";
        case tkStrictNotEq:
            return "!==";
        case tkInstanceOf:
            return "instanceof";
        case tkShl:
            return "<<";
        case tkShr:
            return ">>";
        case tkUShr:
            return ">>>";
        case tkWordAdd:
            return "add";
        case tkWordEq:
            return "eq";
        case tkWordNe:
            return "ne";
        case tkWordGt:
            return "gt";
        case tkWordGe:
            return "ge";
        case tkWordLt:
            return "lt";
        case tkWordLe:
            return "le";
        case kwDelete:
            return "delete";
        case kwTypeof:
            return "typeof";
        case kwVoid:
            return "void";
        default:
            // One-character operators are their own character code. A longer operator needs a case
            // above, since the cast would cut its token code down to one byte.
            return std::string(1, static_cast<char>(op));
        }
    }
    TParseContext& FCtx;
};
