/*
 * Writes parsed tables into one SQLite file, going through a temporary file so that a failed run
 * leaves the old database alone. WriteDatabase rejects repeated table names, opens the temporary
 * file, records the version and passes the tables to WriteTable inside a single transaction.
 * WriteTable first settles the list of output columns, by one of two rules depending on the kind
 * of database, then builds the CREATE and INSERT statements from that list and binds each row
 * through it. SQLite errors become BakeError, and the handles are owned by smart pointers, so a
 * throw at any step still closes them.
 */
#include "bake/Database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "bake/BakeError.h"
#include "foundation/l10n/LanguageNames.h"

namespace bake {
namespace {

// A reference to the shared list, not a copy, so the column names and their order follow that
// list.
constexpr const auto& kLanguages = kLanguageNames;

// Names the game itself owns in every database; a CSV may not take them.
constexpr std::array<std::string_view, 3> kReservedTables = {"_db_info", "Variables", "sqlite_sequence"};

// The match is exact, including case: if the list has 'English', a column called 'english' is
// refused by TextColumns.
bool IsLanguage(std::string_view name) {
    return std::find(kLanguages.begin(), kLanguages.end(), name) != kLanguages.end();
}

// Closing fails while a statement is still open, so statements must be finalized first. WriteTable
// does this by keeping its Statement local.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Quoting lets a name that is also an SQL keyword, such as `key`, stand as a table or column name.
std::string Quoted(std::string_view identifier) {
    return fmt::format("\"{}\"", identifier);
}

// Both whole-number types map to INTEGER, which holds up to 64 bits in SQLite. The exact word
// matters for the first column: only 'INTEGER PRIMARY KEY' makes it the table's row id.
std::string_view SqlType(ColumnType type) {
    switch (type) {
        case ColumnType::Int:
        case ColumnType::Int64:
            return "INTEGER";
        case ColumnType::Float:
            return "REAL";
        case ColumnType::Text:
            return "TEXT";
    }
    return "TEXT";
}

// One output column: its declaration, and where its values come from in the CSV (-1: always NULL).
struct OutputColumn {
    Column column;
    int source = -1;
};

// Takes the CSV's columns one to one, so each source is the column's own position.
std::vector<OutputColumn> ReferenceColumns(const Table& table) {
    std::vector<OutputColumn> columns;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        columns.push_back({table.columns[c], static_cast<int>(c)});
    }
    return columns;
}

// Text tables follow the game's text record: id, every language in enumeration order, then `key`.
std::vector<OutputColumn> TextColumns(const Table& table) {
    const int headerLine = table.headerLine;
    // Starts at 1 because column 0 is the id, which is neither a language nor text.
    for (size_t c = 1; c < table.columns.size(); ++c) {
        const Column& column = table.columns[c];
        if (!IsLanguage(column.name) && column.name != "key") {
            throw BakeError(
                table.file, headerLine,
                fmt::format("column '{}' is neither a language (such as English or Russian) nor key",
                            column.name));
        }
        // The key loop below relies on this check: std::get<std::string> would throw
        // std::bad_variant_access on a number cell.
        if (column.type != ColumnType::Text) {
            throw BakeError(table.file, headerLine, fmt::format("column '{}' must be text", column.name));
        }
    }
    std::vector<OutputColumn> columns{{table.columns[0], 0}};
    for (std::string_view language : kLanguages) {
        // ColumnIndex gives -1 for a language the CSV lacks, and the column is still declared.
        // With id, key and Russian in the CSV, the sources are 0 for id, 2 for Russian, -1 for the
        // other languages and 1 for key.
        columns.push_back({{std::string(language), ColumnType::Text}, table.ColumnIndex(language)});
    }
    // Unlike a language, `key` is left out of the output table when the CSV has no such column.
    // When present, its values must be filled in and unique.
    if (int key = table.ColumnIndex("key"); key >= 0) {
        columns.push_back({table.columns[key], key});
        std::set<std::string> keys;
        for (const TableRow& row : table.rows) {
            const std::string& value = std::get<std::string>(row.values[key]);
            if (value.empty()) {
                throw BakeError(table.file, row.line, "the key is empty");
            }
            if (!keys.insert(value).second) {
                throw BakeError(table.file, row.line, fmt::format("key '{}' is used twice", value));
            }
        }
    }
    return columns;
}

// Runs SQL that returns no rows. `line` is only used to place the error.
void Execute(sqlite3* db, const std::string& sql, const std::string& file, int line) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied before it is freed, because SQLite allocated it and the exception
        // needs the text afterwards.
        std::string reason = message ? message : "unknown SQLite error";
        sqlite3_free(message);
        throw BakeError(file, line, "SQLite: " + reason);
    }
}

