// The meta look: the loading screen, the top bar on a plain garage frame through start-up, its counters
// pressed (each opens the store), the bar after a level-up, and the advert placeholder opened and
// closed early by the finger.
#include "app/Game.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/PlayerData.h"
#include "meta/AdsAgent.h"
#include "meta/AdvertPlaceholder.h"
#include "playtest/Commands.h"
#include "scenes/GameSettings.h"
#include "scenes/Screen.h"
#include "scenes/Ui.h"

namespace playtest {
namespace {

/// A garage frame with one button that asks for a rewarded video, the way the store will.
class VideoAsker final : public engine::ComponentOf<VideoAsker> {
public:
    int finished = 0;
    int closed = 0;
    void Ask() { G::O->AdsAgent->RequestRewardedVideo(this, &VideoAsker::OnAds); }
    void OnAds(AdsStatus status) {
        (status == AdsStatus::RewardVideoFinished ? finished : closed)++;
        G::O->AdsAgent->OnAdsEvent.RemoveListener(this, &VideoAsker::OnAds);
    }
};

void BuildPreview(engine::World& world) {
    auto frame = scenes::screen::Build(world, scenes::screen::Tab::Garage);
    auto& button = scenes::ui::MainButton(
        frame.body, "WatchVideo",
        scenes::ui::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 160}), "Watch a video");
    auto& asker = button.object().AddComponent<VideoAsker>();
    button.onClick.AddListener(&asker, &VideoAsker::Ask);
}

}  // namespace

void PlayMeta(Driver& driver) {
    auto& world = driver.world();
    world.scenes.Register("MetaPreview", BuildPreview);
    scenes::GameSettings::Of(world).firstScreen = "MetaPreview";
    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return world.GetSceneByName("LoadingScene") != nullptr; }, 5,
                     "the loading screen");
    driver.RunFor(0.05);
    driver.Shot("loading");
    driver.WaitUntil([&] { return world.Find("WatchVideo") && !world.GetSceneByName("LoadingScene"); }, 5,
                     "the preview screen after start-up");
    driver.RunFor(0.5);
    driver.Shot("bar");

    // Each counter opens the store; its close button leads back to the bar.
    for (const char* counter : {"MoneyButton", "EnergyButton"}) {
        driver.Tap(CentreOf(driver, Find(driver, counter)));
        driver.WaitUntil([&] { return world.Find("Store") != nullptr; }, 2, "the store");
        driver.RunFor(0.6);
        driver.Tap(CentreOf(driver, Find(driver, "CloseButton")));
        driver.WaitUntil([&] { return world.Find("Store") == nullptr; }, 2, "the store to close");
    }

    // A level-up as a sale would give it, to see the sparks and the new threshold.
    G::O->PlayerData->changeExp(320);
    G::O->PlayerData->changeMoney(-9000);
    driver.RunFor(0.3);
    driver.Shot("bar-level-up");
    driver.RunFor(1.5);

    auto& asker = *Find(driver, "WatchVideo").GetComponent<VideoAsker>();
    driver.WaitUntilReported([] { return G::O->AdsAgent->placeholder()->IsLoaded(); }, 5,
                             "a placeholder video to load");
    driver.Tap(CentreOf(driver, Find(driver, "WatchVideo")));
    driver.WaitUntilReported([&] { return world.FindObjectOfType<AdvertPlaceholder>() != nullptr; }, 2,
                             "the advert placeholder");
    driver.RunFor(1.5);
    driver.Shot("advert");
    driver.Tap(CentreOf(driver, Find(driver, "CloseButton")));
    driver.WaitUntilReported([&] { return asker.closed == 1; }, 2, "the placeholder to close early");
    if (asker.finished != 0) {
        throw Failure("a placeholder closed early paid its reward");
    }
    driver.RunFor(0.5);
    if (world.FindObjectOfType<AdvertPlaceholder>()) {
        throw Failure("the advert placeholder stayed after closing");
    }
    driver.Shot("after-advert");
}

}  // namespace playtest
