#pragma once
// Calling contract between the program and the RAW decoding module (rawtvrl.so).
// The host zeroes the block before every call, fills the "in" fields and reads the "out" fields.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RAW_MODULE_VERSION 1403
#define RAW_MODULE_FILE "rawtvrl.so"

// Output kinds (in OutKind).
#define RAW_OUT_JPEG 1
#define RAW_OUT_PPM 2
#define RAW_OUT_TIFF 3

typedef void (*TRawCreateStream)(void* data, void** stream);
typedef void (*TRawFreeStream)(void* data, void* stream);
typedef void (*TRawLoadStream)(void* data, void* stream, const char* fileName);
typedef void (*TRawSaveStream)(void* data, void* stream, const char* fileName);
typedef void (*TRawWrite)(void* data, void* stream, const void* buffer, int32_t* written, int32_t count);
typedef void (*TRawRead)(void* data, void* stream, void* buffer, int32_t* read, int32_t count);
typedef void (*TRawSeek)(void* data, void* stream, int64_t offset, int64_t* result, int32_t origin);
typedef void (*TRawPosition)(void* data, void* stream, int64_t* position);
typedef void (*TRawProgressCb)(void* data, int32_t percent);
typedef void (*TRawLogCb)(void* data, const char* text);

typedef struct TRawCallback {
    void* Code;
    void* Data;
} TRawCallback;

typedef struct TRawParams {
    void* OutStream;             // in: stream the output is written to through the callbacks
    const char* FileName;        // in: RAW file, zero-terminated
    int32_t Status;              // out: 0 success
    uint8_t OutKind;             // in: RAW_OUT_*
    uint8_t Quality;             // in
    uint8_t EnableQuality;       // in
    uint8_t Always1a;            // in: 1
    uint8_t AutoWhiteBalance;    // in
    uint8_t CameraWhiteBalance;  // in
    uint8_t Output16Bit;         // in
    uint8_t HighLight;           // in: 0..9
    uint8_t EnableColorSpace;    // in
    uint8_t Always0;             // in: 0
    uint8_t Unused22;
    uint8_t HalfSize;  // in
    uint8_t Always1b;  // in: 1
    uint8_t Always1c;  // in: 1
    uint8_t Unused26;
    uint8_t ColorSpace;                               // in: 0 raw, 1 sRGB, 2 Adobe, 3 wide, 4 ProPhoto, 5 XYZ
    double Bright;                                    // in
    uint16_t Year, Month, Day, Hour, Minute, Second;  // out: UTC, year 0 = no date
    int16_t FocalLength;                              // out: millimetres
    int16_t IsoSpeed;                                 // out
    uint16_t Width;                                   // out
    uint16_t Height;                                  // out
    uint8_t Orientation;                              // out: LibRaw flip + 1 (1 none, 4 half turn, 6 left, 7 right)
    char Maker[80];                                   // out
    char Model[80];                                   // out
    double ExposureTime;                              // out: seconds
    double Aperture;                                  // out: f-number
    int32_t JpegInfo[6];  // out: offset, length of JPEG 1; offset, length, width, height of JPEG 2
    TRawCallback CreateStream, FreeStream, LoadStream, SaveStream, Write, Read, Seek, Position;
    int32_t Zero[2];
    TRawCallback Progress;  // may be empty
    TRawCallback Log;       // may be empty
} TRawParams;

typedef int32_t (*TGetRawLibVersion)(void);
typedef void (*TReadRawFile)(TRawParams* params);

#ifdef __cplusplus
}
#endif
