/*
 * Keeps one process-wide map from namespace name to its list of record descriptions. Each lookup
 * or addition first makes sure the game's own types are entered. Lists keep the order of
 * registration, and a lookup that finds nothing gives an empty list or nullptr.
 */
#include "foundation/data/DataTypes.h"

#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/l10n/L10nTypes.h"

#include <map>

namespace {

std::map<std::string, std::vector<DataTypeInfo>, std::less<>>& Namespaces() {
    static std::map<std::string, std::vector<DataTypeInfo>, std::less<>> namespaces;
    return namespaces;
}

// Registered on first use rather than by static initialisers, which a static library may drop.
void RegisterGameTypes() {
    static bool done = false;
    if (!done) {
        // Set before the calls: each of them reaches Add, which calls this function again and
        // would otherwise recurse without end.
        done = true;
        DictTypes::RegisterTypes();
        MetricsTypes::RegisterTypes();
        L10nTypes::RegisterTypes();
    }
}

}  // namespace

const std::vector<DataTypeInfo>& DataTypes::InNamespace(std::string_view nameSpace) {
    RegisterGameTypes();
    static const std::vector<DataTypeInfo> none;
    auto& namespaces = Namespaces();
    auto it = namespaces.find(nameSpace);
    return it == namespaces.end() ? none : it->second;
}

const DataTypeInfo* DataTypes::Find(std::string_view nameSpace, std::string_view name) {
    for (const DataTypeInfo& info : InNamespace(nameSpace)) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

void DataTypes::Add(DataTypeInfo info) {
    RegisterGameTypes();
    auto& list = Namespaces()[info.nameSpace];
    // A repeated name replaces the description in its old position, so the order holds and no
    // table is listed twice.
    for (DataTypeInfo& existing : list) {
        if (existing.name == info.name) {
            existing = std::move(info);
            return;
        }
    }
    list.push_back(std::move(info));
}
