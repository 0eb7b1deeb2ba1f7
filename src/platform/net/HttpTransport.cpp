/*
 * Carries requests from the submitting thread to a worker thread running curl's multi interface,
 * and brings the replies back. Submit checks and encodes a request and hands a Job to the worker,
 * which turns it into a Transfer, drives it to its end and publishes the result. Poll collects
 * those results and runs the callbacks on the caller's thread. The two sides meet only in the
 * worker's three lists and stop flag, all under one mutex; the callback table and the ready queue
 * belong to the caller's thread and need no lock. An address refused in Submit goes straight to
 * the ready queue without reaching the worker.
 */
#include "platform/net/HttpTransport.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace platform {

namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr double kDefaultTimeoutSeconds = 30;

/// A request as the worker runs it: the address is final and the body already encoded.
struct Job {
    HttpRequestId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string postBody;
    // At least 1, because curl reads 0 as no time limit.
    long timeoutMs = 0;
};

// One request in progress. It lives behind a unique_ptr because curl keeps raw pointers to the
// object, its error buffer and its post body; growing the active list moves only the pointers, not
// the Transfer.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The header list goes after the handle, since curl uses the list without copying it. A handle
    // that was added to the multi handle must be removed from it before this runs.
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

std::size_t OnBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // A body of exactly the limit is accepted. With a limit of 1000 and 900 bytes held, a chunk of
    // 100 fits and one of 101 aborts the transfer. The flag lets Complete tell this abort from
    // other write errors.
    if (transfer->received.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // curl aborts the transfer with a write error
    }
    transfer->received.append(data, bytes);
    return bytes;
}

std::string Escape(const std::string& text) {
    // An empty text passes length 0, which makes curl measure the string itself; it finds the
    // terminator at once and returns an empty result.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) {
        throw std::bad_alloc();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// Joins the pairs in their given order, escaping names and values separately so that a '&' or '='
// inside them cannot be taken for a separator. The pairs ("a", "x y") and ("b", "1&2") give
// "a=x%20y&b=1%262".
std::string EncodeFields(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += Escape(name);
        encoded += '=';
        encoded += Escape(value);
    }
    return encoded;
}

/// Checks the address and, for a GET, appends the fields. Returns an empty text when the address is
/// not an http or https address with a host.
std::string PrepareUrl(const HttpRequest& request, std::string& whyNot) {
    CURLU* url = curl_url();
    if (url == nullptr) {
        throw std::bad_alloc();
    }
    std::string result;
    char* scheme = nullptr;
    char* host = nullptr;
    char* full = nullptr;
    // With no flags set, curl does not guess a missing scheme, so "example/path" is refused here.
    CURLUcode code = curl_url_set(url, CURLUPART_URL, request.url.c_str(), 0);
    if (code != CURLUE_OK) {
        whyNot = curl_url_strerror(code);
    } else if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               (std::string_view(scheme) != "http" && std::string_view(scheme) != "https")) {
        whyNot = "only http and https addresses are allowed";
    } else if (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK || *host == '\0') {
        whyNot = "address has no host";
    } else {
        // A fragment is never sent; dropping it lets the fields go at the end.
        curl_url_set(url, CURLUPART_FRAGMENT, nullptr, 0);
        code = curl_url_get(url, CURLUPART_URL, &full, 0);
        if (code == CURLUE_OK) {
            result = full;
            if (request.method == HttpMethod::Get && !request.fields.empty()) {
                result += result.find('?') == std::string::npos ? '?' : '&';
                result += EncodeFields(request.fields);
            }
        } else {
            whyNot = curl_url_strerror(code);
        }
    }
    // Strings that were not fetched are still null, which curl_free accepts, so one cleanup serves
    // each branch above.
    curl_free(full);
    curl_free(host);
    curl_free(scheme);
    curl_url_cleanup(url);
    return result;
}

// Folds curl's many codes into the few kinds callers tell apart. It queries the easy handle, so it
// has to run while the transfer is still alive.
HttpError Classify(CURLcode code, const Transfer& transfer) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        // Curl uses one code for each failed connection; the system's error number separates a
        // port that turned the connection down from a host that could not be reached.
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &osError);
            return osError == ECONNREFUSED ? HttpError::Refused : HttpError::NoConnection;
        }
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return HttpError::NoConnection;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::BadAddress;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CLIENTCERT:
            return HttpError::Tls;
        default:
            return HttpError::Other;
    }
}

HttpResponse Failure(HttpError error, std::string text) {
    HttpResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

}  // namespace

const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::NoConnection:
            return "no connection";
        case HttpError::Refused:
            return "refused";
        case HttpError::BadAddress:
            return "bad address";
        case HttpError::Tls:
            return "tls";
        case HttpError::Cancelled:
            return "cancelled";
        case HttpError::Other:
            return "other";
    }
    return "?";
}

