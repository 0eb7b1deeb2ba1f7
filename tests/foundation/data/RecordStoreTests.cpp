// Opening, migration and the row operations of the record store.
#include "StoreFixture.h"
#include "foundation/data/MetricsTypes.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using namespace testing_data;

// The older schema also has owners; the newer one has none.
namespace V1 {
using testing_data::V1::Car;
// No class of TestV2 names this table, so a migration from TestV1 has a whole table to drop.
struct Owner : DataType {
    static constexpr std::string_view kTableName = "Owner";
    std::string name;
    static constexpr auto Columns() {
        using engine::sql::Column;
        return std::tuple{Column("id", &Owner::id), Column("name", &Owner::name)};
    }
};
}  // namespace V1

// Lists the tables the store knows of, which need not be all that the file holds: the version
// table _db_info is in the file but not in this list.
std::vector<std::string> Names(const DataManager& store) {
    std::vector<std::string> names;
    for (const auto& [name, table] : store.Tables()) {
        names.push_back(name);
    }
    return names;
}

// Tests of migration write the file as TestV1 at version 1, close it, and open the same file as
// TestV2 at version 2.
class RecordStoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Both Car classes claim the table name "Car". They can be registered side by side because
        // the namespace given at opening picks the one that counts.
        DataTypes::Register<V1::Car, V1::Owner>("TestV1");
        DataTypes::Register<V2::Car>("TestV2");
    }
    static StoreOptions V1Options() { return {.nameSpace = "TestV1", .version = 1}; }
    static StoreOptions V2Options() {
        // The declared 7 differs from the 12 that the migration test puts into the table, so an
        // overwritten value would show.
        return {.nameSpace = "TestV2", .version = 2, .variables = {{"money", 7, std::nullopt}}};
    }
};

TEST_F(RecordStoreTest, FirstOpeningCreatesEveryTableOfTheNamespaceAndStoresTheVersion) {
    DataManager& store = Open({.nameSpace = "MetricsTypes", .version = 3});
    // StoredVersion tells what the file held when it was opened, and 0 stands for a new file. The
    // version written by this opening, 3, is read from the file further down.
    EXPECT_EQ(store.StoredVersion(), 0);
    // Variables is not among the tables because these options declare no variables.
    EXPECT_THAT(Names(store), UnorderedElementsAre("Garage", "Search", "Sellers", "Tools", "Breakages",
                                                   "BreakageStats", "BreakageHintsShown",
                                                   "SceneOpeningNumber", "Cars", "avatars", "var_settings"));
    Close(store);
    engine::sql::Database db(File(), engine::sql::OpenMode::ReadOnly);
    EXPECT_EQ(db.Scalar<int>("SELECT number FROM _db_info WHERE name = 'db_version'"), 3);
    EXPECT_EQ(db.Scalar<int>("SELECT count(*) FROM _db_info"), 1);
}

TEST_F(RecordStoreTest, SameVersionTouchesNoTableEvenAMissingOne) {
    Close(Open(V1Options()));
    {
        // The table is dropped behind the store's back, over a separate connection and with the
        // store closed. The stored version stays 1, so the next opening has no reason to migrate
        // and Owner is not made again.
        engine::sql::Database db(File(), engine::sql::OpenMode::ReadWrite);
        db.Execute("DROP TABLE Owner");
    }
    DataManager& store = Open(V1Options());
    EXPECT_THAT(Names(store), ElementsAre("Car"));
    EXPECT_EQ(store.StoredVersion(), 1);
}

