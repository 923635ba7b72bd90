// albumtool: looks into pictures and album files with the picture-list code.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <sys/stat.h>

#include "picturelist/core/AlbumFile.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/ExifTexts.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/PictSort.h"

namespace {
int Usage() {
    // Wrong usage exits with 2, while Fail exits with 1, so a script can tell a bad call from a
    // bad file.
    std::fprintf(stderr,
                 "usage: albumtool exif FILE.jpg\n"
                 "       albumtool dump FILE.jpe\n"
                 "       albumtool scan DIR [--key N] [--grouped]\n"
                 "       albumtool roundtrip IN.jpe OUT.jpe\n");
    return 2;
}

int Fail(const std::string& m) {
    std::fprintf(stderr, "albumtool: %s\n", m.c_str());
    return 1;
}

bool IsFile(const std::string& p) {
    // stat follows symbolic links, so a link to a regular file counts, while folders and devices
    // do not.
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Separators shown as visible marks.
std::string Show(const std::string& s) {
    // The three separators get marks of their own and other control characters become "?". The
    // unsigned cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
    // otherwise be negative and turn into "?".
    std::string o;
    for (char c : s) {
        if (c == '\x17') o += "^";
        else if (c == '\x19') o += "|";
        else if (c == '\x05') o += "~";
        else if ((unsigned char)c < 0x20) o += "?";
        else o += c;
    }
    return o;
}

// The position in this table is the index into ExifRecDt::Texts that Exif prints, so the order and
// the count of 19 must match there.
const char* kTextNames[19] = {
    "shot date",    "file date", "file size",        "pixel size", "orientation", "exposure", "F-number", "bias",
    "program",      "metering",  "focal length",     "ISO",        "flash",       "maker",    "model",    "file name",
    "access count", "(unused)",  "exposure fraction"};

int Exif(const std::string& path) {
    if (!IsFile(path)) return Fail("cannot open " + path);
    auto p = NewPictInfo();
    p->FileName = ExtractFileName(path);
    // At this point the kind comes from the file name alone; names that do not map to an unread
    // JPEG are turned away before the file is read.
    p->Exif.Kind = GetPictKindByName(path);
    if (p->Exif.Kind != pkJpegUnread) return Fail(path + ": not a JPEG file name");
    ReadPictExif(path, *p, true);
    if (p->Exif.ReadError) return Fail("cannot read " + path);
    ExifRecDt t;
    PictInfoToExifRecDt(*p, t);
    std::printf("kind: %d %s\n", p->Exif.Kind, PictKindName(p->Exif.Kind).c_str());
    for (int i = 0; i < 19; ++i) std::printf("%2d %-17s %s\n", i, kTextNames[i], t.Texts[i].c_str());
    std::printf("thumbnail: %zu bytes at %d\n", p->Thumb.size(), p->Exif.ThumbOffset);
    std::printf("summary: %s\n", PictInfoSummary(*p, t, 99).c_str());
    // Checked last on purpose: a picture without usable EXIF still gets its full report on
    // standard output, and only the exit status and the message tell of the failure.
    if (p->Exif.Kind != pkJpegExif)
        return Fail(path + ": no usable EXIF block (no EXIF segment, a damaged one, or no JPEG thumbnail)");
    return 0;
}

void Print(const TPicLS& d) {
    const TMasterKey& h = d.Header;
    std::printf("version %s  key %d grouped %d ascending %d  pictures %zu folded %zu\n", h.Version.c_str(), h.SortKey,
                h.SortGrouped, h.SortAscend, d.Table.Picts.size(), d.Folded.size());
    std::printf("base folder: %s\ncache name: %s\ntitle: %s\ndescription: %s\ncomment: %s\n", h.BaseFolder.c_str(),
                h.CacheName.c_str(), Show(h.Title).c_str(), Show(h.Description).c_str(), Show(h.Comment).c_str());
    std::printf("total size %lld  movies %d  cover id %d  view %d  cached thumbnails %d\n", (long long)h.TotalSize,
                h.MovieCount, h.CoverId, h.ViewPos, h.CacheThumbs);
    std::printf("folders:\n");
    for (size_t i = 0; i < d.Table.Dirs.size(); ++i)
        std::printf("  %zu %s (%d)\n", i, d.Table.Dirs[i].Path.c_str(), d.Table.Dirs[i].Count);
    std::printf("groups:\n");
    // A group's First is an index into the pictures. When it is negative or past the end,
    // GroupCaption gets a null picture instead of a read outside the table.
    for (const auto& g : d.Groups) {
        const TPictInfo* first =
            g.First >= 0 && size_t(g.First) < d.Table.Picts.size() ? d.Table.Picts[g.First].get() : nullptr;
        std::printf("  %d-%d [%d] %s\n", g.First, g.Last, g.Count, GroupCaption(g, first, h.SortGrouped != 0).c_str());
    }
    std::printf("pictures:\n");
    for (const auto& p : d.Table.Picts) {
        // The text is made from a copy, so printing leaves the document as it was.
        TPictInfo copy = *p;
        std::string line;
        PictInfoToText(copy, line);
        std::printf("  %s\n", Show(line).c_str());
    }
    if (!d.Folded.empty()) std::printf("folded:\n");
    for (const auto& p : d.Folded) {
        TPictInfo copy = *p;
        std::string line;
        PictInfoToText(copy, line);
        std::printf("  %s\n", Show(line).c_str());
    }
}

int Dump(const std::string& path) {
    TPicLS d;
    std::string err;
    // The reader's own message is preferred; the general one is used only when it gave none.
    if (!ReadListFile(d, path, &err)) return Fail(err.empty() ? "cannot read " + path : err);
    Print(d);
    return 0;
}

int Scan(int argc, char** argv) {
    // main has already made sure that argv[2] exists.
    std::string dir = argv[2];
    int key = 5;
    bool grouped = false;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--grouped")) grouped = true;
        else if (!std::strcmp(argv[i], "--key") && i + 1 < argc) {
            char* end = nullptr;
            long k = std::strtol(argv[++i], &end, 10);
            // The whole argument has to be a number, so "12a" and "x" are refused. The range is
            // that of the 16-bit SortKey, so the cast below cannot cut the value. A "--key" with
            // nothing after it ends in Usage instead.
            if (!end || *end || k < 0 || k > 65535) return Fail(std::string("bad sort key: ") + argv[i]);
            key = int(k);
        } else {
            return Usage();
        }
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail("not a folder: " + dir);
    auto d = BuildFromFolder(dir, KnownPictExtensions(), 15);
    ReadAllExifOf(d->Table.Picts, d->Table.Dirs, nullptr, true, false);
    // SortPicLS is given only the document, so the key and the grouping have to be in the header
    // before it runs.
    d->Header.SortKey = uint16_t(key);
    d->Header.SortGrouped = grouped ? 1 : 0;
    SortPicLS(*d);
    Print(*d);
    return 0;
}

int Roundtrip(const std::string& in, const std::string& out) {
    TPicLS d;
    std::string err;
    if (!ReadListFile(d, in, &err)) return Fail(err.empty() ? "cannot read " + in : err);
    // the file keeps its own cover: the bytes before the thumbnails or the text
    std::vector<std::string> lines;
    TAlbumTrailer t;
    ReadListTrailer(in, lines, t);
    // The cover ends where the thumbnails start, or at the text when the section offset is zero or
    // lies past the text. With thumbnails at 5000 and text at 90000 the cover is the first 5000
    // bytes; with no section it is the first 90000.
    uint32_t coverEnd = t.SectionOffset && t.SectionOffset <= t.TextOffset ? t.SectionOffset : t.TextOffset;
    std::vector<uint8_t> cover(coverEnd);
    if (FILE* f = std::fopen(in.c_str(), "rb")) {
        // The buffer shrinks to what was really read, so an offset past the end of the file adds
        // no zero bytes.
        cover.resize(std::fread(cover.data(), 1, cover.size(), f));
        std::fclose(f);
    }
    // The callback hands back the saved bytes instead of drawing a new cover. They are already in
    // memory and f is closed before writing starts.
    if (!WriteListFile(
            d, out, [&](TPicLS&) { return cover; }, &err))
        return Fail(err);
    std::printf("%s: %zu pictures, %zu folded, written to %s\n", in.c_str(), d.Table.Picts.size(), d.Folded.size(),
                out.c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Every command needs at least one argument, so argv[1] and argv[2] can be read from here on.
    if (argc < 3) return Usage();
    std::string cmd = argv[1];
    // An exception from the readers becomes a message and exit status 1 instead of ending the
    // process with a signal.
    try {
        if (cmd == "exif" && argc == 3) return Exif(argv[2]);
        if (cmd == "dump" && argc == 3) return Dump(argv[2]);
        // Scan checks its own arguments because its options vary in number.
        if (cmd == "scan") return Scan(argc, argv);
        if (cmd == "roundtrip" && argc == 4) return Roundtrip(argv[2], argv[3]);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Usage();
}
