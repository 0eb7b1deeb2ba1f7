/*
 * Turns CSV text into typed tables, refusing bad input with a BakeError that carries the file and,
 * where one applies, the line. ReadTable loads the bytes and takes the table name from the file
 * name; ParseTable has ParseCsv split the text into records, reads the first as the header and
 * converts the others cell by cell by column type. Encoding is checked before splitting, and the
 * header before any row, since each later stage relies on what the earlier one has established.
 */
#include "bake/Csv.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "bake/BakeError.h"

namespace bake {
namespace {

// Length of the UTF-8 sequence starting at `text[i]`, or 0 when it is malformed (bad lead or
// continuation bytes, overlong forms, surrogates, code points past U+10FFFF).
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    // Leads 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong
    // forms, so all of them give 0.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The size test also catches a sequence cut off by the end of the text, which keeps the reads
    // below in bounds.
    if (length == 0 || lead > 0xF4 || i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // These four leads allow only part of the continuation range. E0 80 80 would spell U+0000 in
    // three bytes, ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000.
    unsigned char second = byte(i + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

void CheckUtf8(std::string_view text, const std::string& file) {
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            throw BakeError(
                file, line,
                fmt::format("invalid UTF-8 (byte 0x{:02X})", static_cast<unsigned char>(text[i])));
        }
        line += text[i] == '\n';
        i += length;
    }
}

bool IsIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads each header cell as name:type, with spaces and tabs allowed around both parts, so " price
// : int64 " gives the column price. Type names are matched exactly, in lower case.
std::vector<Column> ParseHeader(const CsvRecord& header, const std::string& file) {
    std::vector<Column> columns;
    std::unordered_map<std::string, size_t> seen;
    for (const std::string& field : header.fields) {
        std::string_view cell = Trim(field);
        size_t colon = cell.find(':');
        std::string name(Trim(cell.substr(0, colon)));
        if (!IsIdentifier(name)) {
            throw BakeError(file, header.line, fmt::format("'{}' is not a valid column name", name));
        }
        if (colon == std::string_view::npos) {
            throw BakeError(file, header.line,
                            fmt::format("column '{}' has no type (write it as {}:int, "
                                        "{}:int64, {}:float or {}:text)",
                                        name, name, name, name, name));
        }
        std::string_view typeName = Trim(cell.substr(colon + 1));
        Column column{name, ColumnType::Text};
        if (typeName == "int") {
            column.type = ColumnType::Int;
        } else if (typeName == "int64") {
            column.type = ColumnType::Int64;
        } else if (typeName == "float") {
            column.type = ColumnType::Float;
        } else if (typeName != "text") {
            throw BakeError(file, header.line,
                            fmt::format("column '{}' has unknown type '{}' (use int, int64, float or text)",
                                        name, typeName));
        }
        if (!seen.emplace(name, columns.size()).second) {
            throw BakeError(file, header.line, fmt::format("column '{}' appears twice", name));
        }
        columns.push_back(column);
    }
    // ParseTable depends on this: it takes the first value of every row as an integer id.
    if (columns.empty() || columns[0].name != "id" || columns[0].type != ColumnType::Int) {
        throw BakeError(file, header.line, "the first column must be id:int");
    }
    return columns;
}

// Converts one cell to the type of its column. Text is kept exactly as written, surrounding spaces
// included, and an empty text cell stays an empty string; an empty or blank number becomes
// monostate, which lets callers tell a missing number from 0.
Value ParseCell(const std::string& cell, const Column& column, int line, const std::string& file) {
    if (column.type == ColumnType::Text) {
        return cell;
    }
    std::string_view text = Trim(cell);
    if (text.empty()) {
        return std::monostate{};
    }
    auto fail = [&](std::string_view what) -> BakeError {
        return BakeError(file, line,
                         fmt::format("column '{}' ({}): '{}' is not {}", column.name,
                                     ColumnTypeName(column.type), cell, what));
    };
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (column.type == ColumnType::Float) {
        float value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        // from_chars stops at the first character it can't use, so "1.5kg" is caught by end !=
        // last. It also accepts "inf" and "nan", which isfinite turns away.
        if (error != std::errc{} || end != last || !std::isfinite(value)) {
            throw fail("a finite number");
        }
        return value;
    }
    // Both integer types are parsed and stored as int64_t; an int column only adds the range check
    // below. 2147483648 therefore passes in an int64 column and fails in an int one.
    int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last) {
        throw fail(column.type == ColumnType::Int ? "a 32-bit whole number" : "a 64-bit whole number");
    }
    if (column.type == ColumnType::Int &&
        (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())) {
        throw fail("a 32-bit whole number");
    }
    return value;
}

}  // namespace

