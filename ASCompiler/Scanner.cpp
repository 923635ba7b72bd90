/*
 * Turns source text into tokens for the parser, reading included files as if their text stood in
 * place of the directive. Lex calls LexToken, which skips blanks and comments and passes the rest
 * to the string, number, word or operator scanner. These look ahead with Peek, which moves
 * nothing, and consume with Advance, which counts lines and columns. An #include suspends the
 * current source on FIncludes, and PopFinished resumes it when the included text ends. SetInput
 * has to come before the first Lex of a source.
 */
#include "ASCompiler/Scanner.h"

#include "ASCompiler/CompileErrors.h"

#include <cerrno>
#include <cstdlib>
#include <unordered_map>

namespace {

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsLineBlank(int c) { return c == ' ' || c == '\t' || c == '\n'; }

const std::unordered_map<std::string, int>& Keywords() {
    // Case matters here. The words and, or and not share the tokens of &&, || and !, whereas add,
    // eq and the other comparison words have their own. ScanWord handles eval, and function
    // followed by get or set, before it asks this table.
    static const std::unordered_map<std::string, int> table = {{"add", tkWordAdd},
                                                               {"and", tkAndAnd},
                                                               {"break", kwBreak},
                                                               {"case", kwCase},
                                                               {"catch", kwCatch},
                                                               {"class", kwClass},
                                                               {"continue", kwContinue},
                                                               {"default", kwDefault},
                                                               {"delete", kwDelete},
                                                               {"do", kwDo},
                                                               {"else", kwElse},
                                                               {"eq", tkWordEq},
                                                               {"extends", kwExtends},
                                                               {"false", kwFalse},
                                                               {"finally", kwFinally},
                                                               {"for", kwFor},
                                                               {"function", kwFunction},
                                                               {"gt", tkWordGt},
                                                               {"ge", tkWordGe},
                                                               {"if", kwIf},
                                                               {"ifFrameLoaded", kwIfFrameLoaded},
                                                               {"implements", kwImplements},
                                                               {"import", kwImport},
                                                               {"in", kwIn},
                                                               {"interface", kwInterface},
                                                               {"instanceof", tkInstanceOf},
                                                               {"keyPress", kwKeyPress},
                                                               {"lt", tkWordLt},
                                                               {"le", tkWordLe},
                                                               {"ne", tkWordNe},
                                                               {"new", kwNew},
                                                               {"not", tkNot},
                                                               {"null", kwNull},
                                                               {"on", kwOn},
                                                               {"onClipEvent", kwOnClipEvent},
                                                               {"or", tkOrOr},
                                                               {"private", kwPrivate},
                                                               {"public", kwPublic},
                                                               {"return", kwReturn},
                                                               {"static", kwStatic},
                                                               {"switch", kwSwitch},
                                                               {"throw", kwThrow},
                                                               {"tellTarget", kwTellTarget},
                                                               {"true", kwTrue},
                                                               {"try", kwTry},
                                                               {"typeof", kwTypeof},
                                                               {"undefined", kwUndefined},
                                                               {"var", kwVar},
                                                               {"void", kwVoid},
                                                               {"while", kwWhile},
                                                               {"with", kwWith}};
    return table;
}

// SubCode tells apart the compound assignments, which share tkAssignOp, and is 0 for the rest. The
// codes run from 2 to 12, leaving 1 for TAssignNode::Plain. A plain = is not listed and comes out
// of ScanOperator as its own character.
struct TOperator {
    const char* Text;
    int Token;
    int SubCode;
};

// Longest spellings first, so the first match is the longest.
const TOperator Operators[] = {
    {">>>=", tkAssignOp, 12}, {">>>", tkUShr, 0},        {">>=", tkAssignOp, 11}, {"<<=", tkAssignOp, 10},
    {"===", tkStrictEq, 0},   {"!==", tkStrictNotEq, 0}, {"==", tkEq, 0},         {"!=", tkNotEq, 0},
    {"<>", tkNotEq, 0},       {"<=", tkLessEq, 0},       {">=", tkGreaterEq, 0},  {"&&", tkAndAnd, 0},
    {"||", tkOrOr, 0},        {"++", tkInc, 0},          {"--", tkDec, 0},        {"<<", tkShl, 0},
    {">>", tkShr, 0},         {"+=", tkAssignOp, 2},     {"-=", tkAssignOp, 3},   {"*=", tkAssignOp, 4},
    {"/=", tkAssignOp, 5},    {"%=", tkAssignOp, 6},     {"&=", tkAssignOp, 7},   {"^=", tkAssignOp, 8},
    {"|=", tkAssignOp, 9},    {"&", tkBitAnd, 0},        {"^", tkBitXor, 0},      {"|", tkBitOr, 0},
    {"!", tkNot, 0}};

}  // namespace

