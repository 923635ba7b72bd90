/*
 * Checks the parser by printing the tree of a snippet as nested parentheses and comparing it with
 * the expected text. A table covers precedence, statement forms and rejected syntax, and the tests
 * after it pin error positions, input without a final line break, and the scopes that parsing
 * fills. Each parse gets a fresh context and unit; the unit is set on the context before parsing,
 * since the finished tree is read from its Root.
 */
#include "ASCompiler/CompileErrors.h"
#include "TreeDump.h"

#include <gtest/gtest.h>

namespace {

// Parses a source on its own (no movie) and answers its tree.
std::string Parse(const std::string& src) {
    TParseContext ctx;
    TCompileUnit unit;
    ctx.SetCurrentUnit(&unit);
    ctx.ParseSource(src);
    return TTreeDump(ctx)(unit.Root);
}

// Gives the message of a failed parse, or "no error", so that a source accepted by mistake shows
// up as a plain mismatch.
std::string ParseError(const std::string& src) {
    try {
        Parse(src);
    } catch (const ETovarelError& e) {
        return e.what();
    }
    return "no error";
}

struct TParseCase {
    const char* Source;
    const char* Tree;
};

// In the trees "-" stands for a part left out and ";" for an empty statement, so "for (;;) ;"
// prints as (for - - - ;). Operators nest by precedence: in "a || b && c" the && binds first and
// becomes the right operand. An object literal prints each value before its name. Sources that
// must be rejected expect "parse error", without a position.
const TParseCase ParseCases[] = {
    {"a || b && c;", "(prog (|| a (&& b c)))"},
    {"a lt b == c;", "(prog (== (lt a b) c))"},
    {"a < b lt c;", "(prog (lt (< a b) c))"},
    {"a + b * c - d;", "(prog (- (+ a (* b c)) d))"},
    {"-a * b;", "(prog (* (neg a) b))"},
    {"a = b = c;", "(prog (= a (= b c)))"},
    {"a += b -= 2;", "(prog (+= a (-= b 2)))"},
    {"a ? b : c ? d : e;", "(prog (if a b (if c d e)))"},
    // Comparisons keep their written operand order; code evaluates the left first.
    {"a > b; a <= b; a gt b; a le b;", "(prog (> a b) (<= a b) (gt a b) (le a b))"},
    {"a | b ^ c & d;", "(prog (| a (^ b (& c d))))"},
    {"a << 1 + 2;", "(prog (<< a (+ 1 2)))"},
    {"x instanceof Y == true;", "(prog (== (instanceof x Y) true))"},
    {"f(, x);", "(prog (call f x))"},
    {"f(a, b)(c);", "parse error"},
    {"o.m(1).n[2];", "(prog (call o.m 1).n[2])"},
    {"eval(\"x\" + i) = 3;", "(prog (= eval((+ 'x' i)) 3))"},
    {"x = function () {}\ny = 1;", "(prog (= x (function  () -)) (= y 1))"},
    {"x = function () {};", "(prog (= x (function  () -)) ;)"},
    {"var f = function (a, b) { return a; }\nz;", "(prog (var f=(function  (a b) {(return a)})) z)"},
    {"var a = 1, b;", "(prog (var a=1 b))"},
    {"{}\nz;", "(prog ; z)"},
    {"{ a: 1, b: 2 };", "(prog {obj 1 'a' 2 'b'})"},
    {"x = [1, , 2];", "parse error"},
    {"x = [1, 2];", "(prog (= x [1 2]))"},
    {"x = new Array(3);", "(prog (= x (new Array 3)))"},
    {"x = new a.B;", "parse error"},
    {"x = new Foo;", "(prog (= x (new Foo)))"},
    {"x = new a.b.C(1, 2);", "(prog (= x (new a.b.C 1 2)))"},
    {"i++; --j; k--;", "(prog (post++ i) (-- j) (post-- k))"},
    {"delete o.x; typeof x; void 0; ~x; !x; not x;", "(prog (delete o.x) (typeof x) (void 0) (~ x) (! x) (! x))"},
    {"if (a) if (b) x(); else y();", "(prog (if a (if b (call x) (call y)) -))"},
    {"while (a) b();", "(prog (while a (call b)))"},
    {"do { n++; } while (n < 3);", "(prog (do (< n 3) {(post++ n)}))"},
    {"do n++; while (a);", "parse error"},
    {"for (var i in o) {} for (i in o) {};", "(prog (forin i o ;) (forin i o ;) ;)"},
    {"for (i = 0; i < 3; i++) s += i;", "(prog (for (= i 0) (< i 3) (post++ i) (+= s i)))"},
    {"for (;;) ;", "(prog (for - - - ;))"},
    {"a, b = 1;", "(prog (, a (= b 1)))"},
    {"//# one\nx;", "(prog (listing //# one) x)"},
    {"f(function () {});", "parse error"},
    {"x = 1 + function () {};", "parse error"},
};

class ParseTable : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseTable, BuildsTree) {
    std::string got;
    try {
        got = Parse(GetParam().Source);
    } catch (const EActionCompileError& e) {
        // Syntax errors are cut down to "parse error", so the table need not carry positions. Any
        // other compile error keeps its full text and cannot pass for a syntax error.
        got = std::string(e.what()).rfind("Parse Error", 0) == 0 ? "parse error" : e.what();
    }
    EXPECT_EQ(got, GetParam().Tree) << GetParam().Source;
}

