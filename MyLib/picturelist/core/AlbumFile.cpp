// The album file written whole and read back: trailer, text, header and thumbnail section.
#include "picturelist/core/AlbumFile.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>

#include "base/core/AtomicFile.h"
#include "base/core/IntParse.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/PictDocument.h"

// Takes an optional minus sign and digits, nothing else: "", "-" and "12a" fail and leave out
// untouched. The limit is checked after each digit, so the 64-bit sum cannot overflow; since it
// applies before the sign, -2147483648 is refused as well.
static bool StrictDecimal(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > 0x7FFFFFFF) return false;
    }
    out = int32_t(s[0] == '-' ? -v : v);
    return true;
}

// ---- writing ----
namespace {
// Writes the low byte first, the order Le32 reads back: 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(v >> s));
}

// Appends 12 bytes: the number of records, how many have a thumbnail size, and the sum of those
// sizes cut to 32 bits. HeaderMatches builds the same bytes from the records read out of the text,
// so a change here must suit both directions.
void SectionHeader(std::vector<uint8_t>& b, const TPictList& l) {
    uint32_t withThumb = 0;
    uint64_t sum = 0;
    for (const auto& p : l) {
        if (p->ThumbSize != 0) ++withThumb;
        sum += p->ThumbSize;
    }
    Put32(b, uint32_t(l.size()));
    Put32(b, withThumb);
    Put32(b, uint32_t(sum));
}

// Each block is the id, the size and then the thumbnail bytes. The reader advances by ThumbSize,
// so it must equal the length of Thumb or the blocks that follow are misread.
void SectionBlocks(std::vector<uint8_t>& w, const TPictList& l) {
    for (const auto& p : l) {
        if (!p->HasThumb() || p->ThumbSize == 0) continue;
        Put32(w, uint32_t(p->Id));
        Put32(w, p->ThumbSize);
        w.insert(w.end(), p->Thumb.begin(), p->Thumb.end());
    }
}

// Cuts at the last dot only: "a.b.x" gives "a.b", and a name such as ".x" gives an empty stem,
// which WriteListFile refuses.
std::string FileStem(const std::string& path) {
    std::string n = ExtractFileName(path);
    size_t d = n.find_last_of('.');
    return d == std::string::npos ? n : n.substr(0, d);
}
}  // namespace

// Lays the file out as cover JPEG, thumbnail section, text and trailer, builds it whole in memory
// and saves it in one atomic step. On failure the reason goes to error.
bool WriteListFile(TPicLS& doc, const std::string& path, const TCoverMaker& cover, std::string* error,
                   std::vector<uint8_t>* coverOut) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (FileStem(path).empty()) return fail("The list has no name.");
    std::vector<std::string> lines;
    if (!BuildListText(doc, lines, error)) return false;
    std::vector<uint8_t> jpeg;
    // The list named "_master" gets the stored master cover without the cover maker being asked;
    // an empty result from the maker ends the same way.
    if (cover && FileStem(path) != "_master") jpeg = cover(doc);
    if (jpeg.empty()) jpeg = MasterCoverJpeg();

    std::string body;
    for (const auto& l : lines) body += l + "\r\n";

    std::vector<uint8_t> file;
    // The 24 covers the two section headers and the 8 below the id and size of each block. The sum
    // is an upper bound, as blocks may be left out, and it must fit 32 bits because the trailer
    // stores its offsets that way.
    uint64_t bytes = jpeg.size() + body.size() + kAlbumTrailerSize + 24;
    for (const TPictList* l : {&doc.Table.Picts, &doc.Folded})
        for (const auto& p : *l) bytes += 8 + p->Thumb.size();
    if (bytes >= 0xFFFFFFFFull) return fail("The list is too large to be written: " + path);
    file.reserve(size_t(bytes));
    file = jpeg;
    uint64_t C = file.size();
    // With CacheThumbs at 1 the section is left out; its length B is then 0 and the trailer stores
    // 0 for its offset too, which ReadListFile takes as no section.
    if (doc.Header.CacheThumbs != 1) {
        SectionHeader(file, doc.Table.Picts);
        SectionHeader(file, doc.Folded);
        SectionBlocks(file, doc.Table.Picts);
        SectionBlocks(file, doc.Folded);
    }
    uint64_t B = file.size() - C;
    file.insert(file.end(), body.begin(), body.end());
    // The 256 zero bytes and the byte 10 put the mark at offset 257 of the trailer and the four
    // numbers at 267, 271, 275 and 279, where ReadListTrailer looks for them.
    file.resize(file.size() + 256, 0);
    file.push_back(10);
    for (char c : std::string("@@TVRL0400")) file.push_back(uint8_t(c));
    Put32(file, uint32_t(C + B));
    Put32(file, uint32_t(body.size()));
    Put32(file, B ? uint32_t(C) : 0);
    Put32(file, uint32_t(B));
    std::string why;
    if (!SaveFileAtomic(path, file.data(), file.size(), &why))
        return fail("Cannot write the list file " + path + ": " + why);
    // The cover bytes are handed over only after a successful save, so coverOut is untouched on
    // failure.
    if (coverOut) *coverOut = std::move(jpeg);
    return true;
}

