/*
 * Checks how names are found in nested scopes, how locals get registers, and how a class path is
 * turned into class entries. Most tests build a string table, then a class table on it, then
 * identifier tables whose parent is the class table or another identifier table, so the objects
 * have to be declared in that order. Names are interned first, and lookups work on the resulting
 * ids. The last test gets its scopes from the parser instead of filling them by hand.
 */
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Declarations.h"
#include "ASCompiler/ParseContext.h"
#include "base/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(IdentTables, LookupFindsTheNewestAndClimbsOnRequest) {
    TStringTable strings;
    TClassTable classes(strings);
    TIdentTable frame(&classes, skFrame), fn(&frame, skFunction);
    TStrId x = strings.Intern("x");
    TIdentInfo* first = frame.Declare(x, 0);
    // Declaring a name again adds a new entry and does not return the old one; lookups then find
    // the newer.
    TIdentInfo* second = frame.Declare(x, 0);
    EXPECT_EQ(frame.Lookup(x, 0), second);
    EXPECT_NE(first, second);
    // Without lfParents the search stays in the table it was asked on, so the frame's x is not
    // seen from the function.
    EXPECT_EQ(fn.Lookup(x, 0), nullptr);
    EXPECT_EQ(fn.Lookup(x, lfParents), second);
    EXPECT_EQ(second->Kind, skFrame);
    EXPECT_EQ(second->Scope, &frame);
}

// A scope of many names: searching it entry by entry for each use would run for minutes.
TEST(IdentTables, LookupAndRegistersStayFastInALargeScope) {
    TStringTable strings;
    TClassTable classes(strings);
    TIdentTable fn(&classes, skFunction);
    const int n = 300000;
    std::vector<TStrId> ids;
    for (int i = 0; i < n; ++i) ids.push_back(strings.Intern("v" + std::to_string(i)));
    TIdentInfo* first = fn.Declare(ids[0], 0);
    for (int i = 1; i < n; ++i) fn.Declare(ids[i], 0);
    TIdentInfo* again = fn.Declare(ids[0], 0);
    TIdentInfo* second = fn.Lookup(ids[1], 0);
    // ids[1] is almost the oldest entry, the worst case for a search from the newest end: 300000
    // lookups over 300000 entries would be about 90 billion steps. ASSERT ends the test at the
    // first mismatch instead of reporting each one.
    for (int i = 0; i < n; ++i) ASSERT_EQ(fn.Lookup(ids[1], lfParents), second);
    EXPECT_EQ(fn.Lookup(ids[0], 0), again);
    EXPECT_EQ(fn.Lookup(strings.Intern("none"), lfParents), nullptr);
    fn.AllocateRegisters(true);
    EXPECT_EQ(first->Register, 1);
    // Both entries of a redeclared name get the same register, so code that refers to either one
    // reaches the same variable.
    EXPECT_EQ(again->Register, 1);
    EXPECT_EQ(fn.Lookup(ids[n - 1], 0)->Register, 0);  // past the last register
}

TEST(IdentTables, RegistersStopAt254) {
    TStringTable strings;
    TClassTable classes(strings);
    TIdentTable fn(&classes, skFunction);
    // Marked in a different order from the one checked below: registers go to this, arguments and
    // super in that order, whatever order they were used in.
    fn.UseSpecial(snSuper);
    fn.UseSpecial(snThis);
    fn.UseSpecial(snArguments);
    std::vector<TIdentInfo*> locals;
    for (int i = 0; i < 300; ++i) locals.push_back(fn.Declare(strings.Intern("v" + std::to_string(i)), 0));
    TIdentInfo* never = fn.Declare(strings.Intern("f"), 0);
    // -1 keeps a local out of registers. It must survive allocation, unlike the 0 given to a local
    // for which no register was left.
    never->Register = -1;
    // The result is one more than the highest register used. With three specials in 1 to 3, locals
    // start at 4, so locals[250] takes 254 and locals[251] gets none.
    EXPECT_EQ(fn.AllocateRegisters(true), 255);
    EXPECT_EQ(fn.SpecialEntry[snThis]->Register, 1);
    EXPECT_EQ(fn.SpecialEntry[snArguments]->Register, 2);
    EXPECT_EQ(fn.SpecialEntry[snSuper]->Register, 3);
    EXPECT_EQ(locals[0]->Register, 4);
    EXPECT_EQ(locals[250]->Register, 254);
    EXPECT_EQ(locals[251]->Register, 0);
    EXPECT_EQ(never->Register, -1);
    TIdentTable frame(&classes, skFrame);
    EXPECT_THROW(frame.AllocateRegisters(true), ETovarelError);
}

