/*
 * Runs the free-energy block of the store and the shared behaviour of several popup windows:
 * settings, texts, links, rewarded videos and a countdown that closes its window. Both classes
 * take the wait from the saved `free_energy_time`, and whichever starts a new wait also sets
 * `energyGetTime` on the energy timer, which the top bar reads first. The scene references are
 * mostly optional, so one class can serve windows with different parts. A video reward passes from
 * a show method through its callback to RewardPaid, which closes the window.
 */
#include "meta/PopupWindow.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Utils.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/Buttons.h"
#include "meta/EnergyTimer.h"
#include "meta/ProgressRules.h"
#include "meta/SoundButtonUIE.h"
#include "meta/TabletUIE.h"
#include "meta/Windows.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace {

constexpr float kCloseAfterReward = 0.2f;

int SavedInt(const char* name) {
    return static_cast<int>(G::O->Metrics->GetVariable(name).number);
}

void SetSprite(engine::Image* image, const std::string& path) {
    if (image) {
        if (auto* assets = image->World().GetSystem<engine::Assets>()) {
            image->SetSprite(assets->Load<engine::Sprite>(path));
        }
    }
}

// Sets the press state and the look together: a disabled button is dimmed to 0.4 alpha as well as
// made unpressable.
void SetButtonEnabled(const engine::Handle<engine::Object>& button, bool on) {
    if (!button) {
        return;
    }
    if (auto* press = button->GetComponent<engine::Button>()) {
        press->interactable = on;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        engine::Color c = image->color();
        c.a = on ? 1.f : 0.4f;
        image->SetColor(c);
    }
}

int64_t WaitTime() {
    return EnergyTimer::ParseWaitTime(G::O->Metrics->GetVariable("free_energy_time").text.value_or(""));
}

}  // namespace

void StoreBlockController::Start() {
    purchaseNominal = G::O->Variables->FreeEnergyAmount;
    const std::string amount = "+" + Brenn::Utils::FormatNumber(purchaseNominal, 3, ".");
    for (auto* field : {&priceText, &priceTextShadow}) {
        if (*field) {
            (*field)->SetText(amount);
        }
    }
    initEnergy();
}

// Chooses between the claim button and the wait block by the clock: 90 seconds left shows the
// countdown, 0 or less shows the button. It runs at the start, after a claim and when the
// countdown ends, so both parts are set each time.
void StoreBlockController::initEnergy() {
    const int64_t left = WaitTime() - World().UnixNow();
    timeLeft = float(left);
    timeLeftInt = int(left);
    const bool claimable = left <= 0;
    if (energyGetButton) {
        energyGetButton->SetActive(claimable);
    }
    if (energyWaitBlock) {
        energyWaitBlock->SetActive(!claimable);
    }
    isTimerActive = !claimable;
    if (isTimerActive) {
        ShowCountdown();
    }
}

void StoreBlockController::Update() {
    if (!isTimerActive) {
        return;
    }
    timeLeft -= World().time().deltaTime;
    // The cast changes just as a whole second is crossed, and ShowCountdown rounds up: at 88.99
    // the cast falls from 89 to 88 and the text becomes 89 seconds.
    if (int(timeLeft) != timeLeftInt) {
        timeLeftInt = int(timeLeft);
        ShowCountdown();
    }
    // The frame times are only an estimate, so the end is checked against the clock: initEnergy
    // either shows the claim button or resumes with the seconds still left.
    if (timeLeft <= 0) {
        initEnergy();
    }
}

void StoreBlockController::ShowCountdown() {
    if (energyWaitText) {
        energyWaitText->SetText(progress::Countdown(std::max(0, int(std::ceil(timeLeft)))));
    }
}

void StoreBlockController::getEnergy() {
    const int64_t now = World().UnixNow();
    // Checked against the save again, so a second press after a claim pays nothing while the new
    // wait runs.
    if (WaitTime() > now) {
        return;
    }
    const int64_t next = now + G::O->Variables->FreeEnergyWaitSeconds;
    // The energy and the new wait belong together: written apart, a failure between them could pay
    // without starting the wait.
    G::O->Metrics->InTransaction([&] {
        G::O->PlayerData->changeEnergy(purchaseNominal);
        G::O->Metrics->SetVariable("free_energy_time", std::to_string(next));
    });
    // Must follow the saved time, since the top bar prefers this value for its clock.
    G::O->EnergyTimer->energyGetTime = next;
    initEnergy();
    if (!claimedWindow.empty()) {
        progress::OpenWindow(World(), claimedWindow);
    }
}

void StoreBlockController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(priceText);
    map.Remap(priceTextShadow);
    map.Remap(energyGetButton);
    map.Remap(energyWaitBlock);
    map.Remap(energyWaitText);
}

