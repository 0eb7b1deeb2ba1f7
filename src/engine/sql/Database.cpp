/*
 * Opens a SQLite file, sets how it is journaled, and compiles the statements that the rest of the
 * mapper runs. The constructor fills a shared connection object, and the other members reach it
 * through one accessor that refuses a moved-from database. Queries, including the schema lookups
 * here, go through Prepare, while scripts go straight to the connection. SQLite result codes are
 * turned into exceptions where they arise, so callers do not check codes.
 */
#include "engine/sql/Database.h"

#include "engine/sql/internal/Connection.h"

#include <cctype>

namespace engine::sql {

std::string QuoteIdentifier(std::string_view name) {
    // SQLite stops reading SQL text at a NUL, which would cut off the rest of the name and of the
    // statement.
    if (name.find('\0') != std::string_view::npos) {
        detail::ThrowUsage("an identifier cannot contain a NUL character");
    }
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // Doubling keeps the quote inside the name: a"b becomes "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

namespace {

int OpenFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadOnly:
            return SQLITE_OPEN_READONLY;
        case OpenMode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case OpenMode::Create:
            break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

bool IsBlank(std::string_view text) {
    for (char c : text) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // holding a UTF-8 byte can have.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Database::Database(const std::filesystem::path& file, OpenMode mode, std::chrono::milliseconds busyTimeout)
    : connection(std::make_shared<detail::Connection>()) {
    detail::Connection& c = *connection;
    c.file = file;
    c.readOnly = mode == OpenMode::ReadOnly;
    int code = sqlite3_open_v2(file.c_str(), &c.db, OpenFlags(mode), nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still leaves a handle that holds the detailed message; without
        // one, only the generic text for the code is available.
        std::string message = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code);
        throw Error(detail::KindOf(code), code, "cannot open " + file.string() + ": " + message, "");
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, static_cast<int>(busyTimeout.count()));
    try {
        // Reading the schema now makes a file that is not a database fail here rather than later.
        Scalar<int64_t>("SELECT count(*) FROM sqlite_master");
        if (!c.readOnly) {
            // No write-ahead log: a committed save must be the one file and nothing beside it.
            std::string journal = Scalar<std::string>("PRAGMA journal_mode = DELETE");
            if (journal != "delete" && journal != "memory") {
                detail::ThrowUsage("the file keeps journal mode '" + journal + "'",
                                   "PRAGMA journal_mode = DELETE");
            }
            c.Exec("PRAGMA synchronous = FULL");
        }
    } catch (const Error& error) {
        // Rethrown to add the file name, keeping the kind, code and statement of the original
        // error.
        throw Error(error.Kind(), error.Code(), "cannot open " + file.string() + ": " + error.Message(),
                    error.Statement());
    }
}

Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

detail::Connection& Database::Connection() const {
    // Moving a Database out leaves its shared pointer null.
    if (!connection) {
        detail::ThrowUsage("the database was moved from");
    }
    return *connection;
}

const std::filesystem::path& Database::File() const {
    return Connection().file;
}

bool Database::IsReadOnly() const {
    // Asks SQLite instead of using the requested mode, since a write-protected file opened for
    // writing can end up read-only.
    return sqlite3_db_readonly(Connection().db, "main") == 1;
}

Statement Database::Prepare(std::string_view sql) {
    sqlite3* db = Connection().db;
    auto impl = std::make_unique<Statement::Impl>();
    impl->sql = std::string(sql);
    const char* tail = nullptr;
    // Compiles the copy kept in `impl`, so that `tail` points into text that outlives this call's
    // checks.
    int code = sqlite3_prepare_v2(db, impl->sql.c_str(), static_cast<int>(impl->sql.size()), &impl->statement,
                                  &tail);
    if (code != SQLITE_OK) {
        detail::ThrowFromDatabase(db, code, sql);
    }
    // Empty or comment-only text compiles without an error but yields no statement.
    if (!impl->statement) {
        detail::ThrowUsage("there is no statement to run", sql);
    }
    // For "SELECT 1; -- note" the rest is " -- note", which compiles to nothing and is accepted.
    // For "SELECT 1; SELECT 2" it yields a second statement and is refused.
    std::string_view rest(tail, impl->sql.c_str() + impl->sql.size() - tail);
    if (!IsBlank(rest)) {
        // What follows may be only a comment; anything that compiles is a second statement.
        sqlite3_stmt* second = nullptr;
        code = sqlite3_prepare_v2(db, rest.data(), static_cast<int>(rest.size()), &second, nullptr);
        // Text that fails to compile also counts as another statement, so trailing garbage is not
        // silently ignored.
        bool another = code != SQLITE_OK || second != nullptr;
        sqlite3_finalize(second);
        if (another) {
            detail::ThrowUsage("only one statement can be prepared at a time", sql);
        }
    }
    return Statement(std::move(impl));
}

void Database::ExecuteScript(std::string_view sql) {
    Connection().Exec(std::string(sql));
}

int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(Connection().db);
}

// A running total for the connection, so callers take the difference around a statement. Rows
// changed by triggers and foreign key actions are included.
int64_t Database::TotalChanges() const {
    return sqlite3_total_changes64(Connection().db);
}

bool Database::DeleteById(std::string_view table, int64_t id) {
    return Execute("DELETE FROM " + QuoteIdentifier(table) + " WHERE \"id\" = ?", id) > 0;
}

std::vector<ColumnInfo> Database::TableInfo(std::string_view table) {
    Statement statement =
        Prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid");
    statement.BindAll(table);
    std::vector<ColumnInfo> columns;
    while (statement.Step()) {
        columns.push_back({.name = statement.ReadText(0),
                           .type = statement.ReadText(1),
                           .notNull = statement.ReadInteger(2) != 0,
                           .defaultValue = statement.Get<std::optional<std::string>>(3),
                           .primaryKey = static_cast<int>(statement.ReadInteger(4))});
    }
    return columns;
}

std::vector<std::string> Database::TableNames() {
    // An underscore is a wildcard in LIKE, so it is escaped: "sqlite_sequence" is left out, while
    // a table called "sqlitex" is kept.
    Statement statement = Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid");
    std::vector<std::string> names;
    while (statement.Step()) {
        names.push_back(statement.ReadText(0));
    }
    return names;
}

bool Database::HasTable(std::string_view table) {
    // NOCASE because SQLite itself ignores ASCII case in table names.
    return Scalar<bool>(
        "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE)",
        table);
}

Transaction Database::Begin() {
    // The serial identifies this transaction on the connection it shares with the database.
    uint64_t serial = Connection().Begin();
    return Transaction(connection, serial);
}

int Database::TransactionDepth() const {
    return static_cast<int>(Connection().transactions.size());
}

uint64_t Database::RollbackCount() const {
    return Connection().rollbacks;
}

Database::ListenerId Database::AddRollbackListener(std::function<void()> listener) {
    detail::Connection& c = Connection();
    c.rollbackListeners.emplace_back(c.nextListener, std::move(listener));
    // Returns the id just stored, then advances: with the counter at 3, the listener gets 3 and
    // the next one 4.
    return c.nextListener++;
}

void Database::RemoveRollbackListener(ListenerId id) {
    auto& listeners = Connection().rollbackListeners;
    // An id that is not registered, or was already removed, changes nothing.
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine::sql
