#include "platform/web/WebView.h"

#include "platform/web/LocalServer.h"

#include "base/core/UserFolders.h"
#include "imaging/core/DibBitmap.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWidget>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const QString kEmulatorPrefix = QStringLiteral("/__emulator__/");
const QString kPlayerPath = QStringLiteral("/__player__.html");
const QString kTracePrefix = QStringLiteral("tovarel-trace:");
const QString kReadyMark = QStringLiteral("tovarel-ready");
const QString kStartedPrefix = QStringLiteral("tovarel-started:");
const char kBlankHtml[] = "<html><body style=\"background:#fff\"></body></html>";

std::string& EmulatorFolderSetting() {
    static std::string folder = GetProgramDataFolder() + "emulator";
    return folder;
}

// The file's real place when it lies inside root (both resolved), else a null text.
QString ResolvedInside(const QString& file, const QString& root) {
    const QString real = QFileInfo(file).canonicalFilePath();
    const QString base = QFileInfo(root).canonicalFilePath();
    if (real.isEmpty() || base.isEmpty()) return {};
    if (real == base || real.startsWith(base.endsWith('/') ? base : base + '/')) return real;
    return {};
}

// The trace call and the emulator's settings, and the emulator itself unless the page loads it.
QByteArray EmulatorConfigScript(const QString& emulatorBase, bool withEmulator = true) {
    QJsonObject config{{"splashScreen", false},
                       {"unmuteOverlay", "hidden"},
                       {"preferredRenderer", "canvas"},
                       {"autoplay", "on"},
                       {"letterbox", "off"},
                       {"allowScriptAccess", true},
                       {"warnOnUnsupportedContent", false},
                       {"contextMenu", "off"},
                       {"publicPath", emulatorBase},
                       {"logLevel", "error"}};
    return "<script>window.trace=(...a)=>console.log('" + kTracePrefix.toUtf8() +
        "'+a.map(String).join(' '));window.RufflePlayer=window.RufflePlayer||{};window.RufflePlayer.config=" +
        QJsonDocument(config).toJson(QJsonDocument::Compact) + ";</script>" +
        (withEmulator ? "<script src=\"" + emulatorBase.toUtf8() + "ruffle.js\"></script>" : QByteArray());
}

