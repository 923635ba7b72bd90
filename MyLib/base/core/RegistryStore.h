#pragma once
#include "base/core/DateTime.h"
#include "base/core/Geometry.h"
#include <cstddef>
#include <cstdint>
#include <string>

// The per-user values that would live under a registry key: binary values by key path and value
// name, kept in an INI file (one section per key path, the bytes as hex digits).
enum class TRegistryRoot { CurrentUser };

class TRegistryStore {
public:
    // The file that holds the values, usually $XDG_CONFIG_HOME/tovarel/registry.ini.
    explicit TRegistryStore(std::string fileName);
    static std::string DefaultFileName();

    const std::string& FileName() const { return FFileName; }
    // The key path "SOFTWARE\Zandozan Soft\" + code.
    void SetProduct(const std::string& code);
    const std::string& KeyPath() const { return FKeyPath; }

    // Sets the value (the folder and file are created when missing); the write is always flushed
    // to disk, so flush only documents the caller's intent. True when the value was stored.
    bool WriteBinary(TRegistryRoot root, const std::string& keyPath, const std::string& valueName, bool flush,
                     size_t size, const void* data) const;
    // Zero-fills size bytes, then reads the value; false when missing or longer than size.
    bool ReadBinary(TRegistryRoot root, const std::string& keyPath, const std::string& valueName, size_t size,
                    void* buffer) const;

    // "Geo" + form name: the four coordinates, 16 bytes little-endian.
    bool ReadFormGeometry(const std::string& formName, TRect& rect) const;
    bool WriteFormGeometry(const std::string& formName, const TRect& rect) const;
    // "Date" + name: the date-time as an 8-byte little-endian double.
    bool ReadRegistryDate(const std::string& name, TDateTime& dt) const;
    bool WriteRegistryDate(const std::string& name, TDateTime dt) const;

private:
    std::string FFileName;
    std::string FKeyPath;
};

// The program's store (file name from the environment when first used).
TRegistryStore& ProgramRegistry();
void SetRegistryProduct(const std::string& code);
bool WriteRegistryBinary(TRegistryRoot root, const std::string& keyPath, const std::string& valueName, bool flush,
                         size_t size, const void* data);
bool ReadRegistryBinary(TRegistryRoot root, const std::string& keyPath, const std::string& valueName, size_t size,
                        void* buffer);
bool ReadFormGeometry(const std::string& formName, TRect& rect);
bool WriteFormGeometry(const std::string& formName, const TRect& rect);
bool ReadRegistryDate(const std::string& name, TDateTime& dt);
bool WriteRegistryDate(const std::string& name, TDateTime dt);
