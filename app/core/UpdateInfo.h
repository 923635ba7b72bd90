#pragma once
// The update information file of the update server, the addresses the check may use, and the
// rule that decides when the automatic check at start-up is due.
#include <string>
#include <vector>

#include "base/core/DateTime.h"
#include "base/core/Version.h"

// The key of the settings file (section "System") that holds the update server's address.
inline constexpr const char* kUpdateServerKey = "UpdateServer";
// The registry date of the last successful check.
inline constexpr const char* kUpdateDateName = "ChkUpdate";
inline constexpr const char* kUpdateAccept = "text/html, */*";
inline constexpr int kUpdateTimeoutMs = 15000;
inline constexpr int kUpdateIntervalDays = 7;

struct TUpdateInfo {
    TVersion Version;                // zero when the file had fewer than 7 lines
    std::string DownloadURL;         // line 2
    std::string PingURL;             // line 3
    std::string Prompt;              // line 5, "|" turned into line breaks
    std::string Line6;               // line 6, the same
    std::vector<std::string> Notes;  // lines 7 and on, up to a line "EOF"
};

// Reads the file's body. False when it is not update information: a file of 7 lines or more whose
// line 1 is not four decimal numbers joined by dots.
bool ParseUpdateInfo(const std::string& body, TUpdateInfo& info);

enum class TUpdateVerdict {
    NoInformation,  // message 90
    Latest,         // message 53
    Newer,          // the prompt of line 5
};
// A file of fewer than 7 lines carries a zero version and so is never newer.
TUpdateVerdict CompareUpdate(const TUpdateInfo& info, const TVersion& own);

// The parts of an address that the checks below need; lower-case scheme and host.
struct TUrlParts {
    std::string Scheme, Host, Port;
};
// False for anything but scheme://host[:port][/...] without user part, blanks or control characters.
bool SplitUrl(const std::string& url, TUrlParts& parts);

// An https address, or an http address of 127.0.0.1 (a server on this machine, for tests).
bool IsAcceptedUpdateAddress(const std::string& url);
// An http or https address that can be handed to the browser.
bool IsBrowserAddress(const std::string& url);
// Line 3 is fetched only from the update server's own host, over an accepted address.
bool IsPingAllowed(const std::string& pingUrl, const std::string& serverUrl);

// The information file's address below the server's ("softstores/vertvl_" + language + ".txt"), or
// "" when the server's address is empty or not accepted.
std::string UpdateInfoURL(const std::string& serverUrl, bool english);

// Whole days from the last check to now (fraction dropped) are at least 7; always on the first run
// and when no date is stored.
bool UpdateCheckDue(bool hasLastCheck, TDateTime lastCheck, TDateTime now, bool firstSession);

// The update server's address kept in the settings file; "" when none.
std::string ReadUpdateServer(const std::string& settingsFile);
