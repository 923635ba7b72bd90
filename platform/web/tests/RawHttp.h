#pragma once
// A plain HTTP/1.1 client for the tests: sends the request line as given (no address clean-up, so
// "/../" reaches the server as it stands) and waits for the answer while the event loop runs, so a
// server in the same thread answers.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>

#include <string>

struct TRawReply {
    int Status = 0;
    QByteArray Head, Body;
};

inline TRawReply RawHttp(quint16 port, const QByteArray& method, const QByteArray& target, int waitMs = 60000) {
    TRawReply r;
    QTcpSocket s;
    s.connectToHost("127.0.0.1", port);
    s.write(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray all;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        all += s.readAll();
        if (s.state() == QAbstractSocket::UnconnectedState) break;
    }
    all += s.readAll();
    const qsizetype end = all.indexOf("\r\n\r\n");
    if (end < 0) return r;
    r.Head = all.left(end);
    r.Body = all.mid(end + 4);
    const QList<QByteArray> first = r.Head.left(r.Head.indexOf("\r\n")).split(' ');
    if (first.size() >= 2) r.Status = first[1].toInt();
    return r;
}

// GET of an address on the loopback server, its path and query sent as they are encoded.
inline TRawReply RawGet(const QUrl& address) {
    QByteArray target = address.path(QUrl::FullyEncoded).toUtf8();
    if (address.hasQuery()) target += "?" + address.query(QUrl::FullyEncoded).toUtf8();
    return RawHttp(quint16(address.port()), "GET", target);
}
