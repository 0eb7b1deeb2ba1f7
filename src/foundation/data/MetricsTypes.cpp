/*
 * Enters the save database's record classes under one namespace, whose listed order InNamespace
 * keeps.
 */
#include "foundation/data/MetricsTypes.h"

#include "foundation/data/DataTypes.h"

namespace MetricsTypes {

void RegisterTypes() {
    DataTypes::Register<Garage, Search, Sellers, Tools, Breakages, BreakageStats, BreakageHintsShown,
                        SceneOpeningNumber, Cars, avatars, var_settings>("MetricsTypes");
}

}  // namespace MetricsTypes
