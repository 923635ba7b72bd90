/*
 * Sorts picture records by a numbered key, divides the sorted list into groups and words their
 * captions. SortPicLS is the way in for a document: it passes through SortWithEntries and
 * SortDocument, which set list entries aside and fill in missing dates and fingerprints, to
 * SortPictList, which sorts and builds the groups. A group owns no records; it covers a stretch of
 * the list, so records and groups must stay in the same order and RecountGroups has to follow a
 * change of counts. The caption functions share one table of words, which SetSortWordsFrom
 * overwrites in place.
 */
#include "picturelist/core/PictSort.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "pictinfo/core/ExifReader.h"
#include "base/core/Messages.h"
#include "pictinfo/core/PlistDates.h"

namespace {
// The table is built on first use and lives until the program ends, so references from SortWords
// stay valid and show later changes.
TSortWords& TheSortWords() {
    static TSortWords w;
    return w;
}

// Each non-empty word of the table takes the place of the default.
template <class TTable>
void TakeWords(std::vector<std::string>& words, const TTable& table) {
    // The list keeps its length whatever the table holds, so the fixed indexes used by the caption
    // functions remain in range.
    for (size_t i = 0; i < words.size() && i < table.size(); ++i)
        if (!table[i].empty()) words[i] = table[i];
}
}  // namespace

const TSortWords& SortWords() { return TheSortWords(); }

// The field names cross over: SortNames fills GroupNames, while the tables' GroupNames fills
// EmptyNames, the words for groups without a value.
void SetSortWordsFrom(const TMessageWordTables& tables) {
    TSortWords& w = TheSortWords();
    TakeWords(w.GroupNames, tables.SortNames);
    TakeWords(w.EmptyNames, tables.GroupNames);
    TakeWords(w.ListNames, tables.AlbumColumns);
}

// The order of the values must match the field order of TSortSettings.
TSortSettings SortSettingsOf(const TMasterKey& h) {
    return TSortSettings{h.SortKey, h.SortGrouped, h.SortMarked, h.SortAscend};
}

void ApplySortSettings(TMasterKey& h, const TSortSettings& s) {
    h.SortKey = s.SortKey;
    h.SortGrouped = s.SortGrouped;
    h.SortMarked = s.SortMarked;
    h.SortAscend = s.SortAscend;
}

// Keys 18 to 21 are refused; 22 stands apart from the run.
bool IsSortKey(int key) { return (key >= 0 && key <= 17) || key == 22; }

// Turns a sort key into a case number of CompareWith; the two numberings are unrelated. Keys 1, 3
// and 4 share the shot date and differ only in how they are grouped, as do 12 and 13 with the
// kind. The result -1 means the key has no order of its own.
int PrimaryComparator(int key) {
    switch (key) {
    case 1:
    case 3:
    case 4:
        return 2;
    case 2:
        return 3;
    case 5:
        return 1;
    case 6:
        return 0;
    case 7:
        return 5;
    case 8:
        return 10;
    case 9:
        return 7;
    case 10:
        return 6;
    case 11:
        return 9;
    case 12:
    case 13:
        return 4;
    case 14:
        return 8;
    case 15:
        return 11;
    case 16:
        return 12;
    case 17:
        return 13;
    case 22:
        return 14;
    default:
        return -1;
    }
}

