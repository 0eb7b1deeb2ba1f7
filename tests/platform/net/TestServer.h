// A real HTTP(S) server on loopback for the transport's tests, on a port the system picks.
#pragma once

#include "platform/net/ClosedPort.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::fixtures {

/// Serves a fixed set of routes:
///   /status/N       status N, body "status N"
///   /redirect       302 to /status/200
///   /text           200 with a body that is not JSON
///   /echo           the content type, the raw body, the target and the decoded field "b", one a line
///   /bytes/N        N bytes with a Content-Length; /chunked/N the same without one
///   /stall          holds the reply until the server stops
/// and counts every request it receives.
class TestServer {
public:
    /// Plain HTTP.
    TestServer();
    /// HTTPS with the given certificate and key, both PEM text.
    TestServer(const std::string& certificatePem, const std::string& keyPem);
    ~TestServer();

    std::string Url(const std::string& path) const;
    int Port() const { return port; }
    int Hits() const { return hits.load(); }
    /// True once a request is held in /stall.
    bool Stalling() const { return stalled.load() > 0; }

private:
    void Start();

    std::unique_ptr<httplib::Server> server;
    std::string scheme = "http";
    int port = 0;
    std::thread thread;
    std::atomic<int> hits{0};
    std::atomic<int> stalled{0};
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
};

/// A self-signed certificate for `host` (an IP address or a name) and its private key, as PEM text.
struct SelfSigned {
    std::string certificatePem;
    std::string keyPem;
};
SelfSigned MakeSelfSigned(const std::string& host);

}  // namespace platform::fixtures
