#include "engine/sql/Transaction.h"

#include "engine/sql/internal/Connection.h"

#include <spdlog/spdlog.h>

namespace engine::sql {

Transaction::Transaction(detail::Connection& connection_, uint64_t serial_)
    : connection(&connection_), serial(serial_) {}

Transaction::Transaction(Transaction&& other) noexcept : connection(other.connection), serial(other.serial) {
    other.connection = nullptr;
}

Transaction::~Transaction() {
    if (!IsActive()) {
        return;
    }
    try {
        connection->Rollback(serial);
    } catch (const std::exception& error) {
        spdlog::error("Rollback of {} failed: {}", connection->file.string(), error.what());
    }
}

void Transaction::Commit() {
    if (!connection) {
        detail::ThrowUsage("commit of a transaction that was moved from");
    }
    connection->Commit(serial);
}

void Transaction::Rollback() {
    if (connection) {
        connection->Rollback(serial);
    }
}

bool Transaction::IsActive() const {
    return connection && connection->IsOpen(serial);
}

}  // namespace engine::sql
