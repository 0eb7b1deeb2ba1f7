// The save database's tables (`metrics.bytes` in the data folder): what the player owns and has done.
// Every class name is its table name and every field a column, `id` first; the store gives new rows
// the next id unless the writer sets one. Besides these the save holds the key/value table
// `Variables` (see DataVariable.h).
//
// The two fault lists of `Garage` and `Search` are JSON arrays of `Breakage` ids without blanks,
// "[3,12]", and "[]" when empty.
#pragma once

#include "foundation/data/DataType.h"

#include <cstdint>

namespace MetricsTypes {

using engine::sql::Column;

/// A car the player owns, from purchase to sale.
struct Garage : DataType {
    static constexpr std::string_view kTableName = "Garage";
    int dict_car_id = 0;
    std::string color;
    std::string breakages;
    std::string found_breakages;
    int odometer = 0;
    int year = 0;
    /// What the car was bought for: the basis of the profit.
    int price = 0;
    int money_spent = 0;
    int garage_id = 0;
    int status = 0;
    /// Unix seconds (UTC) at which a buyer calls; 0 while not for sale.
    int sale_time = 0;
    int texture = 0;
    int normal_map = 0;
    /// The asking price; profit = final_price - price - money_spent.
    int final_price = 0;
    int seller_id = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Garage::id),
                          Column("dict_car_id", &Garage::dict_car_id),
                          Column("color", &Garage::color),
                          Column("breakages", &Garage::breakages),
                          Column("found_breakages", &Garage::found_breakages),
                          Column("odometer", &Garage::odometer),
                          Column("year", &Garage::year),
                          Column("price", &Garage::price),
                          Column("money_spent", &Garage::money_spent),
                          Column("garage_id", &Garage::garage_id),
                          Column("status", &Garage::status),
                          Column("sale_time", &Garage::sale_time),
                          Column("texture", &Garage::texture),
                          Column("normal_map", &Garage::normal_map),
                          Column("final_price", &Garage::final_price),
                          Column("seller_id", &Garage::seller_id)};
    }
};

/// One offer of the current car search.
struct Search : DataType {
    static constexpr std::string_view kTableName = "Search";
    int dict_car_id = 0;
    std::string color;
    std::string breakages;
    std::string found_breakages;
    int odometer = 0;
    int year = 0;
    int price = 0;
    int seller_type = 0;
    int seller_id = 0;
    int status = 0;
    int dict_backstage_id = 0;
    int texture = 0;
    int normal_map = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Search::id),
                          Column("dict_car_id", &Search::dict_car_id),
                          Column("color", &Search::color),
                          Column("breakages", &Search::breakages),
                          Column("found_breakages", &Search::found_breakages),
                          Column("odometer", &Search::odometer),
                          Column("year", &Search::year),
                          Column("price", &Search::price),
                          Column("seller_type", &Search::seller_type),
                          Column("seller_id", &Search::seller_id),
                          Column("status", &Search::status),
                          Column("dict_backstage_id", &Search::dict_backstage_id),
                          Column("texture", &Search::texture),
                          Column("normal_map", &Search::normal_map)};
    }
};

/// A contact met on the phone, with reputation counters.
struct Sellers : DataType {
    static constexpr std::string_view kTableName = "Sellers";
    int type = 0;
    std::string name;
    int sex = 0;
    int price_min = 0;
    int price_max = 0;
    std::string nickname;
    int img = 0;
    int total_calls = 0;
    int total_purchases = 0;
    int group = 0;
    int no_pick_up = 0;
    int good_bargain = 0;
    int garbage_seller = 0;
    int dupe_seller = 0;
    int good_buyer = 0;
    int good_seller = 0;
    int babe = 0;
    int frauder = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Sellers::id),
                          Column("type", &Sellers::type),
                          Column("name", &Sellers::name),
                          Column("sex", &Sellers::sex),
                          Column("price_min", &Sellers::price_min),
                          Column("price_max", &Sellers::price_max),
                          Column("nickname", &Sellers::nickname),
                          Column("img", &Sellers::img),
                          Column("total_calls", &Sellers::total_calls),
                          Column("total_purchases", &Sellers::total_purchases),
                          Column("group", &Sellers::group),
                          Column("no_pick_up", &Sellers::no_pick_up),
                          Column("good_bargain", &Sellers::good_bargain),
                          Column("garbage_seller", &Sellers::garbage_seller),
                          Column("dupe_seller", &Sellers::dupe_seller),
                          Column("good_buyer", &Sellers::good_buyer),
                          Column("good_seller", &Sellers::good_seller),
                          Column("babe", &Sellers::babe),
                          Column("frauder", &Sellers::frauder)};
    }
};

