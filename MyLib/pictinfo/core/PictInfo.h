#pragma once
// The picture record of a picture list, its EXIF part, picture kinds and the file fingerprint.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Detail block of the EXIF values of one picture.
struct ExifData {
    uint16_t Flags = 0;
    std::string MarkerNote;
    int32_t ExposureDen = 1;
    int32_t ExposureNum = 0;
    // Rationals are kept in full; camera files carry terms above 32767.
    int32_t FocalDen = 1, FocalNum = 0;
    int32_t FNumberDen = 1, FNumberNum = 0;
    int32_t BiasDen = 1, BiasNum = 0;
    int32_t Iso = 0;
    uint8_t Metering = 0;
    uint8_t ExposureProgram = 0;
    uint8_t FlashValue = 0;
    uint8_t CommentCode = 0;
    std::string UserComment;
};

// Flags bits of ExifData.
enum : uint16_t {
    exfMake = 0x0001,
    exfModel = 0x0002,
    exfMarker = 0x0004,
    exfOrigDate = 0x0008,
    exfModDate = 0x0010,
    exfExposure = 0x0020,
    exfFNumber = 0x0040,
    exfIso = 0x0080,
    exfProgram = 0x0100,
    exfFlash = 0x0400,
    exfBias = 0x0800,
    exfFocal = 0x1000,
    exfMetering = 0x2000,
};

struct ExifRec {
    std::unique_ptr<ExifData> Detail;
    int16_t PixelWidth = 0;
    int16_t PixelHeight = 0;  // 1 marks a thumbnail block holding a BMP image
    int16_t SubSec = 0;
    uint8_t Orientation = 1;
    uint8_t Kind = 0;
    uint8_t MarkerVersion = 0;
    uint8_t ReadError = 0;
    // File offsets and lengths in 32 bits: EXIF segments reach 64 KB.
    int32_t ThumbOffset = 0;
    uint32_t ThumbLength = 0;
    int32_t ExifEnd = 0;
    std::string Maker;
    std::string Model;
    std::string ExifText;

    ExifRec() = default;
    ExifRec(const ExifRec& o) { *this = o; }
    ExifRec& operator=(const ExifRec& o);
    ExifRec(ExifRec&&) = default;
    ExifRec& operator=(ExifRec&&) = default;
};

struct TRect32 {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect32&) const = default;
};

struct TPictInfo {
    std::string FileName;
    uint16_t DirIndex = 0;
    uint8_t Selected = 0;
    uint8_t Edited = 0;
    int32_t Id = 0;
    std::vector<uint8_t> Thumb;  // empty = none
    uint32_t ThumbSize = 0;
    int32_t BitmapSlot = -1;  // run-time slot of the owning list; never stored
    uint8_t LoadFailed = 0;   // run-time: no bitmap could be made for the picture; never stored
    int32_t EntryCount = 0;
    int32_t FileSize = 0;
    uint32_t ShotDate = 0;
    uint32_t FileDate = 0;
    uint16_t EditWidth = 0;
    uint16_t EditHeight = 0;
    TRect32 CropRect;
    int32_t RotAngle = 0;
    ExifRec Exif;
    int16_t Extra1 = 0;
    int16_t EditValue = 0;
    uint8_t EditFlags = 0;
    uint8_t Rotation = 1;
    uint8_t AccessCount = 0;
    uint8_t Rating = 2;
    uint8_t InfoRead = 0;
    int64_t Fingerprint = 0;
    std::string Keyword;
    std::string ToneText;
    std::string EditText;
    std::string Comment;
    std::string EditText2;
    std::string RawText;

    bool HasThumb() const { return !Thumb.empty(); }
};

using PPictInfo = TPictInfo*;
using UPictInfo = std::unique_ptr<TPictInfo>;
using TPictList = std::vector<UPictInfo>;

// Picture kind codes.
enum : uint8_t {
    pkUnknownYet = 0,
    pkJpegUnread = 1,
    pkJpegNoExif = 2,
    pkJpegExif = 3,
    pkBmp = 4,
    pkRaw = 22,
    pkHtml = 23,
    pkMovieFirst = 64,
    pkMovieLast = 74,
    pkFolder = 253,
    pkListEntry = 254,
    pkUnknown = 255,
};

inline bool IsMovieKind(uint8_t k) { return k >= pkMovieFirst && k <= pkMovieLast; }

UPictInfo NewPictInfo();
// Kind, read error, orientation, texts, sub-seconds and marker version to their reset state.
void ResetExifRec(ExifRec& e);
void ClearPictInfo(TPictInfo& p);
UPictInfo ClonePictInfo(const TPictInfo& p);

// Picture-type table and the program's extension lookup.
struct TPictTypeRow {
    uint8_t Code;
    const char* Name;
    const char* Exts;
};
extern const std::array<TPictTypeRow, 30> PictTypeTable;

void BuildPictTypeLookup(bool withMovies, bool withRaw);
uint8_t GetPictKindByExt(const std::string& ext);
uint8_t GetPictKindByName(const std::string& path);
std::string PictKindName(int code);
// Every extension of the current lookup (the "all known extensions" of a scan).
std::vector<std::string> KnownPictExtensions();
bool IsMovieFile(const std::string& path);
int MovieFamily(const std::string& path);

std::string LowerAscii(std::string s);
std::string ExtractFileExt(const std::string& path);  // with the dot, empty when none
std::string ExtractFileName(const std::string& path);

void CopyExifPart(const TPictInfo& src, TPictInfo& dst, bool withSize, bool withTexts);

std::string FormatPictSizeAndDate(const TPictInfo& p);

// Fills Fingerprint; size 0 means the file's length. readInfo makes sure kind, dates and EXIF offsets are known.
void ComputeFingerprint(const std::string& path, int64_t size, TPictInfo& p, bool readInfo);
