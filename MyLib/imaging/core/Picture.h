#pragma once
// TPicture: holds one graphic, chosen by file extension from the picture formats registry
// (the registration made last for an extension wins).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/core/Graphic.h"

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPictureFormats {
public:
    struct TEntry {
        std::string Ext;  // lower case with the dot: ".jpg"
        std::string Description;
        TGraphicFactory Factory;
        const void* Owner = nullptr;  // who registered it; nil for the built-in kinds
    };
    // The program's registry, holding the built-in kinds.
    static TPictureFormats& Default();

    // Registries are read by decoding workers while the program registers or removes kinds.
    TPictureFormats() = default;
    TPictureFormats(const TPictureFormats& o);
    TPictureFormats& operator=(const TPictureFormats&) = delete;

    void Register(const std::string& ext, const std::string& description, TGraphicFactory factory,
                  const void* owner = nullptr);
    void Unregister(const std::string& ext);
    // Removes every registration the owner made; the earlier ones of those extensions hold again.
    void UnregisterOwner(const void* owner);
    // The latest registration for the extension (any case, with or without the dot); nil when none.
    const TEntry* Find(const std::string& ext) const;
    std::unique_ptr<TGraphic> Create(const std::string& ext) const;

private:
    mutable std::mutex FLock;
    std::vector<TEntry> FEntries;
};

// Lower-case extension of a file name with its dot ("" when there is none).
std::string LowerExt(const std::string& fileName);

class TPicture {
public:
    TPicture() = default;
    explicit TPicture(std::unique_ptr<TGraphic> g) : FGraphic(std::move(g)) {}

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> g) { FGraphic = std::move(g); }
    std::unique_ptr<TGraphic> ReleaseGraphic() { return std::move(FGraphic); }
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Raises EImageError for an unknown extension or data the chosen kind cannot read.
    void LoadFromFile(const std::string& fileName, const TPictureFormats& formats = TPictureFormats::Default());
    void LoadFromMemory(const std::string& ext, const uint8_t* data, size_t size,
                        const TPictureFormats& formats = TPictureFormats::Default());

private:
    std::unique_ptr<TGraphic> FGraphic;
};
