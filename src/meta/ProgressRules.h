// The rules of the progression windows as plain functions: the tutorial's step line, the profile's
// next level, the countdowns, the sound switch, the social award, which tool the upgrade window
// offers and the rating dial. The components call these and a test can call them without a scene.
#pragma once

#include "foundation/data/DictTypes.h"
#include "foundation/net/HTTPClient.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class DataManager;
class PlayerData;

namespace progress {

// Tutorial.

inline constexpr int kTutorialSteps = 5;
/// The help text's key of a step: 1 select, 2 buy, 3 repair, 4 sell, anything else the closing words.
const char* HelpKey(int step);
/// "Step 2 of 5" from the localised words and the saved counter.
std::string StepLine(const std::string& stepWord, int savedStep, const std::string& ofWord);
/// Records that the popup of `step` was shown: marks steps 3 to 5 as seen and raises the counter.
void RecordTutorialStep(DataManager& save, int step);

// Profile.

/// A float in the short general form: up to 7 significant digits, exponent form beyond
/// ("12345678" shows as "1.234568E+07").
std::string GeneralNumber(float value);

/// What the profile says about the level after the player's.
struct NextLevel {
    /// The player is at the highest level: there is no next one to name or compare.
    bool top = false;
    int level = 0;
    /// Experience still to earn; never negative.
    int xpToGo = 0;
};
NextLevel NextLevelOf(const std::vector<std::shared_ptr<DictTypes::Levels>>& levels, int level, int exp);

// Countdowns and switches.

/// Whole seconds as "mm:ss", minutes not wrapped at an hour; negative reads as 0.
std::string Countdown(int seconds);
/// The next of the three sound modes, 3 -> 2 -> 1 -> 3; a mode of 0 or less counts as 3.
int NextSoundMode(int mode);
/// A saved mode as shown: 0 or less is 3 (music and sounds).
int SoundModeOf(int saved);

// Rewards.

/// The social-page award: a share of the money, within the two bounds.
int SocialAward(int money, float factor, int minimum, int maximum);
/// Pays the social award to the saved money once: false (and nothing paid) when it was paid before.
bool PaySocialAward(DataManager& save, int award);

// Tool upgrades.

/// The text key naming the stage in which the scan uses tools of `type`.
std::string StageKey(int type);

/// What the upgrade window shows for one tool type.
struct ToolOffer {
    int type = 0;
    /// The next regular tool to buy, or the last one when every regular tool is owned; 0: none.
    int regularId = 0;
    int regularPrice = 0;
    /// Every regular tool of the type is owned: nothing is left to buy.
    bool allRegularOwned = false;
    /// The type's premium tool, or 0.
    int premiumId = 0;
    bool premiumOwned = false;
};
/// `owned` are the reference ids of the save's `Tools` rows.
ToolOffer OfferFor(int type, const std::vector<std::shared_ptr<DictTypes::Tools>>& reference,
                   const std::vector<int>& owned);
/// The buy button works: a tool is left to buy and the money covers it.
bool CanBuy(const ToolOffer& offer, int money);
/// The reference ids of the tools the save owns.
std::vector<int> OwnedTools(DataManager& save);
/// Buys the offer's regular tool when `CanBuy`: the money and the tool row are written in one
/// transaction, so that neither stands without the other. True when bought.
bool BuyRegularTool(DataManager& save, PlayerData& player, const ToolOffer& offer);

// Rating.

inline constexpr float kRateMinAngle = -43.5f;
inline constexpr float kRateMaxAngle = 43.5f;
/// The dial's angle at slider position `t` (0..1).
float DialAngle(float t, float maxAngle = kRateMaxAngle);
/// The rating 1..5 of the mark nearest to `angle`; on a tie the lower one.
int RatingForAngle(float angle, float minAngle = kRateMinAngle, float maxAngle = kRateMaxAngle);
/// Slider position of a rating's mark.
float RatingPosition(int rating);
/// A rating this high opens the store page; lower ones ask what is wrong.
inline constexpr int kGoodRating = 4;
/// The "feedback" message's fields.
HTTPClient::RequestData FeedbackFields(float playerId, const std::array<int, 3>& answers,
                                       const std::string& gameVersion);
/// "is_rated" after a poor rating was sent: a recorded good rating stays.
int RatedAfterFeedback(int saved, int rating);

}  // namespace progress
