/*
 * Turns picture records into display text. PictInfoToExifRecDt fills a table of text slots, and
 * the line builders call it first, then choose, shorten and join slots. A slot with no value holds
 * "NA", which the builders filter through Present. Labels come from one static word table, so
 * SetExifWords should run before any formatting and not while another thread formats.
 */
#include "pictinfo/core/ExifTexts.h"

#include <cstdio>

#include "base/core/Orientation.h"
#include "base/core/TextUtils.h"
#include "pictinfo/core/ExifReader.h"

namespace {
// Starts out with empty lists, so the code that picks a program, metering or orientation name
// checks the list size first.
TExifWords& Words() {
    static TExifWords w;
    return w;
}
// Entries must be lower case, because IsMakerName lowers only the word it is given.
const char* kMakers[] = {"canon", "nikon", "fujifilm", "sony",           "pentax", "olympus", "panasonic",
                         "ricoh", "sanyo", "minolta",  "konica minolta", "konica", "kodak",   "samsung"};

bool IsMakerName(const std::string& w) {
    std::string l = LowerAscii(w);
    for (const char* m : kMakers)
        if (l == m) return true;
    return false;
}

// Runs of blanks count as one separator, so no empty words come out.
std::vector<std::string> SplitWords(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

// Counts UTF-8 characters, not bytes, by passing over continuation bytes. The cut falls just
// before a lead byte, so no character is split: "aéb" cut to 2 gives "aé", three bytes long.
std::string CutToChars(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == count) return text.substr(0, i);
    }
    return text;
}

const TExifWords& ExifWords() { return Words(); }
void SetExifWords(const TExifWords& w) { Words() = w; }

// Replaces only the four fields the tables supply; the other words, such as those for automatic
// ISO, come through from base.
TExifWords ExifWordsFromTables(const TMessageWordTables& tables, TExifWords base) {
    base.Programs = tables.ExposureProgramNames;
    base.Metering = tables.MeteringModeNames;
    base.Seconds = tables.SecondsUnit;
    base.Orientations = tables.OrientationNames;
    return base;
}

void ExifRecDt::Clear() {
    for (auto& s : Texts) s = "NA";
    // The file name slot starts empty rather than "NA", since it is printed without a Present
    // test.
    Texts[15].clear();
    Kind = 0;
}

// The last known maker word wins, so "KONICA MINOLTA" gives "MINOLTA" and "NIKON CORPORATION"
// gives "NIKON". With no known word the text is returned unchanged.
std::string ShortMakerName(const std::string& make) {
    std::string best;
    for (const auto& w : SplitWords(make))
        if (IsMakerName(w)) best = w;
    return best.empty() ? make : best;
}

std::string ShortModelName(const std::string& model) {
    auto w = SplitWords(model);
    // Drops a leading maker name, so "Canon EOS 5D" becomes "EOS 5D". A model that is only the
    // maker's name is kept, as nothing would remain.
    if (w.size() > 1 && IsMakerName(w[0])) {
        std::string s;
        for (size_t i = 1; i < w.size(); ++i) s += (i > 1 ? " " : "") + w[i];
        return s;
    }
    return model;
}

