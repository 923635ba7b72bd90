/*
 * Keeps a table of picture formats by file extension and loads pictures through it. Extensions
 * pass through NormExt when stored and when searched, so JPG and .jpg meet. Find and Create search
 * from the newest entry back, so a later registration hides an earlier one until it is removed.
 * TPicture gets an empty graphic object from Create, fills it from memory and then keeps it.
 */
#include "imaging/core/Picture.h"

#include <algorithm>
#include <cctype>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/GraphicKinds.h"

namespace {
std::string NormExt(std::string e) {
    // The unsigned char matters, as tolower is undefined for negative values.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!e.empty() && e[0] != '.') e.insert(e.begin(), '.');
    return e;
}
}  // namespace

std::string LowerExt(const std::string& fileName) {
    size_t slash = fileName.find_last_of('/');
    size_t dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a folder: /a.b/file has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return NormExt(fileName.substr(dot));
}

TPictureFormats& TPictureFormats::Default() {
    // Filled once, on first use; the language makes this initialisation thread-safe.
    static TPictureFormats formats = [] {
        TPictureFormats f;
        RegisterBuiltinGraphics(f);
        return f;
    }();
    return formats;
}

// A mutex cannot be copied, so the copy takes the entries under the source's lock and has a lock
// of its own.
TPictureFormats::TPictureFormats(const TPictureFormats& o) {
    std::lock_guard<std::mutex> lock(o.FLock);
    FEntries = o.FEntries;
}

void TPictureFormats::Register(const std::string& ext, const std::string& description, TGraphicFactory factory,
                               const void* owner) {
    std::lock_guard<std::mutex> lock(FLock);
    FEntries.push_back(TEntry{NormExt(ext), description, std::move(factory), owner});
}

void TPictureFormats::UnregisterOwner(const void* owner) {
    // Without this a null owner would remove all entries that were registered without one.
    if (!owner) return;
    std::lock_guard<std::mutex> lock(FLock);
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [&](const TEntry& x) { return x.Owner == owner; }),
                   FEntries.end());
}

void TPictureFormats::Unregister(const std::string& ext) {
    std::string e = NormExt(ext);
    std::lock_guard<std::mutex> lock(FLock);
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [&](const TEntry& x) { return x.Ext == e; }),
                   FEntries.end());
}

const TPictureFormats::TEntry* TPictureFormats::Find(const std::string& ext) const {
    std::string e = NormExt(ext);
    std::lock_guard<std::mutex> lock(FLock);
    // The result points into the table, so it holds only until the entries change.
    for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
        if (it->Ext == e) return &*it;
    return nullptr;
}

std::unique_ptr<TGraphic> TPictureFormats::Create(const std::string& ext) const {
    TGraphicFactory factory;
    {
        const std::string e = NormExt(ext);
        std::lock_guard<std::mutex> lock(FLock);
        for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
            if (it->Ext == e) {
                // The factory is copied under the lock and called after its release, so it may use
                // this table itself without a deadlock.
                factory = it->Factory;
                break;
            }
    }
    return factory ? factory() : nullptr;
}

void TPicture::LoadFromFile(const std::string& fileName, const TPictureFormats& formats) {
    std::vector<uint8_t> data = ReadWholeFile(fileName);
    LoadFromMemory(LowerExt(fileName), data.data(), data.size(), formats);
}

void TPicture::LoadFromMemory(const std::string& ext, const uint8_t* data, size_t size,
                              const TPictureFormats& formats) {
    std::unique_ptr<TGraphic> g = formats.Create(ext);
    if (!g) throw EImageError("Unknown picture file extension (" + ext + ")");
    // Loading comes before the exchange, so the present picture stays if it throws.
    g->LoadFromMemory(data, size);
    FGraphic = std::move(g);
}
