#pragma once
#include "ASCompiler/StringTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TBaseIdentTable;
class TIdentTable;
class TCompileUnit;
class TCompoundName;
class TParseTreeNode;
class TFlashActionScript;
class TFlashButton;
class TFlashPlaceObject;

enum TIdentAttribute : uint8_t {
    iaDeclared = 1,
    iaFunction = 2,
    iaStatic = 4,
    iaPublic = 8,
    iaPrivate = 16,
};

enum TScopeKind : uint8_t { skFunction = 0, skClass = 1, skFrame = 2 };

enum TClassState : uint8_t { csReferenced = 1, csGenerated = 2, csIntrinsic = 4 };

enum TLookupFlag { lfParents = 1, lfSuperclass = 2, lfExactClass = 4 };

// One declared name.
class TIdentInfo {
public:
    TIdentInfo(TStrId name, TStrId type, uint8_t kind) : Name(name), Type(type), Kind(kind) {}
    virtual ~TIdentInfo() = default;

    TStrId Name;
    TStrId Type;       // 0 when none was written, -1 while a function declaration is incomplete
    uint8_t Kind;      // TScopeKind of the declaring table
    int Register = 0;  // 0 none yet, 1..254 assigned, -1 never in a register
    uint8_t Attributes = 0;
    TBaseIdentTable* Scope = nullptr;
};

// A class known from the class folders or declared in a class file.
class TClassInfo : public TIdentInfo {
public:
    using TIdentInfo::TIdentInfo;
    ~TClassInfo() override;

    TIdentTable* ClassScope = nullptr;
    std::string FilePath;
    uint8_t State = 0;
    std::unique_ptr<TCompileUnit> Unit;
};

// An imported short name standing for a class.
class TAliasInfo : public TIdentInfo {
public:
    TAliasInfo(TStrId name, TClassInfo* cls, uint8_t kind) : TIdentInfo(name, -1, kind), Class(cls) {}
    TClassInfo* Class;
};

class TBaseIdentTable {
public:
    TBaseIdentTable(TBaseIdentTable* parent, uint8_t kind) : Parent(parent), Kind(kind) {}
    virtual ~TBaseIdentTable() = default;

    TIdentInfo* Declare(TStrId name, TStrId type);
    TIdentInfo* Lookup(TStrId name, int flags);
    TClassInfo* FindClass(TStrId name);
    TClassInfo* FindOrAddClass(TStrId name);
    TAliasInfo* AddAlias(TStrId name, TClassInfo* cls);
    void SetClassName(TCompoundName* name);

    virtual bool SameName(TStrId a, TStrId b, bool exact) const { return a == b; }
    // True where SameName without exact also matches other spellings.
    virtual bool FoldsCase() const { return false; }

    const std::vector<std::unique_ptr<TIdentInfo>>& Entries() const { return FEntries; }

    TBaseIdentTable* Parent;
    uint8_t Kind;
    TBaseIdentTable* SuperScope = nullptr;  // class scopes: the superclass's scope
    TCompoundName* ClassName = nullptr;     // class scopes: the class's dotted name

protected:
    TIdentInfo* Append(std::unique_ptr<TIdentInfo> info);
    std::vector<std::unique_ptr<TIdentInfo>> FEntries;
    std::unordered_map<TStrId, TIdentInfo*> FLastByName;
};

enum TSpecialName { snThis = 0, snSuper = 1, snArguments = 2 };

// A scope opened by the parser: frame level, a function or a class body.
class TIdentTable : public TBaseIdentTable {
public:
    using TBaseIdentTable::TBaseIdentTable;

    void UseSpecial(TSpecialName which);
    // Numbers the registers of a function scope; answers the register count.
    int AllocateRegisters(bool localsInRegisters);

    static constexpr int TempRegister = 0;
    uint8_t SpecialBits = 0;  // 1 this, 2 super, 4 arguments
    TIdentInfo* SpecialEntry[3] = {nullptr, nullptr, nullptr};
    int NextRegister = 1;
    bool ImplicitSuper = true;
};

// Every class known to a compile context; class names match without regard to case.
class TClassTable : public TBaseIdentTable {
public:
    explicit TClassTable(const TStringTable& strings) : TBaseIdentTable(nullptr, skFrame), FStrings(strings) {}

    bool SameName(TStrId a, TStrId b, bool exact) const override;
    bool FoldsCase() const override { return true; }

    // Registers the class files below a folder; version picks the FP7/FP8/FP9 sub-folders.
    void ScanClassPath(const std::string& folder, const std::string& prefix, int swfVersion, TStringTable& strings,
                       const std::function<void(const std::string&)>& addIncludeDir);

private:
    const TStringTable& FStrings;
};

// What one source text becomes: its target, its tree and the nodes and scopes it owns, its pool.
class TCompileUnit {
public:
    enum TTargetKind { tkNone, tkScript, tkButton, tkPlaceObject };

    TCompileUnit() = default;
    TCompileUnit(TTargetKind kind, void* target) : TargetKind(kind), Target(target) {}
    ~TCompileUnit();

    int Register(std::unique_ptr<TParseTreeNode> node);
    int Register(std::unique_ptr<TIdentTable> scope);

    TTargetKind TargetKind = tkNone;
    void* Target = nullptr;
    TParseTreeNode* Root = nullptr;
    TConstantPool Pool;

private:
    std::vector<std::unique_ptr<TParseTreeNode>> FNodes;
    std::vector<std::unique_ptr<TIdentTable>> FScopes;
};
