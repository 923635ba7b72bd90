// The movie build: two frames (preloader, gallery), pictures and music, the compiled script, the save.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "ASCompiler/CompileContext.h"
#include "base/core/AtomicFile.h"
#include "base/core/FileOps.h"
#include "base/core/Numbers.h"
#include "base/core/PathGuard.h"
#include "base/core/Paths.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "gallery/MoviePictures.h"
#include "gallery/PhotoInfo.h"
#include "pictinfo/core/PictInfo.h"
#include "swf/BitsEngine.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"
#include "swf/FlashSound.h"
#include "swf/FlashText.h"
#include "swf/SoundFileReaders.h"

namespace fs = std::filesystem;

namespace {

// Frame 1: checks on every frame until the movie is loaded and the gallery frame is reached.
const char* const LoaderScript =
    "Stage.scaleMode = \"noScale\";\n"
    "stop();\n"
    "var FTotalBytes:Number = this.getBytesTotal();\n"
    "var FLoadedPct:Number = 0;\n"
    "onEnterFrame = function () {\n"
    "    FLoadedPct = Math.round(100 * _root.getBytesLoaded() / FTotalBytes);\n"
    "    if (FLoadedPct >= 100) {\n"
    "        nextFrame();\n"
    "        if (_root._currentframe > 1) {\n"
    "            delete onEnterFrame;\n"
    "            InitProg._visible = false;\n"
    "        }\n"
    "    }\n"
    "    InitProg.bar._xscale = FLoadedPct;\n"
    "};\n";

// The formats an event sound carries; anything else would be written as noise or nothing.
bool IsCarriedSound(const std::string& fileName) {
    TWaveReader r(fileName);
    const uint16_t f = r.FormatCode;
    return r.HasData() && r.SampleRate != 0 && (f == 1 || f == 2 || f == 0x55 || f == 0x150);
}

// While the pictures go into the movie, messages go through after the first and the last
// picture and at most every 20 ms between: after each of a hundred pictures the window would be
// drawn a hundred times.
class TPumpNowAndThen {
public:
    explicit TPumpNowAndThen(size_t count) : FCount(count) {}
    // After picture i (from 0).
    bool Due(size_t i) {
        const auto now = std::chrono::steady_clock::now();
        if (i != 0 && i + 1 < FCount && now - FLast < std::chrono::milliseconds(20)) return false;
        FLast = now;
        return true;
    }

private:
    size_t FCount;
    std::chrono::steady_clock::time_point FLast;
};

void Note(TFlashMovie& movie, const std::string& text) {
    const std::string line = text + "\n";
    movie.MessageStream().SetPosition(movie.MessageStream().Size());
    movie.MessageStream().Write(line.data(), line.size());
}

}  // namespace

