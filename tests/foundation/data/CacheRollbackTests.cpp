// After a failed write or a rolled-back transaction the cache shows what the file holds.
#include "StoreFixture.h"
#include "foundation/data/MetricsTypes.h"

#include <gmock/gmock.h>

namespace {

using namespace testing_data;
using MetricsTypes::Garage;

// What a caching store returns is compared with what its file should hold after a transaction or a
// statement fails. The tests start from two cars, ids 1 and 2, priced 100 and 200, and a money
// variable of 500. They edit rows they were handed in place before writing them, so undoing the
// store's own writes is not enough: the caller's edits must not show in later reads either.
class CacheRollbackTest : public StoreTest {
protected:
    DataManager& OpenWithCars() {
        DataManager& store = Open({.caching = true, .variables = {{"money", 500, std::nullopt}}});
        for (int price : {100, 200}) {
            Garage car;
            car.price = price;
            store.AddRowData(car);
        }
        return store;
    }
    // What a fresh, uncached reader of the file sees.
    int PriceInFile(int id) {
        engine::sql::Database db(File(), engine::sql::OpenMode::ReadOnly);
        return db.Find<Garage>("Garage", id)->price;
    }
};

TEST_F(CacheRollbackTest, ARolledBackDealLeavesNoTraceInTheCache) {
    DataManager& store = OpenWithCars();
    auto held = store.GetRowData<Garage>(1);
    {
        engine::sql::Transaction deal = store.BeginTransaction();
        held->price = 999;  // changed in place, then written
        store.UpdateRowData(*held);
        Garage bought;
        store.AddRowData(bought);
        store.DeleteRowData<Garage>(2);
        store.SetVariable("money", 0);
        // One car added and one deleted leaves two, the same count as after the rollback, so the
        // prices below are what tell the two states apart.
        EXPECT_EQ(store.GetTableData<Garage>().size(), 2u);
    }  // not committed
    auto cars = store.GetTableData<Garage>();
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0]->price, 100);
    EXPECT_EQ(cars[1]->price, 200);
    EXPECT_EQ(store.GetVariable("money").number, 500);
}

TEST_F(CacheRollbackTest, AnExceptionInsideInTransactionRollsTheCacheBackToo) {
    DataManager& store = OpenWithCars();
    EXPECT_THROW(store.InTransaction([&] {
        Garage car;
        store.AddRowData(car);
        throw std::runtime_error("the buyer hung up");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetTableData<Garage>().size(), 2u);

    // A transaction that succeeds after the failed one shows that the store is still usable: 2 + 1
    // = 3 cars.
    store.InTransaction([&] {
        Garage car;
        store.AddRowData(car);
    });
    EXPECT_EQ(store.GetTableData<Garage>().size(), 3u);
}

TEST_F(CacheRollbackTest, AFailedUpdateOfARowChangedInPlaceRestoresTheFileValue) {
    DataManager& store = OpenWithCars();
    // A trigger stands in for any failure of the statement itself (full disk, damaged page).
    store.Db().Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Garage WHEN NEW.price = 666 BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    // The edit is made before the statement runs, so the refused price is already in the row when
    // the trigger aborts the update.
    auto car = store.GetRowData<Garage>(1);
    car->price = 666;
    EXPECT_THROW(store.UpdateRowData(*car), engine::sql::Error);
    EXPECT_EQ(PriceInFile(1), 100);
    EXPECT_EQ(store.GetRowData<Garage>(1)->price, 100);
    EXPECT_EQ(store.GetTableData<Garage>()[0]->price, 100);
}

}  // namespace
