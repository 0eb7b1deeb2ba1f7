// The reference database's tables (`dictionary.bytes`, read only): car models, faults and their
// repair steps, what paid steps cost, tools, player levels, contact templates and name parts, paint
// options, photo backdrops and body-paint targets. The rows are content baked from CSV; the game only
// reads them. Every class name is its table name and every field a column, `id` first.
#pragma once

#include "foundation/data/DataType.h"

namespace DictTypes {

using engine::sql::Column;

// A car model. `readAll` in DataTypes hands rows out as pointers to DataType, so code holding one
// must cast to this type to reach the fields. MetricsTypes::Cars is a separate type with other
// columns.
struct Cars : DataType {
    // Required by the DataRecord concept. Describe uses it both as the registry name and as the
    // table to create and read, so it has to match the shipped table.
    static constexpr std::string_view kTableName = "Cars";
    int dict_avatar_id = 0;
    std::string car_name;
    int car_name_text_id = 0;
    std::string prefab_name;
    // The minimum and maximum are independent columns: nothing in the record checks that the first
    // is not above the second.
    int year_min = 0;
    int year_max = 0;
    int odometer_min = 0;
    int odometer_max = 0;
    int price = 0;
    int min_level = 0;
    // A float beside whole-number prices: a product of the two loses its fraction when stored in
    // an int.
    float repear_price_ratio = 0;
    /// JSON array of `Breakage` ids the search never gives this model; empty for none.
    std::string breakdowns_exception;
    int accuracy = 0;

    // Ties each column name to its member. A wrong pairing still compiles: with "year_min" bound
    // to `&Cars::year_max`, the value would land in the other field.
    static constexpr auto Columns() {
        // `id` is inherited, so `&Cars::id` is a pointer to a member of DataType, not of Cars.
        return std::tuple{Column("id", &Cars::id),
                          Column("dict_avatar_id", &Cars::dict_avatar_id),
                          Column("car_name", &Cars::car_name),
                          Column("car_name_text_id", &Cars::car_name_text_id),
                          Column("prefab_name", &Cars::prefab_name),
                          Column("year_min", &Cars::year_min),
                          Column("year_max", &Cars::year_max),
                          Column("odometer_min", &Cars::odometer_min),
                          Column("odometer_max", &Cars::odometer_max),
                          Column("price", &Cars::price),
                          Column("min_level", &Cars::min_level),
                          Column("repear_price_ratio", &Cars::repear_price_ratio),
                          Column("breakdowns_exception", &Cars::breakdowns_exception),
                          Column("accuracy", &Cars::accuracy)};
    }
};

// A fault. Its steps are linked through text, not a join table: "[4,7,9]" names three Fixes rows,
// and no constraint declared here checks that they exist. With `cost` 5, a model priced at 20000
// costs 1000 to repair.
struct Breakage : DataType {
    static constexpr std::string_view kTableName = "Breakage";
    std::string pic;
    std::string name;
    int difficulty = 0;
    /// JSON array of `Fixes` ids: the repair steps, in order.
    std::string fixes_list;
    std::string prefab_name;
    /// 1 to 4: the scan stage and diagnostic tool that find it; 2 is a body fault.
    int type = 0;
    int placement = 0;
    /// Repair cost in percent of the model's price.
    int cost = 0;

    // `fixes_list` is mapped as raw text; parsing it into ids is left to the reader.
    static constexpr auto Columns() {
        return std::tuple{Column("id", &Breakage::id),
                          Column("pic", &Breakage::pic),
                          Column("name", &Breakage::name),
                          Column("difficulty", &Breakage::difficulty),
                          Column("fixes_list", &Breakage::fixes_list),
                          Column("prefab_name", &Breakage::prefab_name),
                          Column("type", &Breakage::type),
                          Column("placement", &Breakage::placement),
                          Column("cost", &Breakage::cost)};
    }
};

// One repair step. `related_breakage` has room for a single number, while the id of a step can
// stand in the `fixes_list` of several Breakage rows. The two are stored apart, so editing one
// does not change the other.
struct Fixes : DataType {
    static constexpr std::string_view kTableName = "Fixes";
    std::string icon;
    std::string name;
    int regular_tool_id = 0;
    int premium_tool_id = 0;
    int related_breakage = 0;
    std::string focus_object;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Fixes::id),
                          Column("icon", &Fixes::icon),
                          Column("name", &Fixes::name),
                          Column("regular_tool_id", &Fixes::regular_tool_id),
                          Column("premium_tool_id", &Fixes::premium_tool_id),
                          Column("related_breakage", &Fixes::related_breakage),
                          Column("focus_object", &Fixes::focus_object)};
    }
};

// `price` is a percentage here, while Cars::price is the amount it applies to. In int arithmetic
// multiply first: 3 * 15000 / 100 is 450, but 3 / 100 * 15000 is 0.
struct Fixes_costs : DataType {
    static constexpr std::string_view kTableName = "Fixes_costs";
    int fixes_id = 0;
    /// Percent of the model's price.
    int price = 0;
    std::string name;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Fixes_costs::id), Column("fixes_id", &Fixes_costs::fixes_id),
                          Column("price", &Fixes_costs::price), Column("name", &Fixes_costs::name)};
    }
};

// The properties of a tool. MetricsTypes::Tools uses the same table name in the save but holds
// only a `tool_id`; DataTypes::Find tells the two apart by its namespace argument.
struct Tools : DataType {
    static constexpr std::string_view kTableName = "Tools";
    std::string icon;
    std::string name;
    int is_premium = 0;
    int type = 0;
    int performance = 0;
    int level = 0;
    int price = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Tools::id),       Column("icon", &Tools::icon),
                          Column("name", &Tools::name),   Column("is_premium", &Tools::is_premium),
                          Column("type", &Tools::type),   Column("performance", &Tools::performance),
                          Column("level", &Tools::level), Column("price", &Tools::price)};
    }
};

