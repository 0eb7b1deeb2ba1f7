#include "engine/sql/Error.h"

#include <utility>

namespace engine::sql {

namespace {

std::string Describe(const std::string& message, const std::string& statement) {
    if (statement.empty()) {
        return message;
    }
    return message + " (in: " + statement + ")";
}

}  // namespace

Error::Error(ErrorKind kind_, int code_, std::string message_, std::string statement_)
    : std::runtime_error(Describe(message_, statement_)),
      kind(kind_),
      code(code_),
      message(std::move(message_)),
      statement(std::move(statement_)) {}

}  // namespace engine::sql
