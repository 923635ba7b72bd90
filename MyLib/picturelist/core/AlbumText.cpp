// The album file's text body: its small text helpers, the lines built from a document, and its code page.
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

// ---- small text helpers ----
std::string HexUpper32(uint32_t v) {
    // There is no padding: 0 gives "0" and 255 gives "FF". Eight digits and the terminator are the
    // most a 32-bit value needs.
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}

std::string HexUpper64(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%llX", (unsigned long long)v);
    return b;
}

int32_t ParseIntLoose(const std::string& s) { return StrToIntDef(s, 0); }

// A separator at the end yields a last empty field and an empty string yields one empty field, so
// the result holds at least one element. With ',' as the separator, "a,,b" gives "a", "" and "b",
// which keeps positional fields in place.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t a = 0;
    for (;;) {
        size_t b = s.find(sep, a);
        if (b == std::string::npos) {
            out.push_back(s.substr(a));
            return out;
        }
        out.push_back(s.substr(a, b - a));
        a = b + 1;
    }
}

// Characters that would break a line or shift its fields become blanks.
static std::string Clean(const std::string& s, char sep) {
    // Characters are swapped one for one, so the text keeps its length and the line keeps its
    // field count.
    std::string t = s;
    for (char& c : t)
        if (c == '\r' || c == '\n' || c == sep) c = ' ';
    return t;
}

bool IsStorableFileName(const std::string& name) {
    // An empty name fails too. Names are refused where other texts go through Clean, because a
    // name with blanks put in would no longer match the file on disk.
    return !name.empty() && name.find_first_of(std::string("\r\n") + kSepField) == std::string::npos;
}

// ---- text body ----
static std::string DriveLine(const TDriveData& d) {
    // Four fields: root, label, then drive type and serial number, both in hexadecimal.
    const char S = kSepList;
    return Clean(d.Root, S) + S + Clean(d.VolumeLabel, S) + S + HexUpper32(uint32_t(d.DriveType)) + S +
        HexUpper32(d.Serial);
}

// Every name in both lists is checked before anything is changed, so on failure the header and L
// are as the caller left them. After that the header counters and unset picture kinds are updated
// in the document itself, not just in the text.
bool BuildListText(TPicLS& doc, std::vector<std::string>& L, std::string* error) {
    TMasterKey& h = doc.Header;
    TPictList& A = doc.Table.Picts;
    for (const TPictList* list : {&A, &doc.Folded})
        for (const auto& p : *list)
            if (!IsStorableFileName(p->FileName)) {
                if (error)
                    *error = "The file name cannot be stored in a list: \"" + Clean(p->FileName, kSepField) + "\"";
                return false;
            }
    // counted at writing
    h.MovieCount = 0;
    // Totals start from zero at each call, otherwise a second save would add to the first. Only
    // Table.Picts is counted; folded records are written further down but do not enter these sums.
    h.KindCounts.fill(0);
    h.TotalSize = 0;
    for (auto& p : A) {
        if (p->Exif.Kind == 0) p->Exif.Kind = GetPictKindByName(p->FileName);
        uint8_t k = p->Exif.Kind;
        // Kinds 64 to 69 count as movies and land in slots 0 to 5 of KindCounts, so kind 66 raises
        // slot 2.
        if (k >= 64 && k <= 69) {
            ++h.MovieCount;
            ++h.KindCounts[k - 64];
        }
        h.TotalSize += p->FileSize;
    }
    if (A.empty()) h.IdCounter = 0;
    h.Version = "0400";
    const char S = kSepList;
    auto n = [&](int64_t v) { return std::to_string(v); };
    std::string head = "0400";
    // Fields are told apart by position alone, so their order is part of the format. The two sort
    // flags share one number: grouped adds 1 and marked adds 2, giving 3 when both are set. The
    // total size is the one field here in hexadecimal.
    head += S + n(h.SortKey) + S + n((h.SortGrouped ? 1 : 0) | (h.SortMarked ? 2 : 0)) + S + n(h.SortAscend);
    head += S + n(h.MovieCount) + S + HexUpper64(uint64_t(h.TotalSize)) + S + n(h.IdCounter) + S + n(h.AlbumKind);
    head += S + n(h.CacheThumbs) + S + n(h.Value9) + S + n(h.Value10) + S + Clean(h.HeaderText, S);
    for (int c : h.KindCounts) head += S + n(c);
    head += S + n(h.ViewPos) + S + n(h.CoverId);

    L.clear();
    // Passing '\r' as the separator makes Clean remove line breaks only, since these texts fill a
    // whole line and may contain separator characters.
    L.push_back(Clean(WithoutSlash(h.BaseFolder), '\r'));
    L.push_back(Clean(h.CacheName, '\r'));
    L.push_back(n(int64_t(doc.Table.Dirs.size())));
    L.push_back(head);
    L.push_back(Clean(h.ListText, '\r'));
    L.push_back("OldGrpStr");
    L.push_back(Clean(h.FolderNames, '\r'));
    L.push_back(Clean(h.SourcePath, '\r'));
    // An untitled list gets the cache name as its title in the text; h.Title itself stays empty.
    std::string title = h.Title.empty() ? WithoutSlash(h.CacheName) : h.Title;
    L.push_back(Clean(title, '\r'));
    L.push_back(Clean(h.Description, '\r'));
    L.push_back(DriveLine(h.Drive1));
    L.push_back(DriveLine(h.Drive2));
    L.push_back("EOF_HEADER");
    for (int i = 0; i < 15; ++i) L.push_back("");
    for (const auto& d : doc.Table.Dirs) L.push_back(Clean(d.Path, kSepField) + kSepField + n(d.Count));
    L.push_back("Sort Info");
    L.push_back(n(int64_t(doc.Groups.size())));
    for (const auto& g : doc.Groups)
        L.push_back(n(g.Count) + S + n(g.KeyValue1) + S + n(g.KeyValue2) + S + Clean(g.Caption, S) + S +
                    HexUpper32(g.GroupKind));
    L.push_back("Pict Info");
    // Both record counts come first, because the two runs of picture lines below are divided by
    // just an empty line.
    L.push_back(n(int64_t(A.size())) + S + n(int64_t(doc.Folded.size())));
    std::string line;
    for (auto& p : A) {
        PictInfoToText(*p, line);
        L.push_back(line);
    }
    L.push_back("");
    for (auto& p : doc.Folded) {
        PictInfoToText(*p, line);
        L.push_back(line);
    }
    L.push_back("0");
    L.push_back("EOD");
    return true;
}

