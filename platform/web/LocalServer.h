#pragma once
// The program's loopback web server: 127.0.0.1 on a free port, GET only. Every site lives below a
// random prefix of its own, so the address of one site never reaches the files of another. The
// browser view plays its pages through one site; "Check in browser" opens the output folder's.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <map>
#include <string>

class QTcpSocket;

struct TServedReply {
    int Status = 404;
    QByteArray Body, Type;
    // The site cannot answer yet: the request waits, its connection open, until AnswerWaiting.
    bool Later = false;
};

class TLocalServer : public QObject {
public:
    // The program's server, made at the first call; it goes with the application object.
    static TLocalServer& Instance();
    // The server when it was made and is still there, else nullptr.
    static TLocalServer* Existing();

    // Answers a GET of path (decoded, below the site's prefix, starting with "/"); request is the
    // whole address asked for (its query included).
    using TSite = std::function<TServedReply(const QString& path, const QUrl& request)>;
    // A new site; its prefix ("/" and a random word).
    QString AddSite(TSite site);
    void RemoveSite(const QString& prefix);
    // Asks the sites again for the requests they put off; those still put off wait on.
    void AnswerWaiting();
    // The address of a site that serves the regular files of folder and of its sub-folders, and
    // nothing else (no listing, nothing outside it); one site a folder. Ends in "/".
    QUrl FolderSite(const std::string& folder);
    // The address of file on folder's site; empty when file does not lie in folder.
    QUrl FolderFileAddress(const std::string& folder, const std::string& file);

    // http://127.0.0.1:port + prefix.
    QUrl Base(const QString& prefix) const;
    bool Owns(const QUrl& url) const;
    // The decoded path below prefix, or a null text for an address of another site or server.
    QString Inner(const QUrl& url, const QString& prefix) const;
    quint16 Port() const { return FServer.serverPort(); }
    bool Listening() const { return FServer.isListening(); }

    // The files of a folder site: the regular file below root that path names, resolved.
    static TServedReply ServeFile(const QString& root, const QString& path);
    // The type a served file is sent with.
    static QByteArray ContentType(const QString& file);

    ~TLocalServer() override;

private:
    explicit TLocalServer(QObject* parent);
    void Answer(QTcpSocket* socket);
    void Reply(QTcpSocket* socket, const QByteArray& target, const TServedReply& reply);
    TServedReply Serve(const QByteArray& target);

    QTcpServer FServer;
    std::map<QString, TSite> FSites;
    std::map<std::string, QString> FFolderSites;
    QHash<QTcpSocket*, QByteArray> FPending;
    // The requests put off (Later), by their targets.
    QHash<QTcpSocket*, QByteArray> FWaiting;
};
