/*
 * Builds the texts drawn under thumbnails and in group headers. MakeCaptionText joins up to three
 * lines (number and name, date, size) and drops lines as the picture gets smaller; the other
 * functions supply the pieces. Lengths are counted in UTF-8 characters, not bytes.
 */
#include "picturelist/core/ThumbCaption.h"

#include "base/core/Format.h"
#include "base/core/Numbers.h"
#include "pictinfo/core/ExifReader.h"

TCaptionType MakeCaptionType(bool name, bool date, bool size) {
    return static_cast<TCaptionType>((name ? ctName : 0) | (date ? ctDate : 0) | (size ? ctSize : 0));
}

void SplitCaptionType(TCaptionType t, bool& name, bool& date, bool& size) {
    name = t & ctName;
    date = t & ctDate;
    size = t & ctSize;
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
static bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += !IsContinuation(c);
    return n;
}

std::string Utf8Prefix(const std::string& s, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // This byte starts character count + 1, so the cut falls just before it: "aéb" with count
        // 2 is cut at byte 3, after both bytes of the é.
        if (chars++ == count) return s.substr(0, i);
    }
    return s;
}

std::string CaptionName(const std::string& name, int pictWidth) {
    if (pictWidth <= 80) return Utf8Prefix(name, 10) + "...";
    if (Utf8Length(name) > 20) return Utf8Prefix(name, 20) + "...";
    return name;
}

std::string CaptionFileSize(int64_t size) {
    if (size <= 1024) {
        // Works in whole tenths: 512 bytes give 5, shown as " 0.5KB", and 1024 bytes give 10,
        // shown as " 1.0KB". The leading space separates the size from the pixel dimensions before
        // it.
        const int64_t tenths = Round(static_cast<double>(size) * 10 / 1024);
        return " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "KB";
    }
    return " " + std::to_string(Round(static_cast<double>(size) / 1024)) + "KB";
}

static std::string WithoutExtension(const std::string& name) {
    const std::string ext = ExtractFileExt(name);
    return name.substr(0, name.size() - ext.size());
}

std::string MakeCaptionText(const TPictInfo& p, int position, const TCaptionParams& c) {
    std::string text = std::to_string(position + 1) + " ";
    if (c.Type & ctName) {
        std::string name = c.MasterOpened ? (c.BackupEntry ? "Backup of " : "") + c.EntryTitle
            : c.HideExtension             ? WithoutExtension(p.FileName)
                                          : p.FileName;
        text += CaptionName(name, c.PictWidth);
    }
    // Pictures up to 80 pixels wide get the first line only.
    if (c.PictWidth <= 80) return text;
    if ((c.Type & ctDate) && !c.MasterOpened && p.ShotDate != 0)
        text += "\r" + (c.PictWidth <= 100 ? DosTimeText(p.ShotDate) : DosDateTimeText(p.ShotDate));
    // The size line also needs height: with a 12 pixel font the picture must be more than 92
    // pixels high.
    if ((c.Type & ctSize) && p.Exif.Kind != pkFolder && c.FileNameFontHeight + 80 < c.PictHeight && !c.MasterOpened) {
        std::string size;
        if (p.Exif.Kind == pkListEntry) {
            size = DFormat("[%d] Packed.", p.EntryCount);
        } else {
            // A movie whose dimensions are unknown shows no "0x0"; other kinds show their
            // dimensions as stored.
            if (!IsMovieKind(p.Exif.Kind) || (p.Exif.PixelWidth > 0 && p.Exif.PixelHeight > 0))
                size = std::to_string(p.Exif.PixelWidth) + "x" + std::to_string(p.Exif.PixelHeight);
            if (c.PictWidth > 100) size += CaptionFileSize(p.FileSize);
        }
        text += "\r" + size;
    }
    return text;
}

std::string GroupHeaderText(const std::string& caption, int count, bool folded, int foldedCount) {
    if (folded) return caption + " [" + std::to_string(foldedCount) + " Pictures Folded.]";
    return caption + " [" + std::to_string(count) + "]";
}
