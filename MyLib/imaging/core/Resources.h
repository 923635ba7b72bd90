#pragma once
// The program's carried data (skins, glyphs, placeholder pictures): compiled-in byte arrays,
// registered by name at start-up by the code that carries them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "base/core/Errors.h"

class EResNotFound : public ETovarelError {
public:
    explicit EResNotFound(const std::string& name) : ETovarelError("Resource " + name + " not found") {}
};

struct TResourceData {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

class TResourceTable {
public:
    static TResourceTable& Program();
    void Add(const std::string& name, const uint8_t* data, size_t size);
    bool Find(const std::string& name, TResourceData& out) const;
    // Raises EResNotFound when the name is not registered.
    TResourceData Get(const std::string& name) const;

private:
    mutable std::mutex FLock;
    std::map<std::string, TResourceData> FItems;
};
