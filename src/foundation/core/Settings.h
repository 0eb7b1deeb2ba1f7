// Tuning values of the game, one component on the persistent root object. Each field has the
// default below and the scene may override any of them. The addresses of the outside world (the
// social page, the web, mail and privacy-policy links) are empty by default: a build that has none
// opens nothing.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

class Settings final : public engine::ComponentOf<Settings> {
public:
    /// Sent as "game_version" with the rating feedback.
    std::string appVersion = "1.0.0/ru";
    /// Device memory in MB below which a car view builds one photo instead of four.
    int carViewsMemoryLimit = 10000;
    /// Bounds, both included, of the random markup factor of the sale window.
    float tradeMarkupFactorMin = 0.15f;
    float tradeMarkupFactorMax = 0.3f;
    /// Cap of the markup in money above the old price.
    int tradeMarkupMaxValue = 5000;
    /// Energy price unit of speeding up a waiting sale.
    int saleAccelEnergy = 5;
    /// Profit bands that give a sale's waiting time (scene data).
    std::vector<engine::Vec3> saleTimeProfitLimits;
    /// The game's social-network page.
    std::string vkPageUrl;
    /// Award for visiting the social page: a share of the player's money within two bounds.
    int vkAwardMin = 1000;
    int vkAwardMax = 9999;
    float vkAwardFactor = 0.1f;
    /// How often the offers view opens the rating window, after a low, a high and no rating.
    int badRatingDisplayRate = 20;
    int goodRatingDisplayRate = 100;
    int defaultRatingDisplayRate = 20;
    /// The info window's links: the game's web page, its contact mail and its privacy policy.
    std::string webPageUrl;
    std::string contactMailUrl;
    std::string privacyPolicyUrl;
};
