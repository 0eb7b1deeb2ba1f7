// The player's economy over a real save and reference database, wired as the persistent scene is.
#include "StoreFixture.h"
#include "foundation/core/Global.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"

#include <gmock/gmock.h>

namespace {

using namespace testing_data;

struct Level {
    int id, exp, maxMoney, garageSize;
};

// The fixture puts both stores and the economy on one object, so a test can compare what the save
// holds (Saved) with the copies PlayerData keeps in its own fields.
class PlayerDataTest : public StoreTest {
protected:
    /// Levels 1..3 at 0, 100 and 300 experience, and a save with the given values.
    void Start(float money, float exp,
               const std::vector<Level>& levels = {
                   {1, 0, 10'000, 3}, {2, 100, 20'000, 4}, {3, 300, 50'000, 5}}) {
        {
            // The dictionary store below opens its file as read-only, so the file and its Levels
            // rows must exist first. The enclosing scope closes this connection before the store
            // opens the same file.
            engine::sql::Database db(File("dictionary.bytes"), engine::sql::OpenMode::Create);
            db.CreateTable<DictTypes::Levels>("Levels");
            for (const Level& level : levels) {
                DictTypes::Levels row;
                row.id = level.id;
                row.exp_number = level.exp;
                row.max_money = level.maxMoney;
                row.garage_size = level.garageSize;
                db.Insert("Levels", row);
            }
        }
        world.Build([&] {
            engine::Object& root = world.CreateObject("Globals");
            // TearDown destroys what is listed here before it removes the folder, so the files are
            // closed by then.
            objects.push_back(root.handle());
            Global& global = root.AddComponent<Global>();
            // Two DatabaseFile components end up on the same object, so each manager is told
            // explicitly which one is its own.
            auto store = [&](const char* file, const char* nameSpace, bool readOnly) {
                auto& database = root.AddComponent<DatabaseFile>();
                database.workingFile = File(file);
                database.readOnly = readOnly;
                auto& manager = root.AddComponent<DataManager>();
                manager.sqlite = &database;
                manager.dataTypesNamespace = nameSpace;
                manager.isReadOnly = readOnly;
                manager.enableDataCaching = true;
                manager.dataVariablesDeclaration = {{"money", money, std::nullopt},
                                                    {"energy", 1, std::nullopt},
                                                    {"exp", exp, std::nullopt},
                                                    {"level", 1, std::nullopt}};
                return &manager;
            };
            global.Dictionary = store("dictionary.bytes", "DictTypes", true);
            global.Metrics = store("metrics.bytes", "MetricsTypes", false);
            player = &root.AddComponent<PlayerData>();
            global.PlayerData = player;
        });
        G::O->Dictionary->CheckOpened();
        G::O->Metrics->CheckOpened();
        // The listener is attached before the first step, and the count is cleared after it, so a
        // test counts only the refreshes it causes itself.
        player->displayRefresh.AddListener([this] { ++refreshes; });
        world.Step(0.016f);
        ASSERT_TRUE(errors.empty()) << errors.front();
        refreshes = 0;
    }
    float Saved(const char* name) { return G::O->Metrics->GetVariable(name).number; }

    PlayerData* player = nullptr;
    int refreshes = 0;
};

TEST_F(PlayerDataTest, MoneyIsCappedAtTheLevelsLimitButHasNoFloor) {
    Start(9'500, 0);
    // 9,500 + 800 would be 10,300, and level 1 allows 10,000. The loss of 10,200 then counts from
    // the capped value, which gives -200.
    player->changeMoney(800);
    EXPECT_EQ(Saved("money"), 10'000);
    EXPECT_EQ(player->money, 10'000);
    player->changeMoney(-10'200);
    EXPECT_EQ(Saved("money"), -200);
    EXPECT_EQ(player->money, -200);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(PlayerDataTest, EnergyHasNoBounds) {
    Start(0, 0);
    player->changeEnergy(-2);
    EXPECT_EQ(Saved("energy"), -1);
    EXPECT_EQ(player->energy, -1);
}

TEST_F(PlayerDataTest, TheLevelFollowsExperienceAndNeverFallsBelowTheFirstRow) {
    Start(500, 0);
    EXPECT_EQ(player->levelLimit, 3);
    // The changes add up, so the order matters. 299 lies between 100 and 300 and gives level 2;
    // exactly 300 is enough for level 3; 5,000 stays there for want of a higher row; 50 falls back
    // to level 1; -500 is below every threshold and still gives 1.
    struct Case {
        int change, exp, level;
    } cases[] = {{299, 299, 2}, {1, 300, 3}, {4'700, 5'000, 3}, {-4'950, 50, 1}, {-550, -500, 1}};
    for (const Case& c : cases) {
        player->changeExp(c.change);
        EXPECT_EQ(player->exp, c.exp);
        EXPECT_EQ(Saved("exp"), c.exp) << "experience is kept as it is";
        EXPECT_EQ(player->level, c.level) << "at exp " << c.exp;
        EXPECT_EQ(Saved("level"), c.level);
    }
    // A loss on an early sale took experience below zero: money still moves.
    player->changeMoney(-700);
    EXPECT_EQ(Saved("money"), -200);
    EXPECT_EQ(player->getFreeSlots(), 3);
}

TEST_F(PlayerDataTest, AStartRepairsALevelThatAnOlderBuildSavedAsZero) {
    // The first row asks for 10 experience here, so at -50 no row is reached at all.
    Start(100, -50, {{1, 10, 10'000, 3}, {2, 100, 20'000, 4}});
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(Saved("level"), 1);
    EXPECT_NO_THROW(player->changeMoney(1));
}

TEST_F(PlayerDataTest, FreeSlotsAreTheGarageSizeLessItsCarsAndNeverNegative) {
    Start(0, 0);
    // The check comes before the insert, so the rounds see 0, 1, 2, 3 and 4 cars against 3 places.
    // The last round would give -1 without the floor.
    for (int expected : {3, 2, 1, 0, 0}) {
        EXPECT_EQ(player->getFreeSlots(), expected);
        // The record is new in each round because AddRowData writes the id it gave back into it,
        // and a record that has an id keeps it.
        MetricsTypes::Garage car;
        G::O->Metrics->AddRowData(car);
    }
}

TEST_F(PlayerDataTest, AReloadAfterADirectRewardShowsTheSavedValues) {
    Start(1'000, 0);
    // A delivery writes the save straight away, past the economy and its cap.
    G::O->Metrics->SetVariable("money", 1'000 + 15'000);
    G::O->Metrics->SetVariable("energy", 151);
    EXPECT_EQ(player->money, 1'000);
    player->UpdateVariables();
    EXPECT_EQ(player->money, 16'000);
    EXPECT_EQ(player->energy, 151);
    // Both values are reloaded with a single refresh.
    EXPECT_EQ(refreshes, 1);
    // The next change starts from the saved value, not the old copy.
    player->changeMoney(-500);
    // 16,000 - 500 is 15,500, cut to the cap of 10,000. Starting from the stale copy of 1,000
    // would have saved 500.
    EXPECT_EQ(Saved("money"), 10'000);
}

}  // namespace
