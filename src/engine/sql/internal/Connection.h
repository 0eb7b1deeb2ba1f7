// The open SQLite connection behind a Database, and the transaction stack on it. Only the sources of
// this folder include this header: the rest of the game never sees SQLite.
#pragma once

#include "engine/sql/Error.h"
#include "engine/sql/Statement.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sql::detail {

ErrorKind KindOf(int code);
/// Throws the connection's current error for a failed call that returned `code`.
[[noreturn]] void ThrowFromDatabase(sqlite3* db, int code, std::string_view statement);
[[noreturn]] void ThrowUsage(std::string message, std::string_view statement = {});

struct Connection {
    sqlite3* db = nullptr;
    std::filesystem::path file;
    bool readOnly = false;

    /// Serials of the open transactions, outermost first; a savepoint's name is its depth.
    std::vector<uint64_t> transactions;
    uint64_t nextSerial = 1;
    /// The database ended the whole transaction by itself (as an `OR ROLLBACK` conflict does); the open
    /// Transaction objects can then only be rolled back.
    bool abandoned = false;

    uint64_t rollbacks = 0;
    uint64_t nextListener = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> rollbackListeners;

    ~Connection();

    /// Runs SQL that takes no parameters and returns no rows.
    void Exec(const std::string& sql);

    uint64_t Begin();
    void Commit(uint64_t serial);
    void Rollback(uint64_t serial);
    bool IsOpen(uint64_t serial) const;

private:
    /// Notices a transaction that the database has already ended and tells the listeners once.
    bool CheckAbandoned();
    void NotifyRollback();
};

}  // namespace engine::sql::detail

namespace engine::sql {

struct Statement::Impl {
    sqlite3_stmt* statement = nullptr;
    std::string sql;

    ~Impl() { sqlite3_finalize(statement); }

    [[noreturn]] void Fail(int code) const {
        detail::ThrowFromDatabase(sqlite3_db_handle(statement), code, sql);
    }
    void Check(int code) const {
        if (code != SQLITE_OK) {
            Fail(code);
        }
    }
};

}  // namespace engine::sql
