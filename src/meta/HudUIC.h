// The top bar of the main screens: the player's energy (with a marker when free energy may be
// claimed), the money with the money limit of the level, and the level with the experience towards
// the next one. It reads the saved values, bounces each value that changed, and flashes a burst of
// sparks on a level change. One per screen that has a bar; it listens to the player economy's
// `displayRefresh` while it lives, and its last-seen values start afresh in every scene, so the first
// refresh writes everything without animation.
//
// The parts are found by object name under the references the screen sets:
//   energyButton: "EnergyText " (trailing blank), "EnergyValue", "EnergyDot", "EnergyTimer"
//   moneyButton:  "ButtonText", "MoneyLimit"
//   levelRect:    "Level", "LevelPoints", and optionally "LevelFill" (a bar whose width shows the way
//                 from this level's threshold to the next)
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "foundation/core/UIController.h"

#include <cstdint>

class ButtonUIE;

namespace Torvane::UI {

class HudUIC final : public engine::ComponentOf<HudUIC, UIController> {
public:
    engine::Handle<ButtonUIE> energyButton;
    engine::Handle<ButtonUIE> moneyButton;
    engine::Handle<BrennObject> levelRect;
    /// Its canvas group is shown for a moment on a level change.
    engine::Handle<BrennObject> levelParticles;
    /// Raised by the bar's back button; the screen sets the listeners.
    engine::Event<> BackButtonPressEvent;

    static constexpr float kValueBounce = 0.3f;
    static constexpr float kLevelBounce = 0.5f;
    static constexpr float kParticlesTime = 1.2f;

    int lastMoney = 0;
    int lastEnergy = 0;
    int lastLevel = 0;
    int lastXp = -1;
    float timeLeft = 0;
    int timeLeftInt = 0;

    /// The player economy's refresh: every section, animated.
    void UpdateBar();
    void UpdateValues(bool withAnimation);
    /// The energy section alone, without animation; runs once a second for the marker.
    void UpdateEnergyTimer();
    void OnBackButtonPress();
    void clickStoreButton() {}

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateEnergy(bool withAnimation, bool remember);
    void UpdateMoney(bool withAnimation);
    void UpdateExperience(bool withAnimation);
    void Bounce(BrennObject& child, float deltaScale, engine::RoutineId& running);
    void HideParticles();

    engine::RoutineId corMoney;
    engine::RoutineId corEnergy;
    engine::RoutineId corLevel;
    engine::RoutineId corXp;
};

/// A burst of sparks flying out of the level badge: while its canvas group shows, the child images
/// move outwards from the centre and fade; it starts over each time the group is shown again.
class SparkBurstUIE final : public engine::ComponentOf<SparkBurstUIE, BrennObject> {
public:
    float distance = 150;
    float duration = 1.2f;

protected:
    void Update() override;

private:
    float elapsed_ = 0;
    bool shown_ = false;
};

}  // namespace Torvane::UI