TEST_F(RecordStoreTest, MigrationKeepsSharedColumnsAndIdsAndDropsWhatNoClassNames) {
    {
        DataManager& old = Open(V1Options());
        V1::Car a;
        a.name = "Lada";
        a.price = 900;
        // This value has no column in the newer class, so it must go without disturbing its
        // neighbours.
        a.retired = 1;
        V1::Car b;
        // The first car has no id and gets 1. The jump to 40 shows that ids are carried over and
        // not counted out again.
        b.id = 40;
        b.name = "Volga";
        b.price = 1500;
        old.AddRowData(a);
        old.AddRowData(b);
        V1::Owner owner;
        owner.name = "Ivan";
        old.AddRowData(owner);
        Close(old);
        // A table of another tool, with a name that is not a plain identifier; and the key/value table.
        engine::sql::Database db(File(), engine::sql::OpenMode::ReadWrite);
        // The doubled quote stands for one quote inside the name. The migration has to drop this
        // table, and if it put the name into its statement without quoting it again, the rest of
        // the name would run as SQL and take Car with it.
        db.Execute(R"(CREATE TABLE "x""; DROP TABLE Car;--" (id INTEGER))");
        // The older options declare no variables, so the table is made by hand to give the newer
        // version an existing row to keep.
        db.Execute(
            "CREATE TABLE Variables ( id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number "
            "INTEGER, text TEXT )");
        db.Execute("INSERT INTO Variables (name, number) VALUES ('money', 12)");
    }
    DataManager& store = Open(V2Options());
    // Owner and the foreign table are gone, while Variables stays although no record class names
    // it.
    EXPECT_THAT(Names(store), UnorderedElementsAre("Car", "Variables"));
    auto cars = store.GetTableData<V2::Car>();
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0]->id, 1);
    EXPECT_EQ(cars[0]->name, "Lada");
    EXPECT_EQ(cars[0]->price, 900);
    EXPECT_EQ(cars[0]->doors, 4) << "a new column reads as the field's default";
    EXPECT_EQ(cars[1]->id, 40);
    EXPECT_EQ(cars[1]->name, "Volga");
    EXPECT_EQ(store.GetVariable("money").number, 12) << "existing rows keep their values";
    Close(store);

    engine::sql::Database db(File(), engine::sql::OpenMode::ReadOnly);
    std::vector<std::string> columns;
    for (const auto& column : db.TableInfo("Car")) {
        columns.push_back(column.name);
    }
    // The order is that of the newer Columns(), with price before name, so values have to be
    // copied by column name and not by position.
    EXPECT_THAT(columns, ElementsAre("id", "price", "name", "doors"));
    EXPECT_EQ(db.Scalar<int>("SELECT number FROM _db_info"), 2);
    EXPECT_TRUE(db.HasTable("_db_info"));
    // SQLite makes this table itself for AUTOINCREMENT and refuses to drop it, so the clean-up of
    // unnamed tables must pass over it.
    EXPECT_EQ(db.Scalar<int>("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"), 1);
}

TEST_F(RecordStoreTest, NewIdsFollowTheHighestAndGivenIdsAreKept) {
    DataManager& store = Open();
    MetricsTypes::Garage car;
    // An empty table starts at 1, and the new id is returned as well as written into the caller's
    // record.
    EXPECT_EQ(store.AddRowData(car), 1);
    EXPECT_EQ(car.id, 1);
    for (int id : {2, 5}) {
        MetricsTypes::Garage given;
        given.id = id;
        EXPECT_EQ(store.AddRowData(given), id);
    }
    MetricsTypes::Garage next;
    // The ids are now 1, 2 and 5. The next one is 5 + 1 = 6, and the gap at 3 and 4 is not filled.
    EXPECT_EQ(store.AddRowData(next), 6);
    MetricsTypes::BreakageHintsShown hint;
    hint.id = 17;
    EXPECT_EQ(store.AddRowData(hint), 17);
    bool exists = false;
    EXPECT_TRUE(store.GetRowData<MetricsTypes::BreakageHintsShown>(17, exists));
    EXPECT_TRUE(exists);
}

TEST_F(RecordStoreTest, MissingRowsFailWithTheirIdOrReadAsAbsent) {
    for (bool caching : {false, true}) {
        DataManager& store = Open({.caching = caching});
        try {
            store.GetRowData<MetricsTypes::Garage>(7);
            ADD_FAILURE() << "no exception";
        } catch (const DataManagerException& error) {
            EXPECT_STREQ(error.what(), "No row with ID 7");
            // Only the uncached read fills in rowID; the cached one leaves it at 0. A caller that
            // must work in both modes can rely on the message but not on this field.
            EXPECT_EQ(error.rowID, caching ? 0 : 7);
        }
        // It starts as true so that the false below can only come from the call.
        bool exists = true;
        EXPECT_EQ(store.GetRowData<MetricsTypes::Garage>(7, exists), nullptr);
        EXPECT_FALSE(exists);
        Close(store);
    }
}

TEST_F(RecordStoreTest, CachedReadsShareOneObjectUncachedReadsAreFresh) {
    // The file is kept between the two passes, so the second pass adds a second car. The checks
    // look only at id 1 and at the first row, which are the same car in both passes.
    for (bool caching : {false, true}) {
        DataManager& store = Open({.caching = caching});
        MetricsTypes::Garage car;
        car.price = 100;
        store.AddRowData(car);
        auto first = store.GetRowData<MetricsTypes::Garage>(1);
        auto second = store.GetRowData<MetricsTypes::Garage>(1);
        // This compares the identity of the objects, not their values: one shared object with
        // caching, two separate ones without.
        EXPECT_EQ(first == second, caching);
        EXPECT_EQ(store.GetTableData<MetricsTypes::Garage>()[0] == first, caching);
        Close(store);
    }
}

