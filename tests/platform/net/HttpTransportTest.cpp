/*
 * Runs an HTTP transport against a real server on the loopback interface. A request goes in
 * through Submit, is carried out in the background, and its reply reaches the callback only when
 * the test calls Poll. Most tests therefore submit, poll until a recorder has counted a call, and
 * then compare the reply. The tests of timing and cancelling instead wait on the server's own
 * counters, so that they know how far a request has got before the first Poll.
 */
#include "platform/net/HttpTransport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/net/TestServer.h"

namespace platform {
namespace {

using fixtures::TestServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Counts the calls as well as keeping the last reply, so a callback that is run twice is noticed.
struct Outcome {
    int calls = 0;
    HttpResponse response;
};

// The callback holds a reference, so the outcome must live until the request is answered or the
// transport is destroyed.
HttpTransport::Callback Record(Outcome& outcome) {
    return [&outcome](HttpResponse response) {
        ++outcome.calls;
        outcome.response = std::move(response);
    };
}

/// Waits, without polling the transport, for something the server sees.
bool WaitFor(const std::function<bool()>& done) {
    // Longer than the tests should ever need; it only keeps a broken one from hanging.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The condition is tested before each Poll, so nothing more is delivered once it holds.
bool PollUntil(HttpTransport& transport, const std::function<bool()>& done,
               Clock::duration limit = std::chrono::seconds(10)) {
    auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        transport.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Sends one request and polls until it is answered. The additional Poll afterwards gives a wrongly
// repeated callback the chance to show itself in the count.
HttpResponse Fetch(HttpTransport& transport, HttpRequest request) {
    Outcome outcome;
    transport.Submit(std::move(request), Record(outcome));
    EXPECT_TRUE(PollUntil(transport, [&] { return outcome.calls > 0; })) << "no reply";
    transport.Poll();
    EXPECT_EQ(outcome.calls, 1);
    return outcome.response;
}

HttpRequest Get(std::string url, double timeoutSeconds = 10) {
    return {.method = HttpMethod::Get, .url = std::move(url), .fields = {}, .timeoutSeconds = timeoutSeconds};
}

// Statuses such as 404 and 500 are complete replies: the transport reports no error and leaves
// judging the status to the caller.
TEST(HttpTransport, RepliesArriveWithTheirStatusAndBodyUntouched) {
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/status/200", 200, "status 200"},      {"/status/400", 400, "status 400"},
        {"/status/500", 500, "status 500"},      {"/status/404", 404, "status 404"},
        {"/text", 200, "<html>not json</html>"}, {"/bytes/0", 200, ""},
    };
    TestServer server;
    HttpTransport transport;
    for (const Case& c : cases) {
        HttpResponse response = Fetch(transport, Get(server.Url(c.path)));
        EXPECT_EQ(response.error, HttpError::None) << c.path << ": " << response.errorText;
        EXPECT_EQ(response.statusCode, c.status) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
    }
}

TEST(HttpTransport, RedirectIsAPlainReplyAndIsNotFollowed) {
    TestServer server;
    HttpTransport transport;
    HttpResponse response = Fetch(transport, Get(server.Url("/redirect")));
    EXPECT_EQ(response.error, HttpError::None);
    EXPECT_EQ(response.statusCode, 302);
    // A redirect followed by mistake would need a moment to reach the server and raise the hit
    // count to 2.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.Hits(), 1);
}

TEST(HttpTransport, FieldsAreSentInOrderAndPercentEncoded) {
    TestServer server;
    HttpTransport transport;
    // The names are deliberately out of alphabetical order, and the middle value holds the
    // characters that would break a query if sent as they are.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"z", "1"}, {"b", "x y&c=\xC3\xBC+%"}, {"a", ""}};
    // Space becomes %20, & %26, = %3D, the two bytes of the UTF-8 letter %C3%BC, + %2B and % %25.
    // The empty value keeps its name and equals sign.
    const std::string encoded = "z=1&b=x%20y%26c%3D%C3%BC%2B%25&a=";

    HttpResponse post = Fetch(transport, {HttpMethod::Post, server.Url("/echo"), fields, 10});
    ASSERT_EQ(post.statusCode, 200) << post.errorText;
    // The echo gives the content type, the body, the target and the decoded value of b, one to a
    // line; the last shows that the server gets back exactly what was put in.
    EXPECT_EQ(post.body, "application/x-www-form-urlencoded\n" + encoded + "\n/echo\nx y&c=\xC3\xBC+%");

    HttpResponse get = Fetch(transport, {HttpMethod::Get, server.Url("/echo?k=v#top"), fields, 10});
    ASSERT_EQ(get.statusCode, 200) << get.errorText;
    // A GET has neither content type nor body, hence the two empty lines. The fields join the
    // existing query with an ampersand, and the fragment after # is not sent.
    EXPECT_EQ(get.body, "\n\n/echo?k=v&" + encoded + "\nx y&c=\xC3\xBC+%");
}

TEST(HttpTransport, NonWebAddressesFailWithoutARequest) {
    TestServer server;
    std::string port = std::to_string(server.Port());
    // Several of these point at the live server's port, so an attempt to connect in spite of the
    // bad address could show up in its hit count.
    const std::string addresses[] = {
        "ftp://127.0.0.1:" + port + "/x",     "file:///etc/passwd",
        "gopher://127.0.0.1:" + port + "/",   "javascript:alert(1)",
        "127.0.0.1:" + port + "/status/200",  "http://",
        "http://127.0.0.1:" + port + "/a\nb", "",
    };
    HttpTransport transport;
    for (const std::string& address : addresses) {
        Outcome outcome;
        transport.Submit(Get(address), Record(outcome));
        // Even a failure known at once is held back until Poll, so callers need not expect their
        // callback to run inside Submit.
        EXPECT_EQ(outcome.calls, 0) << "called inside Submit";
        transport.Poll();
        ASSERT_EQ(outcome.calls, 1) << address;
        EXPECT_EQ(outcome.response.error, HttpError::BadAddress) << address;
        EXPECT_EQ(outcome.response.statusCode, 0);
        EXPECT_FALSE(outcome.response.errorText.empty());
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.Hits(), 0);
}

TEST(HttpTransport, StalledServerTimesOut) {
    TestServer server;
    HttpTransport transport;
    auto start = Clock::now();
    HttpResponse response = Fetch(transport, Get(server.Url("/stall"), 0.3));
    auto elapsed = Clock::now() - start;
    EXPECT_EQ(response.error, HttpError::Timeout) << response.errorText;
    EXPECT_TRUE(response.body.empty());
    // The lower bound lies a little under the 0.3 s timeout to allow for timer rounding. The upper
    // one is far below the 10 s the server stalls, so its late answer cannot be what ended the
    // wait.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 3s);
}

TEST(HttpTransport, ClosedPortIsRefused) {
    HttpTransport transport;
    HttpResponse response =
        Fetch(transport, Get("http://127.0.0.1:" + std::to_string(fixtures::ClosedPort()) + "/"));
    EXPECT_EQ(response.error, HttpError::Refused) << response.errorText;
    EXPECT_EQ(response.statusCode, 0);
}

// The limit is inclusive: 1000 bytes pass and 1001 do not. A chunked reply does not announce its
// length, so there the limit has to be applied while the data comes in. For the last two cases it
// is 4194304 bytes against 6000000.
TEST(HttpTransport, BodiesOverTheLimitAreDiscarded) {
    struct Case {
        std::size_t limit;
        std::string path;
        bool fits;
    };
    const Case cases[] = {
        {1000, "/bytes/1000", true},           {1000, "/bytes/1001", false},
        {1000, "/chunked/1000", true},         {1000, "/chunked/1001", false},
        {4u << 20, "/chunked/6000000", false}, {4u << 20, "/bytes/6000000", false},
    };
    TestServer server;
    for (const Case& c : cases) {
        HttpTransport::Options options;
        options.maxBodyBytes = c.limit;
        HttpTransport transport(options);
        HttpResponse response = Fetch(transport, Get(server.Url(c.path)));
        if (c.fits) {
            EXPECT_EQ(response.error, HttpError::None) << c.path << ": " << response.errorText;
            // In each case that fits, the body is exactly as long as the limit.
            EXPECT_EQ(response.body.size(), c.limit) << c.path;
        } else {
            EXPECT_EQ(response.error, HttpError::Other) << c.path;
            EXPECT_TRUE(response.body.empty()) << c.path;
        }
    }
}

TEST(HttpTransport, RepliesArriveOnlyThroughPollWhichNeverWaits) {
    TestServer server;
    HttpTransport transport;
    Outcome stalled, quick;
    transport.Submit(Get(server.Url("/stall")), Record(stalled));
    transport.Submit(Get(server.Url("/status/201")), Record(quick));
    // The server counts a hit before it answers, so this shows only that both requests arrived;
    // the pause after it lets the quick reply come back.
    ASSERT_TRUE(WaitFor([&] { return server.Stalling() && server.Hits() >= 2; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(quick.calls, 0);

    auto start = Clock::now();
    for (int i = 0; i < 100; ++i) {
        transport.Poll();
    }
    // A hundred polls with one request still open: if each waited even a millisecond, the bound
    // would be exceeded.
    EXPECT_LT(Clock::now() - start, 50ms);
    EXPECT_EQ(quick.calls, 1);
    EXPECT_EQ(quick.response.statusCode, 201);
    EXPECT_EQ(stalled.calls, 0);
    EXPECT_EQ(transport.Pending(), 1u);
}

TEST(HttpTransport, ConcurrentRequestsEachGetTheirOwnReply) {
    TestServer server;
    HttpTransport transport;
    Outcome outcomes[6];
    for (int i = 0; i < 6; ++i) {
        // Each request asks for a different status, so a reply handed to the wrong callback would
        // be recognised.
        transport.Submit(Get(server.Url("/status/" + std::to_string(200 + i))), Record(outcomes[i]));
    }
    ASSERT_TRUE(PollUntil(transport, [&] { return transport.Pending() == 0; }));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(outcomes[i].calls, 1);
        EXPECT_EQ(outcomes[i].response.statusCode, 200 + i);
    }
}

// Cancelling wins over a reply that has arrived but has not been delivered: the finished request
// reports Cancelled too, not its 200. Cancelling twice, or with an id that is not known, changes
// nothing.
TEST(HttpTransport, CancelledRequestReportsCancelledExactlyOnce) {
    TestServer server;
    HttpTransport transport;
    Outcome stalled, finished;
    HttpRequestId stalledId = transport.Submit(Get(server.Url("/stall")), Record(stalled));
    HttpRequestId finishedId = transport.Submit(Get(server.Url("/status/200")), Record(finished));
    ASSERT_TRUE(WaitFor([&] { return server.Stalling() && server.Hits() >= 2; }));
    std::this_thread::sleep_for(100ms);  // the quick reply is now waiting for Poll

    transport.Cancel(stalledId);
    transport.Cancel(finishedId);
    transport.Cancel(finishedId);
    transport.Cancel(12345);
    transport.Poll();
    for (Outcome* outcome : {&stalled, &finished}) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->response.error, HttpError::Cancelled);
    }
    // Leaves time for a late reply to the cancelled requests, which must not cause a second call.
    std::this_thread::sleep_for(100ms);
    transport.Poll();
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(transport.Pending(), 0u);
}

TEST(HttpTransport, DestructionWithARequestInFlightIsPromptAndSilent) {
    TestServer server;
    // Declared before the transport and so destroyed after it, which keeps the recorder's
    // reference valid throughout.
    Outcome outcome;
    auto transport = std::make_unique<HttpTransport>();
    transport->Submit(Get(server.Url("/stall")), Record(outcome));
    ASSERT_TRUE(WaitFor([&] { return server.Stalling(); }));
    auto start = Clock::now();
    transport.reset();
    // Both the request's timeout and the server's stall last 10 s, so a destructor that waited for
    // either would be far over this bound.
    EXPECT_LT(Clock::now() - start, 300ms);
    EXPECT_EQ(outcome.calls, 0);
}

// The first callback submits a new request from inside Poll and then throws. The exception has to
// reach the caller of Poll, yet neither the new request nor the other reply may be lost or
// delivered twice.
TEST(HttpTransport, CallbackMaySubmitAndAThrowingOneLeavesTheRestQueued) {
    TestServer server;
    HttpTransport transport;
    Outcome second, third;
    transport.Submit(Get(server.Url("/status/200")), [&](const HttpResponse&) {
        transport.Submit(Get(server.Url("/status/202")), Record(second));
        throw std::runtime_error("listener failed");
    });
    transport.Submit(Get(server.Url("/status/203")), Record(third));
    ASSERT_TRUE(WaitFor([&] { return server.Hits() >= 2; }));
    // Both replies should be waiting by now, because the single Poll that follows must already run
    // the throwing callback.
    std::this_thread::sleep_for(100ms);
    EXPECT_THROW(transport.Poll(), std::runtime_error);
    ASSERT_TRUE(PollUntil(transport, [&] { return second.calls == 1 && third.calls == 1; }));
    EXPECT_EQ(second.response.statusCode, 202);
    EXPECT_EQ(third.response.statusCode, 203);
}

TEST(HttpTransport, TlsIsVerifiedForPeerAndHost) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("torvane-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Writes a certificate to a file and returns its path, to be used as the list of trusted
    // authorities.
    auto trust = [&](const fixtures::SelfSigned& cert, const char* name) {
        auto path = folder / name;
        std::ofstream(path) << cert.certificatePem;
        return path.string();
    };
    fixtures::SelfSigned forLoopback = fixtures::MakeSelfSigned("127.0.0.1");
    fixtures::SelfSigned forOtherHost = fixtures::MakeSelfSigned("game.example");

    struct Case {
        const char* what;
        // A reference, so both certificates have to outlive the table of cases.
        const fixtures::SelfSigned& served;
        std::string caFile;
        HttpError expected;
    };
    // The first two cases serve the same certificate and differ only in the trust file. In the
    // third the certificate is trusted but issued for another name, so only the host check can
    // reject it.
    const Case cases[] = {
        {"trusted certificate", forLoopback, trust(forLoopback, "loopback.pem"), HttpError::None},
        {"untrusted certificate", forLoopback, "", HttpError::Tls},
        {"trusted certificate of another host", forOtherHost, trust(forOtherHost, "other.pem"),
         HttpError::Tls},
    };
    for (const Case& c : cases) {
        TestServer server(c.served.certificatePem, c.served.keyPem);
        HttpTransport::Options options;
        options.caFile = c.caFile;
        HttpTransport transport(options);
        HttpResponse response = Fetch(transport, Get(server.Url("/status/200")));
        EXPECT_EQ(response.error, c.expected) << c.what << ": " << response.errorText;
        EXPECT_EQ(response.body, c.expected == HttpError::None ? "status 200" : "") << c.what;
    }

    TestServer plain;
    HttpTransport transport;
    // Replaces the leading "http" and keeps the rest, so a TLS handshake is sent to a server that
    // speaks plain HTTP.
    std::string address = plain.Url("/status/200").replace(0, 4, "https");
    EXPECT_EQ(Fetch(transport, Get(address)).error, HttpError::Tls) << "https to a plain server";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
