#pragma once
// EXIF reading of JPEG files into picture records, the edit mark, and the in-place orientation rewrite.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "pictinfo/core/PictInfo.h"
#include "pictinfo/core/PlistDates.h"

// One decoded directory entry.
struct TIFF_Tag {
    uint16_t Tag = 0;
    uint16_t Type = 0;
    int64_t ByteSize = 0;
    int32_t Count = 0;
    int32_t Value = 0;
    int32_t DataOffset = 0;  // the inline value when the byte size exceeds 4, else 0
    uint32_t Num = 0, Den = 0;
    std::string Text;
};

// Reading context; one per thread, each with its own work buffer.
struct ExifInfo {
    static constexpr int kBufferSize = 66559;
    ExifRec Rec;
    TPlDate OrigDate, ModDate;
    std::vector<uint8_t> Buffer;
    int32_t BufferSize = 0;
    int32_t DataLength = 0;  // bytes of the buffer that hold file data
    uint32_t ShotDate = 0;
    uint32_t FileDate = 0;
    int32_t FileSize = 0;
    uint8_t Compression = 0;
    uint8_t BigEndian = 0;
    uint16_t App1Length = 0;
    int32_t TiffStart = 0;
    uint32_t ThumbValue = 0;
    int32_t MakerNoteOffset = 0;
    int32_t MakerNoteLength = 0;
    std::array<uint8_t, 128> CanonSettings{};
    int32_t OrientValueAt = -1;
    int32_t OrigDateAt = -1;
    int32_t ModDateAt = -1;
    int32_t DigitizedDateAt = -1;
    // Type and count of the DateTime entry, checked before it is rewritten.
    uint16_t ModDateType = 0;
    int32_t ModDateCount = 0;
    // The EXIF block was read and its first directory parsed, with or without a JPEG thumbnail.
    bool DirsParsed = false;
};

void AllocExifInfo(ExifInfo& c);
// A context ready to read with (AllocExifInfo done).
ExifInfo NewExifInfo();
void FreeExifInfo(ExifInfo& c);
void ClearExifInfo(ExifInfo& c);

// True for a JPEG with EXIF data and an EXIF JPEG thumbnail (kind 3).
bool ParseExif(const std::string& path, ExifInfo& c);
// Parses an EXIF block already in the context's buffer (TIFF header at 0); false when IFD0 lies outside it.
bool ParseExifIfds(ExifInfo& c);
// Walks the segments of a JPEG stream to its EXIF APP1, past APP0, ICC, XMP and other segments;
// sets TiffStart, App1Length, BigEndian.
bool FindExifSegment(std::istream& f, ExifInfo& c);

void FillPictInfoFromFile(const std::string& path, ExifInfo& c, TPictInfo& p, bool copyThumb, bool rereadExif);
void ReadPictInfoIfMissing(const std::string& path, TPictInfo& p);
void ReadPictExif(const std::string& path, TPictInfo& p, bool force);
void ReadPictExifOptThumb(const std::string& path, TPictInfo& p, bool force, bool copyThumb);
// Reads with a caller's own context (lists and threads keep one each).
void ReadPictExifWith(ExifInfo& c, const std::string& path, TPictInfo& p, bool force, bool copyThumb);

std::vector<uint8_t> LoadExifThumbnailBlock(const std::string& path);
void ReadEditMarkerInfo(TPictInfo& p);

// 1 when the orientation was rewritten, else 0.
int WriteExifOrientation(const std::string& path, ExifInfo& c, int value, bool force);

std::string FormatExifDate(const TPlDate& d);
std::string DosDateTimeText(uint32_t dos);  // "yyyy/mm/dd hh:nn:ss", "------" when invalid
std::string DosTimeText(uint32_t dos);      // "hh:nn:ss", "------" when invalid
