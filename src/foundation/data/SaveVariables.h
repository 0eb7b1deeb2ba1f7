// The keys of the save's `Variables` table with the values a new game starts with, and the save's
// schema version. The save store declares exactly these: a key missing here does not survive the
// next start, and a key added here reaches old saves with its start value.
#pragma once

#include "foundation/data/DataVariable.h"

#include <vector>

namespace SaveVariables {

/// Raising it rebuilds the save's tables on the next start, keeping their rows.
inline constexpr int kSchemaVersion = 1;

const std::vector<DataVariableInitializer>& Declarations();

}  // namespace SaveVariables
