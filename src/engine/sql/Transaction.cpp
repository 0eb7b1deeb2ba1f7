#include "engine/sql/Transaction.h"

#include "engine/sql/internal/Connection.h"

#include <spdlog/spdlog.h>

namespace engine::sql {

Transaction::Transaction(std::weak_ptr<detail::Connection> connection_, uint64_t serial_)
    : connection(std::move(connection_)), serial(serial_) {}

Transaction::~Transaction() {
    auto open = Open();
    if (!open) {
        return;
    }
    try {
        open->Rollback(serial);
    } catch (const std::exception& error) {
        spdlog::error("Rollback of {} failed: {}", open->file.string(), error.what());
    }
}

std::shared_ptr<detail::Connection> Transaction::Open() const {
    auto open = connection.lock();
    return open && open->IsOpen(serial) ? open : nullptr;
}

void Transaction::Commit() {
    auto open = connection.lock();
    if (!open) {
        detail::ThrowUsage("commit of a transaction whose database is closed");
    }
    open->Commit(serial);
}

void Transaction::Rollback() {
    if (auto open = connection.lock()) {
        open->Rollback(serial);
    }
}

bool Transaction::IsActive() const {
    return Open() != nullptr;
}

}  // namespace engine::sql
