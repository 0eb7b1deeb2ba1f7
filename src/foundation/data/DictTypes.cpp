/*
 * Enters the reference database's record classes under one namespace, in the order InNamespace
 * later returns them.
 */
#include "foundation/data/DictTypes.h"

#include "foundation/data/DataTypes.h"

namespace DictTypes {

void RegisterTypes() {
    DataTypes::Register<Cars, Breakage, Fixes, Fixes_costs, Tools, Levels, sellers, Sellers_names, Car_colors,
                        Car_backstages, Body_repair_data, Player_breakage_levels>("DictTypes");
}

}  // namespace DictTypes
