/*
 * Holds what one compile shares while parsing and runs a source through scanner and parser.
 * ParseSource feeds the scanner and hands this object to yyparse. Scopes and nodes are registered
 * with the current compile unit, so SetCurrentUnit has to come before any of them is made; the
 * scope stack keeps only plain pointers. When the scanner meets an #include, it calls back into
 * OpenIncludeFile, which searches the folders given to AddIncludePath.
 */
#include "ASCompiler/ParseContext.h"
#include "ASCompiler/SourceFiles.h"

#include "ASCompiler/CompileErrors.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TParseContext::TParseContext()
    : FClasses(std::make_unique<TClassTable>(FStrings)),
      FScanner(FStrings,
               [this](const std::string& name, std::string& fullPath) { return OpenIncludeFile(name, fullPath); }) {}

TParseContext::~TParseContext() = default;

TIdentTable* TParseContext::PushScope(uint8_t kind) {
    // The outermost scope has the class table as its parent.
    TBaseIdentTable* parent = FScopes.empty() ? static_cast<TBaseIdentTable*>(FClasses.get()) : FScopes.back();
    auto scope = std::make_unique<TIdentTable>(parent, kind);
    TIdentTable* raw = scope.get();
    RegisterScope(std::move(scope));
    FScopes.push_back(raw);
    return raw;
}

void TParseContext::PopScope() {
    if (FScopes.empty()) throw ETovarelError("IdentTblVec: Invalid Pop call. Vector is empty.");
    FScopes.pop_back();
}

int TParseContext::RegisterScope(std::unique_ptr<TIdentTable> scope) {
    AS_ASSERT("ActionCompiler", FUnit);
    return FUnit->Register(std::move(scope));
}

void TParseContext::RegisterNode(std::unique_ptr<TParseTreeNode> node) {
    AS_ASSERT("ActionCompiler", FUnit);
    FUnit->Register(std::move(node));
}

void TParseContext::SetRootNode(TParseTreeNode* node) {
    AS_ASSERT("ActionCompiler", FUnit);
    FUnit->Root = node;
}

TSourcePos TParseContext::ScannerPos() const {
    return TSourcePos{FScanner.FileName(), FScanner.Line(), FScanner.Column()};
}

void TParseContext::ParseSource(std::string source) {
    CheckSourceText(source, "");
    FScanner.SetInput(std::move(source));
    LexFailure = nullptr;
    int rc = yyparse(*this);
    std::exception_ptr lexFailure = LexFailure;
    LexFailure = nullptr;
    // Read before ClearIncludes, so the message names the place where reading stopped. Column
    // counts from 0, the reported position from 1.
    std::string file = FScanner.FileName();
    int line = FScanner.Line(), pos = FScanner.Column() + 1;
    // Nothing of this source may be read by a later parse.
    FScanner.ClearIncludes();
    // A failure of the scanner is more exact than the parse error, so it goes first.
    if (lexFailure) std::rethrow_exception(lexFailure);
    if (rc != 0) {
        if (!file.empty())
            throw EActionCompileError("Parse Error in file: \"" + file + "\" line: " + std::to_string(line) +
                                      " pos: " + std::to_string(pos));
        throw EActionCompileError("Parse Error in line: " + std::to_string(line) + " pos: " + std::to_string(pos));
    }
}

void TParseContext::AddIncludePath(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw EActionCompileError("Include path \"" + folder + "\" not found.");
    std::string dir = folder;
    // With the slash added, lib and lib/ count as the same folder and the second is dropped.
    if (dir.empty() || dir.back() != '/') dir += '/';
    for (const std::string& d : FIncludeDirs)
        if (d == dir) return;
    FIncludeDirs.push_back(dir);
}

std::string TParseContext::OpenIncludeFile(const std::string& written, std::string& fullPath) {
    std::string name = written;
    for (char& c : name)
        if (c == '\\') c = '/';
    auto read = [&](const fs::path& p) {
        std::string text = ReadSourceFile(p.string());
        std::error_code ec;
        fs::path canon = fs::weakly_canonical(p, ec);
        // The scanner compares fullPath to notice a file that includes itself, so two spellings of
        // one path should come out alike.
        fullPath = ec ? p.string() : canon.string();
        return text;
    };
    std::error_code ec;
    if (!name.empty() && name[0] == '/') return read(name);
    // Folders are tried in the order they were added, and the first that has the file wins.
    for (const std::string& dir : FIncludeDirs) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p, ec)) return read(p);
    }
    throw EActionCompileError("Include file \"" + name + "\" not found.");
}
