// Writes the shipped SQLite databases: the reference tables and the texts.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "bake/Csv.h"

namespace bake {

enum class DatabaseKind {
    Reference,  // tables exactly as their CSV headers declare them
    Texts,      // one text column per language; `key` addresses the general interface texts
};

/// The languages of the device-language enumeration, in its order. Each is a text column of every
/// text table, whether or not the CSV fills it, so the tables match the game's text records.
std::span<const std::string_view> Languages();

/// Writes `tables` into a new SQLite file at `path` (replacing it only once the whole file is written).
/// Every table gets an integer primary key `id`; the `_db_info` table holds the one row "db_version"
/// with `version`, which the game compares with the version its code expects. Errors name the CSV file
/// and row at fault.
void WriteDatabase(const std::vector<Table>& tables, DatabaseKind kind, int version,
                   const std::filesystem::path& path);

}  // namespace bake
