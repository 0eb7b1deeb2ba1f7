// The game server's client against a real server on loopback, on both transports: each outcome
// reaches the listener once, as a status, on a later frame.
#include "foundation/net/HTTPClient.h"

#include "foundation/core/GlobalsFixture.h"
#include "foundation/net/GameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using Status = HTTPClient::RequestStatus;
using SteadyClock = std::chrono::steady_clock;

struct Reply {
    // Counted rather than flagged, so that a listener called twice shows up as 2.
    int calls = 0;
    HTTPClient::ResponseData response;
};

class HTTPClientTest : public fixtures::GlobalsFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Each test calls this before client(). The settings go into `configure` before StartGlobals()
    // runs, and the timeout is in seconds.
    void Start(const std::string& host, int timeout = 30) {
        configure = [host, timeout](engine::Object& root) {
            auto* c = root.GetComponent<HTTPClient>();
            c->host = host;
            c->timeoutSeconds = timeout;
            // The test parameter picks the transport: true for the web client, false for the form
            // post.
            c->useWebClient = GetParam();
        };
        StartGlobals();
    }
    HTTPClient& client() { return *G::O->HTTPClient; }

    /// Sends and runs frames until the listener has been called, for at most `limit` of real time.
    Reply Send(const std::string& method, const HTTPClient::RequestData& fields = {},
               std::chrono::seconds limit = std::chrono::seconds(10)) {
        // Shared with the listener, because Send() can give up at its deadline while the request
        // is still open; a late call then writes to memory that is still alive.
        auto reply = std::make_shared<Reply>();
        client().SendRequest(method, fields, [reply](const HTTPClient::ResponseData& r) {
            ++reply->calls;
            reply->response = r;
        });
        EXPECT_EQ(reply->calls, 0) << "never inside the call that sent it";
        auto deadline = SteadyClock::now() + limit;
        // Frames deliver the reply, while the short sleep gives the server's threads real time to
        // produce it. On a miss the loop just ends and the caller sees calls == 0.
        while (reply->calls == 0 && SteadyClock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Extra frames give a wrong second call the chance to raise the count before it is
        // returned.
        Frames(3);
        return *reply;
    }

    // A new fixture is made for each test, so the hit counts start at zero. As a member of the
    // derived class it is destroyed before the GlobalsFixture base.
    fixtures::GameServer server;
};

TEST_P(HTTPClientTest, RepliesAreClassifiedIntoStatuses) {
    Start(server.Base());
    struct Case {
        std::string method;
        Status status;
        int result;
        std::string data;
    };
    // A result of 2.9 is cut to 2, not rounded to 3, and data that is an object arrives as its
    // compact JSON text. The 400 reply carries result 5 and data "no", yet both are dropped: only
    // an OK status brings values from the body.
    for (const Case& c : std::vector<Case>{
             {"ok", Status::OK, 1, "abc"},
             {"number", Status::OK, 2, R"({"k":1})"},
             {"bad", Status::BadRequest, 0, ""},
             {"fail", Status::ServerNotResponding, 0, ""},
             {"moved", Status::ServerNotResponding, 0, ""},
             {"text", Status::OK, 0, ""},  // not JSON, and still OK
         }) {
        SCOPED_TRACE(c.method);
        Reply reply = Send(c.method);
        EXPECT_EQ(reply.calls, 1);
        EXPECT_EQ(reply.response.status, c.status) << HTTPClient::ToString(reply.response.status);
        EXPECT_EQ(reply.response.result, c.result);
        EXPECT_EQ(reply.response.data, c.data);
        EXPECT_EQ(server.Hits(c.method), 1);
    }
    // The first case accounts for this one hit; following the redirect from "moved" would have
    // made it 2.
    EXPECT_EQ(server.Hits("ok"), 1) << "the redirect was not followed";
}

TEST_P(HTTPClientTest, AStallEndsAtTheTimeOutAsNoConnection) {
    Start(server.Base(), 1);
    auto started = SteadyClock::now();
    Reply reply = Send("stall");
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.response.status, Status::NoConnection);
    EXPECT_TRUE(reply.response.data.empty());
    // Five seconds lies between the client's one-second timeout and the server's ten-second hold,
    // so passing shows that the client ended the wait and not the server.
    EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(5));
}

