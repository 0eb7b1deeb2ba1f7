#include "engine/sql/internal/Connection.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

namespace engine::sql::detail {

ErrorKind KindOf(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorKind::Busy;
        case SQLITE_READONLY:
            return ErrorKind::ReadOnly;
        case SQLITE_CONSTRAINT:
            return ErrorKind::Constraint;
        case SQLITE_CANTOPEN:
            return ErrorKind::CantOpen;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ErrorKind::Corrupt;
        case SQLITE_MISUSE:
        case SQLITE_RANGE:
            return ErrorKind::Usage;
        default:
            return ErrorKind::Failed;
    }
}

void ThrowFromDatabase(sqlite3* db, int code, std::string_view statement) {
    // The connection's message is more precise than the generic text of the code, when it matches.
    std::string message =
        db && sqlite3_extended_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw Error(KindOf(code), code, std::move(message), std::string(statement));
}

void ThrowUsage(std::string message, std::string_view statement) {
    throw Error(ErrorKind::Usage, 0, std::move(message), std::string(statement));
}

Connection::~Connection() {
    // close_v2 waits for any statement still alive, so a leaked Statement cannot leave a dangling handle.
    sqlite3_close_v2(db);
}

void Connection::Exec(const std::string& sql) {
    char* message = nullptr;
    int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw Error(KindOf(code), sqlite3_extended_errcode(db), std::move(text), sql);
    }
}

namespace {

std::string SavepointName(std::size_t depth) {
    return "\"tx" + std::to_string(depth) + "\"";
}

}  // namespace

bool Connection::CheckAbandoned() {
    if (!abandoned && !transactions.empty() && sqlite3_get_autocommit(db)) {
        abandoned = true;
        NotifyRollback();
    }
    return abandoned;
}

uint64_t Connection::Begin() {
    if (CheckAbandoned()) {
        ThrowUsage("cannot begin a transaction inside one that the database has already rolled back");
    }
    if (transactions.empty()) {
        // A read-only file cannot take the write lock; a deferred transaction still gives a stable view.
        Exec(readOnly ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
    } else {
        Exec("SAVEPOINT " + SavepointName(transactions.size() + 1));
    }
    transactions.push_back(nextSerial);
    return nextSerial++;
}

bool Connection::IsOpen(uint64_t serial) const {
    return std::find(transactions.begin(), transactions.end(), serial) != transactions.end();
}

void Connection::Commit(uint64_t serial) {
    if (!IsOpen(serial)) {
        ThrowUsage("commit of a transaction that has already ended");
    }
    if (transactions.back() != serial) {
        ThrowUsage("commit of a transaction while one inside it is still open");
    }
    if (CheckAbandoned()) {
        throw Error(ErrorKind::Failed, 0, "the database rolled the transaction back after an earlier failure",
                    "COMMIT");
    }
    if (transactions.size() == 1) {
        Exec("COMMIT");
    } else {
        Exec("RELEASE " + SavepointName(transactions.size()));
    }
    transactions.pop_back();
}

void Connection::Rollback(uint64_t serial) {
    auto found = std::find(transactions.begin(), transactions.end(), serial);
    if (found == transactions.end()) {
        return;
    }
    std::size_t depth = static_cast<std::size_t>(found - transactions.begin()) + 1;
    bool alreadyUndone = CheckAbandoned();
    transactions.erase(found, transactions.end());
    if (alreadyUndone) {
        abandoned = !transactions.empty();
        return;
    }
    try {
        if (depth == 1) {
            Exec("ROLLBACK");
        } else {
            // ROLLBACK TO keeps the savepoint open; releasing it ends this level for good.
            Exec("ROLLBACK TO " + SavepointName(depth) + "; RELEASE " + SavepointName(depth));
        }
    } catch (...) {
        NotifyRollback();
        throw;
    }
    NotifyRollback();
}

void Connection::NotifyRollback() {
    ++rollbacks;
    // A listener may add or remove listeners while it runs.
    auto listeners = rollbackListeners;
    for (auto& [id, listener] : listeners) {
        try {
            listener();
        } catch (const std::exception& error) {
            spdlog::error("Rollback listener of {} failed: {}", file.string(), error.what());
        } catch (...) {
            spdlog::error("Rollback listener of {} failed", file.string());
        }
    }
}

}  // namespace engine::sql::detail