// Ignores case for A to Z only and compares other bytes as unsigned values. A text that begins
// another sorts before it. Digits are not read as numbers: "IMG_10" comes before "img_2" because
// '1' is less than '2'.
int CompareTextAscii(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

namespace {
template <class T>
int Cmp(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}
// Positive when only a is a folder, so folders follow files in ascending order.
int FolderLast(const TPictInfo& a, const TPictInfo& b) {
    return Cmp(a.Exif.Kind == pkFolder ? 1 : 0, b.Exif.Kind == pkFolder ? 1 : 0);
}
// The empty text is static because a reference is returned; it serves for missing folders and
// indexes out of range.
const std::string& DirText(const std::vector<TDirMap>* dirs, uint16_t i) {
    static const std::string empty;
    return dirs && i < dirs->size() ? (*dirs)[i].Path : empty;
}
}  // namespace

// Compares by one criterion and falls back on name or shot date for most ties. The nested calls
// end because case 2 leads only to case 0, which calls nothing further.
int CompareWith(int c, const TPictInfo& a, const TPictInfo& b, const std::vector<TDirMap>* dirs) {
    int r = 0;
    switch (c) {
    case 0:
        return CompareTextAscii(a.FileName, b.FileName);
    case 1:
        if ((r = Cmp(a.DirIndex, b.DirIndex))) return r;
        if ((r = FolderLast(a, b))) return r;
        return CompareWith(0, a, b, dirs);
    case 2:
        if ((r = Cmp(int32_t(a.ShotDate), int32_t(b.ShotDate)))) return r;
        if ((r = Cmp(a.Exif.SubSec, b.Exif.SubSec))) return r;
        return CompareWith(0, a, b, dirs);
    case 3:
        if ((r = Cmp(a.FileDate, b.FileDate))) return r;
        return CompareWith(0, a, b, dirs);
    case 4: {
        // Folders rank as 256 whatever number pkFolder has, which puts them behind kinds below
        // that.
        auto k = [](const TPictInfo& p) { return p.Exif.Kind == pkFolder ? 256 : int(p.Exif.Kind); };
        if ((r = Cmp(k(a), k(b)))) return r;
        return CompareWith(2, a, b, dirs);
    }
    case 5:
        return Cmp(a.FileSize, b.FileSize);
    case 6:
        if ((r = CompareTextAscii(a.Exif.Model, b.Exif.Model))) return r;
        return CompareWith(2, a, b, dirs);
    case 7:
        // The operands are swapped, so an ascending sort starts with the highest rating; equal
        // ratings list their names backwards. Only the low four bits count.
        if ((r = Cmp(b.Rating & 15, a.Rating & 15))) return r;
        return -CompareTextAscii(a.FileName, b.FileName);
    case 8:
        if ((r = Cmp(a.AccessCount, b.AccessCount))) return r;
        return CompareWith(0, a, b, dirs);
    case 9:
        if ((r = CompareTextAscii(a.Exif.Maker, b.Exif.Maker))) return r;
        return CompareWith(2, a, b, dirs);
    case 10:
        // Widening before the multiplication matters: 50000 x 50000 is 2,500,000,000, too large
        // for a signed 32-bit value.
        if ((r = Cmp(int64_t(a.Exif.PixelWidth) * a.Exif.PixelHeight, int64_t(b.Exif.PixelWidth) * b.Exif.PixelHeight)))
            return r;
        return CompareWith(2, a, b, dirs);
    case 11:
        // There is no fallback on the name, because BuildDuplicateGroups takes a result of 0 to
        // mean that two records belong together.
        if ((r = Cmp(a.FileSize, b.FileSize))) return r;
        return Cmp(a.Fingerprint, b.Fingerprint);
    case 12:
        if ((r = CompareTextAscii(a.Keyword, b.Keyword))) return r;
        return CompareWith(2, a, b, dirs);
    case 13:
        // Uses the folder's path text, where case 1 uses its position in the folder list.
        if ((r = CompareTextAscii(DirText(dirs, a.DirIndex), DirText(dirs, b.DirIndex)))) return r;
        if ((r = FolderLast(a, b))) return r;
        return CompareWith(0, a, b, dirs);
    case 14:
        if ((r = Cmp(a.FileName.size(), b.FileName.size()))) return r;
        return CompareWith(0, a, b, dirs);
    default:
        return 0;
    }
}

// Ties go through the remaining comparators, so 0 is left only for records equal in all of them.
// That makes the order repeatable although std::sort doesn't preserve the order of equal elements.
int ComparePicts(int key, const TPictInfo& a, const TPictInfo& b, const std::vector<TDirMap>* dirs) {
    int primary = PrimaryComparator(key);
    if (primary < 0) return 0;
    int r = CompareWith(primary, a, b, dirs);
    if (r) return r;
    for (int c = 0; c <= 14; ++c) {
        if (c == primary) continue;
        if ((r = CompareWith(c, a, b, dirs))) return r;
    }
    return 0;
}

// Numbers the size ranges: 0 to 9 in steps of 100 K, 10 to 18 in steps of 1 M, 19 to 27 in steps
// of 10 M, and 28 from 100 M up. For 5,000,000 bytes the first test gives 48, then 5,000,000 /
// 1,048,576 = 4, so the range is 13. Sizes from 1,024,000 to just below 1 M divide to 0 there and
// join range 9.
int SizeRange(int64_t s) {
    const int64_t MiB = 1048576, TenMiB = 10 * MiB;
    if (s / 102400 < 10) return int(s / 102400);
    if (s < TenMiB) return int(s / MiB) + 9;
    if (s / TenMiB > 9) return 28;
    return int(s / TenMiB) + 18;
}

// Must stay in step with SizeRange. Range 4 reads "400 - 500 K", 13 reads "4 - 5 M", and 20 reads
// "20 - 30 M" since 20 * 10 - 180 = 20.
std::string SizeRangeCaption(int i) {
    char b[40];
    if (i <= 9) std::snprintf(b, sizeof b, "%d - %d K", i * 100, i * 100 + 100);
    else if (i <= 18) std::snprintf(b, sizeof b, "%d - %d M", i - 9, i - 8);
    else if (i == 28) std::snprintf(b, sizeof b, "100M -  ");
    else std::snprintf(b, sizeof b, "%d - %d M", i * 10 - 180, i * 10 - 170);
    return b;
}

// Counts of 3, 0 and 2 become 0 to 2, 3 to 2 and 3 to 4. An empty group ends before it starts, so
// no index falls inside it.
void RecountGroups(std::vector<TSortPict>& groups) {
    int32_t run = 0;
    for (auto& g : groups) {
        g.First = run;
        g.Last = run + g.Count - 1;
        run += g.Count;
    }
}

namespace {
// Joins the two parts without a separator, so the stored folder path must end with one. An index
// out of range gives an empty path.
std::string FullPath(const std::vector<TDirMap>& dirs, const TPictInfo& p) {
    return p.DirIndex < dirs.size() ? dirs[p.DirIndex].Path + p.FileName : std::string();
}

// A date that can't be decoded becomes 9999/12/31.
TPlDate DayOf(uint32_t dos) {
    TPlDate d;
    if (!PlDosToDate(dos, d)) d = TPlDate{9999, 12, 31};
    return d;
}

// Formats with fewer than three fields are fine, as printf functions ignore surplus arguments.
std::string Fmt(const char* f, int a, int b = 0, int c = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

std::string FirstChar(const std::string& name) {
    if (name.empty()) return "";
    unsigned char c = (unsigned char)name[0];
    // The lead byte of a UTF-8 character tells its length: 0xE3 shifted right by 4 is 14, so three
    // bytes are taken. A byte that can't lead counts as one.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string s = name.substr(0, len);
    // Matches the caseless name order, so names starting with "a" and "A" share a group.
    if (len == 1 && c >= 'a' && c <= 'z') s[0] = char(c - 'a' + 'A');
    return s;
}

// Value decides where a group ends and Caption is what is shown. They can differ, as with key 6,
// whose caption also carries part of the first name.
struct TGroupValue {
    std::string Value;
    std::string Caption;
};

// Gives the grouping value of one record. Keys 8, 15 and 22 are grouped elsewhere and don't come
// through here.
TGroupValue ValueOf(int key, TPictInfo& p, const std::vector<TDirMap>& dirs) {
    switch (key) {
    case 1:
    case 2: {
        TPlDate d = DayOf(key == 1 ? p.ShotDate : p.FileDate);
        std::string c = Fmt("%.4d/%.2d/%.2d", d.Year, d.Month, d.Day);
        return {c, c};
    }
    case 3:
    case 4: {
        TPlDate d;
        // Month and year groups use the date from PlNow when the shot date can't be decoded,
        // unlike the day groups above.
        if (!PlDosToDate(p.ShotDate, d)) d = PlNow();
        std::string c = key == 3 ? Fmt("%.4d/%.2d", d.Year, d.Month) : Fmt("%.4d", d.Year);
        return {c, c};
    }
    case 5:
    case 17:
        return {std::to_string(p.DirIndex), p.DirIndex < dirs.size() ? dirs[p.DirIndex].Path : ""};
    case 6: {
        std::string f = FirstChar(p.FileName);
        std::string stem = p.FileName.substr(0, p.FileName.find_last_of('.'));
        return {f, f + " : " + stem.substr(0, 8)};
    }
    case 7: {
        int r = SizeRange(p.FileSize);
        return {std::to_string(r), SizeRangeCaption(r)};
    }
    case 9:
        // The caption is one above the stored rating, so 0 is shown as "1".
        return {std::to_string(p.Rating & 15), std::to_string((p.Rating & 15) + 1)};
    case 10:
        // BuildRunGroups writes the caption for this key itself.
        return {p.Exif.Model, ""};
    case 11:
        return {p.Exif.Maker, p.Exif.Maker};
    case 12:
        return {std::to_string(p.Exif.Kind), PictKindName(p.Exif.Kind)};
    case 13: {
        // Kinds 1 to 3 count as one here. The sort puts them next to each other, so they form a
        // single run.
        int k = p.Exif.Kind >= 1 && p.Exif.Kind <= 3 ? 1 : p.Exif.Kind;
        return {std::to_string(k), PictKindName(k)};
    }
    case 14:
        return {std::to_string(p.AccessCount), std::to_string(p.AccessCount)};
    case 16:
        return {p.Keyword, p.Keyword};
    default:
        return {"", ""};
    }
}

void AddGroup(std::vector<TSortPict>& groups, int count, const std::string& caption) {
    TSortPict g;
    g.Count = count;
    g.Caption = caption;
    groups.push_back(g);
}

// Opens a group whenever the value differs from that of the record before, so the list must
// already be sorted by the same key; otherwise one value would be spread over several groups.
void BuildRunGroups(int key, std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs) {
    std::string last;
    for (size_t i = 0; i < picts.size(); ++i) {
        TGroupValue v = ValueOf(key, *picts[i], dirs);
        // The first record needs its own test, because its value may be empty and equal the
        // initial last.
        if (i == 0 || v.Value != last) {
            TSortPict g;
            g.Caption = v.Caption;
            if (key == 10) {
                TPictInfo& p = *picts[i];
                // Only the first record of a run is read, to obtain the maker for the caption. The
                // value was taken before this read, so the run still follows the model the list
                // was sorted by.
                if (!p.Exif.Detail && p.Exif.Kind >= 1 && p.Exif.Kind <= 3) ReadPictExif(FullPath(dirs, p), p, false);
                g.Caption = p.Exif.Model.empty() ? ""
                    : p.Exif.Maker.empty()       ? p.Exif.Model
                                                 : p.Exif.Model + " ( " + p.Exif.Maker + " )";
            }
            if (key == 1 || key == 2) {
                TPlDate d = DayOf(key == 1 ? picts[i]->ShotDate : picts[i]->FileDate);
                g.Year = int16_t(d.Year);
                g.Month = uint8_t(d.Month);
                g.Day = uint8_t(d.Day);
            }
            groups.push_back(g);
            last = v.Value;
        }
        ++groups.back().Count;
    }
}

// Counts records by pixel number without moving them. Captions are in units of 10,000 pixels: 640
// x 480 = 307,200 falls in tenths[3], "30 - 40", and 4000 x 3000 = 12,000,000 in millions[12],
// "1200 - 1300". From 20,000,000 up everything shares the last slot.
void BuildPixelGroups(std::vector<TSortPict>& groups, TPictList& picts, bool ascend) {
    int tenths[10] = {}, millions[21] = {};
    for (auto& p : picts) {
        int64_t P = int64_t(p->Exif.PixelWidth) * p->Exif.PixelHeight;
        if (P <= 999999) ++tenths[P < 0 ? 0 : P / 100000];
        else if (P <= 19999999) ++millions[P / 1000000];
        else ++millions[20];
    }
    auto tenth = [&](int t) {
        if (tenths[t]) AddGroup(groups, tenths[t], Fmt(ascend ? "%d - %d " : "%d - %d", t * 10, t * 10 + 10));
    };
    auto million = [&](int m) {
        if (!millions[m]) return;
        AddGroup(groups, millions[m],
                 m == 20 ? Fmt("%d - ", 2000) : Fmt(ascend ? "%d - %d " : "%d - %d", m * 100, m * 100 + 100));
    };
    // The groups must run in the direction of the sort, since they are matched to records by
    // position alone.
    if (ascend) {
        for (int t = 0; t <= 9; ++t) tenth(t);
        for (int m = 1; m <= 20; ++m) million(m);
    } else {
        for (int m = 20; m >= 1; --m) million(m);
        for (int t = 9; t >= 0; --t) tenth(t);
    }
}

// Gathers neighbours with equal size and fingerprint into runs and puts the largest runs first.
// The records are moved along with them, so runs of 1, 3 and 2 become 3, 2 and 1 in both lists.
void BuildDuplicateGroups(std::vector<TSortPict>& groups, TPictList& picts) {
    struct TRun {
        size_t Start, Count;
    };
    std::vector<TRun> runs;
    for (size_t i = 0; i < picts.size(); ++i) {
        if (runs.empty() || CompareWith(11, *picts[runs.back().Start], *picts[i], nullptr) != 0) runs.push_back({i, 0});
        ++runs.back().Count;
    }
    // A stable sort keeps runs of equal length in the order of the record sort.
    std::stable_sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.Count > b.Count; });
    TPictList sorted;
    sorted.reserve(picts.size());
    for (const auto& r : runs) {
        // The caption has to be taken before the loop below moves the record away.
        AddGroup(groups, int(r.Count), picts[r.Start]->FileName);
        for (size_t k = 0; k < r.Count; ++k) sorted.push_back(std::move(picts[r.Start + k]));
    }
    picts = std::move(sorted);
}
}  // namespace

