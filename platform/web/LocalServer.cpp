/*
 * Answers HTTP GET requests on the loopback address from a table of sites, each a callback under
 * its own prefix. Bytes gather per socket until the request head is complete; then the request
 * line is checked, the first path segment picks the site, and the answer is written and the
 * connection closed. A site may put a request off: its socket is then parked with its target and
 * goes through the same lookup again at AnswerWaiting. Folder sites are ordinary sites whose
 * callback reads files from disk.
 */
#include "platform/web/LocalServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QTcpSocket>
#include <QUuid>
#include <utility>

namespace {

// A request head longer than this is not a browser's.
constexpr qsizetype MaxRequestHead = 32 * 1024;

// The QPointer turns null by itself when the application object deletes the server, so Existing()
// gives nullptr afterwards and not a dangling pointer.
QPointer<TLocalServer>& TheServer() {
    static QPointer<TLocalServer> server;
    return server;
}

QByteArray StatusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Error";
    }
}

}  // namespace

TLocalServer& TLocalServer::Instance() {
    if (!TheServer()) TheServer() = new TLocalServer(QCoreApplication::instance());
    return *TheServer();
}

TLocalServer* TLocalServer::Existing() { return TheServer().data(); }

TLocalServer::TLocalServer(QObject* parent) : QObject(parent) {
    // Port 0 lets the system choose a free port, which Port() reads back; Listening() tells
    // whether this worked.
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = FServer.nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            // When destroyed is emitted, s is no longer a whole socket, so it serves only as a key
            // here. Without the removal, AnswerWaiting could write to a deleted socket.
            connect(s, &QTcpSocket::destroyed, this, [this, s] {
                FPending.remove(s);
                FWaiting.remove(s);
            });
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Answer(s); });
        }
    });
}

TLocalServer::~TLocalServer() {
    // The connections still open go first: the signals of their end reach the tables, which go
    // before the listening socket that owns them.
    for (QTcpSocket* s : FServer.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        // Once cut off, the deletion no longer runs the handlers that touch FPending and FWaiting.
        s->disconnect(this);
        delete s;
    }
    FServer.close();
}

QString TLocalServer::AddSite(TSite site) {
    // Id128 is 32 hex digits without braces or dashes. The prefix holds no slash but its first,
    // which Serve needs to cut the path at the second one.
    const QString prefix = "/" + QUuid::createUuid().toString(QUuid::Id128);
    FSites[prefix] = std::move(site);
    return prefix;
}

void TLocalServer::RemoveSite(const QString& prefix) {
    FSites.erase(prefix);
    // A folder entry left behind would make FolderSite hand out a prefix that no site answers.
    for (auto it = FFolderSites.begin(); it != FFolderSites.end();)
        it = it->second == prefix ? FFolderSites.erase(it) : std::next(it);
}

QUrl TLocalServer::FolderSite(const std::string& folder) {
    // The resolved path lets a folder and a link to it share one site. It is empty for a folder
    // that does not exist; the absolute path then stands in, and requests get 404 until the folder
    // is there.
    QString root = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (root.isEmpty()) root = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
    auto found = FFolderSites.find(root.toStdString());
    QString prefix;
    if (found != FFolderSites.end()) {
        prefix = found->second;
    } else {
        prefix = AddSite([root](const QString& path, const QUrl&) { return ServeFile(root, path); });
        FFolderSites[root.toStdString()] = prefix;
    }
    QUrl u = Base(prefix);
    u.setPath(u.path() + "/");
    return u;
}

QUrl TLocalServer::FolderFileAddress(const std::string& folder, const std::string& file) {
    const QString root = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
    const QString path = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
    const QString relative = QDir(root).relativeFilePath(path);
    // For folder /out, /out/a/b.html gives "a/b.html" and passes, while /other/x gives
    // "../other/x" and is turned down. The slash in "../" lets a file named "..x" through. Links
    // are not resolved here but in ServeFile.
    if (relative.isEmpty() || relative == ".." || relative.startsWith("../") || QDir::isAbsolutePath(relative))
        return {};
    QUrl u = FolderSite(folder);
    u.setPath(u.path() + relative);
    return u;
}

QUrl TLocalServer::Base(const QString& prefix) const {
    QUrl u;
    u.setScheme("http");
    u.setHost("127.0.0.1");
    u.setPort(Port());
    u.setPath(prefix);
    return u;
}

bool TLocalServer::Owns(const QUrl& url) const {
    return url.scheme() == "http" && url.host() == "127.0.0.1" && url.port() == Port();
}

