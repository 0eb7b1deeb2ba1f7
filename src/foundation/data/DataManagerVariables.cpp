// The key/value operations of DataManager on the `Variables` table.
#include "foundation/data/DataManager.h"

namespace {

constexpr std::string_view kSelectByName = "SELECT * FROM Variables WHERE name = ?";

// Turning exceptions off makes bad text come back as a discarded value, replaced here by null.
// Text "[3,12]" gives an array; "[3," and unset text both give null.
void ParseNode(DataVariable& row) {
    row.node = row.text ? nlohmann::json::parse(*row.text, nullptr, false) : nlohmann::json();
    if (row.node.is_discarded()) {
        row.node = nlohmann::json();
    }
}

}  // namespace

void DataManager::RequireVariables() const {
    if (!tables.contains("Variables")) {
        throw DataManagerException("Table Variables is not detected");
    }
}

DataVariable DataManager::GetVariable(std::string_view name) {
    RequireVariables();
    // Must come before the lookup, so that the cached entry is searched for after any refresh.
    if (enableDataCaching) {
        RefreshIfStale();
    }
    const DataVariable* stored = nullptr;
    auto cached = variableCache.find(std::string(name));
    if (cached != variableCache.end()) {
        stored = &cached->second;
    }
    // Declared outside the branch because `stored` may point into it until the fields are copied
    // below.
    std::optional<DataVariable> read;
    if (!stored) {
        read = Db().QueryFirst<DataVariable>(kSelectByName, name);
        if (!read) {
            throw DataManagerException("Variable with name '" + std::string(name) + "' is not exists");
        }
        stored = &*read;
        if (enableDataCaching) {
            stored = &variableCache.insert_or_assign(read->name, *read).first->second;
        }
    }
    // The caller gets its own row: changing it leaves the cache alone. `id` is not copied and
    // stays 0.
    DataVariable copy;
    copy.name = stored->name;
    copy.number = stored->number;
    copy.text = stored->text;
    ParseNode(copy);
    return copy;
}

// The name alone decides between update and insert; `row.id` and `row.node` are not written. The
// row returned by the lookup is dropped, as only `exists` is needed.
void DataManager::SetVariable(const DataVariable& row) {
    RequireWritable();
    RequireVariables();
    bool exists = false;
    StoredVariable(row.name, exists);
    WriteVariable(row, exists);
}

DataVariable DataManager::StoredVariable(std::string_view name, bool& exists) {
    if (enableDataCaching) {
        RefreshIfStale();
    }
    // Always the file: the cached copy is what was read, the file is what counts for a write.
    DataVariable row = Db().QueryFirst<DataVariable>(exists, kSelectByName, name);
    // A missing name is no error here, unlike in GetVariable: the caller gets number 0, unset text
    // and the name asked for.
    if (!exists) {
        row = DataVariable{};
        row.name = std::string(name);
    }
    return row;
}

void DataManager::WriteVariable(const DataVariable& row, bool exists) {
    Guarded([&] {
        BeforeWrite(exists ? "UPDATE Variables" : "INSERT INTO Variables", row.name);
        if (exists) {
            Db().Execute("UPDATE Variables SET number = ?, text = ? WHERE name = ?", row.number, row.text,
                         row.name);
        } else {
            Db().Execute("INSERT INTO Variables (number, text, name) VALUES (?, ?, ?)", row.number, row.text,
                         row.name);
        }
        // Comes after the statement, so a write that throws leaves the cached value as it was.
        if (enableDataCaching) {
            DataVariable copy;
            copy.name = row.name;
            copy.number = row.number;
            copy.text = row.text;
            variableCache.insert_or_assign(row.name, std::move(copy));
        }
    });
}
