// A game server that answers badly, on loopback: replies that are huge, nest without end, stop half
// way, carry the wrong types, never end, trickle in or never come. Whatever it does, the delivery
// books nothing, the feedback changes nothing, every frame stays short while the reply is pending, and
// every request ends by its time-out at the latest.
#include "meta/EnergyTimer.h"
#include "meta/MetaWorld.h"
#include "meta/ProgressRules.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using testing_meta::MetaWorld;
using Clock = std::chrono::steady_clock;

enum class Reply {
    HugeStream,    // chunked, far past any sensible size
    HugeDeclared,  // announces a body of a gigabyte
    DeepEnvelope,  // the envelope itself nests twenty thousand deep
    DeepData,      // a well-formed envelope whose "data" document nests twenty thousand deep
    Truncated,     // the body stops in the middle of the document
    ShortBody,     // announces more bytes than it sends, then hangs up
    WrongTypes,    // a result too large for anything, texts and lists where numbers go
    Endless,       // a body that goes on for as long as anyone listens
    Trickle,       // a good reply, one byte at a time, slower than the time-out allows
    Silent,        // accepts the request and never answers
};

constexpr int kTimeoutSeconds = 2;

std::string Deep(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const std::string kDelivery =
    R"({"action":"checkDelivery","delivery":{"energy":5,"coins":500,"tools":"[1]"}})";

/// Answers every method under "/ostrel/" the way `reply` says.
class HostileServer {
public:
    explicit HostileServer(Reply reply) : reply(reply) {
        server.Post(R"(/ostrel/\w+\.php)",
                    [this](const httplib::Request&, httplib::Response& response) { Answer(response); });
        server.set_keep_alive_max_count(1);
        server.set_write_timeout(1, 0);
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            throw std::runtime_error("hostile server cannot bind");
        }
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~HostileServer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/ostrel/"; }

private:
    /// Waits up to `time`; false once the server is stopping.
    bool Wait(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex);
        return !released.wait_for(lock, time, [this] { return stopping; });
    }

    void Answer(httplib::Response& response) {
        const std::string envelope = nlohmann::json{{"result", 1}, {"data", kDelivery}}.dump();
        switch (reply) {
            case Reply::HugeStream:
                response.set_chunked_content_provider("application/json",
                                                      [](size_t, httplib::DataSink& sink) {
                                                          const std::string block(1 << 20, ' ');
                                                          for (int i = 0; i < 64 && sink.is_writable(); ++i) {
                                                              if (!sink.write(block.data(), block.size())) {
                                                                  return false;
                                                              }
                                                          }
                                                          sink.done();
                                                          return true;
                                                      });
                break;
            case Reply::HugeDeclared:
                response.set_content_provider(size_t(1) << 30, "application/json",
                                              [](size_t, size_t, httplib::DataSink& sink) {
                                                  const std::string block(1 << 16, ' ');
                                                  return sink.write(block.data(), block.size());
                                              });
                break;
            case Reply::DeepEnvelope:
                response.set_content(R"({"result":1,"data":)" + Deep(20000) + "}", "application/json");
                break;
            case Reply::DeepData:
                response.set_content(nlohmann::json{{"result", 1}, {"data", Deep(20000)}}.dump(),
                                     "application/json");
                break;
            case Reply::Truncated:
                response.set_content(envelope.substr(0, envelope.size() / 2), "application/json");
                break;
            case Reply::ShortBody:
                response.set_content_provider(envelope.size() * 4, "application/json",
                                              [envelope](size_t offset, size_t, httplib::DataSink& sink) {
                                                  if (offset > 0) {
                                                      return false;
                                                  }
                                                  return sink.write(envelope.data(), envelope.size());
                                              });
                break;
            case Reply::WrongTypes:
                response.set_content(R"({"result":-1e308,"data":{"action":"checkDelivery",)"
                                     R"("delivery":{"energy":"5","coins":[500],"tools":[1,2]}}})",
                                     "application/json");
                break;
            case Reply::Endless:
                response.set_chunked_content_provider(
                    "application/json", [this](size_t, httplib::DataSink& sink) {
                        std::string block;
                        while (block.size() < 4096) {
                            block += "[1,2,3,4,5,6,7,8],";
                        }
                        return sink.write(block.data(), block.size()) && Wait(std::chrono::milliseconds(10));
                    });
                break;
            case Reply::Trickle:
                response.set_chunked_content_provider(
                    "application/json", [this, envelope](size_t offset, httplib::DataSink& sink) {
                        if (offset >= envelope.size()) {
                            sink.done();
                            return true;
                        }
                        return sink.write(envelope.data() + offset, 1) &&
                               Wait(std::chrono::milliseconds(300));
                    });
                break;
            case Reply::Silent:
                Wait(std::chrono::seconds(30));
                response.set_content(envelope, "application/json");
                break;
        }
    }

    const Reply reply;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
};

