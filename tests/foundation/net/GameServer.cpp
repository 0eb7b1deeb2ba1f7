/*
 * Runs an HTTP server on the loopback address inside the test process and answers a fixed set of
 * paths with canned replies. The constructor registers the routes, binds, starts a thread for the
 * accept loop and returns once the server reports that it runs. Handlers run on the server's
 * threads while a test reads the counts, so the hit map and the stopping flag share one mutex. The
 * destructor releases held replies first, then stops the server and joins the thread.
 */
#include "foundation/net/GameServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

namespace fixtures {

GameServer::GameServer() {
    auto route = [this](const std::string& method, const httplib::Server::Handler& handler) {
        const std::string path = "/ostrel/" + method + ".php";
        auto counted = [this, method, handler](const httplib::Request& request, httplib::Response& response) {
            {
                // The block ends the lock before the handler runs: the stall handler takes the
                // same mutex, which is not recursive. Counting first also lets a test see a
                // stalled request as received while its reply is still held.
                std::lock_guard lock(mutex);
                ++hits[method];
            }
            handler(request, response);
        };
        server.Get(path, counted);
        server.Post(path, counted);
    };
    route("ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"result": 1, "data": "abc", "extra": true})", "application/json");
    });
    route("number", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"result": 2.9, "data": {"k": 1}})", "application/json");
    });
    route("echo", [](const httplib::Request& request, httplib::Response& response) {
        std::string echoed =
            request.get_header_value("Content-Type") + "\n" + request.body + "\n" + request.target;
        // dump() adds the quotes and escapes the newlines, so the echoed text stays a valid JSON
        // string.
        response.set_content(R"({"result": 0, "data": )" + nlohmann::json(echoed).dump() + "}",
                             "application/json");
    });
    route("bad", [](const httplib::Request&, httplib::Response& response) {
        response.status = 400;
        response.set_content(R"({"result": 5, "data": "no"})", "application/json");
    });
    route("fail", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("down", "text/plain");
    });
    route("moved",
          [](const httplib::Request&, httplib::Response& response) { response.set_redirect("ok.php"); });
    route("text", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html>not json</html>", "text/html");
    });
    route("stall", [this](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        // Waiting gives up the mutex, so other requests can still be counted. The predicate covers
        // a stop flagged before the wait began, and ten seconds is the longest hold.
        released.wait_for(lock, std::chrono::seconds(10), [this] { return stopping; });
        response.set_content(R"({"result": 1, "data": "late"})", "application/json");
    });
    // One request per connection, so that stopping never waits on a client's idle connection.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("game server stand-in cannot bind");
    }
    thread = std::thread([this] { server.listen_after_bind(); });
    // The server must be listening before the first test request, and before a destructor that may
    // follow at once calls stop().
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

GameServer::~GameServer() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex and before the notify, so a stalled handler cannot miss it between
        // testing the flag and going to sleep.
        stopping = true;
    }
    released.notify_all();
    server.stop();
    thread.join();
}

std::string GameServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/ostrel/";
}

int GameServer::Hits(const std::string& method) const {
    std::lock_guard lock(mutex);
    auto it = hits.find(method);
    // A method that was never requested reads as 0, and the lookup adds no entry for it.
    return it == hits.end() ? 0 : it->second;
}

}  // namespace fixtures
