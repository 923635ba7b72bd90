#pragma once
// The browser view of the main window: plays a made page or a movie from local files with the
// Flash emulator, without network, splash screen or sound prompt.
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <string>

class QWebEngineProfile;

class TWebView : public QWebEngineView {
public:
  explicit TWebView(QWidget* parent = nullptr);
  ~TWebView() override;

  // The emulator's files (ruffle.js and its wasm); a default is built in.
  static void SetEmulatorFolder(const std::string& folder);
  static std::string EmulatorFolder();

  // Opens an .swf (played alone in the emulator) or a page (.html; movies embedded in it play
  // in the emulator). False when the file does not exist.
  bool Navigate(const std::string& path);
  // The local file behind an address of the view, empty for other addresses.
  std::string LocalPathOf(const QUrl& url) const;
  QUrl AddressOf(const std::string& path) const;
  QString EmulatorBase() const;

  // Before the view goes to an address; set cancel to stay.
  std::function<void(const std::string& url, bool& cancel)> OnBeforeNavigate2;
  std::function<void(const std::string& url)> OnNavigateComplete2;
  std::function<void(const std::string& url, bool ok)> OnDocumentComplete;
  // What a movie calls through ExternalInterface.call("trace", ...).
  std::function<void(const std::string& text)> OnMovieTrace;
  // An address outside the local files that was refused.
  std::function<void(const std::string& url)> OnBlockedRequest;

private:
  class TPage;
  class TLocalServer;
  class TInterceptor;
  std::unique_ptr<QWebEngineProfile> FProfile;
  std::unique_ptr<TLocalServer> FHandler;
  std::unique_ptr<TInterceptor> FInterceptor;
};