struct Case {
    const char* name;
    Reply reply;
    /// Only the replies that never finish have to wait for the time-out.
    bool endsByTimeOut;
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class HostileServerTest : public MetaWorld, public ::testing::WithParamInterface<Case> {
protected:
    HostileServerTest() : server(GetParam().reply) {
        host = server.Base();
        configure = [](engine::Object& root) {
            root.GetComponent<HTTPClient>()->timeoutSeconds = kTimeoutSeconds;
        };
    }

    struct Books {
        int money, energy;
        size_t tools;
        bool operator==(const Books&) const = default;
    };
    Books Read() const {
        return {Saved("money"), Saved("energy"), Save().GetTableData<MetricsTypes::Tools>().size()};
    }

    /// Runs frames at a hand's pace until `done`, timing each one; returns the seconds it took.
    double FramesUntilDone(const std::function<bool()>& done) {
        const auto begin = Clock::now();
        while (!done() && Clock::now() - begin < std::chrono::seconds(kTimeoutSeconds + 12)) {
            const auto frameStart = Clock::now();
            Frames(1);
            longestFrame =
                std::max(longestFrame, std::chrono::duration<double>(Clock::now() - frameStart).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }

    // The bounds leave room for a machine that is busy with other work: a client without a time-out
    // would wait for the silent server's thirty seconds, and one that waited on the main thread would
    // hold a single frame for the whole time-out.
    void ExpectEndedInTime(double seconds) {
        if (GetParam().endsByTimeOut) {
            EXPECT_GT(seconds, kTimeoutSeconds - 0.5) << "ended before its time-out";
            EXPECT_LT(seconds, kTimeoutSeconds + 6.0) << "outlived its time-out";
        } else {
            // A reply past any sensible size is refused as it arrives, not read to its end.
            EXPECT_LT(seconds, kTimeoutSeconds / 2.0) << "took " << seconds << " s to give up";
        }
        EXPECT_LT(longestFrame, kTimeoutSeconds / 2.0) << "a frame stalled for " << longestFrame << " s";
        // The log is no place for what a server chose to send.
        for (const std::string& line : log.Lines()) {
            EXPECT_LT(line.size(), 4096u) << line.substr(0, 80);
        }
    }

    HostileServer server;
    double longestFrame = 0;
};

TEST_P(HostileServerTest, TheDeliveryBooksNothingAndNoFrameStalls) {
    Start("");
    const Books before = Read();
    const double took = FramesUntilDone([&] { return log.Contains("jsonData: "); });
    ASSERT_TRUE(log.Contains("jsonData: ")) << "the delivery's listener was never called";
    ExpectEndedInTime(took);
    Frames(2);
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(player().money, before.money);
}

TEST_P(HostileServerTest, TheFeedbackEndsOnceAndChangesNothing) {
    Start("");
    // The delivery sent at start meets the same server; let it end first.
    FramesUntilDone([&] { return log.Contains("jsonData: "); });
    const Books before = Read();
    longestFrame = 0;
    int calls = 0;
    G::O->HTTPClient->SendRequest("feedback", progress::FeedbackFields(7, {1, 0, 1}, "1.0"),
                                  [&](const HTTPClient::ResponseData&) { ++calls; });
    const double took = FramesUntilDone([&] { return calls > 0; });
    ASSERT_EQ(calls, 1);
    ExpectEndedInTime(took);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Read(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HostileServerTest,
    ::testing::Values(Case{"HugeStream", Reply::HugeStream, false},
                      Case{"HugeDeclared", Reply::HugeDeclared, false},
                      Case{"DeepEnvelope", Reply::DeepEnvelope, false},
                      Case{"DeepData", Reply::DeepData, false}, Case{"Truncated", Reply::Truncated, false},
                      Case{"ShortBody", Reply::ShortBody, false},
                      Case{"WrongTypes", Reply::WrongTypes, false}, Case{"Endless", Reply::Endless, false},
                      Case{"Trickle", Reply::Trickle, true}, Case{"Silent", Reply::Silent, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
