// A game killed at any write of opening and migration leaves a save that opens with all its rows.
// A child process opens an older save with a newer schema and kills itself at write 1, then 2, and
// so on, until one run gets through; after each kill the save is opened again and checked whole.
#include "StoreFixture.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <csignal>

namespace {

using namespace testing_data;

namespace V1 {
using testing_data::V1::Car;
struct Part : DataType {
    static constexpr std::string_view kTableName = "Part";
    int car_id = 0;
    static constexpr auto Columns() {
        using engine::sql::Column;
        return std::tuple{Column("id", &Part::id), Column("car_id", &Part::car_id)};
    }
};
}  // namespace V1

namespace V2 {
using testing_data::V2::Car;
struct Part : DataType {
    static constexpr std::string_view kTableName = "Part";
    int car_id = 0;
    std::string label;
    static constexpr auto Columns() {
        using engine::sql::Column;
        return std::tuple{Column("id", &Part::id), Column("car_id", &Part::car_id),
                          Column("label", &Part::label)};
    }
};
struct Note : DataType {
    static constexpr std::string_view kTableName = "Note";
    static constexpr auto Columns() { return std::tuple{engine::sql::Column("id", &Note::id)}; }
};
}  // namespace V2

class MigrationCrashTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        DataTypes::Register<V1::Car, V1::Part>("CrashOld");
        DataTypes::Register<V2::Car, V2::Part, V2::Note>("CrashNew");
    }
    static StoreOptions NewOptions() {
        return {.nameSpace = "CrashNew",
                .version = 2,
                .variables = {{"money", 10, std::nullopt}, {"energy", 3, std::nullopt}}};
    }

    /// The save every run starts from: version 1, three cars with a gap in their ids, two parts,
    /// money the player earned, and a key the new version no longer declares.
    void MakeOldSave() {
        DataManager& old = Open({.nameSpace = "CrashOld",
                                 .version = 1,
                                 .variables = {{"money", 10, std::nullopt}, {"legacy", 1, std::nullopt}}});
        for (auto [id, name, price] : {std::tuple{1, "Lada", 900}, {2, "Volga", 1500}, {5, "Niva", 1200}}) {
            V1::Car car;
            car.id = id;
            car.name = name;
            car.price = price;
            old.AddRowData(car);
        }
        for (int car : {1, 5}) {
            V1::Part part;
            part.car_id = car;
            old.AddRowData(part);
        }
        old.SetVariable("money", 4321);
        Close(old);
    }

    /// Opens the save as the new version and checks that nothing the player had is lost.
    void ExpectWholeSave(const std::string& when) {
        SCOPED_TRACE(when);
        DataManager& store = Open(NewOptions());
        auto cars = store.GetTableData<V2::Car>();
        ASSERT_EQ(cars.size(), 3u);
        EXPECT_EQ(cars[0]->id, 1);
        EXPECT_EQ(cars[0]->name, "Lada");
        EXPECT_EQ(cars[0]->price, 900);
        EXPECT_EQ(cars[1]->id, 2);
        EXPECT_EQ(cars[2]->id, 5);
        EXPECT_EQ(cars[2]->name, "Niva");
        EXPECT_EQ(cars[2]->price, 1200);
        auto parts = store.GetTableData<V2::Part>();
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[1]->car_id, 5);
        EXPECT_TRUE(store.GetTableData<V2::Note>().empty());
        EXPECT_EQ(store.GetVariable("money").number, 4321);
        EXPECT_EQ(store.GetVariable("energy").number, 3);
        EXPECT_THROW(store.GetVariable("legacy"), DataManagerException);
        Close(store);
        engine::sql::Database db(File(), engine::sql::OpenMode::ReadOnly);
        EXPECT_EQ(db.Scalar<int>("SELECT number FROM _db_info WHERE name = 'db_version'"), 2);
        EXPECT_FALSE(db.HasTable("Old_Car"));
    }
};

TEST_F(MigrationCrashTest, AKillAtAnyWriteLeavesASaveThatOpensWithAllItsRows) {
    MakeOldSave();
    const std::string pristine = Bytes(File());
    int writes = 0;
    for (int killAt = 1;; ++killAt) {
        ASSERT_LT(killAt, 200) << "the migration never finished";
        WriteBytes(File(), pristine);
        std::filesystem::remove(File().string() + "-journal");

        pid_t child = fork();
        if (child == 0) {
            int count = 0;
            StoreOptions options = NewOptions();
            options.beforeWrite = [&](std::string_view) {
                if (++count == killAt) {
                    raise(SIGKILL);
                }
            };
            try {
                Open(options);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the child failed to migrate";
            writes = killAt - 1;
            ExpectWholeSave("after a run that finished");
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ExpectWholeSave("killed at write " + std::to_string(killAt));
        if (HasFatalFailure()) {
            return;
        }
    }
    // Renames, copies and drops of both tables, the new table, the variables and the version.
    EXPECT_GE(writes, 12);
}

}  // namespace