std::string UnescapeString(const std::string& quoted) {
    // The first and last characters are taken to be the quotes without a check; anything shorter
    // than two gives an empty string.
    std::string s = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            switch (c) {
            case 'b':
                c = 8;
                break;
            case 'f':
                c = 12;
                break;
            case 'n':
                c = 10;
                break;
            case 'r':
                c = 13;
                break;
            case 't':
                c = 9;
                break;
            case 'v':
                c = 11;
                break;
            // Other characters stand for themselves, so an escaped quote loses only its backslash.
            default:
                break;
            }
            out += c;
        } else {
            out += s[i];
        }
    }
    return out;
}

void RaiseLexError(const std::string& reason) { throw EActionCompileError("Lex scanner error: " + reason); }

// Digit k from the right weighs 8^k; a sum that has reached 2^28 takes no further digit.
bool OctalToNumber(const std::string& text, double& value) {
    uint64_t sum = 0, weight = 1;
    // The leading character is never read: 017 gives 7 + 1 * 8 = 15, and a lone 0 runs no round
    // and gives 0.
    for (size_t k = 0; k + 1 < text.size(); ++k) {
        int d = text[text.size() - 1 - k] - '0';
        if (d < 0 || d > 7 || (k > 0 && sum >= (1u << 28)) || k > 10) return false;
        sum += d * weight;
        weight *= 8;
    }
    // An eleventh digit weighs 8^10 = 2^30, so 3 still fits in 32 bits while 4 reaches 2^32 and is
    // refused.
    if (sum > 0xFFFFFFFFull) return false;
    value = static_cast<double>(sum);
    return true;
}

TScanner::TScanner(TStringTable& strings, TOpenInclude openInclude)
    : FStrings(strings), FOpenInclude(std::move(openInclude)) {}

void TScanner::SetInput(std::string data) {
    FIncludes.clear();
    FCur = TSourceState();
    FCur.Data = std::move(data);
    // With tkEOF as the last token, an empty source ends at once, without the closing semicolon
    // that LexToken adds after other tokens.
    FLastToken = tkEOF;
    FEndTerminated = false;
    Reset();
}

void TScanner::Reset() {
    FCur.Line = 1;
    FCur.Column = 0;
    FCur.FileName.clear();
    FAtLineStart = true;
}

// The byte k places ahead, reading on into the suspended sources; -1 past the end of the main source.
int TScanner::Peek(size_t k) const {
    size_t left = FCur.Data.size() - FCur.Pos;
    // The cast keeps bytes from 0x80 up positive, so none is mistaken for the -1 end mark.
    if (k < left) return static_cast<unsigned char>(FCur.Data[FCur.Pos + k]);
    // With 2 bytes left here, k = 3 becomes 1, the second unread byte of the source that included
    // this one.
    k -= left;
    for (auto it = FIncludes.rbegin(); it != FIncludes.rend(); ++it) {
        left = it->Data.size() - it->Pos;
        if (k < left) return static_cast<unsigned char>(it->Data[it->Pos + k]);
        k -= left;
    }
    return -1;
}

// Resumes the including file once an included one is read to its end.
void TScanner::PopFinished() {
    // A loop, since the source just resumed may be at its own end too. The main source is never
    // dropped, so its final position stays available for messages.
    while (FCur.Pos >= FCur.Data.size() && !FIncludes.empty()) {
        FCur = std::move(FIncludes.back());
        FIncludes.pop_back();
    }
}

