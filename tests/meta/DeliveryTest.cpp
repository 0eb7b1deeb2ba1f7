// Server deliveries against a real server on loopback: what a good reply books, and that hostile or
// malformed replies change nothing.
#include "meta/EnergyTimer.h"

#include "meta/MetaWorld.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using testing_meta::MetaWorld;

/// Answers "/ostrel/delivery.php" with the envelope's "data" set to `data` and `status`; remembers
/// the form of the last request.
class DeliveryServer {
public:
    // Binds and starts listening before it returns, so the port in Base() is final and reachable
    // as soon as the object exists.
    DeliveryServer() {
        server.Post("/ostrel/delivery.php", [this](const httplib::Request& request,
                                                   httplib::Response& response) {
            // The handler runs on the server's thread while the test body runs on another, so the
            // counters and the reply settings are touched under the lock.
            std::lock_guard lock(mutex);
            ++hits;
            form.clear();
            for (const auto& [key, value] : request.params) {
                // A field sent twice keeps its last value.
                form[key] = value;
            }
            response.status = status;
            // `data` goes in as a JSON string, not as nested JSON, so the client has to parse
            // twice: `[1,2]` travels as {"data":"[1,2]","result":1}.
            response.set_content(nlohmann::json{{"result", 1}, {"data", data}}.dump(), "application/json");
        });
        // One request per connection: an idle kept-alive connection would otherwise hold up the
        // shutdown.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            throw std::runtime_error("delivery server cannot bind");
        }
        thread = std::thread([this] { server.listen_after_bind(); });
        // Without this wait, a stop that comes before listening has begun could be missed, and the
        // join in the destructor would then block.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Stopping makes listen_after_bind return, which lets the join finish. The join has to come
    // before the members go, as destroying a joinable std::thread ends the process.
    ~DeliveryServer() {
        server.stop();
        thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/ostrel/"; }

    std::mutex mutex;
    int hits = 0;
    std::map<std::string, std::string> form;
    int status = 200;
    std::string data;

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// `server` is built before the constructor body runs, so `host` holds the real port before a test
// calls Start. It is also destroyed before the MetaWorld base.
class DeliveryTest : public MetaWorld {
protected:
    DeliveryTest() { host = server.Base(); }

    /// Starts the game with the server answering `data` and waits for the reply to be handled.
    void StartWith(const std::string& data, int status = 200) {
        server.data = data;
        server.status = status;
        Start("");
        // The log line marks that the reply was handled. The short sleep gives the network real
        // time, since frames alone could run out before the reply arrives. A failed assertion here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(FramesUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return log.Contains("jsonData: ");
            },
            5000));
        Frames(2);
    }

    // Equality covers the tools in table order, so a reordered or repeated tool counts as a
    // difference.
    struct Books {
        int money, energy;
        std::vector<int> tools;
        bool operator==(const Books&) const = default;
    };
    Books Read() const {
        Books b{Saved("money"), Saved("energy"), {}};
        for (const auto& row : Save().GetTableData<MetricsTypes::Tools>()) {
            b.tools.push_back(row->tool_id);
        }
        return b;
    }
    /// What a fresh save holds.
    const Books fresh{Declared("money"), Declared("energy"), {}};

    DeliveryServer server;
};

// Twelve tools are offered, as a list inside a string; ids 3 to 12 are the first ten, so 13 and 14
// must be left out.
TEST_F(DeliveryTest, AGoodDeliveryIsBookedAroundTheMoneyLimitAndTheFirstTenTools) {
    StartWith(R"({"action":"checkDelivery","delivery":{"energy":25,"coins":500000,)"
              R"("tools":"[3,4,5,6,7,8,9,10,11,12,13,14]"}})");
    {
        std::lock_guard lock(server.mutex);
        EXPECT_EQ(server.hits, 1);
        EXPECT_EQ(server.form["action"], "checkDelivery");
        // The "?" makes a save without an id fail the test, where an empty fallback would equal a
        // field missing from the form.
        EXPECT_EQ(server.form["service_id"], Save().GetVariable("service_id").text.value_or("?"));
    }
    // The economy caps money at the level's limit; a delivery is not capped.
    ASSERT_LT(LevelRow(1).max_money, fresh.money + 500000);
    EXPECT_EQ(Read(), (Books{fresh.money + 500000, fresh.energy + 25, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}));
    EXPECT_TRUE(log.Contains("TOOL:12"));
    EXPECT_FALSE(log.Contains("TOOL:13"));
}

