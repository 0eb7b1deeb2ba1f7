/*
 * Computes what the progression windows show and carries out their few changes to the save. Most
 * functions depend on their arguments alone; those that change the save do so inside a
 * transaction, so related values change together. A tool purchase runs from `OwnedTools` through
 * `OfferFor` to `BuyRegularTool`, which checks the price once more against the saved money.
 */
#include "meta/ProgressRules.h"

#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace progress {

namespace {

// The cast cuts any fraction towards zero.
int SavedInt(DataManager& save, const std::string& name) {
    return static_cast<int>(save.GetVariable(name).number);
}

}  // namespace

const char* HelpKey(int step) {
    switch (step) {
        case 1:
            return "help_select_car";
        case 2:
            return "help_buy_car";
        case 3:
            return "help_repear_car";
        case 4:
            return "help_sell_car";
        default:
            return "help_final_step";
    }
}

std::string StepLine(const std::string& stepWord, int savedStep, const std::string& ofWord) {
    return fmt::format("{} {} {} {}", stepWord, savedStep, ofWord, kTutorialSteps);
}

// The counter rises by one per call, whatever `step` is, so showing the same popup twice counts
// twice. Step 3 sets "tutorial_step3" and raises the counter; steps 1 and 2 only raise it.
void RecordTutorialStep(DataManager& save, int step) {
    save.InTransaction([&] {
        if (step >= 3 && step <= 5) {
            save.SetVariable("tutorial_step" + std::to_string(step), 1);
        }
        save.SetVariable("tutorial_current_step", SavedInt(save, "tutorial_current_step") + 1);
    });
}

std::string GeneralNumber(float value) {
    // Whole numbers below ten million are printed in full, so 9999999 stays as it is while
    // 10000000 becomes "1E+07".
    if (value == std::trunc(value) && std::fabs(value) < 1e7f) {
        return fmt::format("{}", static_cast<int64_t>(value));
    }
    std::string text = fmt::format("{:.7G}", value);
    // Two exponent digits at least, as in "E+07".
    const auto e = text.find('E');
    // Three characters from the "E" on mean a sign and a single digit; the zero goes in after the
    // sign, turning "1E+7" into "1E+07".
    if (e != std::string::npos && text.size() - e == 3) {
        text.insert(e + 2, "0");
    }
    return text;
}

// The next level is found by id, not by position, so the order of the table does not matter; if an
// id occurs twice, the later row wins.
NextLevel NextLevelOf(const std::vector<std::shared_ptr<DictTypes::Levels>>& levels, int level, int exp) {
    NextLevel next;
    std::shared_ptr<DictTypes::Levels> row;
    for (const auto& candidate : levels) {
        if (candidate->id == level + 1) {
            row = candidate;
        }
    }
    if (!row) {
        next.top = true;
        next.level = level;
        return next;
    }
    next.level = row->id;
    // With 1200 needed and 950 earned, 250 is left; with 1300 earned the result is 0, not -100.
    next.xpToGo = std::max(0, row->exp_number - exp);
    return next;
}

