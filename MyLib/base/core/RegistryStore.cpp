/*
 * Stores small binary values as hex text in an INI file and builds form positions and dates on top
 * of that. The typed methods pack their value into a fixed byte layout and pass it to WriteBinary
 * or ReadBinary under the current key path. The store keeps only the file name and the key path,
 * so each call builds its own TMacIni and no value is cached between calls. The free functions at
 * the end forward to one shared store.
 */
#include "base/core/RegistryStore.h"
#include "base/core/IntParse.h"
#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include <cstring>

namespace {

// An unnamed value is kept under "@", because an INI entry needs a name.
std::string ValueKey(const std::string& valueName) { return valueName.empty() ? "@" : valueName; }

std::string ToHex(const uint8_t* p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += IntToHexDigits(p[i], 2);
    return s;
}

// Strict inverse of ToHex: an odd length or a non-hex character rejects the whole text, though
// bytes may then already hold the digits decoded before it.
bool FromHex(const std::string& s, std::string& bytes) {
    if (s.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i])) || !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
            return false;
        bytes += static_cast<char>(HexToInt(s.substr(i, 2)));
    }
    return true;
}

// Shifts fix the byte order whatever the machine's own order is: 258 becomes 02 01 00 00, and -2
// becomes FE FF FF FF through the unsigned cast.
void PutLE32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetLE32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

TRegistryStore::TRegistryStore(std::string fileName) : FFileName(std::move(fileName)) { SetProduct("TOVAREL"); }

std::string TRegistryStore::DefaultFileName() { return XdgConfigHome() + "/tovarel/registry.ini"; }

// Affects only the form and date methods, which use FKeyPath; WriteBinary and ReadBinary take
// their key path from the caller.
void TRegistryStore::SetProduct(const std::string& code) { FKeyPath = "SOFTWARE\\Zandozan Soft\\" + code; }

bool TRegistryStore::WriteBinary(TRegistryRoot, const std::string& keyPath, const std::string& valueName, bool,
                                 size_t size, const void* data) const {
    if (!ForceFolder(FolderWithDelimiter(FFileName))) return false;
    TMacIni ini(FFileName);
    ini.WriteString(keyPath, ValueKey(valueName), ToHex(static_cast<const uint8_t*>(data), size));
    return ini.Save();
}

bool TRegistryStore::ReadBinary(TRegistryRoot, const std::string& keyPath, const std::string& valueName, size_t size,
                                void* buffer) const {
    std::memset(buffer, 0, size);
    TMacIni ini(FFileName);
    // A marker that ToHex cannot produce, so an absent entry is told apart from any stored value.
    const std::string missing = "\x01";
    std::string hex = ini.ReadString(keyPath, ValueKey(valueName), missing);
    std::string bytes;
    // A value shorter than size is accepted; the bytes after it stay zero from the memset above.
    if (hex == missing || !FromHex(hex, bytes) || bytes.size() > size) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool TRegistryStore::ReadFormGeometry(const std::string& formName, TRect& rect) const {
    uint8_t b[16];
    bool ok = ReadBinary(TRegistryRoot::CurrentUser, FKeyPath, "Geo" + formName, sizeof b, b);
    // The rect is assigned even on failure, when the buffer is all zeros, so a caller that wants
    // to keep its defaults must test the result first.
    rect = {GetLE32(b), GetLE32(b + 4), GetLE32(b + 8), GetLE32(b + 12)};
    return ok;
}

bool TRegistryStore::WriteFormGeometry(const std::string& formName, const TRect& rect) const {
    uint8_t b[16];
    PutLE32(b, rect.Left);
    PutLE32(b + 4, rect.Top);
    PutLE32(b + 8, rect.Right);
    PutLE32(b + 12, rect.Bottom);
    return WriteBinary(TRegistryRoot::CurrentUser, FKeyPath, "Geo" + formName, true, sizeof b, b);
}

// As with the form geometry, dt is overwritten on failure too and becomes 0.
bool TRegistryStore::ReadRegistryDate(const std::string& name, TDateTime& dt) const {
    uint8_t b[8];
    bool ok = ReadBinary(TRegistryRoot::CurrentUser, FKeyPath, "Date" + name, sizeof b, b);
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(b[i]) << (8 * i);
    std::memcpy(&dt, &u, 8);
    return ok;
}

bool TRegistryStore::WriteRegistryDate(const std::string& name, TDateTime dt) const {
    uint64_t u;
    // Copies the bit pattern, not the numeric value, so the shifts below can order the bytes: 1.0
    // is stored as 00 00 00 00 00 00 F0 3F.
    std::memcpy(&u, &dt, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
    return WriteBinary(TRegistryRoot::CurrentUser, FKeyPath, "Date" + name, true, sizeof b, b);
}

// The store is built on the first call, so the file name is fixed from then on.
TRegistryStore& ProgramRegistry() {
    static TRegistryStore store(TRegistryStore::DefaultFileName());
    return store;
}

void SetRegistryProduct(const std::string& code) { ProgramRegistry().SetProduct(code); }
bool WriteRegistryBinary(TRegistryRoot root, const std::string& keyPath, const std::string& valueName, bool flush,
                         size_t size, const void* data) {
    return ProgramRegistry().WriteBinary(root, keyPath, valueName, flush, size, data);
}
bool ReadRegistryBinary(TRegistryRoot root, const std::string& keyPath, const std::string& valueName, size_t size,
                        void* buffer) {
    return ProgramRegistry().ReadBinary(root, keyPath, valueName, size, buffer);
}
bool ReadFormGeometry(const std::string& formName, TRect& rect) {
    return ProgramRegistry().ReadFormGeometry(formName, rect);
}
bool WriteFormGeometry(const std::string& formName, const TRect& rect) {
    return ProgramRegistry().WriteFormGeometry(formName, rect);
}
bool ReadRegistryDate(const std::string& name, TDateTime& dt) { return ProgramRegistry().ReadRegistryDate(name, dt); }
bool WriteRegistryDate(const std::string& name, TDateTime dt) { return ProgramRegistry().WriteRegistryDate(name, dt); }
