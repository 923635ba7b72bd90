#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// A compiler string as its position in the context's string table.
using TStrId = int32_t;

// Interned names and string literals; ids stay valid for the life of the compile context.
class TStringTable {
public:
    TStringTable();

    TStrId Intern(const std::string& text);
    const std::string& GetString(TStrId id) const;
    int Count() const { return static_cast<int>(FStrings.size()); }

    static constexpr TStrId EmptyId = 0;
    static constexpr TStrId ThisId = 1;
    static constexpr TStrId PrototypeId = 2;
    static constexpr TStrId SuperId = 3;
    static constexpr TStrId ArgumentsId = 4;
    static constexpr TStrId GlobalId = 5;
    static constexpr TStrId ObjectId = 6;

private:
    std::vector<std::string> FStrings;
    std::unordered_map<std::string, TStrId> FIds;
};

// The string ids pushed by one compile unit, in the order of their first push.
class TConstantPool {
public:
    int Add(TStrId id);
    int Find(TStrId id) const;  // -1 when absent
    int Count() const { return static_cast<int>(FIds.size()); }
    TStrId Id(int index) const { return FIds.at(index); }
    const std::vector<TStrId>& Ids() const { return FIds; }

    // Bytes of the ConstantPool body so far: the count and each text with its zero.
    size_t BodyBytes = 2;

private:
    std::vector<TStrId> FIds;
    std::unordered_map<TStrId, int> FIndex;
};

// True for the player's own classes, which are never compiled from a class folder.
bool IsStdClassName(const std::string& name);
