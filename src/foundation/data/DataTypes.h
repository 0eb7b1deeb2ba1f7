// The registry of record classes: for each record namespace ("DictTypes", "MetricsTypes",
// "L10nTypes"), its classes in declaration order, with what the store needs to create and read their
// tables without knowing the class. The three namespaces of the game are registered on first use; a
// test may register namespaces of its own.
#pragma once

#include "engine/sql/Database.h"
#include "foundation/data/DataType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

struct DataTypeInfo {
    std::string nameSpace;
    /// The class name, which is the table name.
    std::string name;
    std::type_index type;
    std::function<void(engine::sql::Database&)> createTable;
    std::function<std::vector<std::shared_ptr<DataType>>(engine::sql::Database&)> readAll;
};

template <class T>
concept DataRecord = std::derived_from<T, DataType> && engine::sql::Record<T> && requires {
    { T::kTableName } -> std::convertible_to<std::string_view>;
};

class DataTypes {
public:
    /// The classes of `nameSpace` in declaration order; empty for a namespace nobody registered.
    static const std::vector<DataTypeInfo>& InNamespace(std::string_view nameSpace);
    /// The class of a table: `nameSpace` + "." + `name`, or nullptr.
    static const DataTypeInfo* Find(std::string_view nameSpace, std::string_view name);

    template <DataRecord... T>
    static void Register(const std::string& nameSpace) {
        (Add(Describe<T>(nameSpace)), ...);
    }

    template <DataRecord T>
    static DataTypeInfo Describe(const std::string& nameSpace) {
        std::string table(T::kTableName);
        return {nameSpace, table, typeid(T), [table](engine::sql::Database& db) { db.CreateTable<T>(table); },
                [table](engine::sql::Database& db) {
                    std::vector<std::shared_ptr<DataType>> rows;
                    for (T& row : db.All<T>(table)) {
                        rows.push_back(std::make_shared<T>(std::move(row)));
                    }
                    return rows;
                }};
    }

private:
    static void Add(DataTypeInfo info);
};
