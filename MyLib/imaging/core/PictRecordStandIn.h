#pragma once
// Minimal picture-record stand-in: only the fields and EXIF routines the picture toolbox uses.
// The picture-list record and its EXIF reader replace this header when they land.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/ImagingGeometry.h"

struct TExifData {
    int32_t ExposureNum = 0, ExposureDen = 0;
    uint16_t FNumberNum = 0, FNumberDen = 0;
    uint16_t FocalNum = 0, FocalDen = 0;
    int16_t ExposureBiasNum = 0;
    uint16_t IsoSpeed = 0;
    uint16_t Flags = 0;
    std::string Comment;  // the EXIF user comment
};

struct TPictInfo {
    std::string FileName;
    uint16_t FolderIndex = 0;
    int32_t PictId = 0;
    std::vector<uint8_t> Thumb;  // thumbnail JPEG file image, empty when none
    uint32_t ThumbSize = 0;
    int32_t AuxValue = 0;
    uint32_t FileSize = 0;
    uint32_t ShotDate = 0;
    uint32_t ModifiedDate = 0;
    uint16_t CropBaseWidth = 0;
    uint16_t CropBaseHeight = 0;
    TRect CropRect;
    int32_t EditValue = 0;
    std::unique_ptr<TExifData> ExifData;
    uint16_t ImageWidth = 0;
    uint16_t ImageHeight = 0;
    uint8_t ExifOrientation = 1;
    uint8_t Kind = 0;
    std::string CameraMaker;
    std::string CameraModel;
    std::string ExifExtraText;
    uint8_t LoadFailed = 0;
    uint16_t AuxWord = 0;
    uint16_t EditWord = 0;
    uint8_t EditFlags = 0;
    uint8_t UserRotation = 1;
    uint8_t AccessCount = 0;
    uint8_t Rating = 0;
    uint8_t InfoRead = 0;
    std::string RawSettingsText;
    uint64_t Fingerprint = 0;
    std::string KeywordText;
    std::string EditText1;
    std::string EditText2;
    std::string ExifText;
    std::string EditText3;
    std::string AuxText;
};

std::unique_ptr<TPictInfo> NewPictInfo();

// Where the Orientation value of a JPEG's EXIF block sits.
struct TExifContext {
    bool HasExif = false;
    int Orientation = 0;            // 0 when the file has no Orientation tag
    int64_t OrientValueAt = -1;     // file offset of its 2-byte value
    bool BigEndian = false;
};

void ClearExifInfo(TExifContext& ctx);
// Reads the EXIF orientation of a JPEG file image; false when it has no EXIF block.
bool ParseJpegExif(const uint8_t* data, size_t size, TExifContext& ctx);
// 1 (JPEG) for .jpg, .jpeg, .jpe, .jfif; 255 for anything else (the full kind table lives with the lists).
uint8_t GetPictKindByName(const std::string& fileName);
// Reads kind (3 JPEG with EXIF, 2 JPEG without) and orientation into the record.
void ReadPictExif(const std::string& fileName, TPictInfo* info, bool force);
// Rewrites the Orientation value in place; 1 when written, else 0.
int WriteExifOrientation(const std::string& fileName, TExifContext& ctx, int value, bool force);