// Sorts the list and rebuilds its groups. Key 0 leaves the order alone and makes a single group;
// an empty list gets none.
void SortPictList(std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs,
                  const TSortSettings& s) {
    groups.clear();
    int key = s.SortKey;
    if (key == 0) {
        if (!picts.empty()) AddGroup(groups, int(picts.size()), "");
    } else {
        // Runs before the sort because key 1 compares the shot date. If either date is 0 both are
        // replaced.
        if (key == 1)
            for (auto& p : picts)
                if (p->ShotDate == 0 || p->FileDate == 0) {
                    // both dates from the file's creation and last-write times; a file gone keeps them
                    uint32_t created = 0, written = 0;
                    if (!PlFileDates(FullPath(dirs, *p), created, written)) continue;
                    p->ShotDate = created;
                    p->FileDate = written;
                }
        if (PrimaryComparator(key) >= 0) {
            bool asc = s.SortAscend == 1;
            // Descending order reverses the tie-breakers too. The test is strict in both
            // directions, as std::sort requires.
            std::sort(picts.begin(), picts.end(), [&](const UPictInfo& a, const UPictInfo& b) {
                int r = ComparePicts(key, *a, *b, &dirs);
                return asc ? r < 0 : r > 0;
            });
        }
        // An unknown key has no comparator either, so the records keep their order and the groups
        // stay empty.
        if (!IsSortKey(key)) return;
        if (picts.empty()) {
        } else if (s.SortGrouped || key == 3 || key == 4) {
            if (key == 8) BuildPixelGroups(groups, picts, s.SortAscend == 1);
            else if (key == 15) BuildDuplicateGroups(groups, picts);
            else if (key == 22) AddGroup(groups, int(picts.size()), "");
            else BuildRunGroups(key, groups, picts, dirs);
        } else {
            AddGroup(groups, int(picts.size()), "");
        }
    }
    RecountGroups(groups);
    // The caption functions choose their wording by this number.
    for (auto& g : groups) g.GroupKind = uint8_t(key);
}

