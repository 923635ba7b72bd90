/*
 * Stores declared names in linked scopes and finds them again for the parser and the code
 * generator. Each table owns its entries in declaration order and keeps an index to the latest
 * entry of each name; a search may go on from there to the superclass scope and the enclosing
 * scopes. Function scopes also number registers for their names, which has to happen after the
 * names are declared. The class table is filled from folders of class files, and compile units own
 * the nodes and scopes built from one source.
 */
#include "ASCompiler/IdentTables.h"

#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/ParseTree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

// Defined here because TCompileUnit, which the Unit pointer deletes, is still incomplete where the
// header declares this class.
TClassInfo::~TClassInfo() = default;

TIdentInfo* TBaseIdentTable::Append(std::unique_ptr<TIdentInfo> info) {
    info->Scope = this;
    // A repeated name takes over the index while the older entry stays in the list. The raw
    // pointer remains valid when the vector grows, because the entry itself does not move.
    FLastByName[info->Name] = info.get();
    FEntries.push_back(std::move(info));
    return FEntries.back().get();
}

TIdentInfo* TBaseIdentTable::Declare(TStrId name, TStrId type) {
    return Append(std::make_unique<TIdentInfo>(name, type, Kind));
}

TIdentInfo* TBaseIdentTable::Lookup(TStrId name, int flags) {
    // The latest entry of the name; a search by spelling only where names may differ in case.
    TIdentInfo* found = nullptr;
    // The index is keyed by id, so it can serve just exact matches; where case is folded, the list
    // is walked backwards to find the latest match.
    if ((flags & lfExactClass) || !FoldsCase()) {
        auto it = FLastByName.find(name);
        if (it != FLastByName.end()) found = it->second;
    } else {
        for (auto it = FEntries.rbegin(); it != FEntries.rend() && !found; ++it)
            if (SameName((*it)->Name, name, false)) found = it->get();
    }
    if (found) {
        // Callers receive the class an import stands for, not the alias.
        if (auto* alias = dynamic_cast<TAliasInfo*>(found)) return alias->Class;
        return found;
    }
    if ((flags & lfSuperclass) && SuperScope) {
        AS_ASSERT("IdentTbl", Kind == skClass);
        // Superclass members come before enclosing scopes. Without lfParents the superclass's own
        // surroundings are not searched, so they cannot hide names from this scope's parents.
        if (TIdentInfo* found = SuperScope->Lookup(name, flags & ~lfParents)) return found;
    }
    if ((flags & lfParents) && Parent) return Parent->Lookup(name, flags);
    return nullptr;
}

// Walks outwards to the root. Entries that share the name but are neither class nor alias are
// passed over, so a variable does not hide a class.
TClassInfo* TBaseIdentTable::FindClass(TStrId name) {
    for (TBaseIdentTable* t = this; t; t = t->Parent) {
        for (auto it = t->FEntries.rbegin(); it != t->FEntries.rend(); ++it) {
            if (!t->SameName((*it)->Name, name, false)) continue;
            if (auto* cls = dynamic_cast<TClassInfo*>(it->get())) return cls;
            if (auto* alias = dynamic_cast<TAliasInfo*>(it->get())) return alias->Class;
        }
    }
    return nullptr;
}

TClassInfo* TBaseIdentTable::FindOrAddClass(TStrId name) {
    // The search covers the parents too, but a class not found is added to this table.
    if (TClassInfo* found = FindClass(name)) return found;
    return static_cast<TClassInfo*>(Append(std::make_unique<TClassInfo>(name, -1, Kind)));
}

TAliasInfo* TBaseIdentTable::AddAlias(TStrId name, TClassInfo* cls) {
    return static_cast<TAliasInfo*>(Append(std::make_unique<TAliasInfo>(name, cls, Kind)));
}

void TBaseIdentTable::SetClassName(TCompoundName* name) {
    AS_ASSERT("IdentTbl", Kind == skClass);
    ClassName = name;
}

void TIdentTable::UseSpecial(TSpecialName which) {
    // Each special name is declared once per scope; the bits are 1, 2 and 4 in TSpecialName order,
    // which the ids array must follow.
    uint8_t bit = 1 << which;
    if (SpecialBits & bit) return;
    static const TStrId ids[3] = {TStringTable::ThisId, TStringTable::SuperId, TStringTable::ArgumentsId};
    TIdentInfo* entry = Declare(ids[which], 0);
    entry->Attributes = iaDeclared;
    SpecialEntry[which] = entry;
    SpecialBits |= bit;
}

