// Asynchronous HTTP for the game's few calls to its server. Requests run on one worker thread that
// owns every connection; the thread that submits them (the main thread) never waits on the network and
// receives each reply, exactly once, from Poll().
//
// The transport is deliberately narrow: only http and https, TLS always verified, redirects never
// followed (a 3xx arrives as a plain reply), reply bodies capped so that a hostile server cannot
// exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

/// One request. Fields keep their order and are percent-encoded: a GET appends them to the address's
/// query, a POST sends them as an application/x-www-form-urlencoded body.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> fields;
    /// Limit for the whole exchange, connecting included. Non-positive means 30 s.
    double timeoutSeconds = 30;
};

/// Why a request produced no usable reply. An HTTP error status (400, 500, ...) is not an error here:
/// it arrives with `None` and its status code.
enum class HttpError {
    None,
    Timeout,
    NoConnection,  // no route, name not resolved, connection lost or closed without a reply
    Refused,       // the host answered but nothing listens on the port
    BadAddress,    // malformed address or a scheme other than http and https; nothing was sent
    Tls,           // handshake failed or the certificate did not verify
    Cancelled,
    Other,  // including a reply body over the size limit
};

const char* ToString(HttpError error);

struct HttpResponse {
    /// The server's status code, or 0 when no reply header arrived.
    int statusCode = 0;
    /// Empty unless `error` is `None`.
    std::string body;
    HttpError error = HttpError::None;
    /// What went wrong, for the log; empty on success.
    std::string errorText;
};

using HttpRequestId = std::uint64_t;

/// Owns the worker thread and every request in flight. Not copyable; all methods are for one thread
/// (the one that created it), and callbacks run on that thread inside Poll().
class HttpTransport {
public:
    using Callback = std::function<void(HttpResponse)>;

    struct Options {
        /// Largest reply body accepted; a longer one fails as `Other` and is discarded.
        std::size_t maxBodyBytes = 4u << 20;
        std::string userAgent = "Torvane";
        /// PEM bundle of trusted certificates; empty uses the system's. A phone build ships its own.
        std::string caFile;
    };

    HttpTransport();
    explicit HttpTransport(Options options);
    /// Abandons every request in flight without calling its callback. Returns promptly even while a
    /// server is stalling.
    ~HttpTransport();

    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    /// Starts a request and returns its id (never 0). The callback is called once, from a later
    /// Poll(), even for an address that is refused at once.
    HttpRequestId Submit(HttpRequest request, Callback callback);

    /// Stops a request; its callback then receives `Cancelled` at the next Poll(), unless it has been
    /// called already. Unknown ids are ignored.
    void Cancel(HttpRequestId id);

    /// Calls the callbacks of finished requests and returns how many. Never waits for the network. If
    /// a callback throws, the exception propagates and the remaining replies wait for the next Poll().
    std::size_t Poll();

    /// Requests whose callback has not been called yet.
    std::size_t Pending() const { return callbacks.size(); }

private:
    struct Worker;
    struct Finished {
        HttpRequestId id = 0;
        HttpResponse response;
    };

    Options options;
    std::unique_ptr<Worker> worker;
    HttpRequestId lastId = 0;
    std::unordered_map<HttpRequestId, Callback> callbacks;
    std::deque<Finished> ready;  // finished here or taken from the worker, not yet delivered
};

}  // namespace platform
