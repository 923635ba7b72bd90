#pragma once
// The gallery builder component: options, events, error state and the entry points of the
// resize pass, the movie build, the page and the trust file.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "gallery/FlashOptions.h"
#include "gallery/GalleryLayout.h"
#include "picturelist/core/PictListTypes.h"
#include "pictureview/core/PictureFor.h"

class TDibBitmap;
class TFlashFont;
class TFlashMovie;
class TFlashSound;
class TNeoASPack;

// Result codes of the passes.
enum : int {
    feNone = 0,
    feStopped = 1,
    feNoPictures = 10,
    feFileMissing = 11,
    fePictureUnreadable = 12,
    feFolder = 13,
    feWriteFailed = 14,
    feScriptFailed = 15,
};

class TFlashFrame;
struct TResizeRun;
struct TResizeRunEnd {
    void operator()(TResizeRun* run) const;
};

// A copy of the page's player files: false with the file that could not be written.
struct TPlayerCopyResult {
    bool Ok = true;
    std::string Failed;
};

// Events of the builder. After each picture of the resize pass (the new photo and thumbnail, nil
// when not made anew; setting AStop stops the pass):
using TOnFlashResizeImg = std::function<void(TFlashFrame* sender, int ct, int total, const TDibBitmap* obmp,
                                             const TDibBitmap* tbmp, bool& AStop)>;
// Before a picture's files are named; a changed OutDir stays for the following pictures.
using TOnFlashGetOutName =
    std::function<void(TFlashFrame* sender, TPictInfo& pinfo, int id, std::string& OutDir, std::string& OutName)>;
// Loads a picture for the resize pass.
using TOnFlashLoadImage = std::function<void(TFlashFrame* sender, const std::string& fileName, TPictInfo& pinfo, int id,
                                             std::unique_ptr<TDibBitmap>& bmp)>;
// Before each picture is embedded or copied.
using TOnFlashSaveImage = std::function<void(TFlashFrame* sender, int ct, int total)>;

class TFlashFrame {
public:
    TFlashFrame();
    ~TFlashFrame();
    TFlashFrame(const TFlashFrame&) = delete;
    TFlashFrame& operator=(const TFlashFrame&) = delete;

    // Events; the first argument is the sender.
    TOnFlashResizeImg OnResizeImage;
    TOnFlashGetOutName OnGetOutName;
    // Runs on the resize pass's workers, several at once, with the worker's own copy of the
    // record; a bitmap left nil is loaded by the builder.
    TOnFlashLoadImage OnFlashLoadImage;
    // The RAW decoder the resize pass loads through (the picture editor's canvas has one); it runs on
    // the pass's workers, several at once. Nil: RAW pictures cannot be read.
    TRawPictLoader RawLoader;
    TOnFlashSaveImage OnFlashSaveImage;
    // With ExecSWFOnMake, called with the saved movie's path at the end of a build, and after each
    // test movie (the app opens it with the desktop's handler).
    std::function<void(TFlashFrame*, const std::string& fileName)> OnOpenMovie;
    // Lets pending events through during the long passes; guarded against re-entry.
    std::function<void()> OnProcessMessages;

    // Published options.
    std::vector<std::string> ActionScript;
    std::vector<std::string> UrlLS;
    bool SaveTmpScript = false;
    int StageWidth = 1340, StageHeight = 640;
    std::string SWFFileName = "flash.swf";
    std::string RscFolder;
    // The Flash emulator's files, copied beside the page ("" leaves the page without them).
    std::string PlayerSourceFolder;
    std::string ClassPath;
    TFrameFont Font{"Century Gothic", 12, false, false, 0};
    TFrameFont FontHeader{"Rage Italic LET", 28, false, false, 0xFFFFFF};
    TFrameFont FontMemo{"ＭＳ ゴシック", 10, false, false, 0xFFFFFF};
    TFlashHeader FlashHeader;
    TResizeHeader ResizeHeader;
    bool ExecSWFOnMake = false;
    bool MaskMainArea = false;
    bool ThumbOnTop = false;
    TSWFStyle SWFStyle = TSWFStyle::CSTHUMB_BOTTOM;
    bool IsTemplate = false;
    bool CreditON = false;
    std::string Credit;
    std::string CreditURL;
    bool ProtectOn = false;
    bool CommentOn = false;
    bool FileNameOnCmt = true;
    std::string ProtectPasswd;
    bool EigoOn = true;
    TNeoASPack* ASPack = nullptr;
    int FadeSpeed = 10;
    // Threads of the resize pass; 0 takes the machine's cores.
    int ResizeThreads = 0;
    // Memory the resize pass's decodes may take at once, in bytes; 0 takes a quarter of the
    // machine's memory.
    uint64_t ResizeMemoryBudget = 0;

    int SWFPS() const { return FSWFPS; }
    void SetSWFPS(int v) { FSWFPS = v < 0 ? 1 : v; }
    int SWFStyleById() const { return static_cast<int>(SWFStyle); }
    void SetSWFStyleById(int v);
    const std::string& ActionFile() const { return FActionFile; }
    void SetActionFile(const std::string& fileName);
    const std::string& URLFile() const { return FURLFile; }
    void SetURLFile(const std::string& fileName);
    const std::string& SecurityFile() const { return FSecurityFile; }
    void SetSecurityFile(const std::string& path);