// Text and fractions are not converted: "25" and 12.5 add nothing. Of the nine list entries only
// 2, 40 and 1 are kept, in the order sent, and nine stays below the ten-tool limit.
TEST_F(DeliveryTest, UnknownToolsAndMembersOfTheWrongTypeAreSkipped) {
    StartWith(R"({"action":"checkDelivery","delivery":{"energy":"25","coins":12.5,)"
              R"("tools":"[0, 2, 9999, \"7\", 3.5, -4, 40, null, 1]"}})");
    EXPECT_EQ(Read(), (Books{fresh.money, fresh.energy, {2, 40, 1}}));
}

// The energy is the largest signed 64-bit number and the coins the largest unsigned one, so adding
// either to a positive balance in signed 64-bit arithmetic would overflow.
TEST_F(DeliveryTest, SumsThatWouldOverflowAreClampedToWhatTheSaveHolds) {
    StartWith(R"({"action":"checkDelivery","delivery":{"energy":9223372036854775807,)"
              R"("coins":18446744073709551615}})");
    EXPECT_EQ(Read(), (Books{int(EnergyTimer::kSavedNumberLimit), int(EnergyTimer::kSavedNumberLimit), {}}));
}

// The parameter is the HTTP status followed by the text for `data`.
class HostileDelivery : public DeliveryTest,
                        public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// StartWith insists on the handler's log line, so the save is compared only after the bad reply
// has reached the game, not while it is still on its way.
TEST_P(HostileDelivery, ChangesNothing) {
    StartWith(GetParam().second, GetParam().first);
    EXPECT_EQ(Read(), fresh);
}

// The last two carry a well-formed delivery, so the status alone must turn them away. Names come
// from the position, Reply0 to Reply12, so inserting a case renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Replies, HostileDelivery,
    ::testing::Values(std::pair{200, ""}, std::pair{200, "not json"}, std::pair{200, "[1,2]"},
                      std::pair{200, R"({"delivery":{"energy":5}})"},
                      std::pair{200, R"({"action":"other","delivery":{"energy":5}})"},
                      std::pair{200, R"({"action":7,"delivery":{"energy":5}})"},
                      std::pair{200, R"({"action":"checkDelivery","delivery":"energy=5"})"},
                      std::pair{200, R"({"action":"checkDelivery","delivery":{"energy":-50,"coins":-1}})"},
                      std::pair{200, R"({"action":"checkDelivery","delivery":{"tools":[1,2]}})"},
                      std::pair{200, R"({"action":"checkDelivery","delivery":{"tools":"{\"a\":1}"}})"},
                      std::pair{200, R"({"action":"checkDelivery","delivery":{"tools":"[1,"}})"},
                      std::pair{400, R"({"action":"checkDelivery","delivery":{"energy":5}})"},
                      std::pair{500, R"({"action":"checkDelivery","delivery":{"energy":5}})"}),
    [](const auto& info) { return "Reply" + std::to_string(info.index); });

// The delivery at start gets an empty reply, which leaves the save fresh and open for the trigger.
// The one under test is then requested by hand.
TEST_F(DeliveryTest, AStopPartWayBooksNothing) {
    StartWith("");
    // The save refuses the tool row: the energy and money written before it roll back with it.
    Save().Db().Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON Tools BEGIN SELECT RAISE(ABORT, 'full'); END");
    {
        // The server thread is live by now, so the reply is swapped under the lock.
        std::lock_guard lock(server.mutex);
        server.data = R"({"action":"checkDelivery","delivery":{"energy":5,"coins":5,"tools":"[1]"}})";
    }
    timer().checkDelivery();
    // Waits for an error instead of the log line, because the first delivery has already put
    // "jsonData: " in the log.
    ASSERT_TRUE(FramesUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !errors.empty();
        },
        5000));
    errors.clear();
    EXPECT_EQ(Read(), fresh);
}

}  // namespace
