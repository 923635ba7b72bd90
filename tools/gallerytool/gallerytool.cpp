// gallerytool build (--pictures DIR | --album FILE.jpe) --out DIR [--pref FILE.pref] [--cache DIR] [--embed]
//                   [--music FILE]... [--template]
// Makes a gallery the way the main window does: options from a project's .pref (the main window's
// defaults where it has no value, or without one), the resize pass, the movie with its page, and the
// trust-file entry. --pictures reads the folder's pictures as the folder list's scan does (kinds,
// dates, EXIF with the orientation and the caption texts). --music adds a piece to the music list
// (played when the .pref's MusicON is on); --template builds it as a theme sample.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/core/UserFolders.h"
#include "gallery/GalleryPage.h"
#include "gallery/BuildMessages.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "base/core/FileTimes.h"
#include "imaging/core/Colors.h"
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

// Colour text of a setting: six hex digits, red first; black for anything shorter.
uint32_t ColorSetting(const TMacIni& ini, const std::string& section, const std::string& key, const char* def) {
    try {
        return HexToColor(ini.ReadString(section, key, def));
    } catch (const std::exception&) {
        return HexToColor(def);
    }
}

// The title font: the project's font text, else the standard title font.
void SetTitleFont(TFlashFrame& f, const std::string& text) {
    TFontSpec font;
    try {
        TextToFont(text, font);
    } catch (const std::exception&) {
        TextToFont("", font);
    }
    f.FontHeader = TFrameFont{font.Name, font.Size, font.Style.Contains(fsBold), font.Style.Contains(fsItalic),
                              static_cast<uint32_t>(font.Color)};
    f.FlashHeader.ColorText = static_cast<uint32_t>(font.Color);
}

// The standard title font of the settings.
const char* const StdFontAttr = "20|0|FFFFFF|ＭＳ Ｐゴシック";

void SetBit(uint16_t& set, int bit, bool on) { on ? Include(set, bit) : Exclude(set, bit); }
void SetBit8(uint8_t& set, int bit, bool on) { on ? Include(set, bit) : Exclude(set, bit); }

