#pragma once
#include "ASCompiler/IncludeStack.h"
#include "ASCompiler/StringTable.h"
#include "ASCompiler/Tokens.h"

#include <functional>
#include <string>

// Turns ActionScript source bytes into tokens, following #include into other files and back.
class TScanner {
public:
    // Answers the bytes of an included file and its resolved full path; raises when it is missing.
    using TOpenInclude = std::function<std::string(const std::string& name, std::string& fullPath)>;

    TScanner(TStringTable& strings, TOpenInclude openInclude);

    void SetInput(std::string data);
    void Reset();
    int Lex(TTokenValue& value);

    int Line() const { return FCur.Line; }
    int Column() const { return FCur.Column; }
    const std::string& FileName() const { return FCur.FileName; }
    const TIncludeStack& Includes() const { return FIncludes; }
    void ClearIncludes() { FIncludes.clear(); }

    // Bytes dropped after a NUL byte go here.
    std::function<void(char)> OnEcho;

    static constexpr int MaxIncludeDepth = 64;

private:
    int LexToken(TTokenValue& value);
    int Peek(size_t k = 0) const;
    void Advance(size_t n);
    void PopFinished();
    bool MatchInclude(size_t& len, std::string& name);
    int ScanNumber(TTokenValue& value);
    int ScanWord(TTokenValue& value);
    int ScanOperator(TTokenValue& value);
    bool ScanString(size_t& len);
    void SkipBlockComment();
    void IncludeSourceFile(const std::string& name);

    TStringTable& FStrings;
    TOpenInclude FOpenInclude;
    TSourceState FCur;
    TIncludeStack FIncludes;
    bool FAtLineStart = true;
    int FLastToken = tkEOF;
    bool FEndTerminated = false;
};

// Raises the scanner's failure: "Lex scanner error: " and the reason.
[[noreturn]] void RaiseLexError(const std::string& reason);

// The value of an octal literal: a 0 and octal digits; false for a digit 8 or 9 or a value past 32 bits.
bool OctalToNumber(const std::string& text, double& value);

// The text between the quotes with the escapes \b \f \n \r \t \v replaced; any other escaped byte stands
// for itself.
std::string UnescapeString(const std::string& quoted);
