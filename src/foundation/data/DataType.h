// The base of every record of the three databases, and the exceptions of the record store.
//
// A record class is a plain struct derived from DataType whose name is its table's name and whose
// fields, in declared order, are the table's columns. It declares both once, for the object mapper:
//
//     struct Garage : DataType {
//         static constexpr std::string_view kTableName = "Garage";
//         int dict_car_id = 0;
//         static constexpr auto Columns() {
//             return std::tuple{engine::sql::Column("id", &Garage::id),
//                               engine::sql::Column("dict_car_id", &Garage::dict_car_id)};
//         }
//     };
//
// `id` comes first and is the primary key; the store chooses it for new rows (see DataManager).
#pragma once

#include "engine/sql/Record.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

struct DataType {
    virtual ~DataType() = default;

    int id = 0;
};

/// A failure of the record store's own rules: a missing row, a refused write, an unknown type.
class DataManagerException : public std::runtime_error {
public:
    DataManagerException() : std::runtime_error("DataManagerException") {}
    explicit DataManagerException(const std::string& message) : std::runtime_error(message) {}
    DataManagerException(const std::string& message, int rowID_)
        : std::runtime_error(message), rowID(rowID_) {}

    /// The id asked for, when a read from the database found no row; 0 otherwise.
    int rowID = 0;
};

/// A data file the game cannot run with: a save that is not a database or is damaged, a missing
/// shipped database, a data folder that another copy of the game holds, or a store that failed to
/// open. Start-up turns it into a message on stderr and a non-zero exit; the file is left as it was.
class DataFileError : public std::runtime_error {
public:
    DataFileError(std::filesystem::path file_, const std::string& problem)
        : std::runtime_error(file_.string() + ": " + problem), file(std::move(file_)) {}

    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
};
