/*
 * Turns bookmark lines into named network places and picks an icon index for a target. ReadNetHood
 * loads the file and hands its text to ParseNetPlaces, which does all the filtering.
 */
#include "base/qt/NetPlaces.h"

#include <QUrl>

#include "base/core/AtomicFile.h"
#include "base/core/UserFolders.h"
#include "base/qt/NetIcons.h"

std::vector<TNetPlace> ParseNetPlaces(std::string_view text) {
    std::vector<TNetPlace> places;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        // Without a final newline this passes the end of the text and stops the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t blank = line.find(' ');
        std::string uri = line.substr(0, blank);
        std::string label = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        QUrl url(QString::fromStdString(uri), QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty() || url.isLocalFile() || url.host().isEmpty()) continue;
        if (label.empty()) {
            QString last = url.fileName(QUrl::FullyDecoded);
            label = (last.isEmpty() ? url.host() : last).toStdString();
        }
        places.push_back({label, url.toString(QUrl::FullyDecoded).toStdString()});
    }
    return places;
}

std::vector<TNetPlace> ReadNetHood() {
    std::string text;
    if (!ReadWholeFile(XdgConfigHome() + "/gtk-3.0/bookmarks", text)) return {};
    return ParseNetPlaces(text);
}

int NetPlaceIcon(const std::string& target) {
    // Must precede the single slash test, since "//nas/x" starts with one too. The length check
    // also keeps target[0] valid below.
    if (target.size() < 2 || target.compare(0, 2, "//") == 0 || target.find("://") != std::string::npos)
        return niNetDrive;
    if (target[0] == '/') return niFolder;
    return niFixed;
}