QString TLocalServer::Inner(const QUrl& url, const QString& prefix) const {
    const QString p = url.path(QUrl::FullyDecoded);
    // The added slash keeps prefix "/ab" from matching "/abc/x"; "/ab/x" gives "/x".
    if (!Owns(url) || !p.startsWith(prefix + "/")) return {};
    return p.mid(prefix.size());
}

QByteArray TLocalServer::ContentType(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == "wasm") return "application/wasm";
    if (suffix == "swf") return "application/x-shockwave-flash";
    if (suffix == "js") return "text/javascript; charset=utf-8";
    if (suffix == "html" || suffix == "htm") return "text/html; charset=utf-8";
    return QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toUtf8();
}

TServedReply TLocalServer::ServeFile(const QString& root, const QString& path) {
    TServedReply r;
    if (path.contains(QChar(0)) || path.split('/').contains("..")) {
        r.Status = 403;
        return r;
    }
    const QString base = QFileInfo(root).canonicalFilePath();
    // Empty when the file does not exist, hence 404 below; a file that resolves outside base gets
    // 403. Comparing with a slash at the end keeps /out2/x from passing as part of /out.
    const QString real = QFileInfo(root + "/" + path).canonicalFilePath();
    // Symbolic links count where they lead.
    if (base.isEmpty() || real.isEmpty() || !(real + "/").startsWith(base + "/")) {
        r.Status = real.isEmpty() ? 404 : 403;
        return r;
    }
    QFile f(real);
    // The reply still has its default status, so a folder or an unreadable file is a 404.
    if (!QFileInfo(real).isFile() || !f.open(QIODevice::ReadOnly)) return r;
    r.Body = f.readAll();
    r.Type = ContentType(real);
    r.Status = 200;
    return r;
}

TServedReply TLocalServer::Serve(const QByteArray& target) {
    TServedReply r;
    r.Status = 403;
    if (!target.startsWith('/')) return r;
    // Dot segments are taken out here: "/prefix/../x" is "/x", no site's.
    const QUrl request = Base({}).resolved(QUrl(QString::fromUtf8(target)));
    const QString path = request.path(QUrl::FullyDecoded);
    // "/ab/img/a.png?v=1" splits into the site "/ab" and the path "/img/a.png"; the query stays in
    // request only. "/ab" alone has no second slash and gets 403, as an unknown prefix does.
    const qsizetype slash = path.indexOf('/', 1);
    if (slash < 0) return r;
    const auto site = FSites.find(path.left(slash));
    if (site == FSites.end()) return r;
    return site->second(path.mid(slash), request);
}

void TLocalServer::Answer(QTcpSocket* s) {
    QByteArray& request = FPending[s];
    request += s->readAll();
    const qsizetype end = request.indexOf("\r\n\r\n");
    // A head may come in several pieces, so an unfinished one waits for the next readyRead. Past
    // 32768 bytes without the blank line it goes on and gets 400.
    if (end < 0 && request.size() <= MaxRequestHead) return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    TServedReply reply;
    if (end < 0 || words.size() != 3 || words[1].isEmpty() || !words[2].startsWith("HTTP/")) reply.Status = 400;
    else if (words[0] != "GET") reply.Status = 405;
    else reply = Serve(words[1]);
    const QByteArray target = words.size() > 1 ? words[1] : QByteArray();
    // request refers into FPending and must not be used after this; target is a copy of its own.
    FPending.remove(s);
    // What comes after the head is not read: the connection closes after one answer.
    disconnect(s, &QTcpSocket::readyRead, this, nullptr);
    Reply(s, target, reply);
}

void TLocalServer::AnswerWaiting() {
    // The table is emptied first because Reply puts requests that are still put off back into
    // FWaiting, which must not change while it is walked.
    const QHash<QTcpSocket*, QByteArray> waiting = std::exchange(FWaiting, {});
    for (auto it = waiting.begin(); it != waiting.end(); ++it) Reply(it.key(), it.value(), Serve(it.value()));
}

void TLocalServer::Reply(QTcpSocket* s, const QByteArray& target, const TServedReply& reply) {
    // The socket keeps its destroyed handler while it waits, so a browser that gives up is taken
    // out of FWaiting.
    if (reply.Later) {
        FWaiting.insert(s, target);
        return;
    }
    // Cuts only the handlers bound to the server; the socket's own deleteLater on disconnected
    // stays and frees it.
    s->disconnect(this);
    s->write("HTTP/1.1 " + QByteArray::number(reply.Status) + " " + StatusText(reply.Status) +
             (reply.Type.isEmpty() ? QByteArray() : "\r\nContent-Type: " + reply.Type) +
             "\r\nContent-Length: " + QByteArray::number(reply.Body.size()) +
             "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n" +
             reply.Body);
    // Closes only after the written bytes have gone out.
    s->disconnectFromHost();
}