void SortDocument(std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs,
                  TListProgress* progress, const TSortSettings& s) {
    // Folders without a shot date take their creation date first, for the keys listed here.
    int key = s.SortKey;
    if (key == 1 || key == 3 || key == 4 || key == 7 || key == 15)
        for (auto& p : picts)
            if (p->Exif.Kind == pkFolder && p->ShotDate == 0) {
                uint32_t c = 0, w = 0;
                PlFileDates(FullPath(dirs, *p), c, w);
                p->ShotDate = c;
            }
    if (key == 15) {
        std::map<int, std::vector<TPictInfo*>> bySize;
        // Files of equal size share a size range, so a record alone in its range can't have a
        // duplicate and needs no fingerprint.
        for (auto& p : picts) bySize[SizeRange(p->FileSize)].push_back(p.get());
        int n = 0;
        for (auto& [range, members] : bySize) {
            if (members.size() < 2) continue;
            for (TPictInfo* p : members) {
                // The jump leaves both loops, and the list is still sorted with the fingerprints
                // found so far.
                if (progress && progress->Stopped && progress->Stopped()) goto done;
                if (p->Fingerprint == 0 || p->Exif.Kind == pkJpegUnread)
                    ComputeFingerprint(FullPath(dirs, *p), p->FileSize, *p, true);
                if (progress && ++n % 10 == 0 && progress->SetPosition) progress->SetPosition(n);
                if (progress && progress->Pump) progress->Pump();
            }
        }
    done:;
    }
    SortPictList(groups, picts, dirs, s);
}

