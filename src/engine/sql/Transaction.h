// A transaction on a Database, held by whoever began it. Transactions nest: the outermost one is a real
// transaction (taking the write lock at once, so that a busy file fails at the start and not half way),
// and each one begun inside it is a savepoint that can be undone alone. A Transaction that goes out of
// scope without Commit() rolls back, so an exception undoes everything since it began.
//
// Transactions end innermost first. Rolling back an outer one also ends every one inside it; those then
// report IsActive() false and their Commit() throws.
//
// Closing the Database rolls back whatever is still open; its Transactions then report IsActive() false.
#pragma once

#include <cstdint>
#include <memory>

namespace engine::sql {

namespace detail {
struct Connection;
}

class Transaction {
public:
    Transaction(Transaction&&) noexcept = default;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    /// Makes the changes part of the enclosing transaction, or of the file when this is the outermost.
    void Commit();
    /// Undoes every change made since this transaction began.
    void Rollback();
    bool IsActive() const;

private:
    friend class Database;
    Transaction(std::weak_ptr<detail::Connection> connection, uint64_t serial);
    std::shared_ptr<detail::Connection> Open() const;

    std::weak_ptr<detail::Connection> connection;
    uint64_t serial;
};

}  // namespace engine::sql
