#pragma once
// The album file ".jpe": a JPEG cover, thumbnail blocks, the list as text lines and a 283-byte trailer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictinfo/core/PictInfoLine.h"
#include "picturelist/core/PictListTypes.h"

constexpr int kAlbumTrailerSize = 283;
constexpr int kAlbumVersion = 400;

struct TAlbumTrailer {
    std::string Signature;
    int Version = 0;
    uint32_t TextOffset = 0;
    uint32_t TextLength = 0;
    uint32_t SectionOffset = 0;
    uint32_t SectionLength = 0;
};

// Makes the cover JPEG of a document; an empty result takes the stored master cover.
using TCoverMaker = std::function<std::vector<uint8_t>(TPicLS&)>;

const std::vector<uint8_t>& MasterCoverJpeg();

// A file name that a picture line can hold (no CR, LF or field separator).
bool IsStorableFileName(const std::string& name);

// The text body as lines (without CR LF); false with a message when a record cannot be stored.
bool BuildListText(TPicLS& doc, std::vector<std::string>& lines, std::string* error);
std::vector<std::string> SplitTextLines(const std::string& body);
// UTF-8 as it is; any other body is taken as code page 932.
std::string AlbumTextToUtf8(const std::string& body);

// Writes the whole file through a temporary file renamed over the old one; the old file stays on failure.
bool WriteListFile(TPicLS& doc, const std::string& path, const TCoverMaker& cover, std::string* error,
                   std::vector<uint8_t>* coverOut = nullptr);

// 0 text loaded, 1 marked but newer than this version, -1 otherwise.
int ReadListTrailer(const std::string& path, std::vector<std::string>& lines, TAlbumTrailer& t,
                    std::string* error = nullptr);
// Parses the text into the document; the largest Id read, -1 when the text is not a list.
int ParseListText(const std::vector<std::string>& lines, TPicLS& doc, bool wantGroups,
                  std::vector<std::string>* extra = nullptr);
// Trailer, text and the rules after parsing; the largest Id, -1 when not loaded.
int ReadListText(const std::string& path, TPicLS& doc, TAlbumTrailer* trailer = nullptr, std::string* error = nullptr);
// ReadListText and the thumbnail section; false when the list was not loaded.
bool ReadListFile(TPicLS& doc, const std::string& path, std::string* error = nullptr);
bool ReadListHeader(const std::string& path, TMasterKey& header, int& n, int& m);
bool ReadListNames(const std::string& path, std::string& listName, std::string& baseFolder, std::string& cacheName);

std::string HexUpper32(uint32_t v);
std::string HexUpper64(uint64_t v);
int32_t ParseIntLoose(const std::string& s);  // the run-time integer reader; a bad number gives 0
std::vector<std::string> SplitAt(const std::string& s, char sep);
