// gallerytool build (--pictures DIR | --album FILE.jpe) --out DIR [--pref FILE.pref] [--cache DIR] [--embed]
//                   [--music FILE]... [--template]
// Makes a gallery the way the main window does: options from a project's .pref through the
// window's own mapping (its defaults where it has no value, or without one), the resize pass, the movie with its page, and the
// trust-file entry. --pictures reads the folder's pictures as the folder list's scan does (kinds,
// dates, EXIF with the orientation and the caption texts). --music adds a piece to the music list
// (played when the .pref's MusicON is on); --template builds it as a theme sample.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "app/core/FlashParams.h"
#include "app/core/TovFolders.h"
#include "app/core/TovSettings.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/core/UserFolders.h"
#include "gallery/GalleryPage.h"
#include "gallery/BuildMessages.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "base/core/FileTimes.h"
#include "imaging/core/Colors.h"
#include "imaging/core/TextPainter.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/PictInfo.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: gallerytool build (--pictures DIR | --album FILE.jpe) --out DIR [--pref FILE.pref] "
                 "[--cache DIR] [--embed] [--music FILE]... [--template]\n");
    return 2;
}

// The window's settings from a .pref: read as its settings file (the [System] and common options)
// and as the project's .pref, so a theme's title is made readable as the window makes it. Without
// a .pref every value takes its default.
void ReadToolSettings(TTovSettings& settings, const std::string& pref) {
    settings.Folders.SettingsFile = pref;
    settings.Folders.MusicListFile.clear();
    settings.Folders.MusicFolder.clear();
    settings.ReadSettings(false);
    settings.ReadPrefFile(pref, pmProject);
}

// The folder's pictures as the folder list's scan reads them: a record per file of a picture kind with
// its size, date and kind; then EXIF (orientation, dates, camera and shooting texts) for the JPEG
// files, the creation date for the others.
std::unique_ptr<TPIOTBL> FolderList(const std::string& folder) {
    auto t = std::make_unique<TPIOTBL>();
    std::vector<std::string> exts;
    for (const std::string& e : KnownPictExtensions())
        if (!IsMovieKind(GetPictKindByExt(e))) exts.push_back(e);
    ScanFolder(*t, IncludeTrailingPathDelimiter(folder), exts, 1);
    ExifInfo c;
    AllocExifInfo(c);
    for (auto& p : t->Picts) {
        const std::string path = GetPictFullPath(*t, *p);
        if (p->Exif.Kind == pkJpegUnread) ReadPictExifWith(c, path, *p, true, false);
        else p->ShotDate = GetFileCreationDate(path);
    }
    return t;
}

// A file argument that names a folder, a device or nothing.
int FileRefused(const std::string& path, const char* what) {
    const std::string reason = NotAFileReason(path);
    std::fprintf(
        stderr, "gallerytool: %s: %s\n", path.c_str(),
        reason.empty() ? ("no such " + std::string(what)).c_str() : (reason + " given as the " + what).c_str());
    return 1;
}

// The code with the builder's words beside it; an empty list names the folder it came from.
void PrintBuildError(const TFlashFrame& f, const std::string& pictures) {
    std::string message = BuildErrorMessage(f.ErrorCode, f.ErrorText);
    std::error_code ec;
    if (f.ErrorCode == feNoPictures && !pictures.empty())
        message +=
            fs::is_directory(pictures, ec) ? ": folder " + pictures + " holds no pictures" : ": no folder " + pictures;
    std::fprintf(stderr, "gallerytool: error %d: %s\n", f.ErrorCode, message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "build") != 0) return Usage();
    std::string pictures, album, out, pref, cache;
    std::vector<std::string> music;
    bool embed = false, templ = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--pictures"       ? !value(pictures)
                : a == "--album"    ? !value(album)
                : a == "--out"      ? !value(out)
                : a == "--pref"     ? !value(pref)
                : a == "--cache"    ? !value(cache)
                : a == "--music"    ? !value(music.emplace_back())
                : a == "--embed"    ? (embed = true, false)
                : a == "--template" ? (templ = true, false)
                                    : true)
            return Usage();
    }
    if (out.empty() || pictures.empty() == album.empty()) return Usage();
    for (const std::string& m : music)
        if (!fs::is_regular_file(m)) return FileRefused(m, "music file");
    out = IncludeTrailingPathDelimiter(fs::absolute(out).lexically_normal().string());
    if (cache.empty()) cache = out + "_cache/";

    std::unique_ptr<TPIOTBL> list;
    std::unique_ptr<TPicLS> doc;
    if (!pictures.empty()) {
        list = FolderList(pictures);
    } else {
        if (!fs::is_regular_file(album)) return FileRefused(album, "album file");
        doc = std::make_unique<TPicLS>();
        std::string error;
        if (!ReadListFile(*doc, album, &error)) {
            std::fprintf(stderr, "gallerytool: %s: %s\n", album.c_str(), error.c_str());
            return 1;
        }
    }
    TPIOTBL* table = list ? list.get() : &doc->Table;

    TFlashFrame f;
    if (!pref.empty() && !fs::is_regular_file(pref)) return FileRefused(pref, ".pref file");
    TMessageTable messages;
    const std::string data = GetProgramDataFolder();
    TTovSettings settings(TTovFolders::Below(data, out, out, out, out), messages);
    ReadToolSettings(settings, pref);
    // The program's data folder gives the framework, the page and the click sound; without one the
    // carried copies serve.
    if (!data.empty()) SetBuilderFolders(data, settings.Form, f);
    TMovieFormValues form = ProjectFormValues(settings.Tov, settings.Project);
    form.CacheFolder = cache;
    form.ImgNum = static_cast<int>(table->Picts.size());
    SetFlashParams(settings.Tov, settings.Project, form, f);
    if (!settings.Project.MusicON) music.clear();
    if (embed) f.FlashHeader.ImageSavedInSWF = true;
    f.IsTemplate = templ;
    f.FlashHeader.SetImageFolder(out);
    f.SWFFileName = out + "Flash.swf";
    TNeoASPack pack;
    f.ASPack = &pack;
    // The movie's script classes are unpacked (each file flushed to disk) and the font list is loaded
    // while the pictures are made.
    std::future<void> classes = std::async(std::launch::async, [&f, &cache] {
        f.ExtractClassPath(cache, false);
        PrepareInstalledFaces();
    });
    f.SetSecurityFile(UserTrustFile());
    f.SetMusicList(&music);
    f.SetPictureList(table);
    f.OnResizeImage = [](TFlashFrame*, int ct, int total, const TDibBitmap*, const TDibBitmap*, bool&) {
        std::printf("picture %d/%d\n", ct, total);
        std::fflush(stdout);
    };
    bool ok = f.ResizePictures(false, 0);
    classes.get();
    if (ok) {
        ok = f.MakeFlash();
        if (ok) f.AddToTrustFile(f.SWFFileName);
    }
    // What the movie was made without (music it cannot carry): the movie is made all the same.
    for (const std::string& note : f.BuildNotes) std::fprintf(stderr, "gallerytool: note: %s\n", note.c_str());
    std::printf("decoded %d\n", f.DecodeCount);
    if (f.ErrorCode != 0) PrintBuildError(f, pictures);
    else std::printf("%s\n", f.SWFFileName.c_str());
    return f.ErrorCode;
}
