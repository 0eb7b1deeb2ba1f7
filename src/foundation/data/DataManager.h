// A record store over one SQLite database: the component through which the game reads and writes
// the reference data (`G::O->Dictionary`), the save (`G::O->Metrics`) and the texts (the store on the
// LocalizationManager's object). It maps the record classes of one namespace (see DataTypes.h) to
// tables of the same names and offers typed row operations plus the key/value table `Variables`.
// Every write goes to the file at once; nothing is buffered or saved at shutdown.
//
// Opening, when the component wakes, is one transaction: the schema version in `_db_info`, the
// `Variables` rows that the declarations ask for, and, when the stored version differs from
// `dataBaseVersion`, the rebuild of every table of the namespace keeping the rows and columns both
// versions share (tables of no class are dropped). A stop anywhere in it leaves the file as it was.
//
// With caching on, every table is read into memory at opening and reads are served from there: a row
// is a shared object, the same one for every caller, so a caller that changes it must write it back
// with UpdateRowData. After a failed write or a rolled-back transaction the cache is read again from
// the file, so it never shows what the file does not hold.
//
// The file itself is a DatabaseFile component: `sqlite` when set, else the one on the same object.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/sql/Database.h"
#include "foundation/data/DataTypes.h"
#include "foundation/data/DataVariable.h"
#include "foundation/data/DatabaseFile.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

class DataManager final : public engine::Component {
public:
    /// A table found in the file, with its columns.
    struct Table {
        std::string name;
        std::vector<engine::sql::ColumnInfo> columns;
    };

    // Set by the scene.
    /// "DictTypes", "MetricsTypes" or "L10nTypes".
    std::string dataTypesNamespace;
    /// The schema version the code expects; a different stored version rebuilds the tables.
    int dataBaseVersion = 1;
    /// No schema changes, no `Variables` rows made, every write refused.
    bool isReadOnly = false;
    bool enableDataCaching = false;
    /// The `Variables` rows this database must hold, with the values a new one starts with.
    std::vector<DataVariableInitializer> dataVariablesDeclaration;
    /// The file; empty means the DatabaseFile on the same object.
    engine::Handle<DatabaseFile> sqlite;

    /// Runs before every statement the store writes (opening, rows and variables) and before the
    /// commit of every outermost transaction; lets a test stop the process, or fail the write by
    /// throwing, at any write.
    std::function<void(std::string_view statement)> beforeWrite;

    // Rows. T is a record class of this store's namespace; its table is T::kTableName.

    /// Throws DataManagerException "No row with ID n".
    template <DataRecord T>
    std::shared_ptr<T> GetRowData(int rowID);
    /// nullptr and false when there is no such row; other failures pass through.
    template <DataRecord T>
    std::shared_ptr<T> GetRowData(int rowID, bool& rowDataExists);
    /// Every row, in table order (ascending id).
    template <DataRecord T>
    std::vector<std::shared_ptr<T>> GetTableData();
    template <DataRecord T, class Predicate>
    std::shared_ptr<T> Find(Predicate&& matches);
    template <DataRecord T, class Predicate>
    std::vector<std::shared_ptr<T>> FindAll(Predicate&& matches);

    /// Inserts the row; one whose id is 0 gets the highest id + 1, written into `row`. Returns the id.
    template <DataRecord T>
    int AddRowData(T& row);
    /// Inserts every row at once, new ids as for one row in list order. Returns the last new id.
    template <DataRecord T>
    int AddTableData(std::vector<T>& rows);
    /// Writes every column of the row with `row`'s id; throws when the id is 0 or not in the table.
    template <DataRecord T>
    void UpdateRowData(const T& row);
    template <DataRecord T>
    void UpdateTableData(const std::vector<T>& rows);
    template <DataRecord T>
    void DeleteRowData(const T& row);
    template <DataRecord T>
    void DeleteRowData(int rowID);
    template <DataRecord T>
    void DeleteTableData(const std::vector<T>& rows);
    template <DataRecord T>
    void DeleteTableData(const std::vector<int>& rowIDs);

    // The `Variables` table.

    /// A copy of the row named `name`; throws when there is none.
    DataVariable GetVariable(std::string_view name);
    /// A number (whole, fractional or bool as 1 or 0) goes into `number` as a float, a text into
    /// `text`; the other field keeps its stored value. Makes the row when there is none.
    template <class V>
    void SetVariable(std::string_view name, const V& value);
    /// Writes the row's number and text under its name.
    void SetVariable(const DataVariable& row);

    // Transactions: writes made inside commit or roll back together; a rollback reloads the cache.

