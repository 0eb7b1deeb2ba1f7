// A prepared statement: one SQL statement compiled once, with positional parameters bound by value and
// result columns read by index. The Database hands these out and the caller owns them. Moving the
// Database is harmless, but once it is closed its statements may only be destroyed.
//
// Parameters are always bound, never pasted into the text: integers (and bool, as 0 or 1), float and
// double, anything that converts to std::string_view, std::optional of those, and nullptr or
// std::nullopt for NULL.
#pragma once

#include "engine/sql/Error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::sql {

namespace detail {

template <class T>
struct OptionalOf {
    static constexpr bool value = false;
    using Inner = void;
};
template <class T>
struct OptionalOf<std::optional<T>> {
    static constexpr bool value = true;
    using Inner = T;
};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace detail

class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    const std::string& Sql() const;
    int ParameterCount() const;

    /// Binds parameter `index` (counted from 1, as in `?1`).
    template <class T>
    void Bind(int index, const T& value);
    /// Clears earlier bindings and binds one value per parameter, in order; the count must match.
    template <class... Args>
    void BindAll(const Args&... values);

    void BindNull(int index);
    void BindInteger(int index, int64_t value);
    void BindReal(int index, double value);
    void BindText(int index, std::string_view value);

    /// Runs to the next row: true when a row is ready to read, false when the statement is done.
    bool Step();
    /// Steps until done, ignoring any rows.
    void Run();
    /// Rewinds to run again and clears the bindings.
    void Reset();

    int ColumnCount() const;
    std::string_view ColumnName(int column) const;
    /// Index of the result column named `name` (ignoring ASCII case, as SQL does), or -1.
    int FindColumn(std::string_view name) const;

    bool IsNull(int column) const;
    int64_t ReadInteger(int column) const;
    double ReadReal(int column) const;
    std::string ReadText(int column) const;

    /// Reads a column of the current row into `out`. NULL empties an optional and leaves any other
    /// field as it was, so that a record keeps its defaults.
    template <class T>
    void Read(int column, T& out) const;
    template <class T>
    T Get(int column) const {
        T value{};
        Read(column, value);
        return value;
    }

private:
    friend class Database;
    struct Impl;
    explicit Statement(std::unique_ptr<Impl> impl);
    [[noreturn]] void ThrowUsage(std::string message) const;

    std::unique_ptr<Impl> impl;
};

template <class T>
void Statement::Bind(int index, const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
        BindNull(index);
    } else if constexpr (detail::OptionalOf<T>::value) {
        if (value) {
            Bind(index, *value);
        } else {
            BindNull(index);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        BindInteger(index, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(std::is_signed_v<T> || sizeof(T) < sizeof(int64_t),
                      "a 64-bit unsigned value does not fit an SQL integer");
        BindInteger(index, static_cast<int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        BindReal(index, static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        BindText(index, std::string_view(value));
    } else {
        static_assert(detail::kUnsupported<T>, "this type cannot be bound as an SQL parameter");
    }
}

template <class... Args>
void Statement::BindAll(const Args&... values) {
    Reset();
    if (static_cast<int>(sizeof...(Args)) != ParameterCount()) {
        ThrowUsage("the statement takes " + std::to_string(ParameterCount()) + " parameters, " +
                   std::to_string(sizeof...(Args)) + " given");
    }
    int index = 1;
    (Bind(index++, values), ...);
}

template <class T>
void Statement::Read(int column, T& out) const {
    if constexpr (detail::OptionalOf<T>::value) {
        if (IsNull(column)) {
            out.reset();
        } else {
            typename T::value_type value{};
            Read(column, value);
            out = std::move(value);
        }
    } else {
        if (IsNull(column)) {
            return;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            out = ReadText(column);
        } else if constexpr (std::is_same_v<T, bool>) {
            out = ReadInteger(column) != 0;
        } else if constexpr (std::is_integral_v<T>) {
            out = static_cast<T>(ReadInteger(column));
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<T>(ReadReal(column));
        } else {
            static_assert(detail::kUnsupported<T>, "this type cannot be read from an SQL column");
        }
    }
}

}  // namespace engine::sql