TEST_F(RecordStoreTest, WritesReachTheFileAndTheCacheAlike) {
    for (bool caching : {false, true}) {
        // The ids expected below count from an empty table, so the file of the previous pass has
        // to go.
        std::filesystem::remove(File());
        DataManager& store = Open({.caching = caching});
        std::vector<MetricsTypes::Garage> cars(3);
        // Only the middle row brings an id. The other two get 1 and 2, not 10, and the call
        // returns the id of the last row in the batch, here 2.
        cars[1].id = 9;
        // Rows without an id count on from the highest id before the batch.
        EXPECT_EQ(store.AddTableData(cars), 2);
        EXPECT_EQ(cars[0].id, 1);
        EXPECT_EQ(cars[2].id, 2);
        // With ids now 1, 2, 9 a further batch lands after the gap.
        std::vector<MetricsTypes::Garage> more(2);
        // The highest id is now 9, so the two rows get 10 and 11.
        EXPECT_EQ(store.AddTableData(more), 11);

        // The row is copied out of the pointer. Changing the shared object itself would make the
        // cached pass succeed even if UpdateRowData did nothing.
        auto car = *store.GetRowData<MetricsTypes::Garage>(9);
        car.final_price = 4200;
        store.UpdateRowData(car);
        store.DeleteRowData<MetricsTypes::Garage>(1);

        std::vector<int> ids;
        for (auto& row : store.GetTableData<MetricsTypes::Garage>()) {
            ids.push_back(row->id);
        }
        // Of the ids 1, 2, 9, 10 and 11 only the deleted 1 is missing, and the order is by id.
        EXPECT_THAT(ids, ElementsAre(2, 9, 10, 11)) << (caching ? "cached" : "uncached");
        EXPECT_EQ(store.GetRowData<MetricsTypes::Garage>(9)->final_price, 4200);
        EXPECT_THROW(store.GetRowData<MetricsTypes::Garage>(1), DataManagerException);
        Close(store);

        // A new store starts with nothing in memory, so these values must have reached the file
        // and not just the old cache.
        DataManager& reopened = Open({.caching = true});
        EXPECT_EQ(reopened.GetTableData<MetricsTypes::Garage>().size(), 4u);
        EXPECT_EQ(reopened.GetRowData<MetricsTypes::Garage>(9)->final_price, 4200);
        Close(reopened);
    }
}

TEST_F(RecordStoreTest, RefusedWritesChangeNothing) {
    Close(Open());
    DataManager& store = Open({.caching = true});
    MetricsTypes::Garage noId;
    EXPECT_THAT([&] { store.UpdateRowData(noId); },
                ::testing::ThrowsMessage<DataManagerException>("Row data must have ID for updating"));
    EXPECT_THAT([&] { store.DeleteRowData(noId); },
                ::testing::ThrowsMessage<DataManagerException>("Row data must have ID for deleting"));
    MetricsTypes::Garage absent;
    absent.id = 3;
    // An update of a row that does not exist must not insert it, neither in the file nor in the
    // cache, so the table still reads as empty.
    EXPECT_THROW(store.UpdateRowData(absent), DataManagerException);
    EXPECT_TRUE(store.GetTableData<MetricsTypes::Garage>().empty());
    Close(store);

    DataManager& readOnly = Open({.readOnly = true, .caching = true});
    MetricsTypes::Garage car;
    // With an id set, a missing id cannot be what the update and the delete complain about.
    car.id = 1;
    auto readable = ::testing::ThrowsMessage<DataManagerException>("Database is readable only");
    EXPECT_THAT([&] { readOnly.AddRowData(car); }, readable);
    EXPECT_THAT([&] { readOnly.UpdateRowData(car); }, readable);
    EXPECT_THAT([&] { readOnly.DeleteRowData(car); }, readable);
    EXPECT_TRUE(readOnly.GetTableData<MetricsTypes::Garage>().empty());
}

TEST_F(RecordStoreTest, ARecordOfAnotherNamespaceIsRefused) {
    // The file is new, so this opening makes a table Car from V2::Car. The name asked for below
    // therefore exists, and only the class is wrong.
    DataManager& store = Open({.nameSpace = "TestV2", .version = 1});
    // Same table name, other class: reading it as this one would misread every row.
    EXPECT_THAT([&] { store.GetTableData<V1::Car>(); },
                ::testing::ThrowsMessage<DataManagerException>(HasSubstr("not a record class of TestV2")));
}

TEST_F(RecordStoreTest, OpeningWithoutANamespaceFails) {
    EXPECT_THAT([&] { Open({.nameSpace = ""}); },
                ::testing::ThrowsMessage<DataFileError>(HasSubstr("Namespace of data types required")));
    EXPECT_EQ(errors.size(), 1u) << "the failure is also reported by the world";
    // Open recorded the object before it threw, so the failed store is still in the world for this
    // check to find.
    EXPECT_THROW(DataManager::CheckAllOpened(world), DataFileError) << "and start-up sees it";
}

}  // namespace
