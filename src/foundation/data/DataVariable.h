// One row of a database's key/value table `Variables`: a named number and text. Every number, whole
// or not, is held as a single-precision float, so whole values are exact up to 2^24. The save keeps
// the player's counters and flags here (money, energy, experience, switches, statistics).
#pragma once

#include "foundation/data/DataType.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The analysis cannot see that the implicit members of a row holding a JSON value never throw.
struct DataVariable : DataType {  // NOLINT(bugprone-exception-escape)
    static constexpr std::string_view kTableName = "Variables";
    std::string name;
    float number = 0;
    std::optional<std::string> text;
    /// `text` parsed as JSON when it is set and parses; not a column.
    nlohmann::json node;

    static constexpr auto Columns() {
        using engine::sql::Column;
        return std::tuple{Column("id", &DataVariable::id), Column("name", &DataVariable::name),
                          Column("number", &DataVariable::number), Column("text", &DataVariable::text)};
    }
};

/// A row that a database must hold, with the value a new database starts with. Set on the store.
struct DataVariableInitializer {
    std::string name;
    float number = 0;
    std::optional<std::string> text;
};
