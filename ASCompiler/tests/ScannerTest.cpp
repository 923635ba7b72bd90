/*
 * Scans short sources and compares the tokens with expected text. Dump runs a source to its end
 * with a string table and scanner of its own and joins the tokens into one string, which the table
 * cases and the include, octal and error tests compare. Tests on positions or echoed bytes call
 * Lex themselves, as they need the scanner's state between tokens. Names and strings come out of
 * Lex as ids, so the table given to the scanner is needed to turn them back into text.
 */
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Scanner.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Tokens of a source as text: character tokens as themselves, the others as code/value.
std::string Dump(const std::string& src, const std::map<std::string, std::string>& files = {}) {
    TStringTable strings;
    TScanner scanner(strings, [&](const std::string& name, std::string& full) {
        auto it = files.find(name);
        if (it == files.end()) throw EActionCompileError("Include file \"" + name + "\" not found.");
        full = "/inc/" + name;
        return it->second;
    });
    scanner.SetInput(src);
    std::string out;
    TTokenValue v{};
    for (int t; (t = scanner.Lex(v)) != 0;) {
        if (!out.empty()) out += ' ';
        if (t < 256) {
            out += static_cast<char>(t);
        } else if (t == tkIdentifier || t == tkString || t == tkListingLine) {
            out += std::to_string(t) + "(" + strings.GetString(v.Id) + ")";
        } else if (t == tkNumber) {
            std::ostringstream s;
            // Default formatting writes at most six significant digits and no trailing zeros:
            // 1.5e3 gives 1500 and 2E-1 gives 0.2.
            s << v.Num;
            out += "304(" + s.str() + ")";
        } else if (t == tkAssignOp) {
            // The operator's code follows a slash: += is 305/2 and >>>= is 305/12, while a plain =
            // comes as a character token.
            out += "305/" + std::to_string(v.Op);
        } else {
            out += std::to_string(t);
        }
    }
    return out;
}

// Source is a plain C string and so ends at its first NUL byte. Tokens ends in ; for each case, as
// the scanner adds one at the end of the input unless the last token was a ; already.
struct TScanCase {
    const char* Source;
    const char* Tokens;
};

