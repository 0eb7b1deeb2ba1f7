// The search, the scan and the sale against the shipped reference data and a fresh save.
#include "foundation/data/DictTypes.h"
#include "market/CarSearch.h"
#include "market/GarageController.h"
#include "market/MarketWorld.h"
#include "market/SellCar.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace testing_market {
namespace {

using engine::Object;

// Runs the search, scan and sale on real reference rows. The helpers work out the expected results
// from those rows, so the tests follow the data instead of fixed ids.
class GarageFlowTest : public MarketWorld {
protected:
    std::vector<std::shared_ptr<DictTypes::Cars>> CarsIn(const garage::SearchBounds& b) {
        std::vector<std::shared_ptr<DictTypes::Cars>> out;
        for (auto& car : Dictionary().GetTableData<DictTypes::Cars>()) {
            // A car fits when its production years share at least one year with the searched span
            // and its price lies within the limits, both ends included.
            if (garage::FindOverlapping(car->year_min, car->year_max, b.yearMin, b.yearMax) >= 1 &&
                car->price >= b.priceMin && car->price <= b.priceMax) {
                out.push_back(car);
            }
        }
        return out;
    }
    // Copies the rows into a map ordered by id, which gives the scan test its ids in ascending
    // order.
    std::map<int, DictTypes::Breakage> Faults() {
        std::map<int, DictTypes::Breakage> out;
        for (auto& b : Dictionary().GetTableData<DictTypes::Breakage>()) {
            out[b->id] = *b;
        }
        return out;
    }
    GarageController& Controller(GarageController::WindowType type) {
        GarageController* made = nullptr;
        world.Build([&] {
            auto& c = world.CreateObject("Screen").AddComponent<GarageController>();
            // The window type is set inside the Build block, along with the component, so the
            // controller has it before its first frame. Each call makes another controller.
            c.windowType = type;
            made = &c;
        });
        return *made;
    }
};

TEST_F(GarageFlowTest, FewCandidatesRepeatAndManyGiveTheFirstSix) {
    engine::Random random(3);
    // The low limit is meant to leave few candidates and the high one to let the whole table
    // through, so both the repeating and the cutting to six are exercised.
    for (int priceMax : {6000, 99999999}) {
        garage::SearchRequest request;
        request.bounds = {0, 9999, 0, priceMax};
        request.skyboxes = {"1", "2"};
        const auto candidates = CarsIn(request.bounds);
        ASSERT_FALSE(candidates.empty());
        const auto offers = garage::MakeOffers(Dictionary(), request, random);
        ASSERT_EQ(offers.size(), 6u);
        std::multiset<int> offered, expected;
        for (size_t j = 0; j < 6; ++j) {
            offered.insert(offers[j].dict_car_id);
            // The index wraps round: with four candidates, offers 4 and 5 repeat candidates 0 and
            // 1. With six or more, the first six are taken once each.
            expected.insert(candidates[j % candidates.size()]->id);
        }
        // Multisets ignore the order of the offers but still count repeats, which a plain set
        // would hide.
        EXPECT_EQ(offered, expected) << "priceMax " << priceMax;
        const auto faults = Faults();
        for (const auto& offer : offers) {
            // A new offer hides its faults: breakages may hold ids, but none counts as found yet.
            EXPECT_EQ(offer.found_breakages, "[]");
            EXPECT_TRUE(offer.dict_backstage_id == 1 || offer.dict_backstage_id == 2);
            EXPECT_FALSE(offer.color.empty());
            const auto ids = garage::ParseIdList(offer.breakages);
            EXPECT_LE(ids.size(), 6u);
            for (int id : ids) {
                ASSERT_TRUE(faults.contains(id)) << id;
                // Type 2 is rust, and a car with its own texture or normal map must not get it.
                if (offer.texture || offer.normal_map) {
                    EXPECT_NE(faults.at(id).type, 2) << "a textured car got rust";
                }
            }
        }
    }
}

TEST_F(GarageFlowTest, ASearchChargesWhenItCanAndAlwaysReplacesTheOffers) {
    auto& shop = Controller(GarageController::WindowType::Other);
    shop.searchPrice = 5;
    shop.Skyboxes = {"1"};
    // Gives the controller a frame to start before the energy is set and the search is called by
    // hand.
    Frames(1);
    Metrics().SetVariable("energy", 7);
    G::O->PlayerData->UpdateVariables();
    shop.StartSearch(true);
    // 7 - 5 leaves 2, which is less than the price of the next search.
    EXPECT_EQ(G::O->PlayerData->energy, 2);
    const auto first = Metrics().GetTableData<MetricsTypes::Search>();
    EXPECT_EQ(first.size(), 6u);
    // Too little energy: the search still runs, nothing is charged.
    shop.StartSearch(true);
    EXPECT_EQ(int(Metrics().GetVariable("energy").number), 2);
    const auto second = Metrics().GetTableData<MetricsTypes::Search>();
    // Six rows and not twelve: the second search removed the first one's offers before adding its
    // own.
    ASSERT_EQ(second.size(), 6u);
    // A filter key saved out of range searches as if the filter were off.
    Metrics().SetVariable("filter_price", 9);
    shop.StartSearch(true);
    EXPECT_EQ(Metrics().GetTableData<MetricsTypes::Search>().size(), 6u);
}

TEST_F(GarageFlowTest, TheScanFindsWhatItsToolsReachAndSavesNewFindsOnce) {
    // A buyer scan of a garage car with every fault type, by a buyer of the top type.
    MetricsTypes::Garage car;
    car.dict_car_id = 4;
    std::vector<int> all;
    std::map<int, int> typeOf;
    for (auto& [id, fault] : Faults()) {
        all.push_back(id);
        typeOf[id] = fault.type;
    }
    car.breakages = garage::WriteIdList(all);
    // The highest id is marked as known in advance. A scan that rebuilt the list in ascending
    // order would move it to the end, which the check on front() would catch.
    car.found_breakages = garage::WriteIdList({all.back()});
    const int carId = Metrics().AddRowData(car);
    MetricsTypes::Sellers buyer;
    buyer.type = 4;
    buyer.img = 3;
    G::O->Variables->selectedSellerID = Metrics().AddRowData(buyer);
    G::O->Variables->selectedCarID = carId;
    // Sell makes the scan work on a garage car for the selected buyer, so the car and the contact
    // must both be selected before the controller starts.
    G::O->Variables->diagnosticsType = Variables::DiagnosticsType::Sell;

    auto& scan = Controller(GarageController::WindowType::Diagnostics);
    // Short enough for the whole scan to pass within the frames below. The single step of 0.1
    // covers half of it at once.
    scan.diagnosticsTimeTotal = 0.2f;
    Frames(1);
    // Long frames pass two stages at a time; each still runs.
    world.Step(0.1f);
    for (int k = 0; k < 30; ++k) {
        Frames(1);
    }
    EXPECT_TRUE(scan.returnInitiated);
    std::set<int> expected{all.back()};
    for (int k = 0; k < garage::kStages; ++k) {
        // Stage k looks for faults of type k + 1, and finds them only if its tool slot is filled
        // and the performance is at least 1. The expected set is built from the tools the
        // controller really chose.
        if (scan.toolsData[size_t(k)].id != 0 && scan.toolsData[size_t(k)].performance >= 1) {
            for (int id : all) {
                if (typeOf[id] == k + 1) {
                    expected.insert(id);
                }
            }
        }
    }
    const auto saved =
        garage::ParseIdList(Metrics().GetRowData<MetricsTypes::Garage>(carId)->found_breakages);
    EXPECT_EQ(std::set<int>(saved.begin(), saved.end()), expected);
    EXPECT_EQ(saved.front(), all.back()) << "known faults stay first";
    // A set drops repeats, so equal sizes prove that the fault known beforehand was not saved a
    // second time when the scan reached it.
    EXPECT_EQ(std::set<int>(saved.begin(), saved.end()).size(), saved.size()) << "no id twice";
}

TEST_F(GarageFlowTest, ASaleAtTheTopLevelPaysDeletesAndShowsNoDistance) {
    // The row count serves as the top level's id, which holds while the levels are numbered from 1
    // without gaps.
    const int top = int(Dictionary().GetTableData<DictTypes::Levels>().size());
    const int topExp = Dictionary().GetRowData<DictTypes::Levels>(top)->exp_number;
    Metrics().SetVariable("exp", topExp + 10);
    Metrics().SetVariable("money", 0);
    G::O->PlayerData->UpdateVariables();
    // Adding 0 experience makes PlayerData work out the level from the loaded total; the assertion
    // below confirms the top level before the sale begins.
    G::O->PlayerData->changeExp(0);
    ASSERT_EQ(G::O->PlayerData->level, top);
    MetricsTypes::Garage car;
    car.dict_car_id = 4;
    car.price = 10000;
    // Money spent counts as cost: 12000 - 10000 - 850 = 1150 profit.
    car.money_spent = 850;
    car.final_price = 12000;
    car.sale_time = 5;
    G::O->Variables->selectedCarID = Metrics().AddRowData(car);

    CarSold* sold = nullptr;
    world.Build([&] {
        Object& popup = world.CreateObject("Car Sold Popup");
        sold = &popup.AddComponent<CarSold>();
        // The four text references are filled in the same Build block that adds CarSold, because
        // the sale runs by itself on the first frame and writes to them.
        for (auto* field : {&sold->xpToNextLevel, &sold->saleExp, &sold->profit100Exp, &sold->totalExp}) {
            *field = engine::Handle<engine::Text>(
                &world.CreateObject("Text", &popup).AddComponent<engine::Text>());
        }
    });
    Frames(1);
    EXPECT_EQ(sold->profitValue, 1150);
    // There is no level above the top one to measure a distance to, so the field shows 0.
    EXPECT_EQ(sold->xpToNextLevel->text(), "0");
    // The 11 equals the full hundreds in a profit of 1150; the rest of the sum is the level
    // number.
    EXPECT_EQ(sold->totalExp->text(), std::to_string(top + 11));
    // The whole final price is paid out, not just the profit, starting from a balance of 0.
    EXPECT_EQ(int(Metrics().GetVariable("money").number), 12000);
    EXPECT_TRUE(Metrics().GetTableData<MetricsTypes::Garage>().empty());
    // The sold row is gone, so the selection is cleared as well and does not point at a deleted
    // car.
    EXPECT_EQ(G::O->Variables->selectedCarID, 0);
}

}  // namespace
}  // namespace testing_market
