/*
 * Patches the two orientation bytes of a JPEG in place, at the spot ParseExif located, and
 * refreshes the change date if its entry has room. Nothing is written unless an orientation entry
 * exists and either force is set or the marker, kind and drive tests all pass.
 */
#include "pictinfo/core/ExifReader.h"

#include <cstdio>
#include <fstream>

#include "base/core/Drives.h"

int WriteExifOrientation(const std::string& path, ExifInfo& c, int value, bool force) {
    if (c.Buffer.empty()) AllocExifInfo(c);
    ParseExif(path, c);
    if (c.OrientValueAt < 0) return 0;
    bool allowed = force || (c.Rec.MarkerVersion != 0 && c.Rec.Kind == pkJpegExif && !IsOnRemovableDrive(path));
    if (!allowed) return 0;
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) return 0;
    uint8_t v[2];
    if (c.BigEndian) {
        v[0] = uint8_t(value >> 8);
        v[1] = uint8_t(value);
    } else {
        v[0] = uint8_t(value);
        v[1] = uint8_t(value >> 8);
    }
    // Entry positions count from the TIFF header, so TiffStart turns them into file positions: 12
    // plus an OrientValueAt of 18 writes at byte 30.
    f.seekp(int64_t(c.TiffStart) + c.OrientValueAt);
    f.write(reinterpret_cast<const char*>(v), 2);
    f.flush();
    if (!f) return 0;
    // The date goes only into an ASCII entry that holds 19 characters and the NUL.
    if (c.ModDateAt >= 0 && c.ModDateType == 2 && c.ModDateCount >= 20 && c.ModDateAt + 20 <= c.DataLength) {
        std::string t = FormatExifDate(PlNow());
        t.resize(20, '\0');
        f.seekp(int64_t(c.TiffStart) + c.ModDateAt);
        f.write(t.data(), 20);
        f.flush();
    }
    return 1;
}

std::string FormatExifDate(const TPlDate& d) {
    char b[40];
    std::snprintf(b, sizeof b, "%.4d:%.2d:%.2d %.2d:%.2d:%.2d", d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second);
    return b;
}