// 125 gives "02:05" and 3600 gives "60:00".
std::string Countdown(int seconds) {
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// Values above 3 are also read as 3, so the result lies in 1 to 3.
int SoundModeOf(int saved) {
    return saved <= 0 || saved > 3 ? 3 : saved;
}

int NextSoundMode(int mode) {
    mode = SoundModeOf(mode);
    return mode == 1 ? 3 : mode - 1;
}

// The share is bounded as a double before the cast, so a large product cannot overflow the int.
// Money 12345 at a factor of 0.1 gives 1234, or 1500 if that is the minimum. `minimum` must not
// exceed `maximum`, as `std::clamp` requires.
int SocialAward(int money, float factor, int minimum, int maximum) {
    const double share = std::trunc(double(money) * double(factor));
    return static_cast<int>(std::clamp(share, double(minimum), double(maximum)));
}

bool PaySocialAward(DataManager& save, int award) {
    // The check, the payment and the flag share one transaction, so the money cannot be saved
    // without the mark that stops a second payment.
    return save.InTransaction([&] {
        if (SavedInt(save, "vk_award_got") == 1) {
            return false;
        }
        // Straight into the save, past the level's money limit, as every reward outside a trade.
        save.SetVariable("money", SavedInt(save, "money") + award);
        save.SetVariable("vk_award_got", 1);
        return true;
    });
}

std::string StageKey(int type) {
    return "stage_" + std::to_string(type);
}

// Levels 1 to 4 are the regular tools and level 5 the premium one. The first tool not owned in
// table order is offered, so the rows should stand in the order of purchase. With tools 11 to 14
// and 11 and 12 owned, the offer is 13. With all four owned the loop runs out, leaving 14 in the
// offer and `allRegularOwned` set.
ToolOffer OfferFor(int type, const std::vector<std::shared_ptr<DictTypes::Tools>>& reference,
                   const std::vector<int>& owned) {
    ToolOffer offer;
    offer.type = type;
    auto isOwned = [&](int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); };
    bool found = false;
    for (const auto& tool : reference) {
        if (tool->type != type || tool->level < 1 || tool->level > 4) {
            continue;
        }
        offer.regularId = tool->id;
        offer.regularPrice = tool->price;
        if (!isOwned(tool->id)) {
            found = true;
            break;
        }
    }
    offer.allRegularOwned = offer.regularId != 0 && !found;
    for (const auto& tool : reference) {
        if (tool->type == type && tool->level == 5) {
            offer.premiumId = tool->id;
            offer.premiumOwned = isOwned(tool->id);
            break;
        }
    }
    return offer;
}

bool CanBuy(const ToolOffer& offer, int money) {
    // The id is tested because an empty offer has price 0, which even an empty purse would cover.
    return offer.regularId != 0 && !offer.allRegularOwned && money >= offer.regularPrice;
}

std::vector<int> OwnedTools(DataManager& save) {
    std::vector<int> ids;
    for (const auto& row : save.GetTableData<MetricsTypes::Tools>()) {
        ids.push_back(row->tool_id);
    }
    return ids;
}

// The offer's ownership is taken as given, so build a new offer after each purchase. A failed
// write is rethrown, not reported as false.
bool BuyRegularTool(DataManager& save, PlayerData& player, const ToolOffer& offer) {
    if (!CanBuy(offer, SavedInt(save, "money"))) {
        return false;
    }
    try {
        save.InTransaction([&] {
            player.changeMoney(-offer.regularPrice);
            MetricsTypes::Tools row;
            row.tool_id = offer.regularId;
            save.AddRowData(row);
        });
    } catch (...) {
        // The save is back as it was; the economy's copies must follow it.
        player.UpdateVariables();
        throw;
    }
    return true;
}

float DialAngle(float t, float maxAngle) {
    return maxAngle * t * 2 - maxAngle;
}

int RatingForAngle(float angle, float minAngle, float maxAngle) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < 5; ++i) {
        const float mark = maxAngle * float(i) * 2 * 0.25f + minAngle;
        const float distance = std::fabs(angle - mark);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best + 1;
}

// Rating 4 gives 0.75, which `DialAngle` turns into 21.75, the fourth mark.
float RatingPosition(int rating) {
    return 0.25f * float(std::clamp(rating, 1, 5) - 1);
}

HTTPClient::RequestData FeedbackFields(float playerId, const std::array<int, 3>& answers,
                                       const std::string& gameVersion) {
    HTTPClient::RequestData fields;
    fields.Add("player_id", GeneralNumber(playerId));
    fields.Add("answers", fmt::format("[{},{},{}]", answers[0], answers[1], answers[2]));
    fields.Add("game_version", gameVersion);
    return fields;
}

// A saved 5 stays when a 2 is sent, while a saved 3 is replaced by the 2.
int RatedAfterFeedback(int saved, int rating) {
    return saved < kGoodRating ? rating : saved;
}

}  // namespace progress
