// The one exception type of the object mapper. Every failure of the database, and every misuse of the
// mapper itself, surfaces as an Error that carries the database's own message and the statement that
// failed, so that a log line alone tells what went wrong and where.
#pragma once

#include <stdexcept>
#include <string>

namespace engine::sql {

/// What kind of failure an Error reports, for callers that react to some of them.
enum class ErrorKind {
    Failed,      // any other database failure
    Busy,        // another connection held the lock past the busy time-out
    ReadOnly,    // a write on a read-only database
    Constraint,  // a primary key, unique or check constraint was violated
    CantOpen,    // the file is missing, or its folder cannot be written
    Corrupt,     // the file is not a database, or is damaged
    NoRow,       // a query that must return a row returned none
    Usage,       // the mapper was called wrongly (parameter count, several statements, transaction order)
};

class Error : public std::runtime_error {
public:
    /// `code` is the database's extended result code, or 0 for the mapper's own failures.
    Error(ErrorKind kind, int code, std::string message, std::string statement);

    ErrorKind Kind() const { return kind; }
    int Code() const { return code; }
    /// The database's message, without the statement.
    const std::string& Message() const { return message; }
    /// The statement that failed; empty when the failure belongs to no statement (such as opening).
    const std::string& Statement() const { return statement; }

private:
    ErrorKind kind;
    int code;
    std::string message;
    std::string statement;
};

}  // namespace engine::sql