// A text as a JavaScript string literal.
QByteArray JsString(const QString& text) {
    return QJsonDocument(QJsonObject{{"u", text}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
}

// The player page: the emulator and two calls, tovarelPlay(url, parameters, base, poster) and
// tovarelStop(). It tells when the emulator is loaded and when a movie's first frame is drawn.
// The movie on screen (or the poster picture) stays until the next one has drawn its first
// frame, so a change of movie never shows an empty page. Without a movie it loads the emulator
// with an empty one.
QByteArray PlayerPage(const QUrl& movie, const QString& emulatorBase, const QString& parameters, const QUrl& poster) {
    // "FWS", version 8, 17 bytes, an empty stage, 12 frames a second, one frame shown, the end.
    const QByteArray emptyMovie = "[70,87,83,8,17,0,0,0,0,0,12,1,0,64,0,0,0]";
    const QByteArray first = movie.isEmpty() ? QByteArray("null")
                                             : "[" + JsString(movie.toString()) + "," + JsString(parameters) + "," +
            // Relative addresses of the movie (its photo/ and thumb/ folders) are the movie's folder's.
            JsString(movie.adjusted(QUrl::RemoveFilename).toString()) + "," + JsString(poster.toString()) + "]";
    return "<!doctype html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;height:100%;background:#fff}"
           "ruffle-player{position:absolute;left:0;top:0;width:100%;height:100%;display:block;opacity:0}"
           "ruffle-player.shown{opacity:1;z-index:1}"
           "#poster{position:absolute;left:0;top:0;width:100%;height:100%;object-fit:contain;display:none}"
           "ruffle-player.warm{left:-20px;width:10px;height:10px}</style>" +
        EmulatorConfigScript(emulatorBase) +
        "</head><body><img id=\"poster\" alt=\"\"><script>(function(){let cur=null,shown=null;"
        "const poster=document.getElementById('poster');"
        "const make=()=>{const p=window.RufflePlayer.newest().createPlayer();document.body.appendChild(p);return p;};"
        "window.tovarelShownPlayer=()=>shown;"
        // keep: the player that waits for the movie expected stays.
        "window.tovarelStop=(keep)=>{const waiting=keep&&cur!==shown?cur:null;"
        "for(const p of document.querySelectorAll('ruffle-player:not(.warm)'))if(p!==waiting)p.remove();"
        "cur=waiting;shown=null;poster.style.display='none';};"
        "window.tovarelDrop=()=>{if(cur&&cur!==shown)cur.remove();cur=shown;};"
        "window.tovarelPlay=(url,parameters,base,picture)=>{"
        "if(cur&&cur!==shown)cur.remove();"
        "if(!shown&&picture){poster.src=picture;poster.style.display='block';}"
        "const p=make();cur=p;"
        "p.addEventListener('loadeddata',()=>{console.log('" +
        kReadyMark.toUtf8() +
        "');"
        "requestAnimationFrame(()=>requestAnimationFrame(()=>{if(cur!==p)return;"
        "if(shown&&shown!==p)shown.remove();shown=p;p.classList.add('shown');poster.style.display='none';"
        "console.log('" +
        kStartedPrefix.toUtf8() +
        "'+url);}));});"
        "p.ruffle().load({url:url,parameters:parameters,base:base,allowScriptAccess:true});};"
        "const first=" +
        first +
        ";"
        "if(first){tovarelPlay(...first);}else{const w=make();w.className='warm';"
        "w.addEventListener('loadeddata',()=>{w.remove();console.log('" +
        kReadyMark.toUtf8() +
        "');});"
        "w.ruffle().load({data:new Uint8Array(" +
        emptyMovie +
        ")});}"
        "})();</script></body></html>";
}

// The pixels the emulator drew for the movie on screen (the player page's, or the first movie of
// a page), as a PNG data address; "" when there is none.
const QString kCaptureScript = QStringLiteral(
    "(()=>{const shown=window.tovarelShownPlayer?window.tovarelShownPlayer():null;"
    "const all=shown?[shown]:[...document.querySelectorAll('ruffle-player,ruffle-embed,ruffle-object')];"
    "for(const p of all){const c=p.shadowRoot&&p.shadowRoot.querySelector('canvas');"
    "if(c&&c.width>0&&c.height>0){try{return c.toDataURL('image/png');}catch(e){}}}return '';})()");

}  // namespace

// The view's site on the program's loopback server: the local files of the served folders, the
// emulator and the player page, below a random prefix that only this view knows.
class TWebView::TSite {
public:
    explicit TSite(TWebView* view) : FView(view) {
        FPrefix = TLocalServer::Instance().AddSite(
            [this](const QString& path, const QUrl& request) { return Serve(path, request); });
    }
    ~TSite() {
        if (TLocalServer* server = TLocalServer::Existing()) server->RemoveSite(FPrefix);
    }
    QUrl Base() const { return TLocalServer::Instance().Base(FPrefix); }
    // The path below the prefix, or a null text for a foreign address.
    QString Inner(const QUrl& url) const {
        TLocalServer* server = TLocalServer::Existing();
        return server ? server->Inner(url, FPrefix) : QString();
    }

private:
    TServedReply Serve(const QString& path, const QUrl& request) {
        TServedReply r;
        // A movie expected goes out when it is written; one dropped goes nowhere.
        if (FView->FExpectBegun && path.toStdString() == FView->FExpected) {
            r.Later = true;
            return r;
        }
        if (!FView->FForgotten.empty() && path.toStdString() == FView->FForgotten) return r;
        if (path == kPlayerPath) {
            QString movie = QUrlQuery(request).queryItemValue("movie", QUrl::FullyDecoded);
            r.Body = PlayerPage(movie.isEmpty() ? QUrl() : FView->AddressOf(movie.toStdString()), FView->EmulatorBase(),
                                QString::fromStdString(FView->MovieParameters), FView->PosterAddress());
            r.Type = "text/html; charset=utf-8";
            r.Status = 200;
            return r;
        }
        QString file;
        if (path.startsWith(kEmulatorPrefix)) {
            const QString folder = QString::fromStdString(EmulatorFolder());
            file = ResolvedInside(folder + "/" + path.mid(kEmulatorPrefix.size()), folder);
        } else if (FView->IsServed(path.toStdString())) {
            file = path;
        } else {
            if (QFileInfo(path).isFile()) ReportRefused(path);
            return r;
        }
        QFile f(file);
        if (file.isEmpty() || !QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) return r;
        r.Body = f.readAll();
        r.Type = TLocalServer::ContentType(file);
        r.Status = 200;
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == "html" || suffix == "htm") {
            // Movies embedded in a page play in the emulator; a page that brings its own keeps it.
            const QByteArray script = EmulatorConfigScript(FView->EmulatorBase(), !r.Body.contains("ruffle.js"));
            qsizetype head = r.Body.indexOf("<head");
            if (head < 0) head = r.Body.indexOf("<HEAD");
            qsizetype close = head >= 0 ? r.Body.indexOf('>', head) : -1;
            if (close >= 0) r.Body.insert(close + 1, script);
            else r.Body.prepend(script);
        }
        return r;
    }

    void ReportRefused(const QString& path) {
        const std::string p = path.toStdString();
        QMetaObject::invokeMethod(
            FView,
            [view = FView, p] {
                if (view->OnBlockedRequest) view->OnBlockedRequest(p);
            },
            Qt::QueuedConnection);
    }

    TWebView* FView;
    QString FPrefix;
};