/// A tool the player owns.
struct Tools : DataType {
    static constexpr std::string_view kTableName = "Tools";
    int tool_id = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Tools::id), Column("tool_id", &Tools::tool_id)};
    }
};

/// Per-car fault rows of an earlier save layout; read, never written.
struct Breakages : DataType {
    static constexpr std::string_view kTableName = "Breakages";
    int car_id = 0;
    int dict_breakage_id = 0;
    std::string additional_data;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Breakages::id), Column("car_id", &Breakages::car_id),
                          Column("dict_breakage_id", &Breakages::dict_breakage_id),
                          Column("additional_data", &Breakages::additional_data)};
    }
};

/// The best repair time of each fault.
struct BreakageStats : DataType {
    static constexpr std::string_view kTableName = "BreakageStats";
    int breakage_id = 0;
    int seconds = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &BreakageStats::id),
                          Column("breakage_id", &BreakageStats::breakage_id),
                          Column("seconds", &BreakageStats::seconds)};
    }
};

/// A fix whose first-time hint was shown; its id is the fix id, set by the writer.
struct BreakageHintsShown : DataType {
    static constexpr std::string_view kTableName = "BreakageHintsShown";

    static constexpr auto Columns() { return std::tuple{Column("id", &BreakageHintsShown::id)}; }
};

struct SceneOpeningNumber : DataType {
    static constexpr std::string_view kTableName = "SceneOpeningNumber";
    /// A scene name, or "first_run" for the marker rows.
    std::string scene_name;
    int openings = 0;
    /// Unix seconds (UTC) of the last opening.
    int64_t date = 0;

    static constexpr auto Columns() {
        return std::tuple{
            Column("id", &SceneOpeningNumber::id), Column("scene_name", &SceneOpeningNumber::scene_name),
            Column("openings", &SceneOpeningNumber::openings), Column("date", &SceneOpeningNumber::date)};
    }
};

/// Car rows of an earlier save layout; read by legacy paths only.
struct Cars : DataType {
    static constexpr std::string_view kTableName = "Cars";
    int dict_car_id = 0;
    int year = 0;
    int odometer = 0;
    int price = 0;
    int hasInspection = 0;
    std::string color;
    int dict_backstage_id = 0;
    int repair_cost = 0;
    int profit = 0;
    int saleTime = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Cars::id),
                          Column("dict_car_id", &Cars::dict_car_id),
                          Column("year", &Cars::year),
                          Column("odometer", &Cars::odometer),
                          Column("price", &Cars::price),
                          Column("hasInspection", &Cars::hasInspection),
                          Column("color", &Cars::color),
                          Column("dict_backstage_id", &Cars::dict_backstage_id),
                          Column("repair_cost", &Cars::repair_cost),
                          Column("profit", &Cars::profit),
                          Column("saleTime", &Cars::saleTime)};
    }
};

/// Declared, never read or written.
struct avatars : DataType {
    static constexpr std::string_view kTableName = "avatars";
    int dict_avatar_id = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &avatars::id), Column("dict_avatar_id", &avatars::dict_avatar_id)};
    }
};

/// Declared, never read or written.
struct var_settings : DataType {
    static constexpr std::string_view kTableName = "var_settings";
    std::string name;
    std::string value;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &var_settings::id), Column("name", &var_settings::name),
                          Column("value", &var_settings::value)};
    }
};

/// Enters the classes above, in this order, as the namespace "MetricsTypes".
void RegisterTypes();

}  // namespace MetricsTypes
