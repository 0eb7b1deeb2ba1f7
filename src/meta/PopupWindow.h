// The small windows around the game's loop share one component, each part working only when its
// reference is set: the settings window (sound and vibration switches), the info window "wnd_About"
// (support id and outside links), the store "Store" and the out-of-energy window "wnd_NoEnergy"
// (free energy, and the energy and coins videos), and the free-energy countdown "wnd_EnergyWait".
//
// The countdown shows the wait for the next free energy and closes itself once it is over; opened
// while no wait runs, it starts one. The settings window also slides in the social-page award
// while it is still to be had.
//
// A window pays at most one video reward: once paid, its video buttons are off and it closes 0.2 s
// later. A request while a video plays is ignored, so two buttons pressed in turn cannot both be paid
// for one video.
//
// `StoreBlockController` is the free-energy block inside the store and the out-of-energy window:
// the claim button while free energy may be claimed, otherwise the countdown to the next claim.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "meta/AdsAgent.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Torvane::UI {
class TabletUIE;
}

class StoreBlockController final : public engine::ComponentOf<StoreBlockController> {
public:
    enum class Currency { FreeEnergy };
    Currency currency = Currency::FreeEnergy;
    int purchaseNominal = 0;
    engine::Handle<engine::Text> priceText, priceTextShadow;
    engine::Handle<engine::Object> energyGetButton, energyWaitBlock;
    engine::Handle<engine::Text> energyWaitText;
    /// The window template opened over the screen after a claim; none when empty.
    std::string claimedWindow;
    bool isTimerActive = false;
    float timeLeft = 3600;
    int timeLeftInt = 3600;

    void initEnergy();
    /// Claims the free energy when it may be claimed; a second press during the wait does nothing.
    void getEnergy();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    void ShowCountdown();
};

class PopupWindow final : public engine::ComponentOf<PopupWindow> {
public:
    engine::Handle<engine::Text> freeMoneyValue, freeEnergyValue, ServiceIDValue, versionValue;
    engine::Handle<engine::Image> soundButton;
    engine::Handle<engine::Text> soundLabel;
    std::string buttonSoundOn = "ui/sound-effects", buttonSoundAll = "ui/sound-all",
                buttonSoundOff = "ui/sound-off";
    engine::Handle<engine::Image> vibrationButton;
    engine::Handle<engine::Text> vibrationLabel;
    std::string buttonVibrateOn = "ui/vibrate-on", buttonVibrateOff = "ui/vibrate-off";
    engine::Handle<StoreBlockController> EnergyGetBlock;
    /// The video buttons; switched off once a reward was paid.
    engine::Handle<engine::Object> energyVideoButton, coinsVideoButton;
    /// Link buttons; hidden when their address is not set.
    engine::Handle<engine::Object> webButton, mailButton, policyButton;
    /// The free-energy countdown's text.
    engine::Handle<engine::Text> timerTicker;
    engine::Handle<Torvane::UI::TabletUIE> socialTablet;

    int soundState = 3;
    int vibrationState = 1;
    bool rewardPaid = false;
    float timeLeft = 3600;
    int timeLeftInt = 3600;
    bool countdownOver = false;

    void buttonToggleSound(bool needChange);
    void buttonToggleVibration(bool needChange);
    void showVideoAdsEnergy();
    void showVideoAdsMoney();
    void OnAdsCallbackEnergy(AdsStatus status);
    void OnAdsCallbackMoney(AdsStatus status);
    void CloseWindow();
    /// Opens "wnd_About", "Store", the tool upgrades or the settings over the screen.
    void showSettings();
    void showStore();
    void showTools();
    void showOptions();
    void GoToWWW();
    void GoToEmail();
    void GoToPolicy();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    void StartCountdown();
    bool CanAskForVideo() const;
    void RewardPaid();
};
