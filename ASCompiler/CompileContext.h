#pragma once
#include "ASCompiler/ParseContext.h"
#include "swf/BaseCompileContext.h"

#include <memory>
#include <string>
#include <vector>

class TSWFActionList;

// The compiler's side of a movie: every script of the movie compiles through its one context.
class TCompileContext : public TBaseCompileContext, public TParseContext {
public:
    explicit TCompileContext(TFlashMovie* movie);
    ~TCompileContext() override;

    void AddClassPath(const std::string& folder) override;
    void AddIncludePath(const std::string& folder) override;
    void CompileScript(TStream& source, TFlashActionScript& script) override;
    void CompileButtonScript(TStream& source, TFlashButton& button) override;
    void CompileClipScript(TStream& source, TFlashPlaceObject& placed) override;

    int SwfVersion() const override;

    TFlashActionScript* CurrentActionScript() const;
    TConstantPool& CurrentConstantPool() const;
    int NewLabel() { return FLabel++; }

    // Locals in registers and DefineFunction2; the SWF 4 mode bit is never set.
    static constexpr uint8_t ooLocalsInRegisters = 1, ooDefineFunction2 = 2;
    uint8_t Options() const { return ooLocalsInRegisters | ooDefineFunction2; }

    void PushStatement(TParseTreeNode* node) { FStatements.push_back(node); }
    void PopStatement() { FStatements.pop_back(); }
    const std::vector<TParseTreeNode*>& Statements() const { return FStatements; }

private:
    void Cleanup();

    std::vector<TParseTreeNode*> FStatements;
    int FLabel = 1;
    TFlashActionScript* FScript = nullptr;
};
