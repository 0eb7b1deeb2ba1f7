// How a record class maps to a table. A record declares its columns once, in table order:
//
//     struct Car {
//         int id = 0;
//         std::string name;
//         std::optional<float> price;
//         static constexpr auto Columns() {
//             return std::tuple{Column("id", &Car::id), Column("name", &Car::name),
//                               Column("price", &Car::price)};
//         }
//     };
//
// Fields are int, int64_t, float, double, bool or std::string, or std::optional of one of them where the
// column may hold NULL. Every record has an integer `id` column, the table's primary key. The mapper
// reads and writes only the declared fields; anything else in the class is left alone.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine::sql {

/// One mapped column: its name in the table and the record field that holds it.
template <class Owner, class Field>
struct Column {
    using FieldType = Field;

    std::string_view name;
    Field Owner::*member;

    constexpr Column(std::string_view name_, Field Owner::*member_) : name(name_), member(member_) {}
};

namespace detail {

template <class T>
concept PlainField = std::same_as<T, int> || std::same_as<T, int64_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, bool> || std::same_as<T, std::string>;

template <class T>
struct UnwrapOptional {
    using Type = T;
};
template <class T>
struct UnwrapOptional<std::optional<T>> {
    using Type = T;
};

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace detail

template <class T>
concept FieldValue = detail::PlainField<typename detail::UnwrapOptional<T>::Type>;

/// The SQL type a field of type T is stored as.
template <FieldValue T>
constexpr std::string_view SqlTypeOf() {
    using Plain = typename detail::UnwrapOptional<T>::Type;
    if constexpr (std::is_same_v<Plain, std::string>) {
        return "TEXT";
    } else if constexpr (std::is_floating_point_v<Plain>) {
        return "REAL";
    } else {
        return "INTEGER";
    }
}

template <class T>
concept Record = std::default_initializable<T> && requires {
    T::Columns();
};

namespace detail {

template <Record T>
using ColumnTuple = decltype(T::Columns());

template <Record T>
inline constexpr std::size_t kColumnCount = std::tuple_size_v<ColumnTuple<T>>;

template <Record T>
constexpr std::array<std::string_view, kColumnCount<T>> ColumnNames() {
    return std::apply(
        [](const auto&... column) { return std::array<std::string_view, sizeof...(column)>{column.name...}; },
        T::Columns());
}

/// Index of the `id` column, or the column count when there is none.
template <Record T>
constexpr std::size_t FindIdColumn() {
    constexpr auto names = ColumnNames<T>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "id") {
            return i;
        }
    }
    return names.size();
}

template <Record T>
constexpr bool NamesAreUnique() {
    constexpr auto names = ColumnNames<T>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (SameName(names[i], names[j])) {
                return false;
            }
        }
    }
    return true;
}

template <Record T>
constexpr bool FieldsAreSupported() {
    return std::apply(
        [](const auto&... column) {
            return (FieldValue<typename std::decay_t<decltype(column)>::FieldType> && ...);
        },
        T::Columns());
}

/// Compile-time checks of a record's declaration, and the position of its key.
template <Record T>
struct RecordInfo {
    static_assert(
        FieldsAreSupported<T>(),
        "a record field must be int, int64_t, float, double, bool, std::string or std::optional of one");
    static_assert(NamesAreUnique<T>(), "two columns of a record have the same name");
    static constexpr std::size_t kIdIndex = FindIdColumn<T>();
    static_assert(kIdIndex < kColumnCount<T>, "a record needs a column named \"id\"");
    using IdType = typename std::tuple_element_t<kIdIndex, ColumnTuple<T>>::FieldType;
    static_assert(std::is_same_v<IdType, int> || std::is_same_v<IdType, int64_t>,
                  "a record's id must be an int or an int64_t");
};

/// Calls `visit(column, index)` for each declared column, in order.
template <Record T, class Visit>
void ForEachColumn(Visit&& visit) {
    std::apply(
        [&](const auto&... column) {
            std::size_t index = 0;
            (visit(column, index++), ...);
        },
        T::Columns());
}

template <Record T>
auto& IdOf(T& row) {
    return row.*(std::get<RecordInfo<T>::kIdIndex>(T::Columns()).member);
}
template <Record T>
const auto& IdOf(const T& row) {
    return row.*(std::get<RecordInfo<T>::kIdIndex>(T::Columns()).member);
}

}  // namespace detail

}  // namespace engine::sql