Statement Prepare(sqlite3* db, const std::string& sql, const std::string& file) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw BakeError(file, "SQLite: " + std::string(sqlite3_errmsg(db)));
    }
    return Statement(statement);
}

// `index` counts from 1, as SQLite's parameters do. Int and Int64 cells both arrive as int64_t,
// and an empty number cell falls through to NULL.
void Bind(sqlite3_stmt* statement, int index, const Value& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the cell need not
        // outlive the call.
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void WriteTable(sqlite3* db, const Table& table, DatabaseKind kind) {
    // `_db_info` already exists by the time tables are written, and SQLite itself refuses names
    // that start with 'sqlite_'. Checking here gives an error that names the CSV file.
    if (std::find(kReservedTables.begin(), kReservedTables.end(), table.name) != kReservedTables.end() ||
        table.name.starts_with("sqlite_")) {
        throw BakeError(table.file, fmt::format("the table name '{}' is reserved", table.name));
    }
    std::vector<OutputColumn> columns =
        kind == DatabaseKind::Texts ? TextColumns(table) : ReferenceColumns(table);

    // The three lists grow in step, so placeholder n belongs to column n. For id:int and name:text
    // they become '"id" INTEGER PRIMARY KEY, "name" TEXT', '"id", "name"' and '?, ?'.
    std::string declarations, names, placeholders;
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c].column;
        std::string separator = c == 0 ? "" : ", ";
        declarations += separator + Quoted(column.name) + " " + std::string(SqlType(column.type)) +
                        (c == 0 ? " PRIMARY KEY" : "");
        names += separator + Quoted(column.name);
        placeholders += separator + "?";
    }
    Execute(db, fmt::format("CREATE TABLE {} ({})", Quoted(table.name), declarations), table.file,
            table.headerLine);
    Statement insert =
        Prepare(db, fmt::format("INSERT INTO {} ({}) VALUES ({})", Quoted(table.name), names, placeholders),
                table.file);
    for (const TableRow& row : table.rows) {
        // The statement is reused for all rows and must be reset before it can be bound again. A
        // reset keeps the old bindings, so they are cleared separately; a column with source -1 is
        // then left unbound, which SQLite stores as NULL.
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].source >= 0) {
                Bind(insert.get(), static_cast<int>(c) + 1, row.values[columns[c].source]);
            }
        }
        // A successful INSERT ends with SQLITE_DONE. A broken constraint, such as a repeated id,
        // ends up here and is reported with the row's own line.
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            throw BakeError(table.file, row.line, "SQLite: " + std::string(sqlite3_errmsg(db)));
        }
    }
}

}  // namespace

std::span<const std::string_view> Languages() {
    return kLanguages;
}

void WriteDatabase(const std::vector<Table>& tables, DatabaseKind kind, int version,
                   const std::filesystem::path& path) {
    // Checked before the disk is touched, so a repeated name costs nothing but the error.
    std::set<std::string> names;
    for (const Table& table : tables) {
        if (!names.insert(table.name).second) {
            throw BakeError(table.file, fmt::format("a second table named '{}'", table.name));
        }
    }

    std::filesystem::path partial = path;
    partial += ".partial";
    // A leftover from an interrupted run would be opened as an existing database, and creating
    // `_db_info` in it would fail. Removing a file that does not exist is not an error.
    std::filesystem::remove(partial);
    try {
        sqlite3* raw = nullptr;
        int opened = sqlite3_open(partial.c_str(), &raw);
        // The handle is owned before the result is checked, since SQLite usually hands one back
        // even when opening fails and it must still be closed.
        Db db(raw);
        if (opened != SQLITE_OK) {
            throw BakeError(path.string(), "cannot create: " + std::string(sqlite3_errmsg(raw)));
        }
        const std::string file = path.string();
        // No rollback journal is needed, because a failed run deletes the whole file. The mode has
        // to be set before BEGIN, as it cannot change inside a transaction.
        Execute(db.get(), "PRAGMA journal_mode = OFF", file, 0);
        Execute(db.get(), "BEGIN", file, 0);
        Execute(db.get(), "CREATE TABLE _db_info ( name TEXT, number INTEGER, text TEXT )", file, 0);
        Execute(
            db.get(),
            fmt::format("INSERT INTO _db_info (name, number, text) VALUES ('db_version', {}, NULL)", version),
            file, 0);
        for (const Table& table : tables) {
            WriteTable(db.get(), table, kind);
        }
        Execute(db.get(), "COMMIT", file, 0);
    } catch (...) {
        // Unwinding has already closed the database here, so the file is no longer held open when
        // it is removed.
        std::filesystem::remove(partial);
        throw;
    }
    // The database was closed at the end of the try block. The temporary file sits beside the
    // target, so this is a rename within one directory that replaces the old file in one step.
    std::filesystem::rename(partial, path);
}

}  // namespace bake