    engine::sql::Transaction BeginTransaction();
    template <class Work>
    std::invoke_result_t<Work&> InTransaction(Work&& work) {
        return Db().InTransaction([&]() -> std::invoke_result_t<Work&> {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                BeforeCommit();
            } else {
                std::invoke_result_t<Work&> result = work();
                BeforeCommit();
                return result;
            }
        });
    }

    // State.

    bool IsOpen() const { return opened; }
    /// Rethrows what stopped the opening, as a DataFileError naming the file.
    void CheckOpened() const;
    /// CheckOpened for every store of the world; start-up calls it once the persistent scene is
    /// built and turns a DataFileError into a message and a non-zero exit.
    static void CheckAllOpened(const engine::World& world);
    /// The schema version the file held when it was opened (0 for a new file).
    int StoredVersion() const { return storedVersion; }
    /// The tables found in the file, `_db_info` left out.
    const std::map<std::string, Table, std::less<>>& Tables() const { return tables; }
    engine::sql::Database& Db();

protected:
    void Awake() override;

private:
    struct CachedTable {
        std::type_index type;
        std::vector<std::shared_ptr<DataType>> rows;
    };

    void Open();
    void InitializeDatabaseInfo();
    void DetectTables();
    void UpdateDatabaseVariables();
    void UpdateDatabaseStructure();
    void LoadDatabaseData();
    void RefreshIfStale();

    void BeforeWrite(std::string_view verb, std::string_view table) {
        if (beforeWrite) {
            beforeWrite(std::string(verb) + " " + std::string(table));
        }
    }
    void BeforeCommit() {
        if (beforeWrite && Db().TransactionDepth() == 1) {
            beforeWrite("COMMIT");
        }
    }
    template <class... Args>
    void Write(std::string_view sql, const Args&... parameters) {
        if (beforeWrite) {
            beforeWrite(sql);
        }
        Db().Execute(sql, parameters...);
    }
    void RequireWritable() const;
    void RequireType(std::type_index type, std::string_view table) const;
    int LastId(std::string_view table);
    /// The cached rows of T's table, or nullptr when T's table is not cached.
    template <DataRecord T>
    std::vector<std::shared_ptr<DataType>>* CachedRows() {
        RequireType(typeid(T), T::kTableName);
        if (!enableDataCaching) {
            return nullptr;
        }
        RefreshIfStale();
        auto it = cache.find(T::kTableName);
        return it == cache.end() ? nullptr : &it->second.rows;
    }
    /// Runs a write; when it fails the cache is read again before its next use.
    template <class Work>
    decltype(auto) Guarded(Work&& work) {
        try {
            return work();
        } catch (...) {
            *cacheStale = true;
            throw;
        }
    }

    /// New rows go where the table has them, by ascending id: at the end while ids only grow.
    static void InsertInOrder(std::vector<std::shared_ptr<DataType>>& rows, std::shared_ptr<DataType> row);

    void RequireVariables() const;
    /// The stored row named `name`, or a new one (number 0, no text) with `exists` false.
    DataVariable StoredVariable(std::string_view name, bool& exists);
    void WriteVariable(const DataVariable& row, bool exists);

    engine::sql::Database* db = nullptr;
    bool opened = false;
    std::exception_ptr openingError;
    int storedVersion = 0;
    std::map<std::string, Table, std::less<>> tables;
    std::map<std::string, CachedTable, std::less<>> cache;
    std::unordered_map<std::string, DataVariable> variableCache;
    // Shared with the rollback listener, which may outlive this component.
    std::shared_ptr<bool> cacheStale = std::make_shared<bool>(false);
};

template <DataRecord T>
std::shared_ptr<T> DataManager::GetRowData(int rowID) {
    if (auto* rows = CachedRows<T>()) {
        for (auto& row : *rows) {
            if (row->id == rowID) {
                return std::static_pointer_cast<T>(row);
            }
        }
        throw DataManagerException("No row with ID " + std::to_string(rowID));
    }
    auto row = Db().Find<T>(T::kTableName, rowID);
    if (!row) {
        throw DataManagerException("No row with ID " + std::to_string(rowID), rowID);
    }
    return std::make_shared<T>(std::move(*row));
}

template <DataRecord T>
std::shared_ptr<T> DataManager::GetRowData(int rowID, bool& rowDataExists) {
    try {
        auto row = GetRowData<T>(rowID);
        rowDataExists = true;
        return row;
    } catch (const DataManagerException&) {
        rowDataExists = false;
        return nullptr;
    }
}

template <DataRecord T>
std::vector<std::shared_ptr<T>> DataManager::GetTableData() {
    std::vector<std::shared_ptr<T>> out;
    if (auto* rows = CachedRows<T>()) {
        out.reserve(rows->size());
        for (auto& row : *rows) {
            out.push_back(std::static_pointer_cast<T>(row));
        }
        return out;
    }
    for (T& row : Db().All<T>(T::kTableName)) {
        out.push_back(std::make_shared<T>(std::move(row)));
    }
    return out;
}

