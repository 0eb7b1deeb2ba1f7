// One SQLite database file and the object mapper on top of it. Whoever opens a Database owns it; it is
// move-only and closes the file when destroyed. Writes go to the file when the statement (or the
// outermost transaction) completes: the file uses a rollback journal that is deleted on commit and
// synchronous writes, so after a commit the single file is the complete save and can be copied alone.
//
// Records (see Record.h) are read and written by table name. Table and column names are always quoted,
// and values always bound as parameters, so neither can change the meaning of a statement. Every failure
// throws sql::Error carrying the database's message and the statement.
//
// Reading into a record matches result columns to fields by name: a field whose column is absent keeps
// the value it has in a default-constructed record, a NULL leaves a plain field at that value too (and
// empties an optional one), and result columns that the record does not declare are ignored. A table can
// therefore gain or lose columns and still be read by an older or newer record class.
#pragma once

#include "engine/sql/Error.h"
#include "engine/sql/Record.h"
#include "engine/sql/Statement.h"
#include "engine/sql/Transaction.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::sql {

enum class OpenMode {
    ReadOnly,   // an existing file; every write fails
    ReadWrite,  // an existing file
    Create,     // an existing file, or a new empty one
};

/// One column of a table, as the database describes it.
struct ColumnInfo {
    std::string name;
    std::string type;
    bool notNull = false;
    std::optional<std::string> defaultValue;  // the default's SQL text, as declared
    int primaryKey = 0;                       // position in the primary key counted from 1, or 0

    friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};

/// `name` between double quotes, with each double quote inside doubled: always a single identifier.
std::string QuoteIdentifier(std::string_view name);

class Database {
public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

