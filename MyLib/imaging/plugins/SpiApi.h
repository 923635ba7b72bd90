#pragma once
// The image plug-in interface: the exports a plug-in shared object (*.spi) offers the program.
// Sources: flag bit 0 clear = `buf` is a file name and `len` an offset into it; set = `buf` points
// to the data and `len` is its length. Picture functions answer 0 on success.
// GetPicture and GetPreview answer two blocks allocated by the plug-in, freed with
// FreePictureMemory: a 40-byte bitmap information header followed by the colour table, and the
// bottom-up rows (each padded to 4 bytes).
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TSpiPictureInfo {
    int32_t Left, Top;
    int32_t Width, Height;
    uint16_t XDensity, YDensity;
    int16_t ColorDepth;
    void* Info;  // text information, freed with FreePictureMemory; may be null
} TSpiPictureInfo;

typedef struct TSpiBitmapInfoHeader {
    uint32_t Size;  // 40
    int32_t Width;
    int32_t Height;  // positive: rows bottom-up
    uint16_t Planes;
    uint16_t BitCount;
    uint32_t Compression;  // 0
    uint32_t SizeImage;
    int32_t XPelsPerMeter;
    int32_t YPelsPerMeter;
    uint32_t ClrUsed;
    uint32_t ClrImportant;
} TSpiBitmapInfoHeader;

// Answers 1 to abort the decoding, 0 to go on.
typedef int (*TSpiProgressCallback)(int done, int total, intptr_t user);

typedef int (*TSpiGetPluginInfo)(int index, char* buf, int bufLen);
typedef int (*TSpiIsSupported)(const char* fileName, const void* header);
typedef int (*TSpiGetPictureInfo)(const char* buf, intptr_t len, unsigned flag, TSpiPictureInfo* info);
typedef int (*TSpiGetPicture)(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                              TSpiProgressCallback progress, intptr_t user);
typedef int (*TSpiConfigurationDlg)(void* parent, int function);
typedef int (*TSpiGetArchiveInfo)(const char* buf, intptr_t len, unsigned flag, void** info);
typedef int (*TSpiGetFileInfo)(const char* buf, intptr_t len, const char* name, unsigned flag, void* info);
typedef int (*TSpiGetFile)(const char* src, intptr_t len, char* dest, unsigned flag, TSpiProgressCallback progress,
                           intptr_t user);
typedef void (*TSpiFreePictureMemory)(void* block);

#define SPI_SUCCESS 0
#define SPI_NOT_SUPPORTED 2
#define SPI_ABORTED 1
#define SPI_BROKEN_DATA 4
#define SPI_NO_MEMORY 5
#define SPI_READ_ERROR 6

#ifdef __cplusplus
}
#endif