// ---- reading ----
namespace {
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool ReadAt(std::ifstream& f, uint64_t at, void* dst, size_t n) {
    // A read that ran past the end leaves the stream failed, and later seeks would fail too unless
    // the state is cleared first.
    f.clear();
    f.seekg(std::streamoff(at));
    f.read(static_cast<char*>(dst), std::streamsize(n));
    return f && size_t(f.gcount()) == n;
}
}  // namespace

// Returns 0 when the text was read, 1 for a file of a newer version and -1 for any other failure.
// For a newer version t is already filled, but lines is not touched.
int ReadListTrailer(const std::string& path, std::vector<std::string>& lines, TAlbumTrailer& t, std::string* error) {
    auto fail = [&](int r, const std::string& m) {
        if (error) *error = m;
        return r;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail(-1, "Cannot open " + path);
    f.seekg(0, std::ios::end);
    int64_t size = int64_t(f.tellg());
    if (size < kAlbumTrailerSize) return fail(-1, "Not a list file (too short): " + path);
    uint8_t tr[kAlbumTrailerSize];
    if (!ReadAt(f, uint64_t(size - kAlbumTrailerSize), tr, sizeof tr)) return fail(-1, "Cannot read " + path);
    t.Signature.assign(reinterpret_cast<const char*>(tr + 257), 10);
    if (t.Signature.compare(0, 6, "@@TVRL") != 0) return fail(-1, "Not a list file (no mark): " + path);
    // The four characters after the mark are the version, so "0400" becomes 400.
    int32_t v = 0;
    if (!StrictDecimal(t.Signature.substr(6, 4), v)) return fail(-1, "Not a list file (bad version): " + path);
    t.Version = v;
    t.TextOffset = Le32(tr + 267);
    t.TextLength = Le32(tr + 271);
    t.SectionOffset = Le32(tr + 275);
    t.SectionLength = Le32(tr + 279);
    if (t.Version > kAlbumVersion)
        return fail(1, "The list file was made by a newer version (" + t.Signature.substr(6) + ")");
    // The text must end before the trailer. The sum is taken in 64 bits, since two 32-bit values
    // near the limit would wrap round and pass the test.
    uint64_t bodyEnd = uint64_t(size - kAlbumTrailerSize);
    if (t.TextLength == 0 || uint64_t(t.TextOffset) + t.TextLength > bodyEnd)
        return fail(-1, "Damaged list file (text outside the file): " + path);
    std::string body(t.TextLength, '\0');
    if (!ReadAt(f, t.TextOffset, body.data(), body.size())) return fail(-1, "Cannot read " + path);
    lines = SplitTextLines(AlbumTextToUtf8(body));
    return 0;
}

namespace {
void ParseHeaderLine(const std::string& line, TMasterKey& h) {
    auto f = SplitAt(line, kSepList);
    // A line that is too short only turns the sort key to 0; the other fields keep what they had.
    if (f.size() < 12) {
        h.SortKey = 0;
        return;
    }
    h.Version = f[0];
    h.SortKey = uint16_t(ParseIntLoose(f[1]));
    // Two flags share this number: bit 0 is grouped and bit 1 is marked, so 3 sets both.
    int sw = ParseIntLoose(f[2]);
    h.SortGrouped = sw & 1;
    h.SortMarked = (sw >> 1) & 1;
    h.SortAscend = uint8_t(ParseIntLoose(f[3]));
    h.MovieCount = ParseIntLoose(f[4]);
    h.TotalSize = HexToInt64(f[5]);
    h.IdCounter = ParseIntLoose(f[6]);
    h.AlbumKind = uint8_t(ParseIntLoose(f[7]));
    h.CacheThumbs = uint8_t(ParseIntLoose(f[8]));
    h.Value9 = uint16_t(ParseIntLoose(f[9]));
    h.Value10 = uint16_t(ParseIntLoose(f[10]));
    h.HeaderText = f[11];
    if (f.size() > 16)
        for (size_t i = 0; i < 6 && 12 + i < f.size(); ++i) h.KindCounts[i] = ParseIntLoose(f[12 + i]);
    // The view position and the cover id are trailing fields that shorter lines lack. A cover id
    // that is not plain digits becomes 0, which makes the first picture the cover.
    h.ViewPos = f.size() >= 19 ? ParseIntLoose(f[18]) : 0;
    int32_t cover = 0;
    h.CoverId = f.size() >= 20 && StrictDecimal(f[19], cover) ? cover : 0;
}

void ParseDriveLine(const std::string& line, TDriveData& d) {
    auto f = SplitAt(line, kSepList);
    if (f.size() <= 3) return;
    d.Root = f[0];
    d.VolumeLabel = f[1];
    d.DriveType = HexToInt(f[2]);
    d.Serial = uint32_t(HexToInt(f[3]));
}

bool ParseHeadLines(const std::vector<std::string>& L, TMasterKey& h) {
    // At least 29 lines are needed, so the callers can subtract 28 from the line count without
    // wrapping below zero.
    if (L.size() <= 28) return false;
    h.BaseFolder = WithoutSlash(L[0]);
    h.FixedDrive = IsOnFixedDrive(h.BaseFolder);
    h.CacheName = L[1];
    ParseHeaderLine(L[3], h);
    h.ListText = L[4];
    h.FolderNames = L[6];
    h.SourcePath = L[7];
    h.Title = L[8];
    h.Description = L[9];
    ParseDriveLine(L[10], h.Drive1);
    ParseDriveLine(L[11], h.Drive2);
    return true;
}

// A count read from the file, bounded by the lines left.
bool Count(const std::string& s, size_t left, size_t& out) {
    int32_t v = ParseIntLoose(s);
    // Bounding the count by the lines left keeps a damaged number from causing a huge reservation
    // or a read past the end.
    if (v < 0 || size_t(v) > left) return false;
    out = size_t(v);
    return true;
}

// A count that gives the file its shape (folders, groups, pictures): written as plain digits, so
// any other text is a damaged file, never a count of 0.
bool ShapeCount(const std::string& s, size_t left, size_t& out) {
    int32_t v = 0;
    return StrictDecimal(s, v) && Count(s, left, out);
}
}  // namespace

// Walks the text from top to bottom with one running index: head lines, folders, groups, pictures,
// folded pictures, then a tail that depends on the version. Returns the highest id met, 0 if none
// is positive, or -1 for damaged text. Results gather in locals and reach doc only at the end, so
// a failed parse leaves doc as it was.
int ParseListText(const std::vector<std::string>& L, TPicLS& doc, bool wantGroups, std::vector<std::string>* extra) {
    TMasterKey h;
    if (!ParseHeadLines(L, h)) return -1;
    size_t D = 0;
    if (!ShapeCount(L[2], L.size() - 28, D)) return -1;
    std::vector<TDirMap> dirs;
    for (size_t i = 0; i < D; ++i) {
        auto f = SplitAt(L[28 + i], kSepField);
        if (f.size() <= 1) continue;
        // A picture count the file cannot hold is counted again from the folder's pictures below.
        size_t count = 0;
        dirs.push_back(TDirMap{f[0], Count(f[1], L.size(), count) ? int32_t(count) : -1});
    }
    size_t at = 29 + D;
    if (at >= L.size()) return -1;
    size_t G = 0;
    if (!ShapeCount(L[at], L.size() - at - 1, G)) return -1;
    ++at;
    std::vector<TSortPict> groups;
    size_t run = 0;
    for (size_t i = 0; i < G; ++i, ++at) {
        // Unwanted groups are still stepped over, because the index must reach the picture part
        // either way.
        if (!wantGroups) continue;
        auto f = SplitAt(L[at], kSepList);
        if (f.size() <= 4) continue;
        // The groups together hold no more items than the file has lines.
        size_t count = 0;
        if (!Count(f[0], L.size() - run, count)) return -1;
        TSortPict g;
        g.Count = int32_t(count);
        g.KeyValue1 = ParseIntLoose(f[1]);
        g.KeyValue2 = ParseIntLoose(f[2]);
        g.Caption = f[3];
        g.GroupKind = uint8_t(HexToInt(f[4]));
        // Groups cover consecutive pictures: counts 3 and 2 give the ranges 0 to 2 and 3 to 4. An
        // empty group has Last one below First.
        g.First = int32_t(run);
        g.Last = int32_t(run + count) - 1;
        run += count;
        groups.push_back(g);
    }
    ++at;  // "Pict Info"
    if (at >= L.size()) return -1;
    auto nm = SplitAt(L[at++], kSepList);
    size_t N = 0, M = 0;
    size_t left = L.size() - at;
    if (!ShapeCount(nm[0], left, N)) return -1;
    if (nm.size() > 1 && !ShapeCount(nm[1], left - N, M)) return -1;
    // The extra 1 is the empty line between the two lists, which must be there when folded
    // pictures follow. This check keeps the reading loops within the lines.
    if (N + M + (M > 0 ? 1 : 0) > left) return -1;
    TPictList A, B;
    A.reserve(N);
    B.reserve(M);
    int32_t maxId = 0;
    std::vector<std::string> work;
    auto readPict = [&](const std::string& line) {
        auto p = PictInfoFromText(line, &work);
        // Kinds 0 and 255 are worked out again from the file name, so the result depends on the
        // current extension lookup.
        if (p->Exif.Kind == 0 || p->Exif.Kind == 255) p->Exif.Kind = GetPictKindByName(p->FileName);
        if (p->Id > maxId) maxId = p->Id;
        return p;
    };
    for (size_t i = 0; i < N; ++i) A.push_back(readPict(L[at++]));
    ++at;  // the empty line
    for (size_t i = 0; i < M && at < L.size(); ++i) B.push_back(readPict(L[at++]));
    // The tail differs by version. "0200" has a line whose first field counts the comment lines
    // that follow, "0300" has the comment on one line, and the others have a count of extra lines.
    if (h.Version == "0200") {
        if (at < L.size()) {
            auto f = SplitAt(L[at], kSepList);
            ++at;
            if (f.size() > 2) {
                size_t n = 0;
                if (Count(f[0], L.size() - at, n)) {
                    std::string c;
                    for (size_t i = 0; i < n; ++i) c += (i ? std::string(1, kSepLines) : "") + L[at + i];
                    h.Comment = c;
                }
            }
        }
        h.ListText.clear();
    } else if (h.Version == "0300") {
        if (at < L.size()) h.Comment = L[at];
    } else if (at < L.size()) {
        int32_t e = ParseIntLoose(L[at]);
        ++at;
        if (extra && e > 0) {
            size_t left2 = L.size() - at;
            // The last two lines are never taken as extra ones: a count of 5 with 4 lines left
            // yields 2.
            size_t n = std::min<size_t>(size_t(e), left2 >= 2 ? left2 - 2 : 0);
            for (size_t i = 0; i < n; ++i) extra->push_back(L[at + i]);
        }
    }
    for (size_t d = 0; d < dirs.size(); ++d) {
        // Folders marked -1 above are counted now, over both lists, since the pictures were not
        // yet read when the folder lines were.
        if (dirs[d].Count >= 0) continue;
        dirs[d].Count = 0;
        for (const TPictList* l : {&A, &B})
            for (const auto& p : *l) dirs[d].Count += p->DirIndex == d;
    }
    doc.Header = h;
    doc.Table.Dirs = std::move(dirs);
    doc.Table.Picts = std::move(A);
    doc.Folded = std::move(B);
    // A caller that did not want groups keeps those already in doc.
    if (wantGroups) doc.Groups = std::move(groups);
    return maxId;
}

// Returns the highest id or -1. A failure found after the parsing leaves doc already filled, so a
// caller that must keep its old list should pass a fresh one, as ReadListFile does.
int ReadListText(const std::string& path, TPicLS& doc, TAlbumTrailer* trailer, std::string* error) {
    std::vector<std::string> lines;
    TAlbumTrailer t;
    if (ReadListTrailer(path, lines, t, error) != 0) return -1;
    int maxId = ParseListText(lines, doc, true);
    if (maxId < 0) {
        if (error) *error = "Damaged list file (bad text): " + path;
        return -1;
    }
    // Files older than the current version lose their tone texts on reading.
    if (t.Version < kAlbumVersion) {
        for (auto& p : doc.Table.Picts) p->ToneText.clear();
        for (auto& p : doc.Folded) p->ToneText.clear();
    }
    // The "_master" list takes the folder it lies in as its folder 0, whatever the text says. This
    // comes before the check of folder numbers, so that a file without folders still has an entry
    // for number 0.
    if (FileStem(path) == "_master") {
        std::string folder = path.substr(0, path.find_last_of('/') + 1);
        if (doc.Table.Dirs.empty()) doc.Table.Dirs.push_back(TDirMap{folder, 0});
        else doc.Table.Dirs[0].Path = folder;
    }
    // A picture in a folder the table does not hold would read as a missing file: the list is
    // damaged, and the message says where.
    for (const TPictList* l : {&doc.Table.Picts, &doc.Folded})
        for (const auto& p : *l)
            if (size_t(p->DirIndex) >= doc.Table.Dirs.size()) {
                if (error)
                    *error = "Damaged list file (the folder number " + std::to_string(p->DirIndex) + " of " +
                        p->FileName + " is not among its " + std::to_string(doc.Table.Dirs.size()) +
                        " folders): " + path;
                return -1;
            }
    if (trailer) *trailer = t;
    return maxId;
}

namespace {
// Reads the blocks of one list; false at the first mismatch (the record at which it stopped loses its thumbnail).
bool ReadBlocks(std::ifstream& f, uint64_t& at, uint64_t end, TPictList& l) {
    for (auto& p : l) {
        // ThumbSize comes from the text and says which records should have a block; the others
        // take none from the section.
        if (p->ThumbSize == 0) continue;
        p->Thumb.clear();
        uint8_t h[8];
        if (at + 8 > end || !ReadAt(f, at, h, 8)) return false;
        at += 8;
        // Blocks carry no other position mark, so id and size must agree with the record in list
        // order. Once they differ, the place of the next block is unknown and reading stops.
        if (int32_t(Le32(h)) != p->Id || Le32(h + 4) != p->ThumbSize) return false;
        // The size is tested against the section end before memory is taken for it.
        if (at + p->ThumbSize > end) return false;
        p->Thumb.resize(p->ThumbSize);
        if (!ReadAt(f, at, p->Thumb.data(), p->ThumbSize)) {
            p->Thumb.clear();
            return false;
        }
        at += p->ThumbSize;
    }
    return true;
}

// Compares with the sizes given in the text, so it must run before ReadListFile sets ThumbSize to
// 0 for records without a thumbnail.
bool HeaderMatches(const uint8_t* h, const TPictList& l) {
    std::vector<uint8_t> want;
    SectionHeader(want, l);
    return std::memcmp(h, want.data(), 12) == 0;
}

void ClearThumbs(TPictList& l) {
    for (auto& p : l) p->Thumb.clear();
}
}  // namespace

// Reads the text first and then the thumbnails that belong to it. A missing or mismatched
// thumbnail section is no error: the list still loads, with fewer thumbnails or none.
bool ReadListFile(TPicLS& doc, const std::string& path, std::string* error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "The list file does not exist: " + path;
        return false;
    }
    // Everything is read into a separate document, and doc is replaced only at the end, so a
    // failed load keeps the list the caller had.
    TPicLS fresh;
    TAlbumTrailer t;
    int maxId = ReadListText(path, fresh, &t, error);
    if (maxId < 0) return false;
    fresh.FilePath = path;
    fresh.Table.ListName = FileStem(path);
    fresh.Table.BaseFolder = fresh.Header.BaseFolder;
    ClearThumbs(fresh.Table.Picts);
    ClearThumbs(fresh.Folded);
    uint64_t fileSize = uint64_t(st.st_size);
    if (maxId > 0 && t.SectionOffset > 0 && t.SectionLength > 0 &&
        uint64_t(t.SectionOffset) + t.SectionLength <= fileSize) {
        std::ifstream f(path, std::ios::binary);
        uint64_t at = t.SectionOffset, end = uint64_t(t.SectionOffset) + t.SectionLength;
        uint8_t h[24];
        // Both 12-byte headers must match before any block is read; otherwise the section belongs
        // to a different state of the list.
        if (end - at >= 24 && ReadAt(f, at, h, 24) && HeaderMatches(h, fresh.Table.Picts) &&
            HeaderMatches(h + 12, fresh.Folded)) {
            at += 24;
            // The folded blocks begin where those of the first list end, so they are read only if
            // the first list came through whole.
            if (ReadBlocks(f, at, end, fresh.Table.Picts)) ReadBlocks(f, at, end, fresh.Folded);
        }
    }
    // records without a thumbnail block say so
    for (TPictList* l : {&fresh.Table.Picts, &fresh.Folded})
        for (auto& p : *l)
            if (!p->HasThumb()) p->ThumbSize = 0;
    doc = std::move(fresh);
    return true;
}

