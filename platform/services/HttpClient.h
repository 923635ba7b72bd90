#pragma once
// HTTP and HTTPS GET requests with a time limit, behind an interface that tests replace.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ServiceSlot.h"

struct THttpResponse {
    bool Ok = false;        // a 2xx answer arrived whole and within the size limit
    int Status = 0;         // the HTTP status, 0 when no answer came
    std::string Body;       // the answer's body, also for an error status
    bool TimedOut = false;  // cut off at the time limit
    std::string Error;      // what went wrong, "" when Ok
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a GET of an http or https address and returns at once. done runs later on the GUI
    // thread exactly once: with the answer, the failure, or TimedOut once timeoutMs have passed.
    // Requests still open when the client goes end without done; done itself must not destroy
    // the client.
    virtual void Get(const std::string& url, int timeoutMs, std::function<void(const THttpResponse&)> done) = 0;
    // Header fields sent with every request, such as "Accept".
    std::map<std::string, std::string> Headers;
    // A longer answer body is cut off and fails; nothing more of it is kept in memory.
    size_t MaxBodyBytes = 64 * 1024;
};

// QtNetwork. Certificates are checked; redirects are followed only to equally safe addresses.
class TQtHttpClient : public IHttpClient {
public:
    TQtHttpClient();
    ~TQtHttpClient() override;
    void Get(const std::string& url, int timeoutMs, std::function<void(const THttpResponse&)> done) override;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Answers from a table; unknown addresses get no answer (Status 0). Answers arrive asynchronously.
class TFakeHttpClient : public IHttpClient {
public:
    void Get(const std::string& url, int timeoutMs, std::function<void(const THttpResponse&)> done) override;
    std::map<std::string, THttpResponse> Answers;
    std::vector<std::string> Requests;
};

TServiceSlot<IHttpClient>& HttpService();

// A GET that blocks its caller until it ends (the update check): events other than user input
// keep running meanwhile.
THttpResponse HttpGetAndWait(IHttpClient& client, const std::string& url, int timeoutMs);