void TScanner::Advance(size_t n) {
    for (; n > 0; --n) {
        // Checked for each byte, as a run of n may cross from an included file into the one that
        // resumes, and each line break must count in the source that holds it.
        PopFinished();
        if (FCur.Pos >= FCur.Data.size()) return;
        char c = FCur.Data[FCur.Pos++];
        if (c == '\n') {
            ++FCur.Line;
            FCur.Column = 0;
        } else {
            ++FCur.Column;
        }
        FAtLineStart = c == '\n';
    }
}

// [ \t]*#[ \t]*include[ \t]+"name"[ \t\r]* followed by a line break (or the same with single quotes).
bool TScanner::MatchInclude(size_t& len, std::string& name) {
    size_t i = 0;
    while (Peek(i) == ' ' || Peek(i) == '\t') ++i;
    if (Peek(i) != '#') return false;
    ++i;
    while (Peek(i) == ' ' || Peek(i) == '\t') ++i;
    for (const char* p = "include"; *p; ++p, ++i)
        if (Peek(i) != *p) return false;
    size_t blanks = i;
    while (Peek(i) == ' ' || Peek(i) == '\t') ++i;
    if (i == blanks) return false;
    int quote = Peek(i);
    if (quote != '"' && quote != '\'') return false;
    ++i;
    name.clear();
    for (;; ++i) {
        int c = Peek(i);
        if (c == quote) break;
        if (c <= 0) return false;
        name += static_cast<char>(c);
    }
    ++i;
    while (Peek(i) == ' ' || Peek(i) == '\t' || Peek(i) == '\r') ++i;
    if (Peek(i) != '\n') return false;
    // The line break is left out of len, so it is still there to be read when the including file
    // resumes.
    len = i;
    return true;
}

void TScanner::IncludeSourceFile(const std::string& name) {
    if (FIncludes.size() >= MaxIncludeDepth)
        throw EActionCompileError("Include files nested too deeply at \"" + name + "\".");
    std::string fullPath;
    std::string data = FOpenInclude(name, fullPath);
    // Only the sources still being read count, so including one file twice in a row is allowed,
    // while a file that reaches itself through another is refused. An empty path matches nothing.
    bool again = !fullPath.empty() && fullPath == FCur.FullPath;
    for (const TSourceState& s : FIncludes) again = again || (!fullPath.empty() && s.FullPath == fullPath);
    if (again) throw EActionCompileError("Include file \"" + name + "\" includes itself.");
    // FCur is moved only after the checks, so a refused include leaves the current source in
    // place.
    FIncludes.push_back(std::move(FCur));
    FCur = TSourceState();
    FCur.Data = std::move(data);
    FCur.FileName = name;
    FCur.FullPath = fullPath;
    // Lets an #include on the first line of the new file be recognised.
    FAtLineStart = true;
}

// Finds the closing quote and sets len to the length with both quotes, consuming nothing. An
// escaped character is stepped over, so "a\"b" has length 6. A zero byte, the end of the input or
// a line break right after a backslash makes it fail; a bare line break inside the string does
// not.
bool TScanner::ScanString(size_t& len) {
    int quote = Peek(0);
    for (size_t i = 1;; ++i) {
        int c = Peek(i);
        if (c == quote) {
            len = i + 1;
            return true;
        }
        if (c <= 0) return false;
        if (c == '\\') {
            int n = Peek(i + 1);
            if (n <= 0 || n == '\n') return false;
            ++i;
        }
    }
}

// Up to an asterisk followed, after any further asterisks, by a slash; comments do not nest. A source
// that ends inside one has lost the rest of its text to it, so that is an error.
void TScanner::SkipBlockComment() {
    // Copied at the start because Advance may move on to another source, and the error has to name
    // the place where the comment opened.
    const int line = FCur.Line;
    const std::string file = FCur.FileName;
    Advance(2);
    for (;;) {
        int d = Peek(0);
        if (d < 0)
            RaiseLexError("unterminated comment from line " + std::to_string(line) +
                          (file.empty() ? std::string() : " of \"" + file + "\""));
        Advance(1);
        if (d == '*') {
            while (Peek(0) == '*') Advance(1);
            if (Peek(0) == '/') {
                Advance(1);
                return;
            }
        }
    }
}

