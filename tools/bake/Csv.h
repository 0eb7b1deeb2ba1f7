// Reading the designers' CSV tables: the text format, and the typed header row every table starts with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bake {

/// One record of a CSV file with the line it starts on (a quoted field may span several lines).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

/// Splits CSV text into records. Fields are separated by commas and records by LF or CRLF; a field in
/// double quotes may hold commas, line breaks and doubled quotes. A UTF-8 byte order mark is skipped,
/// as are blank lines. The text must be valid UTF-8. Errors throw BakeError naming `file` and the line.
std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& file);

enum class ColumnType { Int, Int64, Float, Text };

/// A column as the header row declares it, "name:type" with type int, int64, float or text.
struct Column {
    std::string name;
    ColumnType type = ColumnType::Text;
};

/// A typed cell: nothing for an empty number cell, a whole number, a float, or a text.
using Value = std::variant<std::monostate, int64_t, float, std::string>;

struct TableRow {
    int line = 0;
    std::vector<Value> values;  // one per column
};

/// A table read from one CSV file. The first column is always `id:int`, unique and never empty.
struct Table {
    std::string name;  // the file's stem, which is also the table's name in the database
    std::string file;  // the path errors name
    int headerLine = 1;
    std::vector<Column> columns;
    std::vector<TableRow> rows;

    int ColumnIndex(std::string_view column) const;  // -1 when there is none
};

/// Parses a whole table: the typed header, then every row converted to its column's type.
Table ParseTable(std::string_view text, const std::string& name, const std::string& file);

/// Reads and parses the CSV file at `path`; the table is named after the file's stem.
Table ReadTable(const std::string& path);

std::string_view ColumnTypeName(ColumnType type);

}  // namespace bake