// Slots are addressed by fixed numbers that the line builders below share, so a changed number
// must change in all of them. Slots that get no value keep the "NA" set by Clear.
void PictInfoToExifRecDt(const TPictInfo& p, ExifRecDt& t) {
    t.Clear();
    auto& x = t.Texts;
    const TExifWords& w = Words();
    x[0] = DosDateTimeText(p.ShotDate);
    if (p.Exif.SubSec != 0) x[0] += "." + std::to_string(p.Exif.SubSec);
    x[1] = DosDateTimeText(p.FileDate);
    char b[64];
    // Above 1048576 bytes the size is shown in MB, so 1572864 gives "1.50MB". Smaller sizes round
    // up to whole KB, so a single byte shows as "1KB".
    if (int64_t(p.FileSize) > 1048576) std::snprintf(b, sizeof b, "%.2fMB", double(p.FileSize) / 1048576.0);
    else std::snprintf(b, sizeof b, "%lldKB", (long long)((int64_t(p.FileSize) + 1023) / 1024));
    x[2] = b;
    if (!IsMovieKind(p.Exif.Kind)) {
        std::snprintf(b, sizeof b, "%dx%d", p.Exif.PixelWidth, p.Exif.PixelHeight);
        x[3] = b;
        size_t i = size_t(ExifToOrientCode(p.Exif.Orientation) - 1);
        // Codes outside the list fall back to the first name; a code of 0 wraps to a huge index
        // and is caught by the same test.
        if (i >= w.Orientations.size()) i = 0;
        if (!w.Orientations.empty()) x[4] = w.Orientations[i];
    } else if (p.CropRect.Top > 0) {
        std::snprintf(b, sizeof b, "%d x %d", p.CropRect.Top, p.CropRect.Bottom);
        x[3] = b;
    }
    x[15] = p.FileName;
    x[16] = std::to_string(p.AccessCount) + (p.AccessCount == 255 ? "or above" : "");
    t.Kind = p.Exif.Kind;
    // Without Detail only maker and model are known here, so the exposure slots stay "NA".
    if (!p.Exif.Detail) {
        x[13] = ShortMakerName(p.Exif.Maker);
        x[14] = ShortModelName(p.Exif.Model);
        return;
    }
    const ExifData& d = *p.Exif.Detail;
    if (d.ExposureNum != 0) {
        x[5] = RationalText(d.ExposureNum, d.ExposureDen) + w.Seconds;
        x[18] = "( " + std::to_string(d.ExposureNum) + "/" + std::to_string(d.ExposureDen) + " )";
    }
    // F number and focal length are written with no flag test, which is why the line builders
    // compare with "F0.0" and "0.0mm" as well as "NA".
    x[6] = "F" + RatioText(d.FNumberNum, d.FNumberDen);
    x[10] = RatioText(d.FocalNum, d.FocalDen) + "mm";
    if ((d.Flags & exfProgram) && d.ExposureProgram >= 1 && d.ExposureProgram <= 8 &&
        d.ExposureProgram <= w.Programs.size())
        x[8] = w.Programs[d.ExposureProgram - 1];
    if ((d.Flags & exfMetering) && d.Metering >= 1 && d.Metering <= w.Metering.size())
        x[9] = w.Metering[d.Metering - 1];
    if (d.Flags & exfBias) {
        x[7] = RatioText(d.BiasNum, d.BiasDen) + "EV";
        // Numerator and denominator with the same sign mean a positive bias: 1/3 gets a plus, -1/3
        // and 0 do not. The 64-bit product cannot overflow.
        if (int64_t(d.BiasNum) * d.BiasDen > 0) x[7] = "+" + x[7];
    }
    // 1 and 2 are the automatic settings stored by ReadCanonIso, not speeds.
    if (d.Flags & exfIso) x[11] = d.Iso == 1 ? w.IsoHighAuto : d.Iso == 2 ? w.IsoAuto : std::to_string(d.Iso);
    if (d.Flags & exfFlash) x[12] = (d.FlashValue & 1) ? "ON" : "OFF";
    x[13] = ShortMakerName(p.Exif.Maker);
    x[14] = ShortModelName(p.Exif.Model);
}