/// One row per player level; `id` is the level, from 1.
struct Levels : DataType {
    // As `id` is the level itself, the shipped ids carry meaning: the row for level 5 needs id 5
    // wherever it stands, and renumbering rows would move their values to other levels.
    static constexpr std::string_view kTableName = "Levels";
    int exp_number = 0;
    int max_year = 0;
    int max_price = 0;
    int garage_size = 0;
    std::string garage_pic;
    std::string player_pic;
    int searching_level = 0;
    int discount = 0;
    int searching_speed = 0;
    int waiting_time = 0;
    int max_money = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Levels::id),
                          Column("exp_number", &Levels::exp_number),
                          Column("max_year", &Levels::max_year),
                          Column("max_price", &Levels::max_price),
                          Column("garage_size", &Levels::garage_size),
                          Column("garage_pic", &Levels::garage_pic),
                          Column("player_pic", &Levels::player_pic),
                          Column("searching_level", &Levels::searching_level),
                          Column("discount", &Levels::discount),
                          Column("searching_speed", &Levels::searching_speed),
                          Column("waiting_time", &Levels::waiting_time),
                          Column("max_money", &Levels::max_money)};
    }
};

/// Contact templates: the kinds of seller or buyer.
struct sellers : DataType {
    // SQLite ignores case in table names, so this table and MetricsTypes::Sellers could not share
    // one file; they live in different databases. In C++ the case does matter.
    static constexpr std::string_view kTableName = "sellers";
    int sex = 0;
    int price_min = 0;
    int price_max = 0;
    int type = 0;
    int accuracy = 0;
    int name_groupe = 0;

    // The strings are the column names looked for in the file, so `name_groupe` has to keep the
    // spelling used there.
    static constexpr auto Columns() {
        return std::tuple{Column("id", &sellers::id),
                          Column("sex", &sellers::sex),
                          Column("price_min", &sellers::price_min),
                          Column("price_max", &sellers::price_max),
                          Column("type", &sellers::type),
                          Column("accuracy", &sellers::accuracy),
                          Column("name_groupe", &sellers::name_groupe)};
    }
};

// One part of a name in one language, so a full name is put together from two rows. Test for the
// second part with `type != 1`, since its value is not fixed.
struct Sellers_names : DataType {
    static constexpr std::string_view kTableName = "Sellers_names";
    std::string name;
    int sex = 0;
    // GROUP is an SQL keyword, so a query written by hand has to quote this column name.
    int group = 0;
    /// 1 = first name, anything else the second part.
    int type = 0;
    /// "ru" or "en".
    std::string language;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Sellers_names::id),     Column("name", &Sellers_names::name),
                          Column("sex", &Sellers_names::sex),   Column("group", &Sellers_names::group),
                          Column("type", &Sellers_names::type), Column("language", &Sellers_names::language)};
    }
};

// Three kinds of option share this table, so rows must be filtered by `type` before one is picked,
// and an id alone does not tell the kind.
struct Car_colors : DataType {
    static constexpr std::string_view kTableName = "Car_colors";
    /// Six hexadecimal digits without "#".
    std::string color;
    std::string normal;
    std::string texture;
    /// 1 paint colour, 2 surface texture, 3 normal map.
    int type = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Car_colors::id), Column("color", &Car_colors::color),
                          Column("normal", &Car_colors::normal), Column("texture", &Car_colors::texture),
                          Column("type", &Car_colors::type)};
    }
};

// Holds two plain strings per backdrop, not the images; both are empty in a newly made record.
struct Car_backstages : DataType {
    static constexpr std::string_view kTableName = "Car_backstages";
    std::string walls;
    std::string floor;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Car_backstages::id), Column("walls", &Car_backstages::walls),
                          Column("floor", &Car_backstages::floor)};
    }
};

// Ties a car to a fault. `id` is separate from that pair, and no rule here makes the pair unique,
// so a search by both numbers may match more than one row.
struct Body_repair_data : DataType {
    static constexpr std::string_view kTableName = "Body_repair_data";
    int car_id = 0;
    int breakage_id = 0;
    float painting_percentage = 0;
    std::string camera_angles;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Body_repair_data::id), Column("car_id", &Body_repair_data::car_id),
                          Column("breakage_id", &Body_repair_data::breakage_id),
                          Column("painting_percentage", &Body_repair_data::painting_percentage),
                          Column("camera_angles", &Body_repair_data::camera_angles)};
    }
};

/// Declared and shipped, read by nothing.
struct Player_breakage_levels : DataType {
    // The class is still in the RegisterTypes list, so it takes part wherever the store goes
    // through the namespace; removing it means changing that list too. `breakage_id` is text here
    // but an int in Body_repair_data.
    static constexpr std::string_view kTableName = "Player_breakage_levels";
    int min_breakage_number = 0;
    int max_breakage_number = 0;
    std::string breakage_id;
    int cars_number = 0;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Player_breakage_levels::id),
                          Column("min_breakage_number", &Player_breakage_levels::min_breakage_number),
                          Column("max_breakage_number", &Player_breakage_levels::max_breakage_number),
                          Column("breakage_id", &Player_breakage_levels::breakage_id),
                          Column("cars_number", &Player_breakage_levels::cars_number)};
    }
};

/// Enters the classes above, in this order, as the namespace "DictTypes".
void RegisterTypes();

}  // namespace DictTypes
