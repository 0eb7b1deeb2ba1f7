#include "foundation/data/SaveVariables.h"

namespace SaveVariables {

const std::vector<DataVariableInitializer>& Declarations() {
    static const std::vector<DataVariableInitializer> declarations = {
        // The player's economy. The money buys any car the first search can offer, its repairs and a
        // first scan tool.
        {"money", 2000, std::nullopt},
        {"energy", 100, std::nullopt},
        {"exp", 0, std::nullopt},
        {"level", 1, std::nullopt},
        // Unix seconds (as text) when the next free energy may be claimed; "0": no countdown.
        {"free_energy_time", 0, "0"},
        // Support id, four groups of three digits; made once on the first start.
        {"service_id", 0, ""},
        {"id", 0, std::nullopt},
        // 3 music and sounds, 2 sounds only, 1 silent.
        {"sound_mode", 3, std::nullopt},
        {"vibration_state", 1, std::nullopt},
        // Tutorial progress: the counter names the next step to show, from the first.
        {"skip_tutorial", 0, std::nullopt},
        {"tutorial_current_step", 1, std::nullopt},
        {"tutorial_step3", 0, std::nullopt},
        {"tutorial_step4", 0, std::nullopt},
        {"tutorial_step5", 0, std::nullopt},
        // Search filters: indices of the chosen buckets.
        {"filter_year", 0, std::nullopt},
        {"filter_price", 0, std::nullopt},
        // Statistics.
        {"total_calls", 0, std::nullopt},
        {"total_incoming_calls", 0, std::nullopt},
        {"stat_sales", 0, std::nullopt},
        {"stat_successful_sales", 0, std::nullopt},
        {"stat_earned_money", 0, std::nullopt},
        {"stat_fixes", 0, std::nullopt},
        // The rating prompt and the social-page award.
        {"rate_sales_number", 0, std::nullopt},
        {"is_rated", 0, std::nullopt},
        {"cars_offers_show_counter", 0, std::nullopt},
        {"vk_award_got", 0, std::nullopt},
    };
    return declarations;
}

}  // namespace SaveVariables
