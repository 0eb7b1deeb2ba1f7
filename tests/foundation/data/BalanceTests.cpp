// The balance of the shipped reference tables and of a new save, worked out with the rules the game
// plays them by: the search's level caps and filter buckets, its price draws and fault counts, the
// dearest sale a player may ask for and the money limit of each level.
#include "engine/assets/Assets.h"
#include "engine/sql/Database.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/SaveVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

struct Bucket {
    int min, max;
};
// The search screen's year and price filters; 0 is "any".
constexpr Bucket kYears[] = {{0, 9999}, {0, 1990}, {1990, 2000}, {2000, 2010}, {2010, 9999}};
constexpr Bucket kPrices[] = {{0, 99999999}, {0, 5000}, {5000, 20000}, {20000, 40000}, {40000, 99999999}};
constexpr size_t kOffers = 6;
constexpr float kDearestBase = 1.05f;  // the search's base price factor runs from 0.95 to this
constexpr int kDiscountMin = 10, kDiscountMax = 50;
constexpr float kBestMarkup = 25;        // percent over the list price, the most a sale may ask
constexpr int kMoneyExact = 16'777'216;  // the save holds money as a single-precision float

class Balance : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = engine::Assets::DefaultRoot() / "dictionary.bytes";
        ASSERT_TRUE(std::filesystem::exists(file)) << file << " is made by the bake";
        engine::sql::Database db(file, engine::sql::OpenMode::ReadOnly);
        cars = db.All<DictTypes::Cars>("Cars");
        levels = db.All<DictTypes::Levels>("Levels");
        faults = db.All<DictTypes::Breakage>("Breakage");
        tools = db.All<DictTypes::Tools>("Tools");
        sellers = db.All<DictTypes::sellers>("sellers");
        faultLevels = db.All<DictTypes::Player_breakage_levels>("Player_breakage_levels");
        ASSERT_FALSE(levels.empty());
    }

    // The models a search offers to candidates at `level` with the filter buckets `year` and `price`,
    // in table order: what the search picks its offers from.
    std::vector<DictTypes::Cars> Candidates(const DictTypes::Levels& level, int year = 0,
                                            int price = 0) const {
        const int yearMin = kYears[year].min, yearMax = std::min(level.max_year, kYears[year].max);
        const int priceMin = kPrices[price].min, priceMax = std::min(level.max_price, kPrices[price].max);
        std::vector<DictTypes::Cars> found;
        for (const DictTypes::Cars& car : cars) {
            const bool years = std::min(car.year_max, yearMax) - std::max(car.year_min, yearMin) + 1 >= 1;
            if (years && car.price >= priceMin && car.price <= priceMax) {
                found.push_back(car);
            }
        }
        return found;
    }

    std::vector<DictTypes::Cars> Offered(const DictTypes::Levels& level) const {
        std::vector<DictTypes::Cars> found = Candidates(level);
        found.resize(std::min(found.size(), kOffers));
        return found;
    }

    static std::set<int> Ids(const std::vector<DictTypes::Cars>& list) {
        std::set<int> ids;
        for (const DictTypes::Cars& car : list) {
            ids.insert(car.id);
        }
        return ids;
    }

    static int BestSale(int price) {
        return static_cast<int>(kBestMarkup * static_cast<float>(price) / 100 + static_cast<float>(price));
    }

    // The most a car of this model can cost to buy and then repair: the dearest offer at each discount
    // with the dearest faults it can carry at that discount.
    int WorstPurchase(const DictTypes::Cars& car) const {
        const nlohmann::json spared = car.breakdowns_exception.empty()
                                          ? nlohmann::json::array()
                                          : nlohmann::json::parse(car.breakdowns_exception);
        std::vector<int> repairs;
        for (const DictTypes::Breakage& fault : faults) {
            if (std::find(spared.begin(), spared.end(), fault.id) == spared.end()) {
                repairs.push_back(car.price * fault.cost / 100);
            }
        }
        std::sort(repairs.rbegin(), repairs.rend());
        const int base = static_cast<int>(static_cast<float>(car.price) * kDearestBase);
        int worst = 0;
        for (int discount = kDiscountMin; discount <= kDiscountMax; ++discount) {
            const size_t most = discount <= 20 ? 2 : discount <= 30 ? 4 : 6;
            int cost = base * (100 - discount) / 100;
            for (size_t i = 0; i < std::min(most, repairs.size()); ++i) {
                cost += repairs[i];
            }
            worst = std::max(worst, cost);
        }
        return worst;
    }

    static float Start(const std::string& name) {
        for (const DataVariableInitializer& variable : SaveVariables::Declarations()) {
            if (variable.name == name) {
                return variable.number;
            }
        }
        ADD_FAILURE() << "no start value for " << name;
        return 0;
    }

    std::vector<DictTypes::Cars> cars;
    std::vector<DictTypes::Levels> levels;
    std::vector<DictTypes::Breakage> faults;
    std::vector<DictTypes::Tools> tools;
    std::vector<DictTypes::sellers> sellers;
    std::vector<DictTypes::Player_breakage_levels> faultLevels;
};