TEST(IdentTables, ClassPathScan) {
    const TTestFolder folder;
    const fs::path dir = folder / "classes";
    for (const char* f : {"a/b/C.as", "X.as", "FP8/X.as", "fp7/Only7.as", "FP9/Only9.as", "MovieClip.as",
                          "movieclip.as", "notes.txt", "mx/transitions/Version.as", "mx/transitions/Tween.as"}) {
        fs::create_directories((dir / f).parent_path());
        // The temporary stream closes at the end of the statement, so each file is on disk before
        // the scan starts.
        std::ofstream(dir / f) << "//";
    }
    TStringTable strings;
    TClassTable classes(strings);
    std::vector<std::string> includes;
    // Scans for version 8: FP8/X.as wins over the plain X.as, while the classes in fp7 and FP9 are
    // not found. The callback drops repeated folders, so the count at the end is of distinct ones.
    classes.ScanClassPath(dir.string(), "", 8, strings, [&](const std::string& d) {
        if (std::find(includes.begin(), includes.end(), d) == includes.end()) includes.push_back(d);
    });
    auto find = [&](const char* n) { return classes.FindClass(strings.Intern(n)); };
    // Class lookup ignores case, in the package part as well as in the class name.
    ASSERT_TRUE(find("A.B.c"));
    EXPECT_EQ(find("a.b.C")->FilePath, (dir / "a/b/C.as").string());
    ASSERT_TRUE(find("X"));
    EXPECT_EQ(find("X")->FilePath, (dir / "FP8/X.as").string());
    EXPECT_FALSE(find("Only7"));
    EXPECT_FALSE(find("Only9"));
    ASSERT_TRUE(find("MOVIECLIP"));
    EXPECT_EQ(find("MovieClip")->State, csIntrinsic);
    EXPECT_EQ(find("mx.transitions.Version")->State, csIntrinsic);
    EXPECT_EQ(find("mx.transitions.Tween")->State, 0);
    EXPECT_FALSE(find("notes"));
    int movieClips = 0;
    for (const auto& e : classes.Entries())
        movieClips += strings.GetString(e->Name) == "MovieClip" || strings.GetString(e->Name) == "movieclip";
    // The two spellings make one class, whether the file system keeps both files or merges them
    // into one.
    EXPECT_EQ(movieClips, 1);
    EXPECT_EQ(includes.size(), 4u);  // the root, a/b, FP8 and mx/transitions, each once
}

TEST(IdentTables, InnerFunctionUseKeepsALocalByName) {
    TParseContext ctx;
    TCompileUnit unit;
    ctx.SetCurrentUnit(&unit);
    ctx.ParseSource("function f() { var n = 1; var g = function () { return n; }; }");
    auto* prog = dynamic_cast<TProgramNode*>(unit.Root);
    auto* f = dynamic_cast<TFuncDefNode*>(prog->Items[0]);
    ASSERT_TRUE(f);
    TIdentInfo* n = f->FuncScope->Lookup(ctx.Strings().Intern("n"), 0);
    TIdentInfo* g = f->FuncScope->Lookup(ctx.Strings().Intern("g"), 0);
    // The inner function reads n, so n must stay reachable by name and the parser already marks it
    // -1. g, which holds the function, is marked as well, although nothing inside refers to it.
    EXPECT_EQ(n->Register, -1);
    EXPECT_EQ(g->Register, -1);
}