    // Public state.
    TPIOTBL* PictureList = nullptr;
    int ErrorCode = 0;
    std::string ErrorText;
    // What the last build left out of a movie it made (a piece of music it cannot carry), one note each.
    std::vector<std::string> BuildNotes;
    bool StopRequest = false;
    bool Busy = false;
    std::string TickSndFile;
    std::string PhotoInfoFile = "PhotoInfo.txt";

    // Working data of one build.
    std::vector<std::string> OrgNameLS, ImgNameLS, PhotoExifLS, LinkLS, CmtLS, PhotoInfoLS, MusicLS;
    bool LinkEnabled = false;
    bool BigExitOn = false;
    TSWFNumHeader NumMenuFlags = 0;
    TLayoutRect FrThumb, FrImg;
    int PopMenuWd = 0, PopMenuMaskedWd = 0, PopIdWd = 0;
    // Number menus built into the movie; each pops up thumbnails, whatever the style.
    int NumberMenuCount = 0;
    TGalleryLayout Layout;
    // The movie's fonts and click sound during a build.
    TFlashFont* TextFont = nullptr;
    TFlashFont* MovieFont = nullptr;
    TFlashFont* TitleFont = nullptr;
    TFlashFont* MemoFont = nullptr;
    TFlashSound* TickSound = nullptr;
    // Decodes made by the last resize pass (the tests and the tool count them).
    int DecodeCount = 0;
    // Most pictures the last resize pass had decoding at the same time.
    int MostDecodesAtOnce = 0;

    // Entry points.
    void SetPictureList(TPIOTBL* list);
    void SetMusicList(const std::vector<std::string>* list);
    bool ResizePictures(bool force, int flag2);
    // The resize pass begun ahead of ResizePictures: its workers start on the pictures at once,
    // and ResizePictures with the same arguments and list takes the pass over (the events and the
    // result come from it as ever). DiscardStartedResize ends a pass that was not taken over.
    void StartResizePictures(bool force, int flag2);
    void DiscardStartedResize();
    void LoadPhotoInfo();
    bool MakeFlash();
    void AddToTrustFile(const std::string& moviePath);
    void ExtractClassPath(const std::string& root, bool force);
    // The developer's test movies (TestMovies.cpp): saved, then handed to OnOpenMovie in every case.
    // File names are taken as given; a missing script file gives an empty one-frame movie.
    bool MakeTestMovie(const std::string& movieFile, const std::string& scriptFile);
    bool MakeMaskTestMovie(const std::string& movieFile, const std::string& scriptFile);
    std::vector<std::string> MakeScript();
    bool MakeHtml();
    // Names of the music files as copied into "music" (and named in the script): their own
    // names, a later file of a name already taken with "_2", "_3", ... before its extension.
    std::vector<std::string> MusicCopyNames() const;
    // Fills the layout from the options and the picture count (the build's first steps).
    void LayoutMovie();
    // Title extent in pixels as it is drawn (0, 0 without a title).
    void MeasureTitle(int& width, int& height) const;
    // The title font's size and the text drawn in it (a blank after a slanted or bold title): after
    // a layout, a title wider than its room is smaller, down to half its size, then cut with "…".
    int TitleFontSize() const;
    std::string TitleText() const;
    // The credit's lines and scale as the last layout fitted them to the movie's width: one line
    // at full size where it fits, else smaller down to three quarters, then broken at blanks (or
    // between characters of a word wider than the line).
    std::vector<std::string> CreditLines;
    double CreditScale = 1.0;

    // Whether a part of the built movie shows thumbnails: the band, or a number menu's pop-up.
    bool ShowsThumbnails() const;

    // Sets the error unless one is set already.
    void Fail(int code, const std::string& text);

private:
    friend class TGalleryStage;
    void ProcessMessages();
    bool CompileMovieScript(TFlashMovie& movie);
    // The script's blocks of picture names, EXIF texts, comments and links, and of music names.
    void AddPictureArrays(std::vector<std::string>& script);
    void AddMusicArray(std::vector<std::string>& script);
    bool EmbedPictures(TFlashMovie& movie);
    bool CopyPictures();
    bool EmbedMusic(TFlashMovie& movie);
    bool CopyMusic();
    bool SaveMovie(TFlashMovie& movie);
    // The page's player files go over on a thread of their own while the movie is made; MakeHtml
    // takes the result.
    void StartPlayerCopy();
    void AddMovieFonts(TFlashMovie& movie);
    bool BuildTestMovie(const std::string& movieFile, int width, int height,
                        const std::function<void(TFlashMovie&)>& fill, const std::string& scriptFile);
    void AddMaskTestObjects(TFlashMovie& movie);
    bool CompileTestScript(TFlashMovie& movie, const std::string& scriptFile);
    bool FinishTestMovie(TFlashMovie& movie, const std::string& movieFile);

    void MeasureTitleText(const std::string& text, int size, int& width, int& height) const;
    void FitTitle(int room);
    void MeasureCreditText(const std::string& text, int& width, int& height) const;
    // Fills CreditLines and CreditScale for a line of room pixels; the height they take.
    int FitCredit(int room);

    int FSWFPS = 30;
    // The title as the last layout fitted it (size 0: as set).
    int FTitleSize = 0;
    std::string FTitleText;
    std::string FActionFile;
    std::string FURLFile;
    std::string FSecurityFile;
    bool FPumping = false;
    std::future<TPlayerCopyResult> FPlayerCopy;
    std::unique_ptr<TResizeRun, TResizeRunEnd> FStartedResize;
};