// The main window's copy of the project and common settings into the builder.
void SetFlashParams(TFlashFrame& f, const TMacIni& ini) {
    const std::string F = "Flash", C = "ComPref";
    TFlashHeader& h = f.FlashHeader;
    f.FadeSpeed = FadeSpeedRange.Clamp(ini.ReadInteger(F, "FadeSpeed", 10));
    f.EigoOn = true;
    f.CreditON = ini.ReadBool(C, "CreditOn", false);
    f.Credit = ini.ReadString(C, "Credit", "");
    f.CreditURL = ini.ReadString(C, "CreditURL", "");
    f.SetSWFPS(FrameRateRange.Clamp(ini.ReadInteger(C, "FrameRate", 30)));
    f.ThumbOnTop = ini.ReadBool(C, "ThumbOnTop", false);
    f.FileNameOnCmt = ini.ReadBool(C, "FileNameOnCmt", true);
    f.ResizeHeader.Quality = static_cast<uint8_t>(QualityRange.Clamp(ini.ReadInteger("System", "ImageQuality", 60)));
    SetTitleFont(f, ini.ReadString(F, "TitleFontAttr", StdFontAttr));
    h.SWFTitle = ClampTitle(ini.ReadString(F, "FlashTitle", "Photo Gallery"));
    h.SWFTitleOn = ini.ReadBool(F, "FlashTitleOn", true);
    f.SetSWFStyleById(ini.ReadInteger(F, "SWFStyleById", 4));
    h.ROWNUM = ColRowRange.Clamp(ini.ReadInteger(F, "ROWNUM", 3));
    h.COLNUM = ColRowRange.Clamp(ini.ReadInteger(F, "COLNUM", 4));
    h.PhotoWd = PhotoSizeRange.Clamp(ini.ReadInteger(F, "PhotoWd", 640));
    h.PhotoHt = PhotoSizeRange.Clamp(ini.ReadInteger(F, "PhotoHt", 480));
    h.ThumbWd = ThumbSizeRange.Clamp(ini.ReadInteger(F, "ThumbWd", 160));
    h.ThumbHt = ThumbSizeRange.Clamp(ini.ReadInteger(F, "ThumbHt", 120));
    h.ThumbStyle = ThumbStyleRange.Clamp(ini.ReadInteger(F, "ThumbStyle", 5));
    int effect = SlideEffectRange.Clamp(ini.ReadInteger(F, "SlideEffect", 7));
    h.EffectNo = effect == 7 ? 99 : effect;
    h.NoScaled = !ini.ReadBool(F, "ShowAll", true);
    f.ResizeHeader.OverFitPhoto = ini.ReadBool(F, "OverFitPhoto", false);
    h.ColorStage = ColorSetting(ini, F, "ColorStage", "FFFFFF");
    h.ColorShadow = ColorSetting(ini, F, "ColorShadow", "000000");
    h.ColorNumMenu = ColorSetting(ini, F, "ColorNumMenu", "000000");
    h.MusicOn = ini.ReadBool(F, "MusicON", true);
    h.SlidePlayOn = ini.ReadBool(F, "AutoPlay", false);
    h.SlideIntervalTime = (SlideIntervalRange.Clamp(ini.ReadInteger(F, "SlideIntervalTime", 2)) + 1) * 1000;
    h.ImageSavedInSWF = ini.ReadBool(C, "ImageSavedInSWF", true);
    h.SoundSavedInSWF = ini.ReadBool(C, "SoundSavedInSWF", true);
    h.ThumbSeqBtn = ini.ReadBool(C, "ThumbSeqBtn", false);
    h.VInfoOn = ini.ReadBool(C, "VInfoOn", true);
    h.FramedThumb = ini.ReadBool(C, "FrameThumb", true);
    h.ThumbBrightOn = ini.ReadBool(C, "ThumbBrightOn", true);
    h.ThumbScaleOn = ini.ReadBool(C, "ThumbZoomOn", true);
    h.ThumbSliderOn = ini.ReadBool(C, "ThumbSliderOn", true);
    SetBit8(h.ImgCTRLSet, SIM_VCTRL, ini.ReadBool(C, "ImgCtrlOn", true));
    SetBit8(h.ImgCTRLSet, SIM_BIGCTRL, ini.ReadBool(C, "BigCtrlOn", true));
    h.VCTRLPosType = ini.ReadBool(C, "UseVCTRLBot", false) ? TVCTRLPOSTYPE::CVCTR_BOTIMG : TVCTRLPOSTYPE::CVCTRL_UNDERIMG;
    h.UseNumHeader = ini.ReadBool(C, "UseNumMenu", true)
                         ? (1 << CSN_THUMBNUM) | (1 << CSN_IMGNUM)
                         : (1 << CSN_THUMBHEAD) | (1 << CSN_IMGNUM) | (1 << CSN_SLIMBOT);
    SetBit(h.VCTRLSet, SVBT_MUSIC, h.MusicOn);
    SetBit(h.VCTRLSet, SVBT_OPEN, ini.ReadBool(C, "LinkToOriginal", false));
    SetBit(h.VCTRLSet, SVBT_INFO, ini.ReadBool(C, "UseInfoBtn", true));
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
    std::fprintf(stderr, "gallerytool: %s: %s\n", path.c_str(),
                 reason.empty() ? ("no such " + std::string(what)).c_str()
                                : (reason + " given as the " + what).c_str());
    return 1;
}

// The code with the builder's words beside it; an empty list names the folder it came from.
void PrintBuildError(const TFlashFrame& f, const std::string& pictures) {
    std::string message = BuildErrorMessage(f.ErrorCode, f.ErrorText);
    std::error_code ec;
    if (f.ErrorCode == feNoPictures && !pictures.empty())
        message += fs::is_directory(pictures, ec) ? ": folder " + pictures + " holds no pictures"
                                                  : ": no folder " + pictures;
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
        if (a == "--pictures"   ? !value(pictures)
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
    {
        TMacIni ini(pref);  // without a .pref every setting takes its default
        SetFlashParams(f, ini);
    }
    if (embed) f.FlashHeader.ImageSavedInSWF = true;
    f.IsTemplate = templ;
    f.FlashHeader.SetImageFolder(out);
    f.FlashHeader.SetCacheFolder(cache);
    f.SWFFileName = out + "Flash.swf";
    f.ActionScript = LoadResourceLines("FRAMEWORK_AS");
    f.UrlLS = LoadResourceLines("SWFURL_E");
    if (!GetProgramDataFolder().empty()) f.PlayerSourceFolder = GetProgramDataFolder() + "emulator/";
    TNeoASPack pack;
    f.ASPack = &pack;
    f.ExtractClassPath(cache, false);
    f.SetSecurityFile(UserTrustFile());
    f.SetMusicList(&music);
    f.SetPictureList(table);
    f.OnResizeImage = [](TFlashFrame*, int ct, int total, const TDibBitmap*, const TDibBitmap*, bool&) {
        std::printf("picture %d/%d\n", ct, total);
        std::fflush(stdout);
    };
    bool ok = f.ResizePictures(false, 0);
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
