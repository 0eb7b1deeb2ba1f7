/*
 * Provides a small HTTP or HTTPS server on a loopback port, and the self-signed certificates for
 * the second kind. Both constructors create the server object and pass it to Start, which
 * registers the routes, binds a port and listens on a separate thread. The handlers run on the
 * server's threads and share the hit and stall counters with the test, along with a stop flag
 * guarded by a mutex. The destructor raises that flag first, so that stalled handlers return
 * before the thread is joined.
 */
#include "platform/net/TestServer.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <stdexcept>

namespace platform::fixtures {

namespace {

// The pointer leads into the BIO's own memory, so the text is copied out before the caller frees
// it.
std::string ReadBio(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both subject and issuer, as it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) {
        throw std::runtime_error("bad certificate extension " + value);
    }
    // Position -1 appends. The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

SelfSigned MakeSelfSigned(const std::string& host) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero: 2 means version 3, the first that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now; the hour absorbs small differences between
    // clocks.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    in_addr address{};
    bool isIp = inet_pton(AF_INET, host.c_str(), &address) == 1;
    AddExtension(cert, NID_subject_alt_name, (isIp ? "IP:" : "DNS:") + host);
    // Marked as an authority so that a client can load the certificate as its own trust root.
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    // Signed last, because the signature covers everything set above.
    X509_sign(cert, key, EVP_sha256());

    SelfSigned result;
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    result.certificatePem = ReadBio(bio);
    BIO_free(bio);
    bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    result.keyPem = ReadBio(bio);
    BIO_free(bio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return result;
}

TestServer::TestServer() : server(std::make_unique<httplib::Server>()) {
    Start();
}

TestServer::TestServer(const std::string& certificatePem, const std::string& keyPem) : scheme("https") {
    BIO* bio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    bio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // The server's TLS context keeps its own references, so both objects can be released
    // afterwards.
    server = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    Start();
}

void TestServer::Start() {
    // Runs ahead of routing, so requests for unknown paths count as well; Unhandled lets the
    // normal handler go on.
    server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++hits;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server->Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = std::stoi(request.matches[1]);
        response.set_content("status " + std::string(request.matches[1]), "text/plain");
    });
    server->Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/status/200");
    });
    server->Get("/text", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html>not json</html>", "text/html");
    });
    auto echo = [](const httplib::Request& request, httplib::Response& response) {
        // The target is returned as it was sent and the parameter b after decoding, so a test can
        // compare both forms.
        response.set_content(request.get_header_value("Content-Type") + "\n" + request.body + "\n" +
                                 request.target + "\n" + request.get_param_value("b"),
                             "text/plain");
    };
    server->Get("/echo", echo);
    server->Post("/echo", echo);
    server->Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "application/octet-stream");
    });
    server->Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        std::size_t total = std::stoul(request.matches[1]);
        response.set_chunked_content_provider(
            "application/octet-stream",
            [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                // Pieces of at most 64 KiB: 6000000 bytes go out as 91 full ones and a last one of
                // 36224. The running total is kept in the lambda between calls.
                std::string piece(std::min<std::size_t>(std::size_t{64} * 1024, total - sent), 'x');
                sent += piece.size();
                // A failed write means the client has gone, and returning false ends the reply.
                if (!piece.empty() && !sink.write(piece.data(), piece.size())) {
                    return false;
                }
                if (sent == total) {
                    sink.done();
                }
                return true;
            });
    });
    server->Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
        // Counted before the wait, so a test can learn that the request is being held.
        ++stalled;
        std::unique_lock lock(mutex);
        // Ends when the server is being destroyed, or after 10 s at the latest.
        released.wait_for(lock, std::chrono::seconds(10), [this] { return stopping; });
        response.set_content("late", "text/plain");
    });
    // Bound before the thread starts, so the port is known by the time the constructor returns.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("test server cannot bind");
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    // Stopping a server that has not begun listening would leave the thread waiting forever.
    while (!server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    {
        // The flag is changed under the mutex so that a handler between testing it and going to
        // sleep cannot miss the wake-up.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    released.notify_all();
    server->stop();
    // The thread uses the server, so it has to finish before the members are destroyed.
    thread.join();
}

// The path must bring its own leading slash.
std::string TestServer::Url(const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace platform::fixtures