// Gets the header and the two picture counts without parsing any picture line. The outputs are set
// only on success, and a file of a newer version counts as a failure.
bool ReadListHeader(const std::string& path, TMasterKey& header, int& n, int& m) {
    std::vector<std::string> L;
    TAlbumTrailer t;
    if (ReadListTrailer(path, L, t) != 0) return false;
    TMasterKey h;
    if (!ParseHeadLines(L, h)) return false;
    size_t D = 0, G = 0;
    if (!ShapeCount(L[2], L.size() - 28, D)) return false;
    size_t at = 29 + D;
    if (at >= L.size() || !ShapeCount(L[at], L.size() - at - 1, G)) return false;
    // Steps over the group count, the G groups and the line before the picture counts; it must
    // stay in step with the walk in ParseListText.
    at += 1 + G + 1;
    if (at >= L.size()) return false;
    auto nm = SplitAt(L[at++], kSepList);
    // The counts as the whole reading takes them.
    size_t N = 0, M = 0;
    const size_t left = L.size() - at;
    if (!ShapeCount(nm[0], left, N) || (nm.size() > 1 && !ShapeCount(nm[1], left - N, M))) return false;
    if (N + M + (M > 0 ? 1 : 0) > left) return false;
    n = int(N);
    m = int(M);
    header = h;
    return true;
}

// Uses just the first two text lines and checks none of the rest, so it can succeed on a file that
// ReadListFile refuses. The list name comes from the path, not from the text.
bool ReadListNames(const std::string& path, std::string& listName, std::string& baseFolder, std::string& cacheName) {
    std::vector<std::string> L;
    TAlbumTrailer t;
    if (ReadListTrailer(path, L, t) != 0 || L.size() < 2) return false;
    listName = FileStem(path);
    baseFolder = WithoutSlash(L[0]);
    cacheName = L[1];
    return true;
}