template <DataRecord T, class Predicate>
std::shared_ptr<T> DataManager::Find(Predicate&& matches) {
    for (auto& row : GetTableData<T>()) {
        if (matches(static_cast<const T&>(*row))) {
            return row;
        }
    }
    return nullptr;
}

template <DataRecord T, class Predicate>
std::vector<std::shared_ptr<T>> DataManager::FindAll(Predicate&& matches) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& row : GetTableData<T>()) {
        if (matches(static_cast<const T&>(*row))) {
            out.push_back(row);
        }
    }
    return out;
}

template <DataRecord T>
int DataManager::AddRowData(T& row) {
    RequireWritable();
    auto* rows = CachedRows<T>();
    return Guarded([&] {
        if (row.id == 0) {
            row.id = LastId(T::kTableName) + 1;
        }
        BeforeWrite("INSERT INTO", T::kTableName);
        Db().Insert(T::kTableName, row);
        if (rows) {
            InsertInOrder(*rows, std::make_shared<T>(row));
        }
        return row.id;
    });
}

template <DataRecord T>
int DataManager::AddTableData(std::vector<T>& rows) {
    RequireWritable();
    auto* cached = CachedRows<T>();
    return Guarded([&] {
        int next = LastId(T::kTableName);
        int last = 0;
        std::vector<T> numbered = rows;
        for (T& row : numbered) {
            if (row.id == 0) {
                row.id = last = ++next;
            }
        }
        BeforeWrite("INSERT INTO", T::kTableName);
        Db().InsertAll(T::kTableName, numbered);
        rows = std::move(numbered);
        if (cached) {
            for (const T& row : rows) {
                InsertInOrder(*cached, std::make_shared<T>(row));
            }
        }
        return last;
    });
}

template <DataRecord T>
void DataManager::UpdateRowData(const T& row) {
    RequireWritable();
    if (row.id == 0) {
        throw DataManagerException("Row data must have ID for updating");
    }
    auto* rows = CachedRows<T>();
    Guarded([&] {
        BeforeWrite("UPDATE", T::kTableName);
        if (!Db().Update(T::kTableName, row)) {
            throw DataManagerException("No row with ID " + std::to_string(row.id), row.id);
        }
        if (rows) {
            auto copy = std::make_shared<T>(row);
            auto it = std::find_if(rows->begin(), rows->end(), [&](auto& r) { return r->id == row.id; });
            if (it != rows->end()) {
                *it = std::move(copy);
            } else {
                InsertInOrder(*rows, std::move(copy));
            }
        }
    });
}

template <DataRecord T>
void DataManager::UpdateTableData(const std::vector<T>& rows) {
    RequireWritable();
    for (const T& row : rows) {
        UpdateRowData(row);
    }
}

template <DataRecord T>
void DataManager::DeleteRowData(const T& row) {
    RequireWritable();
    if (row.id == 0) {
        throw DataManagerException("Row data must have ID for deleting");
    }
    DeleteTableData<T>(std::vector<int>{row.id});
}

template <DataRecord T>
void DataManager::DeleteRowData(int rowID) {
    T row;
    row.id = rowID;
    DeleteRowData(row);
}

template <DataRecord T>
void DataManager::DeleteTableData(const std::vector<T>& rows) {
    RequireWritable();
    for (const T& row : rows) {
        DeleteRowData(row);
    }
}

template <DataRecord T>
void DataManager::DeleteTableData(const std::vector<int>& rowIDs) {
    RequireWritable();
    auto* rows = CachedRows<T>();
    Guarded([&] {
        for (int id : rowIDs) {
            BeforeWrite("DELETE FROM", T::kTableName);
            Db().DeleteById(T::kTableName, id);
            if (rows) {
                std::erase_if(*rows, [id](auto& r) { return r->id == id; });
            }
        }
    });
}

template <class V>
void DataManager::SetVariable(std::string_view name, const V& value) {
    RequireWritable();
    RequireVariables();
    bool exists = false;
    DataVariable row = StoredVariable(name, exists);
    if constexpr (std::is_same_v<V, bool>) {
        row.number = value ? 1.f : 0.f;
    } else if constexpr (std::is_arithmetic_v<V>) {
        row.number = static_cast<float>(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        row.text = std::string(std::string_view(value));
    } else {
        static_assert(std::is_arithmetic_v<V>, "a variable holds a number, a bool or a text");
    }
    WriteVariable(row, exists);
}