namespace {
// A JPEG without an EXIF thumbnail whose directories were read has its shooting data too.
bool HasExifLine(const TPictInfo& p) {
    uint8_t k = p.Exif.Kind;
    return k == pkJpegExif || k == pkRaw || (k == pkJpegNoExif && p.Exif.Detail);
}
bool Present(const std::string& s) { return s != "NA"; }
bool FocalPresent(const std::string& s) { return Present(s) && s.rfind("0.0mm", 0) != 0; }

std::string ExifPart(const TPictInfo& p, const ExifRecDt& t) {
    if (!HasExifLine(p)) return "EXIF NA";
    const auto& x = t.Texts;
    std::string s;
    auto add = [&](const std::string& v) { s += v + "  "; };
    if (x[6] != "F0.0" && Present(x[6])) add(x[6]);
    if (Present(x[5])) add(x[5]);
    if (FocalPresent(x[10])) add(x[10]);
    if (x[7] != "0.0EV" && Present(x[7])) add(x[7]);
    if (Present(x[11]) && x[11] != "0") add("ISO:" + x[11]);
    if (Present(x[9])) add(x[9]);
    if (x[12] == "ON") add("Flash:ON");
    if (!x[14].empty() && Present(x[14])) add(x[14]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

// Modes 0 to 4 show one part each, 5 and 6 show pairs, and any other value shows everything except
// the comment. Each part, the last included, ends in two blanks. The caller's t keeps the filled
// slots for further use.
std::string PictInfoSummary(const TPictInfo& p, ExifRecDt& t, int mode) {
    PictInfoToExifRecDt(p, t);
    bool name = false, date = false, size = false, exif = false, comment = false;
    switch (mode) {
    case 0:
        name = true;
        break;
    case 1:
        date = true;
        break;
    case 2:
        size = true;
        break;
    case 3:
        exif = true;
        break;
    case 4:
        comment = true;
        break;
    case 5:
        date = exif = true;
        break;
    case 6:
        name = date = true;
        break;
    default:
        name = date = size = exif = true;
        break;
    }
    std::string s;
    if (name) s += t.Texts[15] + "  ";
    if (date) s += t.Texts[0] + "  ";
    if (exif) s += ExifPart(p, t) + "  ";
    if (size) s += t.Texts[3] + " " + t.Texts[2] + "  ";
    if (comment) s += p.Comment + "  ";
    return s;
}

// Gives the file name, then a line with date, size and file size, then up to two EXIF lines.
// Cutting the date to 19 characters removes the fraction of a second, as "yyyy/mm/dd hh:nn:ss" is
// exactly that long.
std::vector<std::string> PictInfoLines(const TPictInfo& p) {
    ExifRecDt t;
    PictInfoToExifRecDt(p, t);
    const auto& x = t.Texts;
    std::vector<std::string> out{x[15]};
    if (p.Exif.Kind < pkFolder)
        out.push_back(CutToChars(x[0], 19) + "    " + CutToChars(x[3], 10) + "   " + CutToChars(x[2], 6));
    else out.push_back(CutToChars(x[0], 19));
    if (HasExifLine(p)) {
        std::string l;
        if (x[6] != "F0.0" && Present(x[6])) l += CutToChars(x[6], 7) + "  ";
        if (Present(x[5])) l += CutToChars(x[5], 12) + "  ";
        if (Present(x[11]) && x[11] != "0") l += "ISO:" + CutToChars(x[11], 6) + "  ";
        if (FocalPresent(x[10])) l += CutToChars(x[10], 7) + "  ";
        if (x[7] != "0.0EV" && Present(x[7])) l += x[7] + "  ";
        if (Present(x[9])) l += x[9] + "  ";
        if (x[12] == "ON") l += "Flash:点灯";
        if (!l.empty()) out.push_back(l);
        if (!x[14].empty() && Present(x[14])) out.push_back(x[14]);
    }
    return out;
}

std::string PictExifLine(const TPictInfo& p, ExifRecDt& t, const std::string& sep) {
    PictInfoToExifRecDt(p, t);
    const auto& x = t.Texts;
    std::string s = x[0] + sep;
    if (HasExifLine(p)) {
        if (x[6] != "F0.0" && Present(x[6])) s += x[6] + " ";
        if (Present(x[5])) s += x[5] + " ";
        if (FocalPresent(x[10])) s += x[10];
        s += sep;
        bool any = false;
        if (x[7] != "0.0EV" && Present(x[7])) {
            s += x[7] + " ";
            any = true;
        }
        if (Present(x[11]) && x[11] != "0") {
            s += "ISO:" + x[11];
            any = true;
        }
        // The separator after bias and ISO is written only if one of them was, so the number of
        // fields varies and a caller cannot rely on fixed positions.
        if (any) s += sep;
        if (Present(x[14])) s += x[14];
    }
    return s;
}

// Uses the control character 0x17 as separator and splits on it again. A line ending in a
// separator yields a last empty string: a record with no EXIF line gives the date and "".
std::vector<std::string> PictExifInfoList(const TPictInfo& p, ExifRecDt& t) {
    std::string line = PictExifLine(p, t, "\x17");
    std::vector<std::string> out;
    size_t s = 0;
    for (;;) {
        size_t q = line.find('\x17', s);
        out.push_back(line.substr(s, q == std::string::npos ? std::string::npos : q - s));
        if (q == std::string::npos) break;
        s = q + 1;
    }
    return out;
}

std::string GetPictExifText(const std::string& path, TPictInfo& p, const std::string& sep) {
    // Kinds 1 to 3 go to the reader once, since it sets InfoRead. It works with the shared context
    // of ReadPictExif, so the same one-thread rule applies.
    if (p.Exif.Kind >= 1 && p.Exif.Kind <= 3 && p.InfoRead == 0) ReadPictExif(path, p, false);
    ExifRecDt t;
    return PictExifLine(p, t, sep);
}

std::string DosDateTimeText(uint32_t dos) {
    TPlDate d;
    if (!PlDosToDate(dos, d)) return "------";
    char b[40];
    std::snprintf(b, sizeof b, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second);
    return b;
}

std::string DosTimeText(uint32_t dos) {
    TPlDate d;
    if (!PlDosToDate(dos, d)) return "------";
    char b[20];
    std::snprintf(b, sizeof b, "%.2d:%.2d:%.2d", d.Hour, d.Minute, d.Second);
    return b;
}