// Numbers depend on what follows. 010 before ; or the end is ten, but 017 run into a letter is
// octal, 1*8+7 = 15; 08a has no octal reading and gives 301, as does 0x123456789, too long for 32
// bits. Eight hex digits are read as signed, so 0XffffFFFF is -1. Words depend on it too: eval is
// 267 only before a bracket, and function joins get or set into 272 or 273 only when another name
// comes next, so function get(x) is a function called get.
const TScanCase ScanCases[] = {
    {"a+=1;", "303(a) 305/2 304(1) ;"},
    {"a>>>=b;", "303(a) 305/12 303(b) ;"},
    {"a<<=b>>=c", "303(a) 305/10 303(b) 305/11 303(c) ;"},
    {"x<>y; x!=y;", "303(x) 316 303(y) ; 303(x) 316 303(y) ;"},
    {"x and y or not z", "303(x) 309 303(y) 308 307 303(z) ;"},
    {"a===b!==c", "303(a) 317 303(b) 318 303(c) ;"},
    {"a add b eq c ne d gt e ge f lt g le h",
     "303(a) 325 303(b) 326 303(c) 329 303(d) 330 303(e) 331 303(f) 332 303(g) 333 303(h) ;"},
    {"eval (x)", "267 ( 303(x) ) ;"},
    {"eval\n(x)", "267 ( 303(x) ) ;"},
    {"eval.x", "303(eval) . 303(x) ;"},
    {"function get x()", "272 303(x) ( ) ;"},
    {"function\tset x(v)", "273 303(x) ( 303(v) ) ;"},
    {"function getX()", "271 303(getX) ( ) ;"},
    {"function get(x)", "271 303(get) ( 303(x) ) ;"},
    {"functions Function", "303(functions) 303(Function) ;"},
    {"0x1F;", "304(31) ;"},
    {"0XffffFFFF;", "304(-1) ;"},
    {"0x123456789;", "301 ;"},
    {"010;", "304(10) ;"},
    {"08;", "304(8) ;"},
    {"08a", "301 303(a) ;"},
    {"017a", "304(15) 303(a) ;"},
    {"0;", "304(0) ;"},
    {".5;", "304(0.5) ;"},
    {"1.5e3;", "304(1500) ;"},
    {"2E-1;", "304(0.2) ;"},
    {"1.;", "304(1) . ;"},
    {"5a", "5 303(a) ;"},
    {"'it\\'s'", "302(it's) ;"},
    {"\"a\\qb\\\\\"", "302(aqb\\) ;"},
    {"\"tab\\there\"", "302(tab\there) ;"},
    // A control byte stands in a string as it is; there are no numeric escapes.
    {"\"p\x01q\"", "302(p\x01q) ;"},
    {"\"p\\x01q\"", "302(px01q) ;"},
    {"\"open", "\" 303(open) ;"},
    {"a ? b:c", "303(a) ? 303(b) : 303(c) ;"},
    {"a /* b */ c /** d **/ e /* * / */", "303(a) 303(c) 303(e) ;"},
    {"a /* /* b */ c */", "303(a) 303(c) * / ;"},
    {"a // b\nc", "303(a) 303(c) ;"},
    {"//# listed\nx", "300(//# listed) 303(x) ;"},
    {"a\fb", "303(a) \f 303(b) ;"},
    {"a $b @", "303(a) $ 303(b) @ ;"},
    {"x # include \"y\"\n", "303(x) # 303(include) 302(y) ;"},
    {"_a1 a_b", "303(_a1) 303(a_b) ;"},
    {"in instanceof typeof", "277 319 294 ;"},
    // The end of the input ends numbers, comments and the last statement.
    {"x = 5", "303(x) = 304(5) ;"},
    {"010", "304(10) ;"},
    {"x; // c", "303(x) ;"},
    {"f() }", "303(f) ( ) } ;"},
    {"x = {}", "303(x) = { } ;"},
};

class ScanTable : public ::testing::TestWithParam<TScanCase> {};

TEST_P(ScanTable, GivesTokens) { EXPECT_EQ(Dump(GetParam().Source), GetParam().Tokens) << GetParam().Source; }

INSTANTIATE_TEST_SUITE_P(Scanner, ScanTable, ::testing::ValuesIn(ScanCases));

TEST(Scanner, StringKeepsLineBreakAndLinesGoOn) {
    TStringTable strings;
    TScanner s(strings, nullptr);
    s.SetInput("'a\nb' x");
    TTokenValue v{};
    ASSERT_EQ(s.Lex(v), tkString);
    EXPECT_EQ(strings.GetString(v.Id), "a\nb");
    ASSERT_EQ(s.Lex(v), tkIdentifier);
    EXPECT_EQ(s.Line(), 2);
    EXPECT_EQ(s.Column(), 4);
}

TEST(Scanner, IncludeContinuesWithTheNextLine) {
    EXPECT_EQ(Dump("x=1;\n  #include \"b.as\"  \r\ny;\n", {{"b.as", "z=2;"}}),
              "303(x) = 304(1) ; 303(z) = 304(2) ; 303(y) ;");
    // c.as ends right after r, yet r and q stay separate names with no ; between them: only the
    // end of the whole input adds one.
    EXPECT_EQ(Dump("#include 'b.as'\n", {{"b.as", "#include \"c.as\"\nq"}, {"c.as", "r"}}), "303(r) 303(q) ;");
}

TEST(Scanner, IncludeLineNumbersResume) {
    TStringTable strings;
    std::map<std::string, std::string> files = {{"b.as", "z=2;\nw"}};
    TScanner s(strings, [&](const std::string& name, std::string& full) {
        full = name;
        return files.at(name);
    });
    s.SetInput("x=1;\n#include \"b.as\"\ny;\n");
    TTokenValue v{};
    std::vector<std::pair<std::string, int>> where;
    for (int t; (t = s.Lex(v)) != 0;)
        if (t == tkIdentifier) where.emplace_back(s.FileName() + ":" + strings.GetString(v.Id), s.Line());
    std::vector<std::pair<std::string, int>> expected = {{":x", 1}, {"b.as:z", 1}, {"b.as:w", 2}, {":y", 3}};
    EXPECT_EQ(where, expected);
}