TEST_F(Balance, EveryLevelOpensMoreModelsAndTakesNothingAway) {
    ASSERT_GE(levels.size(), 10u);
    EXPECT_EQ(levels[0].exp_number, 0) << "a new player is at level 1";
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].id, static_cast<int>(i) + 1);
    }
    for (size_t i = 1; i < levels.size(); ++i) {
        const DictTypes::Levels &before = levels[i - 1], &level = levels[i];
        SCOPED_TRACE("level " + std::to_string(level.id));
        EXPECT_GT(level.exp_number, before.exp_number);
        const std::set<int> was = Ids(Candidates(before)), is = Ids(Candidates(level));
        EXPECT_TRUE(std::includes(is.begin(), is.end(), was.begin(), was.end()));
        EXPECT_GT(is.size(), was.size()) << "a level reaches at least one more model";
        EXPECT_GE(level.garage_size, before.garage_size);
        EXPECT_GE(level.max_money, before.max_money);
        EXPECT_GE(level.discount, before.discount);
        EXPECT_GE(level.waiting_time, before.waiting_time);
        EXPECT_LE(level.searching_speed, before.searching_speed);
        EXPECT_GE(level.searching_level, before.searching_level);
    }
}

TEST_F(Balance, EveryModelIsOfferedFromTheLevelItShows) {
    for (const DictTypes::Cars& car : cars) {
        int first = 0;
        for (const DictTypes::Levels& level : levels) {
            if (first == 0 && Ids(Offered(level)).contains(car.id)) {
                first = level.id;
            }
        }
        EXPECT_NE(first, 0) << car.car_name << " is never offered";
        EXPECT_EQ(car.min_level, first) << car.car_name << ": the next-cars preview shows min_level";
    }
}

TEST_F(Balance, EveryBucketALevelOpensHasACar) {
    for (const DictTypes::Levels& level : levels) {
        for (int year = 1; year < 5; ++year) {
            if (kYears[year].min <= level.max_year) {
                EXPECT_FALSE(Candidates(level, year, 0).empty())
                    << "level " << level.id << ", year bucket " << year;
            }
        }
        for (int price = 1; price < 5; ++price) {
            if (kPrices[price].min <= level.max_price) {
                EXPECT_FALSE(Candidates(level, 0, price).empty())
                    << "level " << level.id << ", price bucket " << price;
            }
        }
    }
}

TEST_F(Balance, TheMoneyLimitLeavesRoomToSellAFullGarageAtTheBestPrice) {
    for (const DictTypes::Levels& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.id));
        EXPECT_LT(level.max_money, kMoneyExact);
        int dearest = 0;
        for (const DictTypes::Cars& car : Offered(level)) {
            dearest = std::max(dearest, car.price);
        }
        // Every place filled with the dearest model, sold at the top price, on top of the money it was
        // bought with.
        EXPECT_GE(level.max_money, (level.garage_size + 1) * BestSale(dearest));
    }
}

TEST_F(Balance, ANewGameCanBuyAnyFirstOfferRepairItAndBuyAScanTool) {
    const float money = Start("money");
    int cheapestTool = INT32_MAX;
    for (const DictTypes::Tools& tool : tools) {
        if (tool.level == 1) {
            cheapestTool = std::min(cheapestTool, tool.price);
        }
    }
    ASSERT_NE(cheapestTool, INT32_MAX);
    for (const DictTypes::Cars& car : Offered(levels[0])) {
        EXPECT_GE(money, WorstPurchase(car) + cheapestTool) << car.car_name;
    }
    EXPECT_LE(money, levels[0].max_money);
    // A call, the condition question and a few discount requests.
    EXPECT_GE(Start("energy"), 2 + 1 + 3);
    EXPECT_EQ(Start("level"), 1);
    EXPECT_EQ(Start("tutorial_current_step"), 1) << "the tutorial starts at its first step";
}

TEST_F(Balance, SellersOfEveryTemperamentMeetEveryDeal) {
    EXPECT_GE(sellers.size(), 24u);
    std::set<int> ids, groups, sexes;
    for (const DictTypes::sellers& seller : sellers) {
        ids.insert(seller.id);
        groups.insert(seller.name_groupe);
        sexes.insert(seller.sex);
        // The faces of women are the even ids and 91 and 93.
        const bool woman = seller.id % 2 == 0 || seller.id == 91 || seller.id == 93;
        EXPECT_EQ(seller.sex, woman ? 0 : 1) << "template " << seller.id << " against its face";
        EXPECT_LE(seller.price_min, seller.price_max) << "template " << seller.id;
    }
    for (int id : {84, 91, 93}) {
        EXPECT_TRUE(ids.contains(id)) << id;
    }
    EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(sexes, (std::set<int>{0, 1}));
    // The search picks a seller by the list price and a buyer call by the asking price.
    for (const DictTypes::Cars& car : cars) {
        for (int price : {car.price, BestSale(car.price)}) {
            std::set<int> types;
            for (const DictTypes::sellers& seller : sellers) {
                if (seller.price_min <= price && price <= seller.price_max) {
                    types.insert(seller.type);
                }
            }
            EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4})) << car.car_name << " at " << price;
        }
    }
}

TEST_F(Balance, FaultCountsGrowWithTheLevel) {
    ASSERT_FALSE(faultLevels.empty());
    for (size_t i = 0; i < faultLevels.size(); ++i) {
        const DictTypes::Player_breakage_levels& row = faultLevels[i];
        EXPECT_LE(row.min_breakage_number, row.max_breakage_number) << row.id;
        EXPECT_LE(row.max_breakage_number, 6) << row.id << ": the search gives at most six faults";
        if (i > 0) {
            EXPECT_GE(row.min_breakage_number, faultLevels[i - 1].min_breakage_number) << row.id;
            EXPECT_GE(row.max_breakage_number, faultLevels[i - 1].max_breakage_number) << row.id;
        }
    }
}

}  // namespace
