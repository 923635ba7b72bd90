#include "platform/web/WebView.h"

#include "platform/web/LocalServer.h"

#include "base/core/UserFolders.h"
#include "imaging/core/DibBitmap.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QTimer>
#include <algorithm>
#include <cstring>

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

// The player page: the emulator and two calls, tovarelPlay(url, parameters, base) and
// tovarelStop(). It tells when the emulator is loaded and when a movie's first frame is drawn.
// Without a movie it loads the emulator with an empty one.
QByteArray PlayerPage(const QUrl& movie, const QString& emulatorBase, const QString& parameters) {
    // "FWS", version 8, 17 bytes, an empty stage, 12 frames a second, one frame shown, the end.
    const QByteArray emptyMovie = "[70,87,83,8,17,0,0,0,0,0,12,1,0,64,0,0,0]";
    const QByteArray first = movie.isEmpty()
        ? QByteArray("null")
        : "[" + JsString(movie.toString()) + "," + JsString(parameters) + "," +
            // Relative addresses of the movie (its photo/ and thumb/ folders) are the movie's folder's.
            JsString(movie.adjusted(QUrl::RemoveFilename).toString()) + "]";
    return "<!doctype html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;height:100%;background:#fff}"
           "ruffle-player{width:100%;height:100%;display:block}"
           "ruffle-player.warm{position:absolute;left:-20px;width:10px;height:10px}</style>" +
        EmulatorConfigScript(emulatorBase) +
        "</head><body><script>(function(){let cur=null;"
        "const make=()=>{const p=window.RufflePlayer.newest().createPlayer();document.body.appendChild(p);return p;};"
        "window.tovarelStop=()=>{if(cur){cur.remove();cur=null;}};"
        "window.tovarelPlay=(url,parameters,base)=>{tovarelStop();const p=make();cur=p;"
        "p.addEventListener('loadeddata',()=>{console.log('" + kReadyMark.toUtf8() + "');"
        "requestAnimationFrame(()=>requestAnimationFrame(()=>{if(cur===p)console.log('" + kStartedPrefix.toUtf8() +
        "'+url);}));});"
        "p.ruffle().load({url:url,parameters:parameters,base:base,allowScriptAccess:true});};"
        "const first=" + first + ";"
        "if(first){tovarelPlay(...first);}else{const w=make();w.className='warm';"
        "w.addEventListener('loadeddata',()=>{w.remove();console.log('" + kReadyMark.toUtf8() + "');});"
        "w.ruffle().load({data:new Uint8Array(" + emptyMovie + ")});}"
        "})();</script></body></html>";
}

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
        if (path == kPlayerPath) {
            QString movie = QUrlQuery(request).queryItemValue("movie", QUrl::FullyDecoded);
            r.Body = PlayerPage(movie.isEmpty() ? QUrl() : FView->AddressOf(movie.toStdString()), FView->EmulatorBase(),
                                QString::fromStdString(FView->MovieParameters));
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
    connect(FPlayerPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) FPlayerLoading = false;
    });
    setPage(FDocumentPage);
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
        FPlayerPage->runJavaScript("window.tovarelStop&&tovarelStop()");
        FMovie.clear();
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
    FPlayerLoading = true;
    FPlayerReady = false;
    ++FPlayerLoads;
    FPlayerPage->load(player);
}

void TWebView::PreparePlayer() {
    if (!FPlayerLoading && !FPlayerReady) LoadPlayer({});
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

std::unique_ptr<TDibBitmap> TWebView::Snapshot() {
    const QImage shot = grab().toImage().convertToFormat(QImage::Format_BGR888);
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
    ShowPage(FPlayerPage);
    FMovie = movie;
    if (!FPlayerReady) {
        // The first movie loads the player page with it (a page still loading starts again with it).
        LoadPlayer(movie);
        return true;
    }
    const QUrl address = AddressOf(movie);
    FPlayerPage->runJavaScript("tovarelPlay(" + QString::fromUtf8(JsString(address.toString())) + "," +
                               QString::fromUtf8(JsString(QString::fromStdString(MovieParameters))) + "," +
                               QString::fromUtf8(JsString(address.adjusted(QUrl::RemoveFilename).toString())) + ")");
    return true;
}