bool TFlashFrame::MakeFlash() {
    ErrorCode = 0;
    ErrorText.clear();
    BuildNotes.clear();
    BigExitOn = false;
    PopIdWd = PopMenuWd = PopMenuMaskedWd = NumberMenuCount = 0;
    Busy = true;
    bool result = false;
    std::unique_ptr<TFlashMovie> movie;
    StartPlayerCopy();
    try {
        LoadPhotoInfo();
        NumMenuFlags = FlashHeader.UseNumHeader;
        if (static_cast<size_t>(FlashHeader.COLNUM) * FlashHeader.ROWNUM >= OrgNameLS.size()) NumMenuFlags = 0;
        LayoutMovie();
        movie = std::make_unique<TFlashMovie>(0, 0, Layout.Width, Layout.Height, FSWFPS, true);
        movie->SetCompileContextFactory([](TFlashMovie* m) -> std::unique_ptr<TBaseCompileContext> {
            return std::make_unique<TCompileContext>(m);
        });
        movie->SetCompressed(true);
        movie->SetVersion(8);
        if (ProtectOn) movie->SetPassword(ProtectPasswd);
        movie->BackgroundColor().SetRGB(ColorToSWFRGBA(FlashHeader.ColorStage, 255));
        AddMovieFonts(*movie);
        TGalleryStage stage(*this, *movie);

        stage.AddPreloader();
        if (!movie->FrameActions().CompileText(LoaderScript)) Fail(feScriptFailed, movie->MessageText());
        movie->ShowFrame();

        const bool only = SWFStyle == TSWFStyle::CSTHUMB_ONLY;
        if (only) {
            stage.AddThumbnailBand();
        } else if (ThumbOnTop) {
            stage.AddPhotoBase();
            stage.AddThumbnailBand();
        } else {
            stage.AddThumbnailBand();
            stage.AddPhotoBase();
        }
        if (!only) {
            const bool big = InSet(FlashHeader.ImgCTRLSet, SIM_BIGCTRL), bar = InSet(FlashHeader.ImgCTRLSet, SIM_VCTRL);
            if (big) stage.AddBigButtons();
            if (bar) stage.AddControllerBar();
            if (!big && !bar && SWFStyle == TSWFStyle::CSTHUMB_BACK) stage.AddBigExit();
        }
        if (FlashHeader.SWFTitleOn) stage.AddTitle();
        stage.AddImageProgress();
        if (CreditON && !Credit.empty()) stage.AddCredit();
        stage.MakeCommonMask();
        stage.MakeShapeMasks();
        if (!only) stage.AddMemoBox();
        stage.AddHintBox();

        // A picture that cannot be copied or music that did not make it fails the build before the
        // movie is written, so the previous movie and page stay as they were.
        bool complete = FlashHeader.ImageSavedInSWF ? EmbedPictures(*movie) : CopyPictures();
        if (complete && !only && FlashHeader.MusicOn)
            complete = FlashHeader.SoundSavedInSWF ? EmbedMusic(*movie) : CopyMusic();
        if (complete) {
            CompileMovieScript(*movie);
            movie->ShowFrame();
            const bool saved = SaveMovie(*movie);
            if (saved) MakeHtml();
            if (saved && ExecSWFOnMake && OnOpenMovie) OnOpenMovie(this, SWFFileName);
            result = saved && ErrorCode == 0;
        }
    } catch (const std::exception& e) {
        Fail(feWriteFailed, SWFFileName + ": " + e.what());
        result = false;
    }
    // A build that ended before its page lets the copy finish all the same.
    if (FPlayerCopy.valid()) FPlayerCopy.wait();
    FPlayerCopy = {};
    OrgNameLS.clear();
    ImgNameLS.clear();
    PhotoExifLS.clear();
    MusicLS.clear();
    TextFont = MovieFont = TitleFont = MemoFont = nullptr;
    TickSound = nullptr;
    Busy = false;
    return result;
}

void TFlashFrame::AddMovieFonts(TFlashMovie& movie) {
    TextFont = movie.AddFont(Font.Name, Font.Bold, Font.Italic, Font.Size);
    MovieFont = movie.AddFont(Font.Name, Font.Bold, Font.Italic, Font.Size);
    TitleFont = movie.AddFont(FontHeader.Name, FontHeader.Bold, FontHeader.Italic, TitleFontSize());
    MemoFont = movie.AddFont(FontMemo.Name, FontMemo.Bold, FontMemo.Italic, FontMemo.Size);
    TickSound = nullptr;
    std::error_code ec;
    const std::string tick = RscFolder + TickSndFile;
    if (!TickSndFile.empty() && fs::is_regular_file(tick, ec)) {
        TickSound = movie.AddSound(tick);
        if (TickSound) movie.ExportAssets("SWFTICK_1", TickSound->GetCharacterId());
    }
}

bool TFlashFrame::EmbedPictures(TFlashMovie& movie) {
    TGalleryStage stage(*this, movie);
    const bool only = SWFStyle == TSWFStyle::CSTHUMB_ONLY;
    const std::string cache = FlashHeader.CacheFolder();
    TPumpNowAndThen pump(ImgNameLS.size());
    for (size_t i = 0; i < ImgNameLS.size(); ++i) {
        if (OnFlashSaveImage) OnFlashSaveImage(this, static_cast<int>(i + 1), FlashHeader.ImgNum);
        if (pump.Due(i)) ProcessMessages();
        const std::string n = std::to_string(i);
        int w = 0, h = 0;
        const std::string thumb = cache + "thumb/" + ImgNameLS[i];
        // A picture that cannot be added ends the embedding; the movie is still made without it.
        TFlashImage* t = AddPictureFile(movie, thumb, w, h);
        if (!t) break;
        movie.ExportAssets("LnkThumb" + n, stage.AddPictureSprite(t, true)->GetCharacterId());
        if (only) continue;
        const std::string photo = cache + "photo/" + ImgNameLS[i];
        TFlashImage* p = AddPictureFile(movie, photo, w, h);
        if (!p) break;
        movie.ExportAssets("LnkPhoto" + n, stage.AddPictureSprite(p, false)->GetCharacterId());
    }
    return true;
}

