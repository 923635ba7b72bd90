#pragma once
#include "base/core/Errors.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Raised when a carried resource is asked for by a name the program does not carry.
class EResNotFound : public ETovarelError {
public:
    explicit EResNotFound(const std::string& name) : ETovarelError("Resource " + name + " not found") {}
};

// The data the program carries, compiled in and registered by name at start-up (see
// tovarel_embed_resources in MyLib/base/cmake/EmbedResources.cmake).
void RegisterResource(std::string name, const uint8_t* data, size_t size);
struct TResourceRegistrar {
    TResourceRegistrar(const char* name, const uint8_t* data, size_t size) { RegisterResource(name, data, size); }
};
bool ResourceExists(std::string_view name);

// The carried bytes themselves, without a copy (names compare without regard to case).
struct TResourceData {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};
bool FindResource(std::string_view name, TResourceData& out);
// Raises EResNotFound when absent.
TResourceData GetResource(std::string_view name);

// A copy of the resource, or nullptr when absent.
std::unique_ptr<std::vector<uint8_t>> LoadResourceStream(std::string_view name);
// A copy of the resource; raises EResNotFound when absent.
std::vector<uint8_t> ResourceToMemoryStream(std::string_view name);
// The resource's text lines (CR LF, LF or CR ends); raises EResNotFound when absent.
std::vector<std::string> LoadResourceLines(std::string_view name);
