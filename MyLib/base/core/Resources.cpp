/*
 * Keeps a process-wide table from upper-cased names to byte ranges and hands the data out as a
 * view, a copy or text lines. Registration and lookups take the same lock, while the bytes
 * themselves are never copied into the table. The memory given to RegisterResource must therefore
 * stay valid as long as anyone may look it up or hold a view of it.
 */
#include "base/core/Resources.h"
#include "base/core/TextUtils.h"
#include <map>
#include <mutex>

namespace {
struct TResourceTable {
    std::mutex Lock;
    std::map<std::string, std::pair<const uint8_t*, size_t>, std::less<>> Items;
};
// A function-local static is built on first use, so a registrar running during static
// initialisation in another unit finds the table ready.
TResourceTable& Table() {
    static TResourceTable table;
    return table;
}
// Resource names compare without regard to case, as the system's resource lookup does.
std::string Key(std::string_view name) {
    std::string k(name);
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return k;
}
}  // namespace

void RegisterResource(std::string name, const uint8_t* data, size_t size) {
    TResourceTable& t = Table();
    std::lock_guard<std::mutex> g(t.Lock);
    // Registering a name again, in whatever case, replaces the earlier entry.
    t.Items[Key(name)] = {data, size};
}

bool ResourceExists(std::string_view name) {
    TResourceTable& t = Table();
    std::lock_guard<std::mutex> g(t.Lock);
    return t.Items.find(Key(name)) != t.Items.end();
}

std::unique_ptr<std::vector<uint8_t>> LoadResourceStream(std::string_view name) {
    TResourceTable& t = Table();
    std::lock_guard<std::mutex> g(t.Lock);
    auto it = t.Items.find(Key(name));
    if (it == t.Items.end()) return nullptr;
    return std::make_unique<std::vector<uint8_t>>(it->second.first, it->second.first + it->second.second);
}

std::vector<uint8_t> ResourceToMemoryStream(std::string_view name) {
    auto s = LoadResourceStream(name);
    if (!s) throw EResNotFound(std::string(name));
    // Moves the vector out of the temporary holder, so the bytes are copied only once.
    return std::move(*s);
}

std::vector<std::string> LoadResourceLines(std::string_view name) {
    std::vector<uint8_t> bytes = ResourceToMemoryStream(name);
    return TextToLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// On false, out keeps its former content.
bool FindResource(std::string_view name, TResourceData& out) {
    TResourceTable& t = Table();
    std::lock_guard<std::mutex> g(t.Lock);
    auto it = t.Items.find(Key(name));
    if (it == t.Items.end()) return false;
    out = TResourceData{it->second.first, it->second.second};
    return true;
}

TResourceData GetResource(std::string_view name) {
    TResourceData d;
    if (!FindResource(name, d)) throw EResNotFound(std::string(name));
    return d;
}
