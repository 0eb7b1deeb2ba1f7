// Each deal of the game, stopped at each of its writes to the save: the process killed there, or the
// write failing. Every time the save must pass the database's integrity check, hold the deal wholly
// or not at all, and start the game again as far as a loaded garage.
//
// Every run is a child process with a whole game of its own on the save of the test's folder. One
// child prepares the save; one plays the deal through and records the save before and after it; then
// for write n = 1, 2, ... a child plays the deal with the save's write hook set to stop it at write n,
// until one run gets through without reaching n. A further child starts the game on what each stop
// left. The parent only reads files.
#include "app/Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/scene/World.h"
#include "engine/sql/Database.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/net/HTTPClient.h"
#include "market/GarageController.h"
#include "market/OutgoingCallSceneController.h"
#include "market/SellCar.h"
#include "meta/EnergyTimer.h"
#include "meta/GadgetsUpgrade.h"
#include "repair/RepairCompleted.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// How a child ends.
constexpr int kFinished = 0;  // the deal ran through without reaching the stop
constexpr int kStopped = 10;  // the stop came, the write failed and the game went on consistent
constexpr int kInconsistent = 11;
constexpr int kBroken = 12;  // the game did not start, or something threw where nothing should

enum class Stop { Kill, Fail };

/// A whole game on the save in `folder`, without a window, a sound device or a server.
class Game {
public:
    explicit Game(const fs::path& folder) {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        app::InstallGame(world, {.assets = engine::Assets::DefaultRoot(),
                                 .dataDir = folder,
                                 .language = "en",
                                 // Nothing listens there: the delivery request fails at once.
                                 .server = "http://127.0.0.1:9/",
                                 .audioDevice = false});
        world.LoadScene(app::FirstScene());
        Frames(240);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 30);
            world.Step(1.f / 30);
        }
    }
    bool Started() const { return G::O && G::O->Metrics && G::O->Metrics->IsOpen() && G::O->PlayerData; }
    DataManager& Save() const { return *G::O->Metrics; }
    engine::Object& Canvas() {
        engine::Object* canvas = world.Find("Canvas");
        if (!canvas) {
            throw std::runtime_error("no canvas on the screen");
        }
        return *canvas;
    }

    engine::ManualClock clock;
    engine::World world{&clock, 7};
    std::vector<std::string> errors;
};

/// One deal: what the save holds before it, how the game gets to the moment of the deal, the deal.
struct Deal {
    const char* name;
    std::function<void(Game&)> prepare;
    std::function<void(Game&)> enter;
    std::function<void(Game&)> act;
    friend void PrintTo(const Deal& d, std::ostream* out) { *out << d.name; }
};

int Saved(Game& game, const char* key) {
    return static_cast<int>(game.Save().GetVariable(key).number);
}

int AddCar(Game& game, const std::string& faults, int finalPrice, int saleTime) {
    MetricsTypes::Garage car;
    car.dict_car_id = 1;
    car.color = "a03030";
    car.breakages = faults;
    car.found_breakages = faults;
    car.odometer = 90000;
    car.year = 1990;
    car.price = 3000;
    car.money_spent = 200;
    car.final_price = finalPrice;
    car.sale_time = saleTime;
    return game.Save().AddRowData(car);
}

void SetMoney(Game& game, int money) {
    game.Save().SetVariable("money", money);
    G::O->PlayerData->UpdateVariables();
}