bool TFlashFrame::CopyPictures() {
    const std::string out = FlashHeader.ImageFolder(), cache = FlashHeader.CacheFolder();
    const bool thumbs = ShowsThumbnails(), photos = SWFStyle != TSWFStyle::CSTHUMB_ONLY;
    // A folder that links out of the movie's folder would have others' files overwritten.
    for (auto [on, sub] : {std::pair<bool, const char*>{thumbs, "thumb/"}, {photos, "photo/"}}) {
        const std::string dir = out + sub;
        if (on && (!ForceFolder(dir) || (!out.empty() && !LiesInsideFolder(dir, out))))
            return Fail(feFolder, dir), false;
    }
    TPumpNowAndThen pump(ImgNameLS.size());
    for (size_t i = 0; i < ImgNameLS.size(); ++i) {
        if (OnFlashSaveImage) OnFlashSaveImage(this, static_cast<int>(i + 1), FlashHeader.ImgNum);
        if (pump.Due(i)) ProcessMessages();
        for (auto [on, sub] : {std::pair<bool, const char*>{thumbs, "thumb/"}, {photos, "photo/"}}) {
            if (!on) continue;
            const std::string target = out + sub + ImgNameLS[i];
            if (!CopyFileKeepTimes(cache + sub + ImgNameLS[i], target)) {
                Fail(feWriteFailed, target);
                return false;
            }
        }
    }
    return true;
}

bool TFlashFrame::EmbedMusic(TFlashMovie& movie) {
    for (size_t i = 0; i < MusicLS.size(); ++i) {
        const size_t before = movie.MessageText().size();
        TFlashSound* sound = nullptr;
        std::string why;
        try {
            if (IsCarriedSound(MusicLS[i])) sound = movie.AddSound(MusicLS[i]);
            else why = "not a PCM, ADPCM or MP3 sound";
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (sound) {
            movie.ExportAssets("SWFMusic" + std::to_string(i), sound->GetCharacterId());
            continue;
        }
        // A refused file is left out and its name stays in the script's list; the movie's own words
        // on it, else ours, go to the movie's messages and to the build's notes.
        std::string note = movie.MessageText().substr(before);
        while (!note.empty() && (note.back() == '\n' || note.back() == '\r')) note.pop_back();
        if (note.empty()) {
            note = MusicLS[i] + ": " + (why.empty() ? "cannot be embedded" : why);
            Note(movie, note);
        }
        BuildNotes.push_back(note);
    }
    return true;
}

bool TFlashFrame::CopyMusic() {
    if (MusicLS.empty()) return true;
    const std::string dir = FlashHeader.ImageFolder() + "music/";
    if (!ForceFolder(dir)) return Fail(feFolder, dir), false;
    const std::vector<std::string> names = MusicCopyNames();
    for (size_t i = 0; i < MusicLS.size(); ++i) {
        const std::string target = dir + names[i];
        if (!CopyFileKeepTimes(MusicLS[i], target)) {
            Fail(feWriteFailed, target);
            return false;
        }
    }
    return true;
}

std::vector<std::string> TFlashFrame::MusicCopyNames() const {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& f : MusicLS) {
        const std::string name = ExtractFileName(f), stem = FileStem(name), ext = name.substr(stem.size());
        std::string unique = name;
        for (int n = 2; !taken.insert(unique).second; ++n) unique = stem + "_" + std::to_string(n) + ext;
        names.push_back(unique);
    }
    return names;
}

bool TFlashFrame::SaveMovie(TFlashMovie& movie) {
    // The stream's save writes a temporary file and renames it: a failed save keeps the old movie.
    // A movie write that was killed left its temporary file beside the movie: it goes first.
    const std::string folder = std::filesystem::path(SWFFileName).parent_path().string();
    RemoveLeftOverWrites(folder.empty() ? "." : folder);
    try {
        movie.MakeStream();
        movie.SaveToFile(SWFFileName);
    } catch (const std::exception& e) {
        Fail(feWriteFailed, SWFFileName);
        return false;
    }
    return true;
}