TEST(Scanner, IncludeNeedsLineStartAndLineBreak) {
    // No line break ends the directive, so it comes out as ordinary tokens and z from b.as does
    // not appear.
    EXPECT_EQ(Dump("#include \"b.as\"", {{"b.as", "z"}}), "# 303(include) 302(b.as) ;");
}

TEST(Scanner, SelfIncludeIsRefused) {
    std::map<std::string, std::string> files = {{"a.as", "#include \"b.as\"\n"}, {"b.as", "#include \"a.as\"\n"}};
    try {
        Dump("#include \"a.as\"\n", files);
        FAIL() << "no error";
    } catch (const EActionCompileError& e) {
        // Dump's loader gives /inc/a.as as the full name, but the message keeps the name as the
        // directive wrote it.
        EXPECT_STREQ(e.what(), "Include file \"a.as\" includes itself.");
    }
}

TEST(Scanner, NulByteDropsTheNextByte) {
    std::string echoed;
    TStringTable strings;
    TScanner s(strings, nullptr);
    s.OnEcho = [&](char c) { echoed += c; };
    // The length is passed because the literal alone would end at the NUL.
    s.SetInput(std::string("ab\0cd", 5));
    TTokenValue v{};
    ASSERT_EQ(s.Lex(v), tkIdentifier);
    EXPECT_EQ(strings.GetString(v.Id), "ab");
    ASSERT_EQ(s.Lex(v), tkIdentifier);
    EXPECT_EQ(strings.GetString(v.Id), "d");
    EXPECT_EQ(echoed, "c");
}

// A comment left open swallows the rest of the source: an error naming where it began.
TEST(Scanner, UnterminatedCommentIsAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"a = 1;\n/* b", "Lex scanner error: unterminated comment from line 2"},
        {"a = 1; /* b *", "Lex scanner error: unterminated comment from line 1"},
        {"/* a */ b; /*/", "Lex scanner error: unterminated comment from line 1"},
    };
    for (auto [source, message] : cases) {
        try {
            Dump(source);
            ADD_FAILURE() << "no error for " << source;
        } catch (const EActionCompileError& e) {
            EXPECT_STREQ(e.what(), message) << source;
        }
    }
    try {
        Dump("x;\n#include \"b.as\"\ny;\n", {{"b.as", "z;\n\n/* open"}});
        ADD_FAILURE() << "no error for the included comment";
    } catch (const EActionCompileError& e) {
        EXPECT_STREQ(e.what(), "Lex scanner error: unterminated comment from line 3 of \"b.as\"");
    }
}

TEST(Scanner, OctalToNumber) {
    const std::pair<const char*, double> good[] = {
        {"0", 0}, {"017", 15}, {"0777", 511}, {"02000000000", 268435456}, {"010000000000", 1073741824}};
    for (auto [text, expected] : good) {
        // Preset to a value no octal text gives, so success without a stored result shows.
        double v = -1;
        EXPECT_TRUE(OctalToNumber(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // 8 and 9 are no octal digits; a sum at 2^28 takes no further digit.
    for (const char* text : {"08", "0179", "012000000000", "077777777777"}) {
        double v = -1;
        EXPECT_FALSE(OctalToNumber(text, v)) << text;
    }
    EXPECT_EQ(Dump("017x"), "304(15) 303(x) ;");
    EXPECT_EQ(Dump("019x"), "301 303(x) ;");
}

TEST(Scanner, UnescapeString) {
    // The escape \0 gives the digit 0, not a NUL byte.
    EXPECT_EQ(UnescapeString("\"\\b\\f\\n\\r\\t\\v\\0\\\"\""), std::string("\b\f\n\r\t\v0\""));
    // The last character is dropped as the closing quote, which leaves the backslash nothing to
    // escape, so it stays.
    EXPECT_EQ(UnescapeString("'a\\'"), "a\\");
}

}  // namespace