// Gives the same words the header accepts, so an error message shows the type as its author wrote
// it.
std::string_view ColumnTypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Int:
            return "int";
        case ColumnType::Int64:
            return "int64";
        case ColumnType::Float:
            return "float";
        case ColumnType::Text:
            return "text";
    }
    return "?";
}

std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& file) {
    // A byte order mark left in place would become part of the first column name, which would then
    // fail as an identifier.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // Once the text is known to be valid UTF-8, the loop below can work byte by byte: commas,
    // quotes and line breaks never occur inside a multi-byte sequence.
    CheckUtf8(text, file);

    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    int line = 1;
    size_t i = 0;
    // True from the first character of a record until its end. A final line break thus adds no
    // extra record, while a last line without one is still closed after the loop.
    bool recordStarted = false;

    auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        // A blank line yields a single empty field and is dropped. A line of bare commas has
        // several fields, so it is kept and left to ParseTable to judge.
        bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) {
            records.push_back(std::move(record));
        }
        record = {};
        recordStarted = false;
    };

    while (i < text.size()) {
        if (!recordStarted) {
            // Taken at the start because a quoted field may contain line breaks, and errors should
            // point to where the record begins.
            record.line = line;
            recordStarted = true;
        }
        char c = text[i];
        // A quote opens a quoted field only as the first character. Even a space before it makes
        // the field unquoted, and the quote is then refused further down.
        if (c == '"' && field.empty()) {
            // A quoted field runs to the next lone quote; a doubled quote stands for one.
            int quoteLine = line;
            ++i;
            while (true) {
                if (i >= text.size()) {
                    throw BakeError(file, quoteLine, "a quoted field is not closed");
                }
                if (text[i] == '"') {
                    // For example, "a ""b"" c" in the source becomes a "b" c in the field.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Line breaks inside quotes belong to the field but still count, which keeps later
                // line numbers right.
                line += text[i] == '\n';
                field += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                throw BakeError(file, line, "text after the closing quote of a field");
            }
            // The separator has not been consumed; the next pass sees it and ends the field or the
            // record.
            continue;
        }
        if (c == ',') {
            endField();
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            endRecord();
            i += 2;
            ++line;
        } else if (c == '\n') {
            endRecord();
            ++i;
            ++line;
        } else if (c == '"') {
            throw BakeError(file, line,
                            "a quote inside an unquoted field (quote the whole field and double it)");
        } else {
            field += c;
            ++i;
        }
    }
    if (recordStarted) {
        endRecord();
    }
    return records;
}

// Names are compared exactly, case included. Returns -1 when there is no such column, so check the
// result before using it as an index.
int Table::ColumnIndex(std::string_view column) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Table ParseTable(std::string_view text, const std::string& name, const std::string& file) {
    if (!IsIdentifier(name)) {
        throw BakeError(file, fmt::format("'{}' is not a valid table name", name));
    }
    std::vector<CsvRecord> records = ParseCsv(text, file);
    if (records.empty()) {
        throw BakeError(file, "the file is empty: the first row must name the columns");
    }
    // Blank lines are already gone, so the header is the first line with content, wherever it
    // stands in the file.
    Table table{name, file, records[0].line, ParseHeader(records[0], file), {}};
    std::unordered_map<int64_t, int> idLines;
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // Every row must match the header's width, which is what makes indexing fields and columns
        // together below valid.
        if (record.fields.size() != table.columns.size()) {
            throw BakeError(
                file, record.line,
                fmt::format("{} fields where the header has {}", record.fields.size(), table.columns.size()));
        }
        TableRow row{record.line, {}};
        for (size_t c = 0; c < table.columns.size(); ++c) {
            row.values.push_back(ParseCell(record.fields[c], table.columns[c], record.line, file));
        }
        if (std::holds_alternative<std::monostate>(row.values[0])) {
            throw BakeError(file, record.line, "the id is empty");
        }
        // An id column is an int, yet its value is held as int64_t, so that is the type to ask
        // for.
        int64_t id = std::get<int64_t>(row.values[0]);
        // emplace leaves an existing entry alone, so on a duplicate the iterator still gives the
        // line that used the id first.
        auto [it, fresh] = idLines.emplace(id, record.line);
        if (!fresh) {
            throw BakeError(file, record.line,
                            fmt::format("id {} was already used on line {}", id, it->second));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

Table ReadTable(const std::string& path) {
    // Binary mode passes the bytes through unchanged; ParseCsv handles both kinds of line ending
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw BakeError(path, "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseTable(text.str(), std::filesystem::path(path).stem().string(), path);
}

}  // namespace bake
