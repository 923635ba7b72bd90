#include "platform/os/Shell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

QStringList ToQt(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& s : list) out << QString::fromStdString(s);
  return out;
}

}  // namespace

long long StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait) {
  if (program.empty()) return -1;
  if (wait) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QString::fromStdString(program), ToQt(arguments));
    if (!p.waitForStarted()) return -1;
    long long pid = p.processId();
    p.waitForFinished(-1);
    return pid;
  }
  qint64 pid = 0;
  if (!QProcess::startDetached(QString::fromStdString(program), ToQt(arguments), QDir::currentPath(), &pid)) return -1;
  return pid;
}

bool ShellOpen(const std::string& target) {
  if (target.empty()) return false;
  return StartProgram("xdg-open", {target}, false) > 0;
}

bool ShowItemsInFileManager(const std::vector<std::string>& paths) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusInterface fm("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                    bus);
  if (!fm.isValid()) return false;
  QStringList uris;
  for (const std::string& p : paths) uris << QUrl::fromLocalFile(QString::fromStdString(p)).toString();
  QDBusMessage reply = fm.call("ShowItems", uris, QString());
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool ExploreFolder(const std::string& path) {
  if (!QFileInfo(QString::fromStdString(path)).isDir()) return false;
  return ShellOpen(path);
}

bool ShowInExplorer(const std::string& path) {
  QFileInfo info(QString::fromStdString(path));
  if (info.isFile()) {
    std::string full = info.absoluteFilePath().toStdString();
    if (ShowItemsInFileManager({full})) return true;
    return ExploreFolder(info.absolutePath().toStdString());
  }
  return ExploreFolder(path);
}