std::vector<std::string> SplitTextLines(const std::string& body) {
    std::vector<std::string> out;
    size_t a = 0, n = body.size();
    // CR LF, a lone CR and a lone LF each end a line. Empty lines in between are kept, but an
    // ending at the very end adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
    while (a < n) {
        size_t b = a;
        while (b < n && body[b] != '\r' && body[b] != '\n') ++b;
        out.push_back(body.substr(a, b - a));
        if (b < n && body[b] == '\r' && b + 1 < n && body[b + 1] == '\n') ++b;
        a = b + 1;
    }
    return out;
}

static bool IsValidUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        // The leading bits give the sequence length: 0xE3 shifted right by 4 is 14, so three
        // bytes. A continuation byte in leading position matches no pattern and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        // 0xC0 and 0xC1 could only start an overlong form of an ASCII character.
        if (len == 2 && c < 0xC2) return false;
        for (int k = 1; k < len; ++k)
            if (((unsigned char)s[i + k] >> 6) != 2) return false;
        i += len;
    }
    return true;
}

std::string AlbumTextToUtf8(const std::string& body) {
    if (IsValidUtf8(body)) return body;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == (iconv_t)-1) return body;
    std::string out;
    // A single-byte katakana of code page 932 grows to three bytes in UTF-8, hence the factor of
    // three.
    out.resize(body.size() * 3 + 16);
    char* in = const_cast<char*>(body.data());
    size_t inLeft = body.size();
    char* o = out.data();
    size_t oLeft = out.size();
    while (inLeft > 0) {
        // iconv moves both pointers and both counts even when it fails, so the next round resumes
        // right behind the part already converted.
        if (iconv(cd, &in, &inLeft, &o, &oLeft) == (size_t)-1) {
            if (errno == E2BIG) break;
            // an undecodable byte is kept as a replacement mark and skipped
            if (oLeft < 3) break;
            *o++ = '?';
            --oLeft;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // oLeft is the unused tail of the buffer; cutting it off leaves just the converted bytes.
    out.resize(out.size() - oLeft);
    return out;
}