// NOLINTNEXTLINE(cppcoreguidelines-interfaces-global-init): the steps read G::O when they run, not here
const Deal kDeals[] = {
    {"Purchase",
     [](Game& game) {
         MetricsTypes::Sellers contact;
         contact.type = 1;
         contact.name = "Test Person";
         contact.img = 91;
         const int seller = game.Save().AddRowData(contact);
         MetricsTypes::Search offer;
         offer.dict_car_id = 1;
         offer.color = "30a030";
         offer.breakages = "[4]";
         offer.found_breakages = "[]";
         offer.odometer = 120000;
         offer.year = 1988;
         offer.price = 4000;
         offer.seller_type = 1;
         offer.seller_id = seller;
         game.Save().AddRowData(offer);
         SetMoney(game, 5000);
     },
     [](Game& game) {
         G::O->Variables->selectedCarID = game.Save().GetTableData<MetricsTypes::Search>().front()->id;
         G::O->Variables->buyerDiagnosticsCompleted = false;
         game.world.LoadScene("OutgoingCall");
         game.Frames(10);
     },
     [](Game& game) {
         auto calls = game.world.FindObjectsOfType<OutgoingCallSceneController>();
         if (calls.empty()) {
             throw std::runtime_error("no call");
         }
         calls.front()->BuyCar();
     }},
    {"Sale", [](Game& game) { AddCar(game, "[]", 5200, 0); },
     [](Game& game) {
         G::O->Variables->selectedCarID = game.Save().GetTableData<MetricsTypes::Garage>().back()->id;
     },
     [](Game& game) {
         engine::Object& popup = game.world.Instantiate("Car Sold Popup", &game.Canvas());
         game.Frames(2);
         popup.GetComponent<CarSold>()->CloseWindow();
     }},
    {"RepairCompletion",
     [](Game& game) {
         AddCar(game, "[3,5,8]", 0, 0);
         MetricsTypes::BreakageStats best;
         best.breakage_id = 3;
         best.seconds = 500;
         game.Save().AddRowData(best);
     },
     [](Game&) {},
     [](Game& game) {
         engine::Object& panel = game.world.Instantiate("Repair Completed", &game.Canvas());
         const int car = game.Save().GetTableData<MetricsTypes::Garage>().back()->id;
         panel.GetComponent<RepairCompleted>()->Init(car, {3, 5}, int(game.world.UnixNow()) - 65, 350);
     }},
    {"ToolPurchase", [](Game& game) { SetMoney(game, 90000); }, [](Game&) {},
     [](Game& game) {
         engine::Object& window = game.world.Instantiate("Tools", &game.Canvas());
         game.Frames(2);
         window.GetComponentInChildren<GadgetsUpgrade>()->PurchaseRegularGadget();
     }},
    {"Delivery", [](Game&) {}, [](Game&) {},
     [](Game&) {
         HTTPClient::ResponseData reply;
         reply.data = R"({"action":"checkDelivery","delivery":{"energy":25,"coins":700,"tools":"[1,2,3]"}})";
         G::O->EnergyTimer->netListener(reply);
     }},
};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every row of every table, as text: two saves hold the same when their dumps are equal.
std::string Dump(engine::sql::Database& db) {
    std::string out;
    for (const std::string& table : db.TableNames()) {
        if (table == "sqlite_sequence") {
            continue;
        }
        out += "[" + table + "]\n";
        auto rows = db.Prepare("SELECT * FROM " + engine::sql::QuoteIdentifier(table) + " ORDER BY rowid");
        while (rows.Step()) {
            for (int c = 0; c < rows.ColumnCount(); ++c) {
                out += rows.IsNull(c) ? std::string("NULL") : rows.ReadText(c);
                out += "|";
            }
            out += "\n";
        }
    }
    return out;
}

/// The save as a restarting game finds it: a journal left by a kill is rolled back first.
std::string CheckedDump(const fs::path& file, std::string& integrity) {
    engine::sql::Database db(file, engine::sql::OpenMode::ReadWrite);
    integrity = db.Scalar<std::string>("PRAGMA integrity_check");
    return Dump(db);
}