// Refuses every address but the view's own server: no network.
class TWebView::TInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit TInterceptor(TWebView* view) : FView(view) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        // The program's server answers for itself (the favicon the engine asks for is refused there).
        if (TLocalServer::Instance().Owns(info.requestUrl()) || scheme == "data" || scheme == "blob") return;
        info.block(true);
        QString url = info.requestUrl().toString();
        QMetaObject::invokeMethod(
            FView,
            [view = FView, url] {
                if (view->OnBlockedRequest) view->OnBlockedRequest(url.toStdString());
            },
            Qt::QueuedConnection);
    }

private:
    TWebView* FView;
};

class TWebView::TPage : public QWebEnginePage {
public:
    TPage(QWebEngineProfile* profile, TWebView* view) : QWebEnginePage(profile, view), FView(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame) return true;
        bool cancel = false;
        if (FView->OnBeforeNavigate2) FView->OnBeforeNavigate2(url.toString().toStdString(), cancel);
        return !cancel;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
        if (message.startsWith(kTracePrefix) && FView->OnMovieTrace)
            FView->OnMovieTrace(message.mid(kTracePrefix.size()).toStdString());
        else if (this == FView->FPlayerPage && (message == kReadyMark || message.startsWith(kStartedPrefix)))
            FView->PlayerReported(message);
    }
    // No pop-ups: a page that only learns where the new window wanted to go.
    QWebEnginePage* createWindow(WebWindowType) override;

private:
    TWebView* FView;
};