int TScanner::ScanNumber(TTokenValue& value) {
    int c = Peek(0);
    auto take = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += static_cast<char>(Peek(i));
        Advance(n);
        return s;
    };
    if (c == '0' && (Peek(1) == 'x' || Peek(1) == 'X') && IsHexDigit(Peek(2))) {
        size_t n = 0;
        while (IsHexDigit(Peek(2 + n))) ++n;
        std::string digits = take(2 + n).substr(2, 32);
        size_t first = digits.find_first_not_of('0');
        // Leading zeros do not count: 0x00000000FF passes, while nine significant digits exceed 32
        // bits. All zeros give npos and the value 0.
        if (first != std::string::npos && digits.size() - first > 8) return tkBadNumber;
        // The 32 bits are read as signed, so 0xFFFFFFFF becomes -1 while 0x7FFFFFFF stays
        // 2147483647.
        value.Num = static_cast<int32_t>(static_cast<uint32_t>(std::stoul(digits, nullptr, 16)));
        return tkNumber;
    }
    size_t intDigits = 0;
    while (IsDigit(Peek(intDigits))) ++intDigits;
    size_t j = intDigits;
    // A dot belongs to the number only when a digit follows, so 1.foo reads as 1 and leaves the
    // dot. For .5 there are no integer digits and j is still 0 here.
    if (Peek(j) == '.' && IsDigit(Peek(j + 1))) {
        j += 1;
        while (IsDigit(Peek(j))) ++j;
    }
    if (j > 0 && (Peek(j) == 'e' || Peek(j) == 'E')) {
        // k looks past the exponent sign, and j moves only if a digit is there. In 1e+ the e stays
        // unread, and the test below then finds a letter after the number.
        size_t k = j + 1;
        if (Peek(k) == '+' || Peek(k) == '-') ++k;
        if (IsDigit(Peek(k))) {
            while (IsDigit(Peek(k))) ++k;
            j = k;
        }
    }
    // A decimal number must not run straight into a word; the end of the input ends it too.
    int next = Peek(j);
    bool decimal = j > 0 && next != 0 && !IsLetter(next) && !IsDigit(next);
    if (decimal) {
        std::string text = take(j);
        if (text[0] == '.') text = "0" + text;
        errno = 0;
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // ERANGE can also report a result too small to hold. That one is kept, so 1e-999 comes out
        // near 0 while 1e999 is a bad number.
        if (errno == ERANGE && (v > 1.0 || v < -1.0)) return tkBadNumber;
        value.Num = v;
        return tkNumber;
    }
    if (c == '0') return OctalToNumber(take(intDigits), value.Num) ? tkNumber : tkBadNumber;
    // 12ab ends up here: the token is the character 1, and 2ab is still to be read.
    Advance(1);
    return c;
}

int TScanner::ScanWord(TTokenValue& value) {
    size_t n = 0;
    while (IsLetter(Peek(n)) || IsDigit(Peek(n))) ++n;
    std::string word;
    for (size_t i = 0; i < n; ++i) word += static_cast<char>(Peek(i));
    // eval is a keyword only before an opening parenthesis, with blanks allowed between; elsewhere
    // it is a plain identifier.
    if (word == "eval") {
        size_t k = n;
        while (IsLineBlank(Peek(k))) ++k;
        Advance(n);
        // k was measured from the start of the word, and Advance has moved on by n since.
        if (Peek(k - n) == '(') return kwEval;
        value.Id = FStrings.Intern(word);
        return tkIdentifier;
    }
    // An accessor head such as "function get x" gives one token for its first two words, so get
    // and set need not be keywords. In "function get(" no blank follows get, and it is read as an
    // ordinary name.
    if (word == "function") {
        size_t k = n;
        while (IsLineBlank(Peek(k))) ++k;
        if (k > n) {
            for (const char* acc : {"get", "set"}) {
                if (Peek(k) == acc[0] && Peek(k + 1) == acc[1] && Peek(k + 2) == acc[2] && IsLineBlank(Peek(k + 3))) {
                    Advance(k + 4);
                    return acc[0] == 'g' ? kwFunctionGet : kwFunctionSet;
                }
            }
        }
    }
    Advance(n);
    auto it = Keywords().find(word);
    if (it != Keywords().end()) return it->second;
    value.Id = FStrings.Intern(word);
    return tkIdentifier;
}

