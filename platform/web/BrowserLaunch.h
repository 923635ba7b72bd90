#pragma once
// Opening a made page in the user's web browser (by its address on the program's loopback server),
// behind an interface that tests replace, and the reason told when it cannot be done.
#include <string>

#include "platform/services/ServiceSlot.h"

class IBrowserLaunch {
public:
    virtual ~IBrowserLaunch() = default;
    // Browsers refuse to run for the administrator.
    virtual bool RunningAsRoot() = 0;
    // The desktop's default web browser (its desktop file), "" when none is set or installed.
    virtual std::string DefaultBrowser() = 0;
    // Starts the desktop's handler with the address; false when it could not be started.
    virtual bool Start(const std::string& address) = 0;
};

// geteuid, xdg-settings / xdg-mime, xdg-open (argument vectors, no shell).
class TDesktopBrowserLaunch : public IBrowserLaunch {
public:
    bool RunningAsRoot() override;
    std::string DefaultBrowser() override;
    bool Start(const std::string& address) override;
};

TServiceSlot<IBrowserLaunch>& BrowserLaunchService();

enum class TBrowserOpen { Opened, AsRoot, NoBrowser, NotStarted };

// Opens the address with the service in use, unless something stands in the way.
TBrowserOpen OpenInBrowser(const std::string& address);
// Why the page was not opened, in the interface language, with its address; "" for Opened.
std::string BrowserOpenProblem(TBrowserOpen result, const std::string& address);