    /// `busyTimeout` is how long a statement waits for another connection's lock before failing.
    Database(const std::filesystem::path& file, OpenMode mode,
             std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    const std::filesystem::path& File() const;
    bool IsReadOnly() const;

    // Statements

    /// Compiles exactly one statement.
    Statement Prepare(std::string_view sql);
    /// Runs one statement with its parameters; returns the number of rows it inserted, changed or deleted.
    template <class... Args>
    int64_t Execute(std::string_view sql, const Args&... parameters);
    /// Runs several statements separated by semicolons, none of which takes parameters.
    void ExecuteScript(std::string_view sql);
    /// The first column of the first row. No row at all throws an Error of kind NoRow.
    template <FieldValue T, class... Args>
    T Scalar(std::string_view sql, const Args&... parameters);
    int64_t LastInsertId() const;

    // Records

    template <Record T, class... Args>
    std::vector<T> Query(std::string_view sql, const Args&... parameters);
    template <Record T, class... Args>
    std::optional<T> QueryFirst(std::string_view sql, const Args&... parameters);
    /// The first row, or a default record with `exists` false when there is none.
    template <Record T, class... Args>
    T QueryFirst(bool& exists, std::string_view sql, const Args&... parameters);
    /// Every row of the table, in its stored order (ascending id for the tables made by CreateTable).
    template <Record T>
    std::vector<T> All(std::string_view table);
    template <Record T>
    std::optional<T> Find(std::string_view table, int64_t id);

    /// Creates the table of T: one column per field, in declared order, `id INTEGER PRIMARY KEY`.
    template <Record T>
    void CreateTable(std::string_view table);
    template <Record T>
    void CreateTableIfMissing(std::string_view table);

    /// Inserts every column, the id as it is (0 included). Returns the id.
    template <Record T>
    int64_t Insert(std::string_view table, const T& row);
    /// Inserts every column; a row whose id is 0 gets a new one, written back into `row`. Returns the id.
    template <Record T>
    int64_t InsertWithNewId(std::string_view table, T& row);
    /// Inserts every row, ids as they are, all or none.
    template <std::ranges::input_range Rows>
    requires Record<std::ranges::range_value_t<Rows>>
    void InsertAll(std::string_view table, const Rows& rows);
    /// Inserts the row, first deleting any row with the same id.
    template <Record T>
    void InsertOrReplace(std::string_view table, const T& row);
    /// Writes every column of the row with `row`'s id. Returns false when there is no such row.
    template <Record T>
    bool Update(std::string_view table, const T& row);
    /// Deletes the row with `row`'s id. Returns false when there was none.
    template <Record T>
    bool Delete(std::string_view table, const T& row) {
        return DeleteById(table, detail::IdOf(row));
    }
    bool DeleteById(std::string_view table, int64_t id);

    // Schema

    /// The table's columns in declared order; empty when there is no such table.
    std::vector<ColumnInfo> TableInfo(std::string_view table);
    /// The tables of the file in creation order, leaving out the database's own internal tables.
    std::vector<std::string> TableNames();
    bool HasTable(std::string_view table);

    // Transactions (use these, not BEGIN or COMMIT statements, which the transaction stack would miss)

    Transaction Begin();
    /// Runs `work` in a transaction: commits when it returns, rolls back and rethrows when it throws.
    template <class Work>
    std::invoke_result_t<Work&> InTransaction(Work&& work);
    /// Number of transactions open now, the outermost included.
    int TransactionDepth() const;

    /// Counts every rollback, of a savepoint or of the whole transaction, also one that the database
    /// made by itself after a failed statement. Whoever keeps rows in memory compares it with the value
    /// it saw at loading, or listens, and reloads what the file holds.
    uint64_t RollbackCount() const;
    using ListenerId = uint64_t;
    /// `listener` runs after each rollback. An exception from it is logged and swallowed, since a
    /// rollback often runs while another exception unwinds.
    ListenerId AddRollbackListener(std::function<void()> listener);
    void RemoveRollbackListener(ListenerId id);

private:
    detail::Connection& Connection() const;
    /// Counts rows changed, for Execute.
    int64_t TotalChanges() const;

    std::shared_ptr<detail::Connection> connection;
};

template <class... Args>
int64_t Database::Execute(std::string_view sql, const Args&... parameters) {
    Statement statement = Prepare(sql);
    statement.BindAll(parameters...);
    int64_t before = TotalChanges();
    statement.Run();
    return TotalChanges() - before;
}

template <FieldValue T, class... Args>
T Database::Scalar(std::string_view sql, const Args&... parameters) {
    Statement statement = Prepare(sql);
    statement.BindAll(parameters...);
    if (!statement.Step()) {
        throw Error(ErrorKind::NoRow, 0, "the query returned no row", statement.Sql());
    }
    return statement.Get<T>(0);
}

namespace detail {

/// Where each declared column of T sits in the statement's result, or -1 when it is absent.
template <Record T>
std::array<int, kColumnCount<T>> MatchColumns(const Statement& statement) {
    (void)RecordInfo<T>{};
    std::array<int, kColumnCount<T>> indices{};
    ForEachColumn<T>(
        [&](const auto& column, std::size_t i) { indices[i] = statement.FindColumn(column.name); });
    return indices;
}

template <Record T>
T ReadRecord(const Statement& statement, const std::array<int, kColumnCount<T>>& indices) {
    T row{};
    ForEachColumn<T>([&](const auto& column, std::size_t i) {
        if (indices[i] >= 0) {
            statement.Read(indices[i], row.*(column.member));
        }
    });
    return row;
}

/// Binds every field of `row` in declared order from parameter 1; the id becomes NULL when
/// `idAsNull`, so that the database picks it.
template <Record T>
void BindRecord(Statement& statement, const T& row, bool idAsNull) {
    ForEachColumn<T>([&](const auto& column, std::size_t i) {
        if (idAsNull && i == RecordInfo<T>::kIdIndex) {
            statement.BindNull(static_cast<int>(i) + 1);
        } else {
            statement.Bind(static_cast<int>(i) + 1, row.*(column.member));
        }
    });
}

/// `INSERT [OR REPLACE] INTO "table" ("a", "b") VALUES (?, ?)`.
template <Record T>
std::string InsertSql(std::string_view table, bool orReplace) {
    std::string names, marks;
    ForEachColumn<T>([&](const auto& column, std::size_t i) {
        names += (i ? ", " : "") + QuoteIdentifier(column.name);
        marks += i ? ", ?" : "?";
    });
    return std::string(orReplace ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + QuoteIdentifier(table) +
           " (" + names + ") VALUES (" + marks + ")";
}

template <Record T>
std::string CreateTableSql(std::string_view table, bool ifMissing) {
    (void)RecordInfo<T>{};
    std::string sql = std::string(ifMissing ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ") +
                      QuoteIdentifier(table) + " (";
    ForEachColumn<T>([&](const auto& column, std::size_t i) {
        using Field = typename std::decay_t<decltype(column)>::FieldType;
        sql += (i ? ", " : "") + QuoteIdentifier(column.name) + " " + std::string(SqlTypeOf<Field>());
        if (i == RecordInfo<T>::kIdIndex) {
            sql += " PRIMARY KEY";
        }
    });
    return sql + ")";
}

}  // namespace detail

template <Record T, class... Args>
std::vector<T> Database::Query(std::string_view sql, const Args&... parameters) {
    Statement statement = Prepare(sql);
    statement.BindAll(parameters...);
    auto indices = detail::MatchColumns<T>(statement);
    std::vector<T> rows;
    while (statement.Step()) {
        rows.push_back(detail::ReadRecord<T>(statement, indices));
    }
    return rows;
}

template <Record T, class... Args>
std::optional<T> Database::QueryFirst(std::string_view sql, const Args&... parameters) {
    Statement statement = Prepare(sql);
    statement.BindAll(parameters...);
    if (!statement.Step()) {
        return std::nullopt;
    }
    return detail::ReadRecord<T>(statement, detail::MatchColumns<T>(statement));
}

template <Record T, class... Args>
T Database::QueryFirst(bool& exists, std::string_view sql, const Args&... parameters) {
    std::optional<T> row = QueryFirst<T>(sql, parameters...);
    exists = row.has_value();
    return row ? std::move(*row) : T{};
}

template <Record T>
std::vector<T> Database::All(std::string_view table) {
    return Query<T>("SELECT * FROM " + QuoteIdentifier(table));
}

template <Record T>
std::optional<T> Database::Find(std::string_view table, int64_t id) {
    return QueryFirst<T>("SELECT * FROM " + QuoteIdentifier(table) + " WHERE \"id\" = ?", id);
}

template <Record T>
void Database::CreateTable(std::string_view table) {
    ExecuteScript(detail::CreateTableSql<T>(table, false));
}

template <Record T>
void Database::CreateTableIfMissing(std::string_view table) {
    ExecuteScript(detail::CreateTableSql<T>(table, true));
}

template <Record T>
int64_t Database::Insert(std::string_view table, const T& row) {
    (void)detail::RecordInfo<T>{};
    Statement statement = Prepare(detail::InsertSql<T>(table, false));
    detail::BindRecord(statement, row, false);
    statement.Run();
    return detail::IdOf(row);
}

template <Record T>
int64_t Database::InsertWithNewId(std::string_view table, T& row) {
    (void)detail::RecordInfo<T>{};
    auto& id = detail::IdOf(row);
    Statement statement = Prepare(detail::InsertSql<T>(table, false));
    detail::BindRecord(statement, row, id == 0);
    statement.Run();
    if (id == 0) {
        id = static_cast<std::remove_reference_t<decltype(id)>>(LastInsertId());
    }
    return id;
}

template <std::ranges::input_range Rows>
requires Record<std::ranges::range_value_t<Rows>>
void Database::InsertAll(std::string_view table, const Rows& rows) {
    using T = std::ranges::range_value_t<Rows>;
    (void)detail::RecordInfo<T>{};
    InTransaction([&] {
        Statement statement = Prepare(detail::InsertSql<T>(table, false));
        for (const T& row : rows) {
            statement.Reset();
            detail::BindRecord(statement, row, false);
            statement.Run();
        }
    });
}

template <Record T>
void Database::InsertOrReplace(std::string_view table, const T& row) {
    (void)detail::RecordInfo<T>{};
    Statement statement = Prepare(detail::InsertSql<T>(table, true));
    detail::BindRecord(statement, row, false);
    statement.Run();
}

template <Record T>
bool Database::Update(std::string_view table, const T& row) {
    constexpr std::size_t idIndex = detail::RecordInfo<T>::kIdIndex;
    if constexpr (detail::kColumnCount<T> == 1) {
        // Nothing to write but the key: the update "succeeds" exactly when the row is there.
        return Scalar<bool>("SELECT EXISTS (SELECT 1 FROM " + QuoteIdentifier(table) + " WHERE \"id\" = ?)",
                            detail::IdOf(row));
    } else {
        std::string sql = "UPDATE " + QuoteIdentifier(table) + " SET ";
        bool first = true;
        detail::ForEachColumn<T>([&](const auto& column, std::size_t i) {
            if (i != idIndex) {
                sql += (first ? "" : ", ") + QuoteIdentifier(column.name) + " = ?";
                first = false;
            }
        });
        sql += " WHERE \"id\" = ?";
        Statement statement = Prepare(sql);
        int parameter = 1;
        detail::ForEachColumn<T>([&](const auto& column, std::size_t i) {
            if (i != idIndex) {
                statement.Bind(parameter++, row.*(column.member));
            }
        });
        statement.Bind(parameter, detail::IdOf(row));
        int64_t before = TotalChanges();
        statement.Run();
        return TotalChanges() > before;
    }
}

template <class Work>
std::invoke_result_t<Work&> Database::InTransaction(Work&& work) {
    Transaction transaction = Begin();
    if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
        std::invoke(work);
        transaction.Commit();
    } else {
        std::invoke_result_t<Work&> result = std::invoke(work);
        transaction.Commit();
        return result;
    }
}

}  // namespace engine::sql