// List entries are taken out before the sort and put back at the front in their old order, under a
// group of their own without a caption.
void SortWithEntries(std::vector<TSortPict>& groups, TPictList& picts, const std::vector<TDirMap>& dirs,
                     TListProgress* progress, const TSortSettings& s) {
    TPictList entries, rest;
    for (auto& p : picts) (p->Exif.Kind == pkListEntry ? entries : rest).push_back(std::move(p));
    SortDocument(groups, rest, dirs, progress, s);
    if (!entries.empty()) {
        TSortPict g;
        g.Count = int32_t(entries.size());
        g.GroupKind = uint8_t(s.SortKey & 0xFF);
        groups.insert(groups.begin(), g);
    }
    picts = std::move(entries);
    for (auto& p : rest) picts.push_back(std::move(p));
    // The inserted group shifts the others: two entries before a group of three give 0 to 1 and 2
    // to 4.
    RecountGroups(groups);
}

void SortPicLS(TPicLS& doc) {
    SortWithEntries(doc.Groups, doc.Table.Picts, doc.Table.Dirs, doc.Table.Progress, SortSettingsOf(doc.Header));
}

// Words a group by its GroupKind. The first record matters only for key 15 and may be null.
// Without withName the result is mostly the name of the sort key.
std::string GroupCaption(const TSortPict& g, const TPictInfo* first, bool withName) {
    const TSortWords& w = SortWords();
    int k = g.GroupKind;
    std::string name = k < int(w.GroupNames.size()) ? w.GroupNames[k] : "";
    if (!withName) {
        if (k == 3 || k == 4) return name + " : ";
        if (k <= 21) return name;
        return g.Caption;
    }
    if (k == 5 || k == 6 || k == 7 || k >= 22) return g.Caption;
    // The unit matches the 10,000-pixel steps of BuildPixelGroups.
    if (k == 8) return g.Caption + "万画素";
    // Groups without a value get a substitute word for model, maker, kind or keyword.
    if (g.Caption.empty()) {
        if (k == 10) return w.EmptyNames[0] + " : ";
        if (k == 11) return w.EmptyNames[1] + " : ";
        if (k == 12 || k == 13) return w.EmptyNames[2] + " : ";
        if (k == 16) return w.EmptyNames[3] + " : ";
    }
    if (k == 15) {
        // A run of one record has no duplicate, so it is labelled as unique.
        if (g.Count < 2) return w.Unique + " : " + g.Caption + " ";
        if (first && first->Exif.Kind == pkFolder) return "Folder Group : " + g.Caption;
        return name + " : " + g.Caption + " ";
    }
    return name + " : " + g.Caption + " ";
}