class DealCrashTest : public ::testing::TestWithParam<Deal> {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("torvane-deal-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Save() const { return folder / "metrics.bytes"; }
    fs::path Before() const { return folder / "before.bytes"; }
    fs::path After() const { return folder / "after.bytes"; }

    /// Runs `body` in a child process with a game on the save; returns the child's exit code, or
    /// -signal when a signal ended it.
    int InChild(const std::function<int(Game&)>& body) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            int code = kBroken;
            try {
                Game game(folder);
                if (!game.Started() || !game.errors.empty()) {
                    std::fprintf(stderr, "the game did not start: %s\n",
                                 game.errors.empty() ? "" : game.errors.front().c_str());
                } else {
                    code = body(game);
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child: %s\n", e.what());
            }
            std::fflush(nullptr);
            _exit(code);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) {
            return kBroken;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    /// A copy of the save as it stands, committed; the store keeps it open meanwhile.
    void Keep(const fs::path& to) { fs::copy_file(Save(), to, fs::copy_options::overwrite_existing); }

    /// Plays the deal; with `stopAt` > 0 the save's write number `stopAt` kills the process or fails.
    int Play(int stopAt, Stop stop) {
        const Deal& deal = GetParam();
        return InChild([&](Game& game) {
            deal.enter(game);
            if (!game.errors.empty()) {
                std::fprintf(stderr, "entering the deal: %s\n", game.errors.front().c_str());
                return kBroken;
            }
            Keep(Before());
            int writes = 0;
            bool stopped = false;
            game.Save().beforeWrite = [&](std::string_view) {
                if (stopAt > 0 && ++writes == stopAt) {
                    stopped = true;
                    if (stop == Stop::Kill) {
                        std::raise(SIGKILL);
                    }
                    throw std::runtime_error("disk full");
                }
            };
            try {
                deal.act(game);
            } catch (const std::exception&) {
                // What escapes a handler the engine logs, and the game goes on.
                if (!stopped) {
                    throw;
                }
            }
            game.Save().beforeWrite = nullptr;
            Keep(After());
            if (!stopped) {
                return kFinished;
            }
            // The game goes on in the same process: its copies of the books follow the save.
            game.errors.clear();
            game.Frames(5);
            PlayerData& player = *G::O->PlayerData;
            const bool consistent =
                player.money == Saved(game, "money") && player.energy == Saved(game, "energy") &&
                player.exp == Saved(game, "exp") &&
                game.Save().GetTableData<MetricsTypes::Garage>().size() ==
                    size_t(game.Save().Db().Scalar<int64_t>("SELECT count(*) FROM Garage")) &&
                game.Save().GetTableData<MetricsTypes::Tools>().size() ==
                    size_t(game.Save().Db().Scalar<int64_t>("SELECT count(*) FROM Tools"));
            for (const std::string& e : game.errors) {
                std::fprintf(stderr, "after the failed write: %s\n", e.c_str());
            }
            return consistent ? kStopped : kInconsistent;
        });
    }

    /// The game starts on the save and shows the garage with every car it holds.
    int Restart() {
        return InChild([](Game& game) {
            game.world.LoadScene("YourCars");
            game.Frames(30);
            auto garages = game.world.FindObjectsOfType<GarageController>();
            if (garages.empty() || !game.errors.empty()) {
                std::fprintf(stderr, "the garage did not load: %s\n",
                             game.errors.empty() ? "" : game.errors.front().c_str());
                return kBroken;
            }
            return kFinished;
        });
    }

    fs::path folder;
};

TEST_P(DealCrashTest, AStopAtAnyWriteLeavesTheDealWhollyThereOrWhollyAbsent) {
    const Deal& deal = GetParam();
    ASSERT_EQ(InChild([&](Game& game) {
                  game.Save().SetVariable("skip_tutorial", 1);
                  deal.prepare(game);
                  return kFinished;
              }),
              kFinished)
        << "preparing the save";
    const std::string pristine = Bytes(Save());

    ASSERT_EQ(Play(0, Stop::Kill), kFinished) << "the deal played through";
    std::string integrity;
    const std::string before = CheckedDump(Before(), integrity);
    const std::string after = CheckedDump(After(), integrity);
    ASSERT_NE(before, after) << "the deal wrote nothing";

    for (Stop stop : {Stop::Kill, Stop::Fail}) {
        const char* how = stop == Stop::Kill ? "killed" : "failed";
        int writes = 0;
        for (int n = 1;; ++n) {
            ASSERT_LT(n, 100) << "the deal never finished";
            SCOPED_TRACE(std::string(how) + " at write " + std::to_string(n));
            std::ofstream(Save(), std::ios::binary | std::ios::trunc) << pristine;
            fs::remove(Save().string() + "-journal");
            fs::remove(After());
            const int code = Play(n, stop);
            if (code == kFinished) {
                writes = n - 1;
                break;
            }
            ASSERT_EQ(code, stop == Stop::Kill ? -SIGKILL : kStopped);
            EXPECT_EQ(CheckedDump(Before(), integrity), before) << "the runs differ before the deal";
            const std::string left = CheckedDump(fs::exists(After()) ? After() : Save(), integrity);
            EXPECT_EQ(integrity, "ok");
            EXPECT_TRUE(left == before || left == after) << "half a deal:\n" << left;
            ASSERT_EQ(Restart(), kFinished) << "the game does not start again on what was left";
        }
        EXPECT_GE(writes, 2) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(Deals, DealCrashTest, ::testing::ValuesIn(kDeals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