// Stands in for a new window long enough to learn its address, then goes.
class TWebView::TNewWindowCatcher : public QWebEnginePage {
public:
    TNewWindowCatcher(QWebEngineProfile* profile, TWebView* view) : QWebEnginePage(profile, view), FView(view) {
        // A window that never navigates goes too.
        QTimer::singleShot(10000, this, [this] { deleteLater(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && !FReported) {
            FReported = true;
            const std::string local = FView->LocalPathOf(url);
            const std::string address = local.empty() ? url.toString().toStdString() : local;
            QMetaObject::invokeMethod(
                FView,
                [view = FView, address] {
                    if (view->OnNewWindow) view->OnNewWindow(address);
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    TWebView* FView;
    bool FReported = false;
};

QWebEnginePage* TWebView::TPage::createWindow(WebWindowType) { return new TNewWindowCatcher(profile(), FView); }

TWebView::TWebView(QWidget* parent)
    : QWebEngineView(parent),
      FProfile(std::make_unique<QWebEngineProfile>()),
      FSite(std::make_unique<TSite>(this)),
      FInterceptor(std::make_unique<TInterceptor>(this)) {
    FProfile->setUrlRequestInterceptor(FInterceptor.get());
    for (TPage** page : {&FPlayerPage, &FDocumentPage}) {
        *page = new TPage(FProfile.get(), this);
        QWebEngineSettings* s = (*page)->settings();
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    }
    connect(FPlayerPage, &QWebEnginePage::loadStarted, this, [this] { FPlayerPageLoaded = false; });
    connect(FPlayerPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) {
            FPlayerLoading = false;
            return;
        }
        FPlayerPageLoaded = true;
        // A movie asked for while the page loaded starts now.
        if (!FQueuedMovie.empty() && FQueuedMovie == FMovie && page() == FPlayerPage) StartMovie(FMovie);
        FQueuedMovie.clear();
    });
    setPage(FDocumentPage);
    // The engine draws into a Quick widget it makes with its first page. Its window must be made
    // for such a widget from the start: made later, the widget has Qt make the window again,
    // black for a moment and under a new id. A hidden one of our own, there before the window is.
    auto* surface = new QQuickWidget(this);
    surface->setObjectName("WebSurface");
    surface->hide();
    connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& u) {
        if (OnNavigateComplete2) OnNavigateComplete2(u.toString().toStdString());
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (OnDocumentComplete) OnDocumentComplete(url().toString().toStdString(), ok);
    });
}

TWebView::~TWebView() {
    // The pages go before their profile.
    delete FPlayerPage;
    delete FDocumentPage;
}

void TWebView::ShowPage(TPage* page) {
    if (this->page() == page) return;
    // The movie stops when the player page goes out of sight; the page itself stays loaded.
    if (this->page() == FPlayerPage) {
        // A player begun on the movie expected stays: it plays nothing before its file comes.
        FPlayerPage->runJavaScript(FExpectBegun ? "window.tovarelStop&&tovarelStop(true)"
                                                : "window.tovarelStop&&tovarelStop()");
        FMovie.clear();
        setPage(page);
        // The movie expected while another played begins now, behind the stop.
        if (!FExpected.empty() && !FExpectBegun) BeginExpectedMovie();
        return;
    }
    setPage(page);
}

void TWebView::LoadPlayer(const std::string& movie) {
    QUrl player = FSite->Base();
    player.setPath(player.path() + kPlayerPath);
    if (!movie.empty()) {
        QUrlQuery q;
        q.addQueryItem("movie", QString(QUrl::toPercentEncoding(QString::fromStdString(movie))));
        player.setQuery(q);
    }
    ForgetExpectedMovie();
    FPlayerLoading = true;
    FPlayerReady = false;
    FPlayerPageLoaded = false;
    FQueuedMovie.clear();
    ++FPlayerLoads;
    FPlayerPage->load(player);
}

QUrl TWebView::PosterAddress() const {
    return !MoviePoster.empty() && IsServed(MoviePoster) ? AddressOf(MoviePoster) : QUrl();
}

void TWebView::StartMovie(const std::string& movie) {
    const QUrl address = AddressOf(movie);
    FPlayerPage->runJavaScript("tovarelPlay(" + QString::fromUtf8(JsString(address.toString())) + "," +
                               QString::fromUtf8(JsString(QString::fromStdString(MovieParameters))) + "," +
                               QString::fromUtf8(JsString(address.adjusted(QUrl::RemoveFilename).toString())) + "," +
                               QString::fromUtf8(JsString(PosterAddress().toString())) + ")");
}

void TWebView::PreparePlayer() {
    if (!FPlayerLoading && !FPlayerReady) LoadPlayer({});
}

void TWebView::ExpectMovie(const std::string& path) {
    const std::string movie = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
    if (movie == FExpected) return;
    ForgetExpectedMovie();
    if (!FPlayerPageLoaded) return;
    FExpected = movie;
    // A movie in sight plays on alone: a player begun beside it would make the emulator stop the
    // one in sight later, out of sight, where its last frame request comes back to nothing.
    if (page() != FPlayerPage || FMovie.empty()) BeginExpectedMovie();
}

void TWebView::BeginExpectedMovie() {
    FExpectBegun = true;
    StartMovie(FExpected);
}

void TWebView::ForgetExpectedMovie() {
    if (FExpected.empty()) return;
    FForgotten = std::exchange(FExpected, {});
    if (std::exchange(FExpectBegun, false)) {
        // The player that began it goes first; the movie on screen stays.
        FPlayerPage->runJavaScript("window.tovarelDrop&&tovarelDrop()");
        TLocalServer::Instance().AnswerWaiting();
    }
    FForgotten.clear();
}

void TWebView::PlayerReported(const QString& message) {
    if (message == kReadyMark) {
        FPlayerLoading = false;
        FPlayerReady = true;
        return;
    }
    const std::string movie = LocalPathOf(QUrl(message.mid(kStartedPrefix.size())));
    if (!movie.empty() && movie == FMovie && page() == FPlayerPage && OnMovieStarted) OnMovieStarted(movie);
}

void TWebView::SetMuted(bool muted) {
    FPlayerPage->setAudioMuted(muted);
    FDocumentPage->setAudioMuted(muted);
}

void TWebView::ShowBlank() {
    ShowPage(FDocumentPage);
    FDocumentPage->setHtml(kBlankHtml);
}

void TWebView::SetEmulatorFolder(const std::string& folder) { EmulatorFolderSetting() = folder; }
std::string TWebView::EmulatorFolder() { return EmulatorFolderSetting(); }

QString TWebView::EmulatorBase() const { return FSite->Base().path() + kEmulatorPrefix; }

QUrl TWebView::AddressOf(const std::string& path) const {
    QUrl u = FSite->Base();
    u.setPath(u.path() + QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    return u;
}

std::string TWebView::LocalPathOf(const QUrl& url) const {
    QString p = FSite->Inner(url);
    if (p.isNull() || p.startsWith(kEmulatorPrefix) || p == kPlayerPath) return {};
    return p.toStdString();
}

void TWebView::SetServedFolders(const std::vector<std::string>& folders) { FServed = folders; }

void TWebView::AddServedFolder(const std::string& folder) {
    if (std::find(FServed.begin(), FServed.end(), folder) == FServed.end()) FServed.push_back(folder);
}

bool TWebView::IsServed(const std::string& path) const {
    const QString file = QString::fromStdString(path);
    for (const std::string& root : FServed)
        if (!ResolvedInside(file, QString::fromStdString(root)).isNull()) return true;
    return false;
}

std::string TWebView::LocationURL() const {
    if (page() == FPlayerPage) return FMovie;
    const QUrl u = url();
    if (u.isEmpty()) return "";
    const std::string local = LocalPathOf(u);
    return local.empty() ? u.toString().toStdString() : local;
}

QImage TWebView::CaptureMovie(int timeoutMs) {
    // The emulator draws with the page's own renderer, which a grab of the widget does not read:
    // the page hands its pixels over. The answer may come after the wait, so it owns its state.
    struct TAnswer {
        QString Data;
        bool Done = false;
        QEventLoop Loop;
    };
    auto answer = std::make_shared<TAnswer>();
    page()->runJavaScript(kCaptureScript, [answer](const QVariant& v) {
        answer->Data = v.toString();
        answer->Done = true;
        answer->Loop.quit();
    });
    if (!answer->Done) {
        QTimer::singleShot(timeoutMs, &answer->Loop, &QEventLoop::quit);
        answer->Loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!answer->Done || !answer->Data.startsWith(prefix)) return {};
    return QImage::fromData(QByteArray::fromBase64(answer->Data.mid(prefix.size()).toLatin1()), "PNG");
}

std::unique_ptr<TDibBitmap> TWebView::Snapshot() {
    QImage shot = CaptureMovie(5000);
    if (shot.isNull()) shot = grab().toImage();
    shot = shot.convertToFormat(QImage::Format_BGR888);
    if (shot.isNull() || shot.width() <= 0 || shot.height() <= 0) return nullptr;
    auto bmp = std::make_unique<TDibBitmap>(shot.width(), shot.height(), 24);
    for (int y = 0; y < shot.height(); ++y) memcpy(bmp->ScanLine(y), shot.constScanLine(y), size_t(shot.width()) * 3);
    return bmp;
}

bool TWebView::Navigate(const std::string& path) {
    QFileInfo info(QString::fromStdString(path));
    if (!info.isFile() || !IsServed(info.absoluteFilePath().toStdString())) return false;
    if (info.suffix().compare("swf", Qt::CaseInsensitive) != 0) {
        ShowPage(FDocumentPage);
        FDocumentPage->load(AddressOf(path));
        return true;
    }
    const std::string movie = info.absoluteFilePath().toStdString();
    const bool begun = FExpectBegun && movie == FExpected;
    ShowPage(FPlayerPage);
    FMovie = movie;
    if (begun) {
        // The emulator began it while it was written: the file it waits for goes out now.
        FExpected.clear();
        FExpectBegun = false;
        TLocalServer::Instance().AnswerWaiting();
        return true;
    }
    ForgetExpectedMovie();
    if (FPlayerPageLoaded) {
        // The emulator may still be loading: the movie waits for it inside the page.
        StartMovie(movie);
    } else if (FPlayerLoading) {
        // The page is on its way: the movie starts when it is there, without loading it again.
        FQueuedMovie = movie;
    } else {
        // The first movie loads the player page with it.
        LoadPlayer(movie);
    }
    return true;
}