// Uses the list wording for kinds 0 to 4 and leaves the rest to GroupCaption, without a first
// record.
std::string ListGroupCaption(const TSortPict& g, bool withName) {
    const TSortWords& w = SortWords();
    if (g.GroupKind == 0) return w.ListNames[0] + " : ";
    if (g.GroupKind >= 1 && g.GroupKind <= 4) return w.ListNames[g.GroupKind] + " : " + (withName ? g.Caption : "");
    return GroupCaption(g, nullptr, withName);
}

// Returns one text per group in group order, so a position in the result is also the group's
// index.
std::vector<std::string> GroupMenuTexts(const TPicLS& doc, int mode) {
    std::vector<std::string> out;
    bool withName = doc.Header.SortGrouped != 0;
    for (const auto& g : doc.Groups) {
        std::string c;
        if (doc.Header.SortKey == 5) {
            std::string t = g.Caption;
            while (!t.empty() && t.back() == '/') t.pop_back();
            // Folder groups show the last part of the path: "/pics/2024/" becomes "2024", and "/"
            // alone becomes "_".
            size_t s = t.find_last_of('/');
            c = s == std::string::npos ? t : t.substr(s + 1);
            if (c.empty()) c = "_";
        } else if (mode == 1) {
            c = ListGroupCaption(g, withName);
        } else {
            // An empty group at the end starts past the last record, so the index is checked
            // before use.
            const TPictInfo* first =
                g.First >= 0 && size_t(g.First) < doc.Table.Picts.size() ? doc.Table.Picts[g.First].get() : nullptr;
            c = GroupCaption(g, first, withName);
        }
        out.push_back(c + " [" + std::to_string(g.Count) + "]");
    }
    return out;
}