// The saved modes are loaded before the toggles are called with false, which shows and applies the
// current state without advancing it.
void PopupWindow::Start() {
    soundState = SavedInt("sound_mode");
    vibrationState = SavedInt("vibration_state");
    if (soundButton) {
        buttonToggleSound(false);
    }
    if (vibrationButton) {
        buttonToggleVibration(false);
    }
    spdlog::debug("OBJ START");
    const std::string reward = "+" + std::to_string(G::O->Variables->CoinsVideoAmount);
    if (freeMoneyValue) {
        freeMoneyValue->SetText(reward);
    }
    if (freeEnergyValue) {
        freeEnergyValue->SetText("+" + std::to_string(G::O->Variables->FreeEnergyAmount));
    }
    if (ServiceIDValue) {
        ServiceIDValue->SetText(progress::Text("about_service_id") + " " +
                                G::O->Metrics->GetVariable("service_id").text.value_or(""));
    }
    if (versionValue) {
        versionValue->SetText(progress::Text("about_version") + " " + G::O->Settings->appVersion);
    }
    const Settings& settings = *G::O->Settings;
    // A link button is hidden when its address in the settings is empty.
    const std::pair<engine::Handle<engine::Object>*, const std::string*> links[] = {
        {&webButton, &settings.webPageUrl},
        {&mailButton, &settings.contactMailUrl},
        {&policyButton, &settings.privacyPolicyUrl}};
    for (auto [button, url] : links) {
        if (*button) {
            (*button)->SetActive(!url->empty());
        }
    }
    if (timerTicker) {
        StartCountdown();
    }
    if (socialTablet) {
        if (Torvane::UI::TabletUIE::Offered()) {
            socialTablet->Show();
        } else {
            socialTablet->object().SetActive(false);
        }
    }
}

// Needs `timerTicker`, which the caller has checked. A saved time already past gives zero or less,
// and Update then closes the window on its first run.
void PopupWindow::StartCountdown() {
    const int64_t now = World().UnixNow();
    const int64_t target = WaitTime();
    if (target != 0) {
        timeLeft = float(target - now);
        timeLeftInt = int(target - now);
    } else {
        // Opened with no wait running: this window is where the wait begins.
        const int wait = G::O->Variables->FreeEnergyWaitSeconds;
        timeLeft = float(wait);
        timeLeftInt = wait;
        G::O->Metrics->SetVariable("free_energy_time", std::to_string(now + wait));
        G::O->EnergyTimer->energyGetTime = now + wait;
        spdlog::debug("targetTime: {}", now + wait);
    }
    spdlog::debug("COUNT: {} TO {} = {}", target != 0 ? target : now + timeLeftInt, now, timeLeft);
    timerTicker->SetText(progress::Countdown(timeLeftInt));
}

void PopupWindow::Update() {
    // `countdownOver` keeps the close request to a single one, even if the window lives on for
    // some frames. Without a ticker the window does not close by itself.
    if (!timerTicker || countdownOver) {
        return;
    }
    timeLeft -= World().time().deltaTime;
    // The seconds still to wait, counted up: "60:00" while the full hour is to run, "00:01" in the
    // last second.
    const int shown = int(std::ceil(timeLeft));
    if (shown != timeLeftInt) {
        timeLeftInt = shown;
        spdlog::debug("timeLeftInt: {}", timeLeftInt);
        timerTicker->SetText(progress::Countdown(timeLeftInt));
    }
    if (timeLeft <= 0) {
        countdownOver = true;
        CloseWindow();
    }
}

void PopupWindow::buttonToggleSound(bool needChange) {
    soundState = progress::SoundModeOf(soundState);
    spdlog::debug("buttonToggleSound: {}", soundState);
    if (needChange) {
        soundState = progress::NextSoundMode(soundState);
    }
    // Entry 0 is a null pointer that must not be turned into a string, so the mode has to be 1 to
    // 3 here. That is why the state goes through SoundModeOf first.
    const char* icons[] = {nullptr, buttonSoundOff.c_str(), buttonSoundOn.c_str(), buttonSoundAll.c_str()};
    SetSprite(soundButton.Get(), icons[soundState]);
    if (soundLabel) {
        soundLabel->SetText(progress::Text("settings_sound_" + std::to_string(soundState)));
    }
    progress::UseSoundMode(soundState, needChange);
}

