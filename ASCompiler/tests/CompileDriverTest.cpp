/*
 * Compiles whole sources and compares the action listing or the error text exactly. Tests of
 * output go through CompileListing, which turns errors into text, while tests of what a failure
 * leaves behind use the local Compile, which lets exceptions out and keeps the script at hand.
 * Include and class files come from scratch folders that have to be registered with the context
 * before the compile. Several tests reuse one context after a failure to show that no state of the
 * failed compile reaches the next one.
 */
#include "ASCompiler/SourceFiles.h"
#include "CompileHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A scratch folder of files, removed afterwards.
class TFolder {
public:
    // The process id separates test programs that run at the same time, the counter separates
    // folders within one program.
    TFolder() {
        Path = fs::temp_directory_path() / ("asc-test-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++));
        fs::create_directories(Path);
    }
    // Runs also when a failed ASSERT leaves the test early.
    ~TFolder() { fs::remove_all(Path); }
    void Write(const std::string& name, const std::string& text) {
        // Makes the folders of names such as "sub/b.as" first; opening the file would fail without
        // them.
        fs::create_directories((Path / name).parent_path());
        // Binary mode keeps newlines and NUL bytes as given, which the tests of positions rely on.
        std::ofstream(Path / name, std::ios::binary) << text;
    }
    std::string Dir() const { return Path.string(); }
    fs::path Path;
    static inline int Counter = 0;
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Resumes one character after each hit, so overlapping hits count: "aa" is found twice in
    // "aaa".
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Errors pass through, so the caller can still look at the script after a failure.
void Compile(TCompileContext& ctx, TFlashActionScript& script, const std::string& src) {
    TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
    ctx.CompileScript(source, script);
}

TEST(CompileDriver, FailedCompileLeavesTheListUnchanged) {
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    script.PushValue(std::string("before"), 0);  // a later push would merge into it
    // The source parses; the wrong argument count of length stops it after statements that are
    // good by themselves. Their code must not stay behind.
    EXPECT_THROW(Compile(ctx, script, "x = 1; function f() { y = 2; } length(a, b);"), EActionCompileError);
    ASSERT_EQ(script.Actions().Count(), 1u);
    // The action count alone would miss a value merged into the existing push, so the values are
    // counted too.
    EXPECT_EQ(dynamic_cast<TSWFActionPush*>(script.ActionAt(0))->ValueCount(), 1u);
    // This one fails in the parser, the other way a compile can end early.
    EXPECT_THROW(Compile(ctx, script, "x = ;"), EActionCompileError);
    EXPECT_EQ(script.Actions().Count(), 1u);
    // A good compile appends its own pool and code behind what was there.
    Compile(ctx, script, "x = 1;");
    EXPECT_EQ(ListCompiled(script.Actions()),
              "Push 'before' (string)\nConstantPool 'x'\nPush constant 0 'x', 1 (integer)\nSetVariable\n");
}

TEST(CompileDriver, ErrorTexts) {
    // An empty source is an error, not an empty script.
    EXPECT_EQ(CompileListing(""), "error: Parse Error in line: 1 pos: 1");
    EXPECT_EQ(CompileListing("a = 1;\nb = ;\n"), "error: Parse Error in line: 2 pos: 6");
    EXPECT_EQ(CompileListing("#include \"missing.as\"\n"), "error: Include file \"missing.as\" not found.");
    TCompileContext ctx(nullptr);
    try {
        // The folder is checked when the path is added, not when an include first needs it.
        ctx.AddIncludePath("/nope/nowhere");
        FAIL();
    } catch (const EActionCompileError& e) {
        EXPECT_STREQ(e.what(), "Include path \"/nope/nowhere\" not found.");
    }
}

TEST(CompileDriver, SourcesThatAreNoScripts) {
    TFolder dir;
    dir.Write("sub/a.as", "a = 1;\n");
    // The length is given because a string built from the bare literal would end at the NUL. The
    // 17 bytes leave out the last newline.
    dir.Write("nul.as", std::string("a = 1;\nb = \"x\0y\";\n", 17));
    // A folder named like a script: the path exists but cannot be read as source.
    fs::create_directory(dir.Path / "folder.as");
    TCompileContext ctx(nullptr);
    ctx.AddIncludePath(dir.Dir());
    // The errors stand without the "error: " that CompileListing puts in front. Unlike a parse
    // error, the NUL position is the byte's own column: in "// \0" it is the fourth, and being in
    // a comment does not excuse it. The last case is one byte over the limit.
    struct {
        std::string source, error;
    } cases[] = {
        {std::string("a = 1;\n// \0\nb = 2;\n", 18), "The source holds a NUL byte in line: 2 pos: 4."},
        {"#include \"nul.as\"\n", "The source holds a NUL byte in file: \"" + dir.Dir() + "/nul.as\" line: 2 pos: 7."},
        {"#include \"" + dir.Dir() + "/folder.as\"\n", "\"" + dir.Dir() + "/folder.as\" is a folder, not a file"},
        {"#include \"/dev/null\"\n", "\"/dev/null\" is not a regular file"},
        {std::string(kMaxSourceSize + 1, ' '),
         "The script has 8388609 bytes, more than the 8388608 a script may have."},
    };
    for (const auto& c : cases) EXPECT_EQ(CompileListing(c.source, &ctx), "error: " + c.error) << c.error;
    // The statement and its newline take 7 bytes, so this source has exactly kMaxSourceSize bytes,
    // the largest size accepted.
    EXPECT_NE(CompileListing(std::string(kMaxSourceSize - 7, ' ') + "a = 1;\n", &ctx).find("SetVariable"),
              std::string::npos);
}

TEST(CompileDriver, EndOfInputEndsTheLastStatement) {
    EXPECT_EQ(CompileListing("x = 5"), "ConstantPool 'x'\nPush constant 0 'x', 5 (integer)\nSetVariable\n");
    // A leading zero does not make a number octal: 010 is 10, not 8.
    EXPECT_EQ(CompileListing("x = 010"), "ConstantPool 'x'\nPush constant 0 'x', 10 (integer)\nSetVariable\n");
    EXPECT_EQ(CompileListing("x = 1;\n// c"), "ConstantPool 'x'\nPush constant 0 'x', 1 (integer)\nSetVariable\n");
    EXPECT_EQ(CompileListing("x = {}"),
              "ConstantPool 'x'\nPush constant 0 'x', 0 (integer)\nInitObject\nSetVariable\n");
    // The closing brace ends the statement with or without a newline behind it.
    EXPECT_EQ(CompileListing("if (a) {}"), CompileListing("if (a) {}\n"));
}

TEST(CompileDriver, IncludesFromIncludePaths) {
    TFolder dir;
    dir.Write("sub/b.as", "z = 2;\n");
    dir.Write("bad.as", "q = 1;\nw = ;\n");
    TCompileContext ctx(nullptr);
    // b.as is found through the first path and bad.as only through the second, so both are
    // searched.
    ctx.AddIncludePath(dir.Dir() + "/sub");
    ctx.AddIncludePath(dir.Dir());
    // The included code stands where the directive was and shares the script's pool, hence z
    // between x and y.
    EXPECT_EQ(CompileListing("x = 1;\n#include \"b.as\"\ny = 3;\n", &ctx),
              "ConstantPool 'x', 'z', 'y'\nPush constant 0 'x', 1 (integer)\nSetVariable\nPush constant 1 'z', 2 "
              "(integer)\nSetVariable\n"
              "Push constant 2 'y', 3 (integer)\nSetVariable\n");
    // Single quotes work as well. The line is counted within the included file, and the error
    // names that file as the directive wrote it.
    EXPECT_EQ(CompileListing("x = 1;\n#include 'bad.as'\n", &ctx),
              "error: Parse Error in file: \"bad.as\" line: 2 pos: 6");
    EXPECT_EQ(CompileListing("x = 1;\n#include \"b.as\"\ny = ;\n", &ctx), "error: Parse Error in line: 3 pos: 6");
    // Nothing of a failed compile is read by the next one.
    EXPECT_EQ(CompileListing("k = 1;", &ctx), "ConstantPool 'k'\nPush constant 0 'k', 1 (integer)\nSetVariable\n");
    // An absolute name is found even though its folder is not part of the written search.
    EXPECT_EQ(CompileListing("#include \"" + dir.Dir() + "/sub/b.as\"\n", &ctx),
              "ConstantPool 'z'\nPush constant 0 'z', 2 (integer)\nSetVariable\n");
}

TEST(CompileDriver, SelfIncludeIsAnError) {
    TFolder dir;
    dir.Write("a.as", "a = 1;\n#include \"b.as\"\n");
    dir.Write("b.as", "b = 1;\n#include \"a.as\"\n");
    dir.Write("self.as", "#include \"self.as\"\n");
    TCompileContext ctx(nullptr);
    ctx.AddIncludePath(dir.Dir());
    // The error names the file that is entered a second time, here by way of b.as.
    EXPECT_EQ(CompileListing("#include \"a.as\"\n", &ctx), "error: Include file \"a.as\" includes itself.");
    EXPECT_EQ(CompileListing("#include \"self.as\"\n", &ctx), "error: Include file \"self.as\" includes itself.");
    // The files that were open when the error came must not count as open in the next compile.
    EXPECT_EQ(CompileListing("x = 2;", &ctx), "ConstantPool 'x'\nPush constant 0 'x', 2 (integer)\nSetVariable\n");
}

TEST(CompileDriver, ClassNamesMatchPlainCallsOnlyByExactCase) {
    TFolder dir;
    // A file with a fitting name is enough to make the name a class; text that cannot be parsed
    // proves that these sources need no more than that.
    for (const char* f : {"Error.as", "Boolean.as", "Color.as", "MovieClip.as", "flash/geom/Point.as"})
        dir.Write(f, "garbage that is never parsed {");
    TCompileContext ctx(nullptr);
    ctx.AddClassPath(dir.Dir());
    // error() and color() are the script's own functions, not casts to Error and Color.
    EXPECT_EQ(CompileListing("error(\"x\"); v = color(1);", &ctx),
              "ConstantPool 'x', 'error', 'v', 'color'\nPush constant 0 'x', 1 (integer), constant 1 "
              "'error'\nCallFunction\nPop\n"
              "Push constant 2 'v', 1 (integer), 1 (integer), constant 3 'color'\nCallFunction\nSetVariable\n");
    // Conversion functions stay calls; other classes are casts.
    EXPECT_EQ(CompileListing("b = Boolean(0); e = Error(\"m\", 2);", &ctx),
              "ConstantPool 'b', 'Boolean', 'e', 'm', 'Error'\nPush constant 0 'b', 0 (integer), 1 (integer), constant "
              "1 'Boolean'\nCallFunction\n"
              "SetVariable\nPush constant 2 'e', 2 (integer), constant 3 'm', 2 (integer), constant 4 "
              "'Error'\nCallFunction\nSetVariable\n");
    // A cast fetches the class from _global, then the value, and ends in CastOp, where a call
    // would push an argument count.
    EXPECT_EQ(CompileListing("m = MovieClip(x);", &ctx),
              "ConstantPool 'm', '_global', 'MovieClip', 'x'\nPush constant 0 'm', constant 1 '_global'\nGetVariable\n"
              "Push constant 2 'MovieClip'\nGetMember\nPush constant 3 'x'\nGetVariable\nCastOp\nSetVariable\n");
    // The qualified name is a class, so this is a cast, and a cast takes exactly one value.
    EXPECT_EQ(CompileListing("p = flash.geom.Point(a, b);", &ctx),
              "error: Invalid cast operation in line 1\nRequires 1 parameter.");
    // With new the two arguments are fine. They are pushed last to first and followed by their
    // count, which gives 2, 1, 2.
    EXPECT_EQ(CompileListing("p = new flash.geom.Point(1, 2);", &ctx),
              "ConstantPool 'p', 'flash', 'geom', 'Point'\nPush constant 0 'p', 2 (integer), 1 (integer), 2 (integer), "
              "constant 1 'flash'\nGetVariable\n"
              "Push constant 2 'geom'\nGetMember\nPush constant 3 'Point'\nNewMethod\nSetVariable\n");
}

TEST(CompileDriver, ConstantPoolIndexesPast255UseConstant16) {
    std::string src;
    // The names v0 to v256 take the pool indexes 0 to 256 in the order of their first push.
    for (int i = 0; i < 257; ++i) src += "v" + std::to_string(i) + " = 1;\n";
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    Compile(ctx, script, src + "v0 = v256;");
    std::vector<std::pair<int, int>> constants;  // index, push type
    // Push types 8 and 9 are references to the pool with a one-byte and a two-byte index; lower
    // types hold plain values and are passed over.
    for (size_t i = 0; i < script.Actions().Count(); ++i)
        if (auto* p = dynamic_cast<TSWFActionPush*>(script.ActionAt(i)))
            for (size_t k = 0; k < p->ValueCount(); ++k)
                if (p->ValueInfo(k).ValueType >= 8)
                    constants.emplace_back(static_cast<int>(std::get<int64_t>(p->Value(k))), p->ValueInfo(k).ValueType);
    // One constant for each of the 257 assignments and two for the last statement.
    ASSERT_EQ(constants.size(), 259u);
    EXPECT_EQ(constants[255], std::make_pair(255, 8));
    EXPECT_EQ(constants[256], std::make_pair(256, 9));
    // The width is chosen for each value, not for each push: v0 keeps its short index beside v256
    // in the same push.
    EXPECT_EQ(constants[257], std::make_pair(0, 8));
    EXPECT_EQ(constants[258], std::make_pair(256, 9));
    EXPECT_NE(ListCompiled(script.Actions()).find("Push constant 0 'v0', constant 256 'v256'\n"), std::string::npos);
}

TEST(CompileDriver, LargePoolStopsPoolingBeforeItsSizeLimit) {
    // 70 strings of 1,000 bytes: a full pool would take 70,000 bytes.
    std::string src;
    // The 995 letters and a number from 1000 to 1069 make 999 bytes, 1,000 with the closing zero,
    // and no two texts are equal, so none can share a pool entry.
    for (int i = 0; i < 70; ++i)
        src += "a[" + std::to_string(i) + "] = \"" + std::string(995, 'x') + std::to_string(1000 + i) + "\";\n";
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    Compile(ctx, script, src);
    auto* pool = dynamic_cast<TSWFActionConstantPool*>(script.ActionAt(0));
    ASSERT_TRUE(pool);
    // The two bytes of the entry count come before the texts.
    size_t bytes = 2;
    for (const auto& s : pool->ConstantPool) bytes += s.size() + 1;
    // 65535 is the most a 16-bit length can hold. With 1,000 bytes a text the two bounds allow 60
    // to 65 of the 70 in the pool, so pooling must not give up early either.
    EXPECT_LE(bytes, 65535u);
    EXPECT_GT(bytes, 60000u);
    std::string listing = ListCompiled(script.Actions());
    // The pool also holds the name a, hence the minus one. Each text left out must appear as a
    // literal: with 65 pooled, 5 remain.
    EXPECT_EQ(Count(listing, "' (string)"), 70 - (pool->ConstantPool.size() - 1));
    EXPECT_EQ(Count(listing, "SetMember"), 70u);
    // The last strings and the names after them keep their values.
    EXPECT_NE(listing.find("x1069'"), std::string::npos);
}

TEST(CompileDriver, CodeThatPassesItsFieldsIsACompileError) {
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    // Too long for the 16-bit length of an action, whether it is pooled or pushed directly.
    std::string huge(70000, 'q');
    EXPECT_THROW(Compile(ctx, script, "s = \"" + huge + "\";"), EActionCompileError);
    EXPECT_EQ(script.Actions().Count(), 0u);
    std::string args;
    // An integer takes five bytes in a push, its type and four of value, so 14,000 arguments need
    // 70,000 bytes.
    for (int i = 0; i < 14000; ++i) args += (i ? ", " : "") + std::to_string(100000 + i);
    EXPECT_THROW(Compile(ctx, script, "f(" + args + ");"), EActionCompileError);
    std::string longIf = "if (c) {";
    // Each assignment takes 9 bytes: 7 for the push of two constants, one each for GetVariable and
    // SetVariable. The 63,000 bytes are more than the signed 16-bit offset of the If can jump
    // over.
    for (int i = 0; i < 7000; ++i) longIf += "a = b;";
    EXPECT_THROW(Compile(ctx, script, longIf + "}"), EActionCompileError);
    EXPECT_EQ(script.Actions().Count(), 0u);
}

TEST(CompileDriver, VeryDeepExpressionsAreRefused) {
    std::string sum = "x = 1";
    // Each operator adds one level to the expression, so a long flat sum is as deep as nested
    // parentheses.
    for (int i = 0; i < 200000; ++i) sum += "+1";
    EXPECT_EQ(CompileListing(sum + ";"), "error: Expression nested too deeply in line 1");
    std::string chain = "\ny = a";
    for (int i = 0; i < 100000; ++i) chain += ".b";
    EXPECT_EQ(CompileListing(chain + ";"), "error: Expression nested too deeply in line 2");
    std::string parens = "z = " + std::string(3000, '(') + "1" + std::string(3000, ')') + ";";
    // Parentheses are stopped earlier, while the source is still being read: "z = " takes four
    // columns, so the 1,020th parenthesis is in column 1,024.
    EXPECT_EQ(CompileListing(parens), "error: Parse Error in line: 1 pos: 1025");
    // Ordinary depth compiles.
    std::string fine = "w = 0";
    for (int i = 0; i < 500; ++i) fine += "+" + std::to_string(i);
    // Looks for "error" at the very start only, the place where CompileListing puts it.
    EXPECT_EQ(CompileListing(fine + ";").rfind("error", 0), std::string::npos);
}

// A class file parsed in a unit of its own, as the class compilation parses it.
std::string ParseClassFile(TCompileContext& ctx, TCompileUnit& unit, const std::string& src) {
    // The context is given a pointer to the caller's unit, so the unit has to outlive its use
    // there.
    ctx.SetCurrentUnit(&unit);
    try {
        ctx.ParseSource(src);
    } catch (const ETovarelError& e) {
        // The scopes are cleared on both ways out; those left open by an error would otherwise
        // still be there for the next parse.
        ctx.ClearScopes();
        return e.what();
    }
    ctx.ClearScopes();
    return "";
}

TEST(ClassFiles, ASuperclassChainBackToTheClassIsAnError) {
    TFolder dir;
    // Empty files are enough to make A and B known as classes; their text is handed to
    // ParseClassFile directly.
    dir.Write("A.as", "");
    dir.Write("B.as", "");
    TCompileContext ctx(nullptr);
    ctx.AddClassPath(dir.Dir());
    TCompileUnit a, b;
    EXPECT_EQ(ParseClassFile(ctx, a, "class A extends A { function A() {} }"), "Class A is its own superclass.");
    // A new context keeps the failed class A out of the second half.
    TCompileContext ctx2(nullptr);
    ctx2.AddClassPath(dir.Dir());
    TCompileUnit a2, b2;
    EXPECT_EQ(ParseClassFile(ctx2, a2, "class A { function f() {} }"), "");
    // A is parsed before B in the same context, and B calls the inherited f; an ordinary chain
    // must not be taken for a circle.
    EXPECT_EQ(ParseClassFile(ctx2, b2, "class B extends A { function g() { f(); } }"), "");
}

}  // namespace