INSTANTIATE_TEST_SUITE_P(Parser, ParseTable, ::testing::ValuesIn(ParseCases));

TEST(Parser, ErrorPositions) {
    // The position is the column just after the offending token: the semicolon in "b = ;" is at
    // column 5 and is reported as 6.
    EXPECT_EQ(ParseError("a = 1;\nb = ;\n"), "Parse Error in line: 2 pos: 6");
    // Empty input is an error, not an empty program, and so is a source holding only a comment.
    EXPECT_EQ(ParseError(""), "Parse Error in line: 1 pos: 1");
    EXPECT_EQ(ParseError("// c\n"), "Parse Error in line: 2 pos: 1");
    EXPECT_EQ(ParseError("x = 1 +"), "Parse Error in line: 1 pos: 8");
    // A missing brace at the end is reported where the input ends.
    EXPECT_EQ(ParseError("if (a) {\n  b();\n"), "Parse Error in line: 3 pos: 1");
    // The number itself is refused, as it needs more than 32 bits. It fills columns 5 to 15, so
    // the error is at 16.
    EXPECT_EQ(ParseError("x = 0x123456789;"), "Parse Error in line: 1 pos: 16");
}

TEST(Parser, EndOfInputWithoutLineBreak) {
    EXPECT_EQ(Parse("x = 5"), "(prog (= x 5))");
    EXPECT_EQ(Parse("x = 5;\n// c"), "(prog (= x 5))");
    // A leading zero does not mean octal: 010 is ten, not eight.
    EXPECT_EQ(Parse("x = 010;"), "(prog (= x 10))");
}

TEST(Parser, FunctionDeclarationsDeclareTheirNames) {
    TParseContext ctx;
    TCompileUnit unit;
    ctx.SetCurrentUnit(&unit);
    ctx.ParseSource("function f(a, b) { var c; var c; return this.x + arguments.length; }");
    auto* prog = dynamic_cast<TProgramNode*>(unit.Root);
    ASSERT_TRUE(prog);
    auto* f = dynamic_cast<TFuncDefNode*>(prog->Items[0]);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->MemberEntry);
    EXPECT_TRUE(f->MemberEntry->Attributes & iaFunction);
    // The function's name is declared in the scope around it, here the program's, while its
    // parameters and locals go into FuncScope.
    EXPECT_EQ(f->MemberEntry->Scope, prog->Scope);
    // Registers must be allocated before reg reads them. The specials this and arguments take 1
    // and 2, the parameters 3 and 4, and c takes 5 once despite its two declarations, so the
    // result is 6.
    EXPECT_EQ(f->FuncScope->AllocateRegisters(true), 6);
    // Searches only the function's own table and does not check for null, so use it only for names
    // declared there. The specials are found by name like any local.
    auto reg = [&](const char* name) { return f->FuncScope->Lookup(ctx.Strings().Intern(name), 0)->Register; };
    EXPECT_EQ(reg("this"), 1);
    EXPECT_EQ(reg("arguments"), 2);
    EXPECT_EQ(reg("a"), 3);
    EXPECT_EQ(reg("b"), 4);
    EXPECT_EQ(reg("c"), 5);
    // One bit for each special name the body uses, here this and arguments; super is not used, so
    // its bit stays clear.
    EXPECT_EQ(f->FuncScope->SpecialBits, 1 | 4);
}
}  // namespace