/// The thread that runs every transfer. The mutex guards only the hand-over lists; curl handles are
/// touched by this thread alone, apart from the multi handle's wake-up, which curl allows from anywhere.
struct HttpTransport::Worker {
    // The thread starts in the body, when each member is already constructed. Starting it in the
    // initialiser list would let Run use the mutex and lists, which are declared after the thread,
    // before they exist.
    explicit Worker(const Options& options) : options(options), multi(curl_multi_init()) {
        if (multi == nullptr) {
            throw std::runtime_error("cannot create the HTTP transport");
        }
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts short the wait in Run, which could otherwise last up to a second. Curl remembers a
        // wake-up sent while nobody is waiting, so one that falls just before the wait is not
        // lost. The join must follow, and the multi handle may go only after the thread has
        // stopped using it.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Add(Job job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        curl_multi_wakeup(multi);
    }

    void Cancel(HttpRequestId id) {
        {
            std::lock_guard lock(mutex);
            cancels.push_back(id);
        }
        curl_multi_wakeup(multi);
    }

    // Appends behind whatever the caller's queue still holds, so replies left over from an earlier
    // Poll stay first.
    void TakeFinished(std::deque<Finished>& into) {
        std::lock_guard lock(mutex);
        std::move(done.begin(), done.end(), std::back_inserter(into));
        done.clear();
    }

    // The thread's loop: take over new work, start it, apply cancellations, let curl move data,
    // report what has finished, then wait for a socket, a wake-up or one second. The active list
    // is local, so no other thread can reach a running transfer.
    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        std::vector<Job> jobs;
        std::vector<HttpRequestId> dropped;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    break;
                }
                // Swapping with emptied vectors keeps the lock short, so Submit and Cancel do not
                // wait while curl works.
                jobs.swap(incoming);
                dropped.swap(cancels);
            }
            // Jobs start before cancellations are applied, so a request submitted and cancelled
            // between two rounds is found in the active list. In the other order its cancellation
            // would be used up and the transfer would run on.
            for (Job& job : jobs) {
                Start(std::move(job), active);
            }
            jobs.clear();
            for (HttpRequestId id : dropped) {
                auto it =
                    std::find_if(active.begin(), active.end(), [id](auto& t) { return t->job.id == id; });
                // A miss is normal: the transfer may have completed before its cancellation was
                // taken over.
                if (it != active.end()) {
                    curl_multi_remove_handle(multi, (*it)->easy);
                    active.erase(it);
                }
            }
            dropped.clear();

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            // Several transfers can finish in one round, so the queue is read until empty. Handle
            // and result are passed on by value because the message itself stops being valid once
            // its handle is removed.
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    Complete(message->easy_handle, message->data.result, active);
                }
            }
            if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                // When waiting fails it may return at once; the pause keeps the loop from spinning
                // at full load.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // The handles leave the multi handle first, then the list going out of scope frees them,
        // all before the destructor's join returns. Nothing is published for these requests.
        for (auto& transfer : active) {
            curl_multi_remove_handle(multi, transfer->easy);
        }
    }

    // Builds the curl handle for a job and adds it to the active list. On failure it publishes an
    // error instead, so the caller's callback still gets an answer, and the half-built transfer
    // frees itself.
    void Start(Job job, std::vector<std::unique_ptr<Transfer>>& active) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        transfer->maxBodyBytes = options.maxBodyBytes;
        transfer->easy = curl_easy_init();
        // Sending no "Expect: 100-continue" saves a round trip on every POST.
        transfer->headers = curl_slist_append(nullptr, "Expect:");
        if (transfer->easy == nullptr || transfer->headers == nullptr) {
            Publish(transfer->job.id, Failure(HttpError::Other, "cannot start the request"));
            return;
        }
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->job.timeoutMs);
        // Stops a reply whose declared length is over the limit before its body is read.
        // OnBodyBytes enforces the same limit for replies that declare no length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        // Keeps curl from using signals for timeouts, which would not work reliably in a process
        // with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Without this, cleaning up a request that is still resolving a name waits for the resolver.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (transfer->job.method == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Curl keeps this pointer without copying the text, so the body must stay unchanged in
            // the Transfer until the request ends. The explicit size saves curl from measuring the
            // string.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->job.postBody.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->job.postBody.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            Publish(transfer->job.id, Failure(HttpError::Other, "cannot start the request"));
            return;
        }
        active.push_back(std::move(transfer));
    }

    // Turns a finished transfer into a response. Everything needed from the transfer is read
    // first, since erasing it destroys the handle, the error buffer and the job.
    void Complete(CURL* easy, CURLcode code, std::vector<std::unique_ptr<Transfer>>& active) {
        auto it = std::find_if(active.begin(), active.end(), [easy](auto& t) { return t->easy == easy; });
        if (it == active.end()) {
            return;
        }
        Transfer& transfer = **it;
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.statusCode = static_cast<int>(status);
        if (code == CURLE_OK) {
            response.body = std::move(transfer.received);
        } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = HttpError::Other;
            response.errorText = fmt::format("reply body over {} bytes", options.maxBodyBytes);
        } else {
            response.error = Classify(code, transfer);
            // The buffer holds curl's specific message when it wrote one; otherwise the general
            // text for the code is used.
            response.errorText =
                transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
        }
        spdlog::debug("http: {} -> {} {}", transfer.job.url, response.statusCode, response.errorText);
        HttpRequestId id = transfer.job.id;
        curl_multi_remove_handle(multi, easy);
        active.erase(it);
        Publish(id, std::move(response));
    }

    void Publish(HttpRequestId id, HttpResponse response) {
        std::lock_guard lock(mutex);
        done.push_back({id, std::move(response)});
    }

    // Refers to the owning transport's options and is read from the worker thread, so the owner
    // must not change them while the worker lives, and must outlive it.
    const Options& options;
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::vector<Job> incoming;
    std::vector<HttpRequestId> cancels;
    std::vector<Finished> done;
    bool stopping = false;
};

