// imgtool: picture information, resizing and conversion through the picture toolbox.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "MaskImage.h"

// The plug-in and RAW subcommands live in their own files.
int PluginsCommand(const std::vector<std::string>& args);
// These declarations must match the definitions in the other files exactly, since no header ties
// them together.
int RawCommand(const std::vector<std::string>& args);

namespace {

// Returns 2 so that callers can write "return Usage()"; Fail gives 1 in the same way.
int Usage() {
    std::fprintf(stderr,
                 "usage: imgtool info FILE...\n"
                 "       imgtool resize IN OUT --size WxH (--crop|--fit) [--quality Q] [--orient]\n"
                 "       imgtool convert IN OUT\n"
                 "       imgtool plugins DIR\n"
                 "       imgtool raw FILE (--thumb|--full|--info) [--out FILE] [--module DIR]\n");
    return 2;
}

int Fail(const std::string& msg) {
    std::fprintf(stderr, "imgtool: %s\n", msg.c_str());
    return 1;
}

// "cannot read picture FILE", with what stands there when it is not a file.
int CannotRead(const std::string& file) {
    // Called after a load has failed, only to word the message. When stat itself fails, as for a
    // missing file, the message carries no reason.
    struct stat st;
    std::string why;
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        why = S_ISDIR(st.st_mode) ? ": a folder, not a picture file" : ": not a regular file";
    return Fail("cannot read picture " + file + why);
}

// The description is looked up by the file's ending, not its contents; an ending that is not in
// the table gives "unknown".
std::string KindText(const std::string& file, const TPictInfo& info) {
    const TPictureFormats::TEntry* e = TPictureFormats::Default().Find(LowerExt(file));
    std::string name = e ? e->Description : "unknown";
    if (info.Exif.Kind == 3) name += ", EXIF";
    return name;
}

// Reads each file once: the picture object's graphic gives the depth and the 24-bit picture.
int Info(const std::vector<std::string>& files) {
    // A bad file sets the status to 1 and the loop goes on, so the other files are still listed. A
    // later good file does not set it back.
    int status = 0;
    for (const std::string& f : files) {
        std::unique_ptr<TDibBitmap> b;
        int depth = 0;
        std::string why;
        const std::string ext = LowerExt(f);
        if (ext == ".ico" || ext == ".htm" || ext == ".html") {
            // Icons show all their images side by side.
            b = LoadPictureFileBitmap(f);
            if (!b) {
                status = CannotRead(f);
                continue;
            }
        } else {
            // Caught here, file by file, because an exception that reached main would end the
            // whole list.
            try {
                TPicture pic;
                pic.LoadFromFile(f);
                // The depth is taken before the conversion to 24 bits, so an 8-bit bitmap is
                // reported as 8 and not 24.
                if (auto* d = dynamic_cast<const TDibBitmap*>(pic.Graphic())) depth = d->BitCount();
                // A picture with no area is not converted; b stays null and the file is reported
                // below as unreadable, without a reason.
                if (pic.Graphic()->Width() > 0 && pic.Graphic()->Height() > 0) b = GraphicToBitmap24(pic.Graphic());
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (!b) {
            status = Fail("cannot read picture " + f + (why.empty() ? "" : ": " + why));
            continue;
        }
        // Still 0 for the icon and page endings and for graphics that are not a TDibBitmap; these
        // report the depth of the loaded bitmap.
        if (!depth) depth = b->BitCount();
        TPictInfo info;
        // The kind found from the name goes in before the EXIF is read; KindText then uses
        // whatever kind stands in info afterwards.
        info.Exif.Kind = GetPictKindByName(f);
        ReadPictExif(f, info, true);
        std::printf("%s: %dx%d, %d bits, %s, orientation %d\n", f.c_str(), b->Width(), b->Height(), depth,
                    KindText(f, info).c_str(), info.Exif.Orientation);
    }
    return status;
}

std::unique_ptr<TDibBitmap> Load(const std::string& file, bool orient) {
    if (!orient) return LoadPictureFileBitmap(file);
    TPictInfo info;
    return LoadPictureByInfo(file, &info);
}

int Save(const TDibBitmap& b, const std::string& out, int quality) {
    // The saver may change the ending, as ".jpeg" becomes ".jpg", so the name it reports is
    // printed and not the one asked for.
    std::string written;
    if (!SaveBitmapByExt(&b, out, quality, false, 0, &written)) return Fail("cannot write " + out);
    std::printf("%s: %dx%d\n", written.c_str(), b.Width(), b.Height());
    return 0;
}

// IN and OUT are taken by position as the first two arguments, and options are looked for only
// after them. No picture is opened until all the options have passed.
int Resize(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage();
    int W = 0, H = 0, quality = 90, mode = -1;
    bool orient = false;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size" && i + 1 < args.size()) {
            // Both numbers must be there and lie in 1 to 65535. The index has already moved on to
            // the value, so the message shows the value and not the option.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &W, &H) != 2 || W <= 0 || H <= 0 || W > 65535 || H > 65535)
                return Fail("bad size " + args[i]);
        } else if (a == "--quality" && i + 1 < args.size()) {
            // atoi gives 0 for text that is not a number, and the range check then refuses it.
            quality = std::atoi(args[++i].c_str());
            if (quality < 1 || quality > 100) return Fail("quality must be 1 to 100");
        } else if (a == "--crop") {
            mode = 1;
        } else if (a == "--fit") {
            mode = 0;
        } else if (a == "--orient") {
            orient = true;
        } else {
            return Usage();
        }
    }
    // An accepted size is at least 1x1, so W of 0 means that --size was not given; mode -1
    // likewise means neither --crop nor --fit.
    if (!W || mode < 0) return Usage();
    std::unique_ptr<TDibBitmap> b = Load(args[0], orient);
    if (!b) return CannotRead(args[0]);
    std::unique_ptr<TDibBitmap> r = SizeBitmapCropOrFit(b.get(), W, H, mode == 1);
    if (!r) return Fail("cannot resize " + args[0]);
    return Save(*r, args[1], quality);
}

int Convert(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    std::unique_ptr<TDibBitmap> b = LoadPictureFileBitmap(args[0]);
    if (!b) return CannotRead(args[0]);
    // The same quality that Resize uses when none is given.
    return Save(*b, args[1], 90);
}

}  // namespace

int main(int argc, char** argv) {
    // Each command needs at least one argument after its name, so args is never empty below.
    if (argc < 3) return Usage();
    std::string cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    // PluginsCommand calls is_directory in the form that throws, so such an error also ends here
    // as an "imgtool: " message with status 1.
    try {
        if (cmd == "info") return Info(args);
        if (cmd == "resize") return Resize(args);
        if (cmd == "convert") return Convert(args);
        if (cmd == "plugins") return PluginsCommand(args);
        if (cmd == "raw") return RawCommand(args);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Usage();
}
