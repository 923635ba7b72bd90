#include "platform/web/WebView.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

const QByteArray kScheme = "tovarel";
const QString kHost = QStringLiteral("local");
const QString kEmulatorPrefix = QStringLiteral("/__emulator__/");
const QString kPlayerPath = QStringLiteral("/__player__.html");
const QString kTracePrefix = QStringLiteral("tovarel-trace:");

std::string& EmulatorFolderSetting() {
  static std::string folder = TOVAREL_EMULATOR_DIR;
  return folder;
}

QByteArray EmulatorConfigScript() {
  QJsonObject config{{"splashScreen", false},
                     {"unmuteOverlay", "hidden"},
                     {"preferredRenderer", "canvas"},
                     {"autoplay", "on"},
                     {"letterbox", "off"},
                     {"allowScriptAccess", true},
                     {"warnOnUnsupportedContent", false},
                     {"contextMenu", "off"},
                     {"publicPath", kEmulatorPrefix},
                     {"logLevel", "error"}};
  return "<script>window.trace=(...a)=>console.log('" + kTracePrefix.toUtf8() +
         "'+a.map(String).join(' '));window.RufflePlayer=window.RufflePlayer||{};window.RufflePlayer.config=" +
         QJsonDocument(config).toJson(QJsonDocument::Compact) + ";</script><script src=\"" + kEmulatorPrefix.toUtf8() +
         "ruffle.js\"></script>";
}

QByteArray PlayerPage(const QUrl& movie) {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;height:100%;background:#fff}"
         "ruffle-player{width:100%;height:100%;display:block}</style>" +
         EmulatorConfigScript() +
         "</head><body><script>const p=window.RufflePlayer.newest().createPlayer();document.body.appendChild(p);"
         "p.ruffle().load({url:" +
         QJsonDocument(QJsonObject{{"u", movie.toString()}}).toJson(QJsonDocument::Compact).mid(5).chopped(1) +
         ",allowScriptAccess:true});</script></body></html>";
}

}  // namespace

void RegisterWebViewScheme() {
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

// Serves the local files, the emulator and the player page.
class TWebView::TSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QUrl url = job->requestUrl();
    const QString path = url.path();
    QByteArray body, type;
    if (path == kPlayerPath) {
      QString movie = QUrlQuery(url).queryItemValue("movie", QUrl::FullyDecoded);
      body = PlayerPage(AddressOf(movie.toStdString()));
      type = "text/html";
    } else {
      QString file;
      if (path.startsWith(kEmulatorPrefix)) {
        QString name = path.mid(kEmulatorPrefix.size());
        if (name.contains("..")) return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        file = QString::fromStdString(EmulatorFolder()) + "/" + name;
      } else {
        file = QString::fromStdString(LocalPathOf(url));
      }
      QFile f(file);
      if (file.isEmpty() || !QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      body = f.readAll();
      QString suffix = QFileInfo(file).suffix().toLower();
      if (suffix == "wasm") type = "application/wasm";
      else if (suffix == "swf") type = "application/x-shockwave-flash";
      else if (suffix == "js") type = "text/javascript";
      else type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toUtf8();
      if (suffix == "html" || suffix == "htm") {
        // Movies embedded in a page play in the emulator.
        qsizetype head = body.indexOf("<head");
        qsizetype close = head >= 0 ? body.indexOf('>', head) : -1;
        if (close >= 0) body.insert(close + 1, EmulatorConfigScript());
        else body.prepend(EmulatorConfigScript());
        type = "text/html";
      }
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    job->reply(type, buffer);
  }
};

// Refuses every address outside the view's own scheme: no network.
class TWebView::TInterceptor : public QWebEngineUrlRequestInterceptor {
public:
  explicit TInterceptor(TWebView* view) : FView(view) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    if (scheme == kScheme || scheme == "data" || scheme == "blob") return;
    info.block(true);
    QString url = info.requestUrl().toString();
    QMetaObject::invokeMethod(FView, [view = FView, url] {
      if (view->OnBlockedRequest) view->OnBlockedRequest(url.toStdString());
    }, Qt::QueuedConnection);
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
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }  // no pop-ups

private:
  TWebView* FView;
};

TWebView::TWebView(QWidget* parent)
    : QWebEngineView(parent),
      FProfile(std::make_unique<QWebEngineProfile>()),
      FHandler(std::make_unique<TSchemeHandler>()),
      FInterceptor(std::make_unique<TInterceptor>(this)) {
  FProfile->installUrlSchemeHandler(kScheme, FHandler.get());
  FProfile->setUrlRequestInterceptor(FInterceptor.get());
  auto* page = new TPage(FProfile.get(), this);
  QWebEngineSettings* s = page->settings();
  s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  setPage(page);
  connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& u) {
    if (OnNavigateComplete2) OnNavigateComplete2(u.toString().toStdString());
  });
  connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
    if (OnDocumentComplete) OnDocumentComplete(url().toString().toStdString(), ok);
  });
}

TWebView::~TWebView() {
  // The page goes before its profile.
  delete page();
}

void TWebView::SetEmulatorFolder(const std::string& folder) { EmulatorFolderSetting() = folder; }
std::string TWebView::EmulatorFolder() { return EmulatorFolderSetting(); }

QUrl TWebView::AddressOf(const std::string& path) {
  QUrl u;
  u.setScheme(kScheme);
  u.setHost(kHost);
  u.setPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
  return u;
}

std::string TWebView::LocalPathOf(const QUrl& url) {
  if (url.scheme() != kScheme || url.host() != kHost) return {};
  QString p = url.path(QUrl::FullyDecoded);
  if (p.startsWith(kEmulatorPrefix) || p == kPlayerPath) return {};
  return p.toStdString();
}

bool TWebView::Navigate(const std::string& path) {
  QFileInfo info(QString::fromStdString(path));
  if (!info.isFile()) return false;
  if (info.suffix().compare("swf", Qt::CaseInsensitive) == 0) {
    QUrl player;
    player.setScheme(kScheme);
    player.setHost(kHost);
    player.setPath(kPlayerPath);
    QUrlQuery q;
    q.addQueryItem("movie", QString(QUrl::toPercentEncoding(info.absoluteFilePath())));
    player.setQuery(q);
    load(player);
  } else {
    load(AddressOf(path));
  }
  return true;
}
