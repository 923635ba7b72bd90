#pragma once
// The browser view of the main window: plays a made page or a movie from local files with the
// Flash emulator, without network, splash screen or sound prompt. It serves only the folders it
// was given (and the emulator); every other file and every outside address is refused.
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QWebEngineProfile;
class TDibBitmap;

class TWebView : public QWebEngineView {
public:
    explicit TWebView(QWidget* parent = nullptr);
    ~TWebView() override;

    // The emulator's files (ruffle.js and its wasm): by default the "emulator" folder of the
    // program's data folder beside the executable (build/share/tovarel/ or <prefix>/share/tovarel/).
    static void SetEmulatorFolder(const std::string& folder);
    static std::string EmulatorFolder();

    // The folders whose files (and sub-folders) the view may show and the pages may load: the
    // output folder, the theme folders, the help folder and so on. Symbolic links count where they lead.
    void SetServedFolders(const std::vector<std::string>& folders);
    void AddServedFolder(const std::string& folder);
    const std::vector<std::string>& ServedFolders() const { return FServed; }
    bool IsServed(const std::string& path) const;

    // Opens an .swf (played alone in the emulator) or a page (.html; movies embedded in it play
    // in the emulator). False when the file does not exist or lies outside the served folders.
    // Movies played alone share one player page that loads the emulator once and stays loaded
    // while other pages are shown; each later movie only starts in it.
    bool Navigate(const std::string& path);
    // Loads that player page now (the emulator included) without a movie, unless it is there.
    void PreparePlayer();
    // A movie played alone that is about to be written to path: on a player page that is there,
    // the emulator begins on it (with the parameters and poster of then) and its request for the
    // file waits until Navigate(path) comes, so that the two overlap the writing. It begins at
    // once when no movie is in sight, else when the player page goes out of sight (the movie in
    // sight stops as always); the player begun stays. The same movie expected again changes
    // nothing. ForgetExpectedMovie drops it; so does Navigate to another movie.
    void ExpectMovie(const std::string& path);
    void ForgetExpectedMovie();
    // The movie expected, "" for none.
    const std::string& ExpectedMovie() const { return FExpected; }
    // The player page has loaded the emulator.
    bool PlayerReady() const { return FPlayerReady; }
    // How often the player page (and so the emulator) was loaded.
    int PlayerLoads() const { return FPlayerLoads; }
    // No sound from either page while muted (a view out of sight).
    void SetMuted(bool muted);
    // An empty white page; the player page stays loaded, its movie stopped.
    void ShowBlank();
    // What the view shows: the local file (the movie itself for a movie played alone), the
    // address for anything else, "" before the first page.
    std::string LocationURL() const;
    // The pixels of the movie on screen as the emulator drew them (the view's own pixels when it
    // shows no movie), a 24-bit core bitmap; nullptr while it has no size.
    std::unique_ptr<TDibBitmap> Snapshot();
    // The emulator's pixels of the movie on screen; a null image when there is none, or no
    // answer within the time.
    QImage CaptureMovie(int timeoutMs);
    // The local file behind an address of the view, empty for other addresses.
    std::string LocalPathOf(const QUrl& url) const;
    QUrl AddressOf(const std::string& path) const;
    QString EmulatorBase() const;

    // The variables a movie played alone starts with (its FlashVars), "name=value&name=value".
    std::string MovieParameters;
    // A served picture shown while a movie played alone loads, when no earlier movie is on
    // screen; "" for none.
    std::string MoviePoster;

    // Before the view goes to an address; set cancel to stay.
    std::function<void(const std::string& url, bool& cancel)> OnBeforeNavigate2;
    std::function<void(const std::string& url)> OnNavigateComplete2;
    std::function<void(const std::string& url, bool ok)> OnDocumentComplete;
    // The emulator has drawn the first frame of a movie played alone (its local path).
    std::function<void(const std::string& movie)> OnMovieStarted;
    // What a movie calls through ExternalInterface.call("trace", ...).
    std::function<void(const std::string& text)> OnMovieTrace;
    // An address outside the local files, or a file outside the served folders, that was refused.
    std::function<void(const std::string& url)> OnBlockedRequest;
    // A page or movie asked for a new window ("_blank"): the address it wanted (a served file as
    // its local path). The view opens no window; the host decides what to do.
    std::function<void(const std::string& url)> OnNewWindow;

private:
    class TPage;
    class TSite;
    class TInterceptor;
    class TNewWindowCatcher;
    std::unique_ptr<QWebEngineProfile> FProfile;
    std::unique_ptr<TSite> FSite;
    std::unique_ptr<TInterceptor> FInterceptor;
    std::vector<std::string> FServed;
    // The player page and the page for everything else; the view shows one of them.
    TPage* FPlayerPage = nullptr;
    TPage* FDocumentPage = nullptr;
    bool FPlayerLoading = false, FPlayerReady = false, FPlayerPageLoaded = false;
    // The movie that starts when the player page has loaded.
    std::string FQueuedMovie;
    int FPlayerLoads = 0;
    // The movie the player plays (or was asked to play), "" for none.
    std::string FMovie;
    // The movie expected; the one just dropped, while its waiting request is answered.
    std::string FExpected, FForgotten;
    // The player page began on the movie expected.
    bool FExpectBegun = false;
    void ShowPage(TPage* page);
    void LoadPlayer(const std::string& movie);
    void BeginExpectedMovie();
    void StartMovie(const std::string& movie);
    QUrl PosterAddress() const;
    void PlayerReported(const QString& message);
};
