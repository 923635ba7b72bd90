/*
 * Keeps one table from upper-cased names to byte ranges behind a mutex, so lookups ignore case and
 * a later Add under the same name replaces the earlier entry. Only the pointer and size are
 * stored, so the bytes must outlive the table.
 */
#include "imaging/core/Resources.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

// Built on first call, so registrations made during static initialisation find it ready.
TResourceTable& TResourceTable::Program() {
    static TResourceTable table;
    return table;
}

void TResourceTable::Add(const std::string& name, const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> g(FLock);
    FItems[Upper(name)] = TResourceData{data, size};
}

bool TResourceTable::Find(const std::string& name, TResourceData& out) const {
    std::lock_guard<std::mutex> g(FLock);
    auto it = FItems.find(Upper(name));
    if (it == FItems.end()) return false;
    out = it->second;
    return true;
}

TResourceData TResourceTable::Get(const std::string& name) const {
    TResourceData d;
    // Find takes the lock itself; FLock is not recursive, so Get must not hold it here.
    if (!Find(name, d)) throw EResNotFound(name);
    return d;
}
