/*
 * Opens the store in a fixed order and keeps its cache in step with the file. Awake runs Open and
 * stores a failure in openingError, which CheckOpened rethrows later. A writable store reads its
 * version, lists the tables, matches the variable rows to their declarations and rebuilds the
 * tables if the version differs; the tables are then listed afresh and, with caching on, read into
 * memory. After that, a set cacheStale flag makes RefreshIfStale read the rows again.
 */
#include "foundation/data/DataManager.h"

#include "engine/scene/World.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <set>

using engine::sql::QuoteIdentifier;

namespace {

constexpr std::string_view kVersionName = "db_version";

// SQLite reserves this prefix for its own tables, such as the sqlite_sequence that AUTOINCREMENT
// brings, and refuses to drop them.
bool IsInternalTable(std::string_view name) {
    return name.starts_with("sqlite_");
}

// SQLite ignores the case of ASCII letters in column names, so a stored "Price" still feeds a new
// "price" in a rebuild.
bool SameColumnName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void DataManager::Awake() {
    try {
        Open();
    } catch (const DataFileError&) {
        openingError = std::current_exception();
        throw;
    } catch (const std::exception& error) {
        std::filesystem::path file = sqlite ? sqlite->workingFile : std::filesystem::path(object().Path());
        openingError = std::make_exception_ptr(
            DataFileError(file, std::string("the record store cannot open: ") + error.what()));
        std::rethrow_exception(openingError);
    }
}

void DataManager::CheckOpened() const {
    if (openingError) {
        std::rethrow_exception(openingError);
    }
    if (!opened) {
        throw DataFileError(sqlite ? sqlite->workingFile : std::filesystem::path(),
                            "the record store was never opened");
    }
}

void DataManager::CheckAllOpened(const engine::World& world) {
    for (const DataManager* store : world.FindObjectsOfType<DataManager>()) {
        store->CheckOpened();
    }
}

engine::sql::Database& DataManager::Db() {
    if (!db) {
        throw DataManagerException("The record store is not open");
    }
    return *db;
}

void DataManager::Open() {
    if (dataTypesNamespace.empty()) {
        throw DataManagerException("Namespace of data types required");
    }
    if (!sqlite) {
        sqlite = object().GetComponent<DatabaseFile>();
    }
    if (!sqlite) {
        throw DataManagerException("A DatabaseFile is needed beside the DataManager");
    }
    sqlite->Open();
    db = &sqlite->Database();

    if (isReadOnly) {
        if (db->HasTable("_db_info")) {
            InitializeDatabaseInfo();
        }
    } else {
        engine::sql::Transaction transaction = db->Begin();
        InitializeDatabaseInfo();
        DetectTables();
        UpdateDatabaseVariables();
        UpdateDatabaseStructure();
        if (beforeWrite) {
            beforeWrite("COMMIT");
        }
        transaction.Commit();
    }
    // The rebuild may have added or dropped tables, and a read-only store has not listed them yet;
    // LoadDatabaseData goes by this list.
    DetectTables();

    db->AddRollbackListener([stale = cacheStale] { *stale = true; });
    if (enableDataCaching) {
        LoadDatabaseData();
    }
    opened = true;
}

void DataManager::InitializeDatabaseInfo() {
    if (!isReadOnly) {
        Write("CREATE TABLE IF NOT EXISTS _db_info ( name TEXT, number INTEGER, text TEXT )");
        // Only an empty table gets the 0, so a version already stored survives. In a new file 0
        // differs from a dataBaseVersion of 1, and that difference is what creates the tables.
        if (Db().Scalar<int64_t>("SELECT count(*) FROM _db_info") == 0) {
            Write("INSERT INTO _db_info (name, number, text) VALUES (?, ?, ?)", kVersionName, 0.0f, nullptr);
        }
    }
    auto statement = Db().Prepare("SELECT number FROM _db_info WHERE name = ?");
    statement.BindAll(kVersionName);
    // Stored as a float; the version is its whole part.
    storedVersion = statement.Step() ? static_cast<int>(statement.Get<float>(0)) : 0;
}

void DataManager::DetectTables() {
    tables.clear();
    for (const std::string& name : Db().TableNames()) {
        if (name != "_db_info") {
            tables[name] = Table{name, Db().TableInfo(name)};
        }
    }
}

// Runs at every writable opening, whatever the version. Rows still declared keep their stored
// values; with no declarations at all, nothing is deleted.
void DataManager::UpdateDatabaseVariables() {
    if (dataVariablesDeclaration.empty()) {
        return;
    }
    if (!tables.contains("Variables")) {
        Write(
            "CREATE TABLE Variables ( id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number INTEGER, text "
            "TEXT )");
    }
    std::vector<DataVariable> rows = Db().Query<DataVariable>("SELECT * FROM Variables");
    std::set<std::string, std::less<>> present, declared;
    for (const DataVariable& row : rows) {
        present.insert(row.name);
    }
    for (const DataVariableInitializer& declaration : dataVariablesDeclaration) {
        if (declaration.name.empty()) {
            continue;
        }
        declared.insert(declaration.name);
        // The insert fails for a name already stored or declared earlier in the list, so the first
        // of two equal declarations wins.
        if (present.insert(declaration.name).second) {
            Write("INSERT INTO Variables (name, number, text) VALUES (?, ?, ?)", declaration.name,
                  declaration.number, declaration.text);
        }
    }
    for (const DataVariable& row : rows) {
        if (!declared.contains(row.name)) {
            Write("DELETE FROM Variables WHERE name = ?", row.name);
        }
    }
}

// Any difference counts, a lower dataBaseVersion too. `tables` still holds the layout from before
// the rebuild, which is where the old columns are read from.
void DataManager::UpdateDatabaseStructure() {
    if (storedVersion == dataBaseVersion) {
        return;
    }
    spdlog::info("{}: schema version {} becomes {}", sqlite->workingFile.string(), storedVersion,
                 dataBaseVersion);
    std::set<std::string, std::less<>> classNames;
    for (const DataTypeInfo& type : DataTypes::InNamespace(dataTypesNamespace)) {
        const std::string& name = type.name;
        classNames.insert(name);
        auto old = tables.find(name);
        if (old == tables.end()) {
            if (beforeWrite) {
                beforeWrite("CREATE TABLE " + name);
            }
            type.createTable(Db());
            continue;
        }
        const std::string oldName = "Old_" + name;
        if (Db().HasTable(oldName)) {
            Write("DROP TABLE " + QuoteIdentifier(oldName));
        }
        Write("ALTER TABLE " + QuoteIdentifier(name) + " RENAME TO " + QuoteIdentifier(oldName));
        if (beforeWrite) {
            beforeWrite("CREATE TABLE " + name);
        }
        type.createTable(Db());
        std::vector<engine::sql::ColumnInfo> newColumns = Db().TableInfo(name);
        std::string list;
        // Collects the columns both layouts have: old id, price, colour and new id, price, year
        // give id and price. The colour values are lost and year takes the new table's default.
        for (const engine::sql::ColumnInfo& column : old->second.columns) {
            bool kept = std::any_of(newColumns.begin(), newColumns.end(),
                                    [&](const auto& c) { return SameColumnName(c.name, column.name); });
            if (kept) {
                list += (list.empty() ? "" : ", ") + QuoteIdentifier(column.name);
            }
        }
        if (!list.empty()) {
            Write(fmt::format("INSERT OR REPLACE INTO {} ({}) SELECT {} FROM {}", QuoteIdentifier(name), list,
                              list, QuoteIdentifier(oldName)));
        }
        Write("DROP TABLE " + QuoteIdentifier(oldName));
    }
    for (const auto& [name, table] : tables) {
        if (!classNames.contains(name) && name != "Variables" && !IsInternalTable(name)) {
            Write("DROP TABLE " + QuoteIdentifier(name));
        }
    }
    // Written in the same transaction as the rebuild, so the version and the tables change
    // together.
    Write("UPDATE _db_info SET number = ? WHERE name = ?", static_cast<float>(dataBaseVersion), kVersionName);
}

void DataManager::LoadDatabaseData() {
    cache.clear();
    variableCache.clear();
    for (const auto& [name, table] : tables) {
        if (const DataTypeInfo* type = DataTypes::Find(dataTypesNamespace, name)) {
            cache.insert_or_assign(name, CachedTable{type->type, type->readAll(Db())});
        }
    }
    *cacheStale = false;
}

// The flag is cleared last, so a failed read leaves it set and the next call tries again. The row
// lists are replaced, so pointers handed out earlier may no longer be the cached rows.
void DataManager::RefreshIfStale() {
    if (!*cacheStale) {
        return;
    }
    for (auto& [name, table] : cache) {
        table.rows = DataTypes::Find(dataTypesNamespace, name)->readAll(Db());
    }
    variableCache.clear();
    *cacheStale = false;
}

void DataManager::RequireWritable() const {
    if (isReadOnly) {
        throw DataManagerException("Database is readable only");
    }
}

// Compares the C++ type as well as the table name, because the static casts of cached rows in the
// row methods depend on it.
void DataManager::RequireType(std::type_index type, std::string_view table) const {
    const DataTypeInfo* info = DataTypes::Find(dataTypesNamespace, table);
    if (!info || info->type != type) {
        throw DataManagerException("'" + std::string(table) + "' is not a record class of " +
                                   dataTypesNamespace);
    }
}

// Searches from the back, where growing ids belong. With ids 1, 2, 5 a new 3 stops at 2 and base()
// points at 5, giving 1, 2, 3, 5; with no smaller id the row goes first.
void DataManager::InsertInOrder(std::vector<std::shared_ptr<DataType>>& rows, std::shared_ptr<DataType> row) {
    auto after = std::find_if(rows.rbegin(), rows.rend(), [&](const auto& r) { return r->id < row->id; });
    rows.insert(after.base(), std::move(row));
}

// An empty table gives 0, so the first new id is 1. A deleted highest id is used again: if 3 of 1,
// 2, 3 goes, the next is 3.
int DataManager::LastId(std::string_view table) {
    auto statement = Db().Prepare("SELECT id FROM " + QuoteIdentifier(table) + " ORDER BY id DESC LIMIT 1");
    return statement.Step() ? static_cast<int>(statement.ReadInteger(0)) : 0;
}

engine::sql::Transaction DataManager::BeginTransaction() {
    return Db().Begin();
}