int TScanner::ScanOperator(TTokenValue& value) {
    // For >>> and a blank, the entry >>>= fails at its fourth character and the next entry, >>>,
    // matches.
    for (const TOperator& op : Operators) {
        size_t i = 0;
        while (op.Text[i] && Peek(i) == static_cast<unsigned char>(op.Text[i])) ++i;
        if (op.Text[i] == 0) {
            Advance(i);
            value.Op = op.SubCode;
            return op.Token;
        }
    }
    int c = Peek(0);
    Advance(1);
    return c;
}

int TScanner::Lex(TTokenValue& value) {
    FLastToken = LexToken(value);
    return FLastToken;
}

// Each round returns a token or skips something and starts over, resuming an ended source first.
// Comments have to be tested before a slash can reach ScanOperator.
int TScanner::LexToken(TTokenValue& value) {
    for (;;) {
        PopFinished();
        int c = Peek(0);
        if (c < 0) {
            // The end of the input ends the last statement; the position stays where the input ended.
            if (!FEndTerminated && FLastToken != tkEOF && FLastToken != ';') {
                // Set so that the semicolon is given once: a source holding just the name x yields
                // an identifier, a semicolon and then tkEOF.
                FEndTerminated = true;
                return ';';
            }
            return tkEOF;
        }
        // A zero byte and the byte after it give no token; OnEcho, if set, gets the second one
        // unless it is zero too.
        if (c == 0) {
            Advance(1);
            int dropped = Peek(0);
            if (dropped >= 0) {
                if (dropped != 0 && OnEcho) OnEcho(static_cast<char>(dropped));
                Advance(1);
            }
            continue;
        }
        // Tried before blanks are skipped, since advancing over a blank clears FAtLineStart.
        if (FAtLineStart && (c == ' ' || c == '\t' || c == '#')) {
            size_t len;
            std::string name;
            if (MatchInclude(len, name)) {
                // The directive is consumed before this source is suspended; otherwise it would be
                // met again on return.
                Advance(len);
                FAtLineStart = false;
                IncludeSourceFile(name);
                continue;
            }
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            Advance(1);
            continue;
        }
        if (c == '/' && Peek(1) == '*') {
            SkipBlockComment();
            continue;
        }
        if (c == '/' && Peek(1) == '/') {
            size_t n = 2;
            while (Peek(n) >= 0 && Peek(n) != '\n') ++n;
            // A //# line is not dropped: it becomes a token with at most 255 characters of its
            // text, slashes included, though the whole line is consumed.
            if (Peek(2) == '#') {
                std::string text;
                for (size_t i = 0; i < n && i < 255; ++i) text += static_cast<char>(Peek(i));
                Advance(n);
                value.Id = FStrings.Intern(text);
                return tkListingLine;
            }
            Advance(n);
            continue;
        }
        if (c == '"' || c == '\'') {
            size_t len;
            if (ScanString(len)) {
                std::string text;
                for (size_t i = 0; i < len; ++i) text += static_cast<char>(Peek(i));
                Advance(len);
                value.Id = FStrings.Intern(UnescapeString(text));
                return tkString;
            }
            // An unclosed string gives its quote as the token, and reading goes on right behind
            // it.
            Advance(1);
            return c;
        }
        // A dot starts a number only before a digit, as in .5; otherwise it goes on to
        // ScanOperator.
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return ScanNumber(value);
        if (IsLetter(c)) return ScanWord(value);
        return ScanOperator(value);
    }
}