int TIdentTable::AllocateRegisters(bool localsInRegisters) {
    AS_ASSERT("IdentTbl", Kind == skFunction);
    // Special names that were used come first, so this, arguments and super get 1, 2 and 3 when
    // all are present. Register 0 stays free as the temporary.
    for (TSpecialName s : {snThis, snArguments, snSuper})
        if (SpecialEntry[s] && SpecialEntry[s]->Register == 0) SpecialEntry[s]->Register = NextRegister++;
    if (!localsInRegisters) return NextRegister;
    // A name declared again takes the register of its first entry that has one.
    std::unordered_map<TStrId, int> registerOf;
    for (auto& entry : FEntries) {
        TIdentInfo* e = entry.get();
        if (e->Register == 0) {
            if (auto it = registerOf.find(e->Name); it != registerOf.end()) e->Register = it->second;
            else if (NextRegister <= 254) e->Register = NextRegister++;
        }
        if (e->Register > 0) registerOf.emplace(e->Name, e->Register);
    }
    // The next free number equals the count including register 0: three names in registers 1 to 3
    // give 4.
    return NextRegister;
}

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool TClassTable::SameName(TStrId a, TStrId b, bool exact) const {
    // Equal ids settle it without touching the strings; an exact comparison goes no further.
    if (a == b) return true;
    return !exact && Upper(FStrings.GetString(a)) == Upper(FStrings.GetString(b));
}

void TClassTable::ScanClassPath(const std::string& folder, const std::string& prefix, int swfVersion,
                                TStringTable& strings, const std::function<void(const std::string&)>& addIncludeDir) {
    namespace fs = std::filesystem;
    std::string pre = prefix == "." ? std::string() : prefix;
    std::string dir = folder;
    if (dir.empty() || dir.back() != '/') dir += '/';
    std::error_code ec;
    std::vector<fs::directory_entry> files, folders;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) folders.push_back(*it);
        else files.push_back(*it);
    }
    // The listing order of the file system is not stable; names give a repeatable order.
    auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename() < b.path().filename();
    };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
    for (const auto& f : files) {
        std::string name = f.path().filename().string();
        // Foo.as under the prefix pkg. becomes the class pkg.Foo; the extension matches in any
        // case.
        if (name.size() < 3 || Upper(name.substr(name.size() - 3)) != ".AS") continue;
        std::string cls = pre + name.substr(0, name.size() - 3);
        TClassInfo* info = FindOrAddClass(strings.Intern(cls));
        // A class met again keeps its entry but takes the newer path. Files are handled before
        // sub-folders, so a version folder's copy replaces the one beside it.
        info->FilePath = dir + name;
        if (IsStdClassName(cls)) info->State = csIntrinsic;
        addIncludeDir(dir);
    }
    for (const auto& d : folders) {
        std::string name = d.path().filename().string();
        std::string up = Upper(name);
        if (up == "FP7" || up == "FP8" || up == "FP9") {
            // Version 7 takes FP7, 8 takes FP8, and 9 takes both FP8 and FP9. These folders pass
            // the prefix on unchanged, so their names do not become part of the package.
            bool take =
                (up == "FP7" && swfVersion == 7) || (up == "FP9" && swfVersion == 9) || (up == "FP8" && swfVersion > 7);
            if (take) ScanClassPath(dir + name, pre, swfVersion, strings, addIncludeDir);
        } else {
            ScanClassPath(dir + name, pre + name + ".", swfVersion, strings, addIncludeDir);
        }
    }
}

// Defined here, where ParseTree.h makes the node type complete for deletion.
TCompileUnit::~TCompileUnit() = default;

// The unit keeps the node alive until it is destroyed; the result is the node's index in the list.
int TCompileUnit::Register(std::unique_ptr<TParseTreeNode> node) {
    FNodes.push_back(std::move(node));
    return static_cast<int>(FNodes.size()) - 1;
}

int TCompileUnit::Register(std::unique_ptr<TIdentTable> scope) {
    FScopes.push_back(std::move(scope));
    return static_cast<int>(FScopes.size()) - 1;
}
