#pragma once
// Alpha pictures from files: the ".jpa" alpha JPEG (a colour JPEG, a PNG transparency mask for a
// window, a preview and text behind a 300-byte header), PNG with alpha or a transparent colour,
// GIF with a transparent colour, and any other picture as opaque.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/AlphaFrame.h"
#include "imaging/core/DibBitmap.h"
#include "pictinfo/core/PictInfo.h"

struct TJpaSection {
    int32_t Offset = 0;
    int32_t Size = 0;
};

struct TJpaHeader {
    int32_t Width = 0;
    int32_t Height = 0;
    TJpaSection PreviewSection, ColorSection, AlphaSection, TextSection;
    TColor BackColor = 0;
    TRect Window;
};

constexpr size_t JpaHeaderSize = 300;

// Reads the header of a file of fileSize bytes: the signature, positive sizes and every section
// inside the file (a section of size 0 holds nothing); the window is clipped to the picture, and
// one lying wholly outside it makes the file unreadable. False when the file cannot be used.
bool ParseJpaHeader(const uint8_t* data, size_t size, int64_t fileSize, TJpaHeader& header);

class TAlphaJPEG {
public:
    TAlphaJPEG();
    ~TAlphaJPEG();
    TAlphaJPEG(const TAlphaJPEG&) = delete;
    TAlphaJPEG& operator=(const TAlphaJPEG&) = delete;

    void Clear();
    void SetTarget(TAlphaScan* target);
    // True when everything required was read: the header, the preview and (unless headerOnly)
    // the colour picture, whose size must be the header's, and the mask.
    bool Load(const std::string& fileName, bool headerOnly);
    bool LoadFromFile(const std::string& fileName);

    const TJpaHeader& Header() const { return FHeader; }
    const std::vector<uint8_t>& HeaderBytes() const { return FHeaderBytes; }
    const TDibBitmap* Preview() const { return FPreview.get(); }
    const TDibBitmap* ColorPicture() const { return FColor.get(); }
    const std::vector<std::string>& Text() const { return FText; }

private:
    TJpaHeader FHeader;
    std::vector<uint8_t> FHeaderBytes;
    std::unique_ptr<TDibBitmap> FPreview;
    std::unique_ptr<TDibBitmap> FColor;
    std::vector<std::string> FText;
    TAlphaScan FOwn;
    TAlphaScan* FTarget;
};

// ".png", ".gif" or ".jpa" (lower case) when the file may carry transparency, else "".
std::string AlphaImageExt(const std::string& fileName);
bool LoadAlphaScanFile(const std::string& fileName, TAlphaScan& a);
bool LoadAlphaScanOriented(const std::string& fileName, TPictInfo* info, TAlphaScan& a);
// From a PNG file image.
bool LoadAlphaScanFromPng(const uint8_t* data, size_t size, TAlphaScan& a);
bool LoadAlphaScanFromPngFile(const std::string& fileName, TAlphaScan& a);
bool LoadAlphaScanFromGif(const std::string& fileName, TAlphaScan& a);
bool LoadAlphaScanFromJpa(const std::string& fileName, TAlphaScan& a);
bool SetMaskForColor(TAlphaScan& a, TColor color, TBmpScan& mask, bool transparent);
bool BuildKeyMask(TAlphaScan& a, TColor color);
bool AlphaScanFromKeyedBitmap(const TDibBitmap* bitmap, TAlphaScan& a, TColor key);
bool SetKeyColor(TAlphaScan& a, TColor key, bool transparent);
bool OrientAlphaScan(TAlphaScan& a, int code);
