/*
 * Reads the text that describes the newest release, compares its version with the program's own,
 * and decides when to ask for it and which addresses may be used. The address rules all rest on
 * SplitUrl, which refuses what it cannot split cleanly, so a malformed address fails each of them.
 */
#include "app/core/UpdateInfo.h"

#include <cmath>
#include <cstdint>

#include "base/core/MacIni.h"
#include "base/core/TextUtils.h"

namespace {

// Four decimal numbers of at most 32 bits joined by single dots, nothing else.
bool IsFourPartVersion(const std::string& text) {
    const std::vector<std::string> parts = SplitToList(text, ".");
    if (parts.size() != 4) return false;
    for (const std::string& p : parts) {
        // Ten digits are enough for 4294967295, the largest 32-bit number, and cannot overflow v;
        // 4294967296 also has ten, hence the check after the loop.
        if (p.empty() || p.size() > 10) return false;
        uint64_t v = 0;
        for (char c : p) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<uint64_t>(c - '0');
        }
        if (v > UINT32_MAX) return false;
    }
    return true;
}

std::string BarsToBreaks(const std::string& text) { return ReplaceCharsWith(text, "|", "\r"); }

}  // namespace

bool ParseUpdateInfo(const std::string& body, TUpdateInfo& info) {
    // Clearing info first keeps values of an earlier reply out of a refused one. A body of fewer
    // than seven lines leaves it cleared and still answers true.
    info = TUpdateInfo{};
    const std::vector<std::string> lines = TextToLines(body);
    if (lines.size() >= 7) {
        if (!IsFourPartVersion(lines[1])) return false;
        ParseVersion(lines[1], info.Version);
        info.DownloadURL = lines[2];
        info.PingURL = lines[3];
        info.Prompt = BarsToBreaks(lines[5]);
        info.Line6 = BarsToBreaks(lines[6]);
    }
    // Notes run from the eighth line to a line that is exactly "EOF", or to the end of the body.
    for (size_t i = 7; i < lines.size() && lines[i] != "EOF"; ++i) info.Notes.push_back(lines[i]);
    return true;
}

TUpdateVerdict CompareUpdate(const TUpdateInfo& info, const TVersion& own) {
    return CompareVersions(info.Version, own) > 0 ? TUpdateVerdict::Newer : TUpdateVerdict::Latest;
}

bool SplitUrl(const std::string& url, TUrlParts& parts) {
    parts = TUrlParts{};
    // The bytes are taken as unsigned so that those from 0x80 up do not compare as negative and
    // count as control characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F || c == '\\') return false;
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    parts.Scheme = LowerCaseAscii(url.substr(0, colon));
    for (char c : parts.Scheme)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
    const size_t start = colon + 3;
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host = authority;
    // The last colon starts the port unless a "]" follows it: "[a:b]:80" splits into "[a:b]" and
    // "80", while "[a:b]" is all host and leaves Port empty.
    if (const size_t p = authority.rfind(':'); p != std::string::npos && authority.find(']', p) == std::string::npos) {
        host = authority.substr(0, p);
        parts.Port = authority.substr(p + 1);
        if (parts.Port.empty()) return false;
        for (char c : parts.Port)
            if (c < '0' || c > '9') return false;
    }
    if (host.empty()) return false;
    parts.Host = LowerCaseAscii(host);
    return true;
}

bool IsAcceptedUpdateAddress(const std::string& url) {
    TUrlParts p;
    if (!SplitUrl(url, p)) return false;
    // Plain http is accepted only for the literal loopback host; the name "localhost" does not
    // match.
    return p.Scheme == "https" || (p.Scheme == "http" && p.Host == "127.0.0.1");
}

bool IsBrowserAddress(const std::string& url) {
    TUrlParts p;
    return SplitUrl(url, p) && (p.Scheme == "http" || p.Scheme == "https");
}

// Hosts are compared in lower case, while port and path may differ from the server's.
bool IsPingAllowed(const std::string& pingUrl, const std::string& serverUrl) {
    TUrlParts ping, server;
    return IsAcceptedUpdateAddress(pingUrl) && SplitUrl(pingUrl, ping) && SplitUrl(serverUrl, server) &&
        ping.Host == server.Host;
}

std::string UpdateInfoURL(const std::string& serverUrl, bool english) {
    if (!IsAcceptedUpdateAddress(serverUrl)) return "";
    std::string base = serverUrl;
    if (base.back() != '/') base += '/';
    return base + "softstores/vertvl_" + (english ? "English" : "Japanese") + ".txt";
}

bool UpdateCheckDue(bool hasLastCheck, TDateTime lastCheck, TDateTime now, bool firstSession) {
    if (!hasLastCheck || firstSession) return true;
    // Only whole days count, so 1.9 days since the last check count as 1.
    return std::trunc(now - lastCheck) >= kUpdateIntervalDays;
}

std::string ReadUpdateServer(const std::string& settingsFile) {
    const TMacIni ini(settingsFile);
    return ini.ReadString("System", kUpdateServerKey, "");
}
