#include "engine/sql/Statement.h"

#include "engine/sql/Record.h"
#include "engine/sql/internal/Connection.h"

namespace engine::sql {

Statement::Statement(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

const std::string& Statement::Sql() const {
    return impl->sql;
}

int Statement::ParameterCount() const {
    return sqlite3_bind_parameter_count(impl->statement);
}

void Statement::ThrowUsage(std::string message) const {
    detail::ThrowUsage(std::move(message), impl->sql);
}

void Statement::BindNull(int index) {
    impl->Check(sqlite3_bind_null(impl->statement, index));
}

void Statement::BindInteger(int index, int64_t value) {
    impl->Check(sqlite3_bind_int64(impl->statement, index, value));
}

void Statement::BindReal(int index, double value) {
    impl->Check(sqlite3_bind_double(impl->statement, index, value));
}

void Statement::BindText(int index, std::string_view value) {
    impl->Check(sqlite3_bind_text64(impl->statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8));
}

bool Statement::Step() {
    int code = sqlite3_step(impl->statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    try {
        impl->Fail(code);
    } catch (...) {
        // Leave the statement ready to run again once the caller has handled the failure.
        sqlite3_reset(impl->statement);
        throw;
    }
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(impl->statement);
    sqlite3_clear_bindings(impl->statement);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(impl->statement);
}

std::string_view Statement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(impl->statement, column);
    return name ? std::string_view(name) : std::string_view();
}

int Statement::FindColumn(std::string_view name) const {
    int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        if (detail::SameName(ColumnName(i), name)) {
            return i;
        }
    }
    return -1;
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(impl->statement, column) == SQLITE_NULL;
}

int64_t Statement::ReadInteger(int column) const {
    return sqlite3_column_int64(impl->statement, column);
}

double Statement::ReadReal(int column) const {
    return sqlite3_column_double(impl->statement, column);
}

std::string Statement::ReadText(int column) const {
    // The text pointer must be taken before the byte count, which it may change by converting the value.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(impl->statement, column));
    if (!text) {
        return {};
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(impl->statement, column)));
}

}  // namespace engine::sql
