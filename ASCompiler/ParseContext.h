#pragma once
#include "ASCompiler/IdentTables.h"
#include "ASCompiler/ParseTree.h"
#include "ASCompiler/Scanner.h"
#include "ASCompiler/StringTable.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

// What parsing needs of the compile context: strings, classes, scopes, the unit being filled, the
// scanner and the include folders. Everything lives in the object; nothing is global.
class TParseContext {
public:
    TParseContext();
    virtual ~TParseContext();
    TParseContext(const TParseContext&) = delete;
    TParseContext& operator=(const TParseContext&) = delete;

    TStringTable& Strings() { return FStrings; }
    TClassTable& Classes() { return *FClasses; }
    TScanner& Scanner() { return FScanner; }

    TCompileUnit* CurrentUnit() const { return FUnit; }
    void SetCurrentUnit(TCompileUnit* unit) { FUnit = unit; }

    TIdentTable* CurrentScope() const { return FScopes.empty() ? nullptr : FScopes.back(); }
    TIdentTable* PushScope(uint8_t kind);
    void PopScope();
    void ClearScopes() { FScopes.clear(); }
    int RegisterScope(std::unique_ptr<TIdentTable> scope);
    void SetRootNode(TParseTreeNode* node);

    template <class T, class... A>
    T* NewNode(A&&... args) {
        auto node = std::make_unique<T>(*this, std::forward<A>(args)...);
        T* raw = node.get();
        RegisterNode(std::move(node));
        return raw;
    }
    TSourcePos ScannerPos() const;

    // Runs the scanner and parser over one source; raises the parse error.
    void ParseSource(std::string source);

    void AddIncludePath(const std::string& folder);
    const std::vector<std::string>& IncludeDirs() const { return FIncludeDirs; }
    std::string OpenIncludeFile(const std::string& name, std::string& fullPath);

    virtual int SwfVersion() const { return 8; }

    // A scanner failure met inside the parser, raised again once the parser has returned.
    std::exception_ptr LexFailure;

protected:
    void RegisterNode(std::unique_ptr<TParseTreeNode> node);

    TStringTable FStrings;
    std::unique_ptr<TClassTable> FClasses;
    TScanner FScanner;
    TCompileUnit* FUnit = nullptr;
    std::vector<TIdentTable*> FScopes;
    std::vector<std::string> FIncludeDirs;
};

int yyparse(TParseContext& ctx);
