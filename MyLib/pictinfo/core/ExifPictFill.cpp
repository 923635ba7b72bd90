/*
 * Moves what the EXIF parser finds into picture records. The record's current kind decides whether
 * the file is parsed again, whether the thumbnail is copied and whether the edit mark is read. The
 * readers that take no context share one static ExifInfo, so they must not run on two threads at
 * once; ReadPictExifWith lets a thread bring its own.
 */
#include "pictinfo/core/ExifReader.h"

#include "pictinfo/core/PictInfoLine.h"

void FillPictInfoFromFile(const std::string& path, ExifInfo& c, TPictInfo& p, bool copyThumb, bool rereadExif) {
    bool allowMark = false, doThumb = false, doReread = false;
    uint8_t k = p.Exif.Kind;
    if (k == 0 || k == 1) {
        doThumb = true;
        allowMark = true;
        doReread = true;
    } else if (k == pkJpegExif) {
        doThumb = !p.HasThumb();
        allowMark = p.Exif.MarkerVersion != 0;
        // A record already known as this kind is parsed again only when its Detail is missing or
        // the caller insists.
        doReread = !p.Exif.Detail || rereadExif;
    } else {
        allowMark = true;
        if (k == pkUnknown) {
            doThumb = true;
            doReread = true;
        } else {
            doReread = rereadExif;
        }
    }
    doThumb = doThumb && copyThumb;
    if (doThumb || doReread) {
        bool withThumb = ParseExif(path, c);
        // A JPEG whose directories were read but which has no JPEG thumbnail still delivers its
        // shooting data; only the thumbnail copy below needs withThumb.
        if (withThumb || (doReread && c.DirsParsed)) {
            if (doReread) {
                TPictInfo src;
                src.Exif = c.Rec;
                CopyExifPart(src, p, true, true);
                p.ShotDate = c.ShotDate;
                p.FileDate = c.FileDate;
                if (c.FileSize > 0) p.FileSize = c.FileSize;
                if (allowMark) ReadEditMarkerInfo(p);
                if (p.Exif.Detail) p.Comment = p.Exif.Detail->UserComment;
            }
            if (doThumb && withThumb) {
                int64_t at = c.ThumbValue, n = c.Rec.ThumbLength;
                // The thumbnail offset counts from the TIFF header, which lies at buffer index 0,
                // so it serves as an index once the whole range is known to be inside the loaded
                // data.
                if (at >= 0 && n > 0 && at + n <= c.DataLength) {
                    p.Thumb.assign(c.Buffer.begin() + at, c.Buffer.begin() + at + n);
                    p.ThumbSize = uint32_t(n);
                }
            }
            p.Exif.Kind = c.Rec.Kind;
        } else {
            p.Exif.ReadError = c.Rec.ReadError;
            p.ShotDate = c.ShotDate;
            p.FileDate = c.FileDate;
            if (c.FileSize > 0) p.FileSize = c.FileSize;
            p.Exif.Kind = c.Rec.Kind;
        }
    }
    p.InfoRead = 1;
}

namespace {
ExifInfo& GuiContext() {
    static ExifInfo c = NewExifInfo();
    return c;
}
}  // namespace

void ReadPictInfoIfMissing(const std::string& path, TPictInfo& p) {
    uint8_t k = p.Exif.Kind;
    // Leaves early only if both dates and the size are nonzero, the kind is settled and a
    // pkJpegExif record has its Detail.
    if (p.ShotDate && p.FileDate && p.FileSize && k != 0 && k != 1 && (p.Exif.Detail || k != pkJpegExif)) return;
    ExifInfo& c = GuiContext();
    ClearExifInfo(c);
    FillPictInfoFromFile(path, c, p, true, false);
}

void ReadPictExifWith(ExifInfo& c, const std::string& path, TPictInfo& p, bool force, bool copyThumb) {
    uint8_t k = p.Exif.Kind;
    if (force || k == 0 || k == 1 || k == pkUnknown) {
        ClearExifInfo(c);
        FillPictInfoFromFile(path, c, p, copyThumb, force);
    }
    // Set even when the record was left alone, so GetPictExifText does not ask for it again.
    p.InfoRead = 1;
}

void ReadPictExif(const std::string& path, TPictInfo& p, bool force) {
    ReadPictExifWith(GuiContext(), path, p, force, true);
}

void ReadPictExifOptThumb(const std::string& path, TPictInfo& p, bool force, bool copyThumb) {
    ReadPictExifWith(GuiContext(), path, p, force, copyThumb);
}

std::vector<uint8_t> LoadExifThumbnailBlock(const std::string& path) {
    ExifInfo c;
    AllocExifInfo(c);
    if (!ParseExif(path, c)) return {};
    int64_t at = c.ThumbValue, n = c.Rec.ThumbLength;
    if (at < 0 || n <= 0 || at + n > c.DataLength) return {};
    return std::vector<uint8_t>(c.Buffer.begin() + at, c.Buffer.begin() + at + n);
}

void ReadEditMarkerInfo(TPictInfo& p) {
    if (!p.Exif.Detail) return;
    std::string before, data;
    int minor = 0, major = -1;
    ParseEditMarker(p.Exif.Detail->MarkerNote, before, data, minor, major);
    if (!data.empty()) ApplyEditMarkerData(p, data);
}