HttpTransport::HttpTransport() : HttpTransport(Options{}) {}

HttpTransport::HttpTransport(Options options_) : options(std::move(options_)) {
    // Reference-counted and thread-safe in the curl we build against; balanced in the destructor.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw std::runtime_error("cannot initialise libcurl");
    }
    try {
        // When this throws, the transport's destructor does not run, so the handler has to undo
        // the global initialisation itself.
        worker = std::make_unique<Worker>(options);
    } catch (...) {
        curl_global_cleanup();
        throw;
    }
}

HttpTransport::~HttpTransport() {
    // The worker must be gone before curl's global cleanup. Left to ordinary member destruction,
    // it would be destroyed only after this body had finished.
    worker.reset();
    curl_global_cleanup();
}

HttpRequestId HttpTransport::Submit(HttpRequest request, Callback callback) {
    // Incremented before use, so the first id is 1 and 0 stays free to mean no request.
    HttpRequestId id = ++lastId;
    callbacks.emplace(id, std::move(callback));
    std::string whyNot;
    std::string url = PrepareUrl(request, whyNot);
    if (url.empty()) {
        spdlog::debug("http: refused address '{}': {}", request.url, whyNot);
        // Queued instead of called here, so the callback does not run inside Submit, before the
        // caller has the id.
        ready.push_back({id, Failure(HttpError::BadAddress, std::move(whyNot))});
        return id;
    }
    Job job;
    job.id = id;
    job.method = request.method;
    job.url = std::move(url);
    if (request.method == HttpMethod::Post) {
        job.postBody = EncodeFields(request.fields);
    }
    double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds;
    // 1.5 s gives 1500 ms. A tiny limit such as 0.0004 s rounds to 0, which curl would take as
    // unlimited, so it is raised to 1 ms.
    job.timeoutMs = std::max(1L, std::lround(seconds * 1000));
    worker->Add(std::move(job));
    return id;
}

void HttpTransport::Cancel(HttpRequestId id) {
    // The callback entry exists until delivery, so its absence means the id is unknown or already
    // answered.
    if (!callbacks.contains(id)) {
        return;
    }
    // A reply already waiting here is replaced; one the worker reports later finds no callback left,
    // since the cancellation is delivered first.
    std::erase_if(ready, [id](const Finished& finished) { return finished.id == id; });
    ready.push_back({id, Failure(HttpError::Cancelled, "cancelled")});
    worker->Cancel(id);
}

// Delivers finished replies on the caller's thread. Worker results go behind those already queued
// here, which puts a cancellation ahead of a late reply to the same request.
std::size_t HttpTransport::Poll() {
    worker->TakeFinished(ready);
    std::size_t delivered = 0;
    while (!ready.empty()) {
        Finished finished = std::move(ready.front());
        ready.pop_front();
        auto it = callbacks.find(finished.id);
        // The request was already answered, as when a cancelled transfer still managed to finish;
        // this second result is dropped uncounted.
        if (it == callbacks.end()) {
            continue;
        }
        // The callback is moved out and its entry erased before the call. It may therefore submit
        // or cancel requests, which changes the table, and if it throws it will not be called
        // again.
        Callback callback = std::move(it->second);
        callbacks.erase(it);
        ++delivered;
        // An empty callback is allowed: the reply is discarded but still counted as delivered.
        if (callback) {
            callback(std::move(finished.response));
        }
    }
    return delivered;
}

}  // namespace platform