TEST_P(HTTPClientTest, ARefusedConnectionIsNoConnection) {
    Start("http://127.0.0.1:" + std::to_string(fixtures::ClosedPort()) + "/ostrel/");
    Reply reply = Send("ok");
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.response.status, Status::NoConnection);
    // The web client passes the connection failure on to the caller.
    EXPECT_EQ(reply.response.data.empty(), !GetParam()) << reply.response.data;
}

TEST_P(HTTPClientTest, WithoutAServerAddressNothingIsSent) {
    Start("");
    Reply reply = Send("ok", {{"action", "checkDelivery"}});
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.response.status, Status::NoConnection);
    // The server is up and would have counted a request, so zero shows that the client never sent
    // one.
    EXPECT_EQ(server.Hits("ok"), 0);
}

TEST_P(HTTPClientTest, FieldsTravelEncodedWhileTheLogShowsThemPlain) {
    Start(server.Base());
    HTTPClient::RequestData fields{{"a", "1"}, {"b", "x y&z"}};
    Reply reply = Send("echo", fields);
    ASSERT_EQ(reply.response.status, Status::OK);
    if (GetParam()) {
        // The web client sends a GET: no content type and no body leave the first two echoed lines
        // empty, and the fields sit in the target. The space travels as %20 and the ampersand
        // inside the value as %26, so it cannot be taken for a separator.
        EXPECT_EQ(reply.response.data, "\n\n/ostrel/echo.php?a=1&b=x%20y%26z");
        EXPECT_TRUE(log.Contains("REQUEST SENT: " + server.Base() + "echo, a=1&b=x y&z"));
    } else {
        // The form transport posts: the same encoding goes into the body and the target stays
        // bare. Its log line names the address with ".php", which the web client's line leaves
        // out.
        EXPECT_EQ(reply.response.data,
                  "application/x-www-form-urlencoded\na=1&b=x%20y%26z\n/ostrel/echo.php");
        EXPECT_TRUE(log.Contains("REQUEST: " + server.Base() + "echo.php, a=1&b=x y&z, "));
    }
    EXPECT_TRUE(log.Contains("REQUEST RESPONSE: "));
}

TEST_P(HTTPClientTest, ARequestDiesWithItsClient) {
    Start(server.Base());
    int calls = 0;
    client().SendRequest("stall", {}, [&](const HTTPClient::ResponseData&) { ++calls; });
    // The hit is counted before the stall begins, so once it reads 1 the request is open and its
    // reply is held. Destroying the client any earlier might only test a request that had not left
    // yet.
    ASSERT_TRUE(FramesUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return server.Hits("stall") == 1;
        },
        5000));
    // Takes the client away with its request still open; the frames after it would deliver any
    // call that had survived.
    world.Destroy(root());
    Frames(10);
    EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, HTTPClientTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WebClient" : "FormPost"; });

TEST(HTTPClientRequestData, TheQueryStringKeepsOrderAndEscapesNothing) {
    HTTPClient::RequestData fields;
    EXPECT_EQ(fields.queryString(), "");
    fields.Add("a", "1");
    fields.Add("b", "x y");
    // Overwrites the value in place, giving "a=2&b=x y" and not "b=x y&a=2".
    fields["a"] = "2";
    EXPECT_EQ(fields.queryString(), "a=2&b=x y") << "a key set again keeps its place";
}

// A suite of its own, so that it can be instantiated for the form transport alone. Parameterized
// tests belong to the suite they name, so those of the base class do not run again here.
class HTTPClientGetTest : public HTTPClientTest {};

TEST_P(HTTPClientGetTest, TheFormTransportsGetPutsTheFieldsInTheAddress) {
    Start(server.Base());
    auto reply = std::make_shared<Reply>();
    client().SendRequestGET("echo", {{"b", "x y"}}, [reply](const HTTPClient::ResponseData& r) {
        ++reply->calls;
        reply->response = r;
    });
    ASSERT_TRUE(FramesUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return reply->calls > 0;
        },
        5000));
    // As a GET it has no content type and no body, hence the two leading newlines. The log keeps
    // the field unescaped and sets it apart from the address, after "echo.php?, ".
    EXPECT_EQ(reply->response.data, "\n\n/ostrel/echo.php?b=x%20y");
    EXPECT_TRUE(log.Contains("REQUEST: " + server.Base() + "echo.php?, b=x y, "));
}

INSTANTIATE_TEST_SUITE_P(Form, HTTPClientGetTest, ::testing::Values(false));

}  // namespace