void PopupWindow::buttonToggleVibration(bool needChange) {
    if (needChange) {
        // Any value but 1 counts as off, so a press then turns vibration on. Only a press writes
        // to the save.
        vibrationState = vibrationState == 1 ? 0 : 1;
        G::O->Metrics->SetVariable("vibration_state", vibrationState);
    }
    G::O->Variables->vibrationEnabled = vibrationState == 1;
    SetSprite(vibrationButton.Get(), vibrationState == 1 ? buttonVibrateOn : buttonVibrateOff);
    if (vibrationLabel) {
        vibrationLabel->SetText(
            progress::Text(vibrationState == 1 ? "settings_vibration_on" : "settings_vibration_off"));
    }
}

// One window pays at most one reward, and no request is made while a video is playing.
bool PopupWindow::CanAskForVideo() const {
    return !rewardPaid && G::O->AdsAgent && !G::O->AdsAgent->playing();
}

void PopupWindow::showVideoAdsEnergy() {
    if (!CanAskForVideo()) {
        return;
    }
    // Takes off the callback of the other reward, which may still be listening from an earlier
    // request; otherwise one finished video could pay out both.
    G::O->AdsAgent->OnAdsEvent.RemoveListener(this, &PopupWindow::OnAdsCallbackMoney);
    G::O->AdsAgent->RequestRewardedVideo(this, &PopupWindow::OnAdsCallbackEnergy);
}

void PopupWindow::showVideoAdsMoney() {
    if (!CanAskForVideo()) {
        return;
    }
    G::O->AdsAgent->OnAdsEvent.RemoveListener(this, &PopupWindow::OnAdsCallbackEnergy);
    G::O->AdsAgent->RequestRewardedVideo(this, &PopupWindow::OnAdsCallbackMoney);
}

void PopupWindow::OnAdsCallbackEnergy(AdsStatus status) {
    // The listener is removed whatever the status, so each request is answered once. A video that
    // was not finished pays nothing and does not set `rewardPaid`, so the player may ask again.
    G::O->AdsAgent->OnAdsEvent.RemoveListener(this, &PopupWindow::OnAdsCallbackEnergy);
    if (status != AdsStatus::RewardVideoFinished || rewardPaid) {
        return;
    }
    G::O->EnergyTimer->giveEnergy();
    RewardPaid();
}

void PopupWindow::OnAdsCallbackMoney(AdsStatus status) {
    G::O->AdsAgent->OnAdsEvent.RemoveListener(this, &PopupWindow::OnAdsCallbackMoney);
    if (status != AdsStatus::RewardVideoFinished || rewardPaid) {
        return;
    }
    // Straight into the save, past the level's money limit.
    G::O->Metrics->SetVariable("money", SavedInt("money") + G::O->Variables->CoinsVideoAmount);
    RewardPaid();
}

// Called once the reward has been given. `rewardPaid` is set first and blocks further requests
// during the short delay before the window closes; the player data is updated after the save holds
// the new money.
void PopupWindow::RewardPaid() {
    rewardPaid = true;
    G::O->PlayerData->UpdateVariables();
    SetButtonEnabled(energyVideoButton, false);
    SetButtonEnabled(coinsVideoButton, false);
    Invoke(&PopupWindow::CloseWindow, kCloseAfterReward);
}

void PopupWindow::CloseWindow() {
    progress::CloseWindowOf(object());
}

// The names do not match the windows one to one: this opens "wnd_About", while "Settings" is
// opened by showOptions.
void PopupWindow::showSettings() {
    progress::OpenWindow(World(), "wnd_About");
}

void PopupWindow::showStore() {
    progress::OpenWindow(World(), "Store");
}

void PopupWindow::showTools() {
    progress::OpenWindow(World(), "Tools");
}

void PopupWindow::showOptions() {
    progress::OpenWindow(World(), "Settings");
}

void PopupWindow::GoToWWW() {
    progress::OpenLink(World(), G::O->Settings->webPageUrl);
}

void PopupWindow::GoToEmail() {
    progress::OpenLink(World(), G::O->Settings->contactMailUrl);
}

void PopupWindow::GoToPolicy() {
    progress::OpenLink(World(), G::O->Settings->privacyPolicyUrl);
}

// Points the copied handles at the parts of the clone. A new handle member needs an entry here, or
// a cloned window would go on using the parts of its source.
void PopupWindow::RemapReferences(const engine::CloneMap& map) {
    for (auto* h :
         {&freeMoneyValue, &freeEnergyValue, &ServiceIDValue, &versionValue, &soundLabel, &vibrationLabel}) {
        map.Remap(*h);
    }
    map.Remap(soundButton);
    map.Remap(vibrationButton);
    map.Remap(EnergyGetBlock);
    for (auto* h : {&energyVideoButton, &coinsVideoButton, &webButton, &mailButton, &policyButton}) {
        map.Remap(*h);
    }
    map.Remap(timerTicker);
    map.Remap(socialTablet);
}
