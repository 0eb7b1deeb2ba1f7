// The scenes of start-up: the importer's, "Main", the persistent "Globals" with every service wired
// to the registry, and the additive "LoadingScene" shown while a screen loads.
#include "foundation/core/StartUp.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/EventsServer.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Settings.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/PlayerData.h"
#include "foundation/data/RecordStores.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/net/HTTPClient.h"
#include "meta/AdsAgent.h"
#include "meta/EnergyTimer.h"
#include "meta/SpinUIE.h"
#include "scenes/GameSettings.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

namespace scenes {

using namespace engine;
using ui::At;

namespace {

/// "Main" does nothing but open the persistent scene on its first frame.
class MainScene final : public Component {
protected:
    void Start() override { World().LoadScene("Globals"); }
};

// Without device services the data goes to the system's temporary folder, whose contents may not
// last between runs.
std::filesystem::path DataFolder(World& world) {
    auto* device = DeviceServices::Of(world);
    return device ? device->device.DataFolder() : std::filesystem::temp_directory_path();
}

void BuildImporter(World& world) {
    Object& root = world.CreateObject("Importer");
    // The path is empty unless the settings named an older save.
    root.AddComponent<DatabaseImporter>().legacyDatabasePath = GameSettings::Of(world).legacyDatabasePath;
}

void BuildMain(World& world) {
    Object& canvas = ui::Canvas(world, "Canvas");
    ui::Picture(canvas, "Ground", ui::Fill(), {}, 0, theme::kGroundBottom);
    ui::Label(canvas, "Title", At({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-80, 200}), "<b>Torvane</b>",
              96, theme::kAccent, HorizontalAlign::Center);
    canvas.AddComponent<MainScene>();
}

// Puts the services on one object and stores pointers to them in `global`, through which other
// code reaches them. Settings are read while this runs, so GameSettings must be filled before the
// scene is built. The Assets system must exist too, as its pointer is dereferenced without a
// check.
void BuildGlobals(World& world) {
    const GameSettings& settings = GameSettings::Of(world);
    auto& assets = *world.GetSystem<Assets>();
    const auto data = DataFolder(world);

    Object& root = world.CreateObject("Globals");
    root.AddComponent<DoNotDestroy>();
    root.AddComponent<LockRemover>();
    auto& global = root.AddComponent<Global>();

    auto& tuning = root.AddComponent<Settings>();
    tuning.vkPageUrl = settings.socialPage;
    tuning.webPageUrl = settings.webPage;
    tuning.contactMailUrl = settings.contactMail;
    tuning.privacyPolicyUrl = settings.privacyPolicy;
    // A buyer's wait by the profit of the asking price: up to x of profit, y to z seconds.
    tuning.saleTimeProfitLimits = {{0, 30, 90}, {1000, 90, 300}, {3000, 300, 600}, {1e9f, 600, 1200}};
    global.Settings = &tuning;
    global.Variables = &root.AddComponent<Variables>();

    // Both calls get the shipped assets' root and the data folder separately, so what ships with
    // the game and what belongs to this device stay apart.
    AddDictionaryAndSave(global, assets.root(), data);
    AddTexts(global, assets.root(), data, settings.language);

    global.EventsServer = &root.AddComponent<EventsServer>();
    root.AddComponent<PlayerEventHost>().invoker = "Debug/Invokers/PlayerEvent";
    root.AddComponent<TestEventHost>().invoker = "Debug/Invokers/TestEvent";

    auto& loader = root.AddComponent<SceneLoader>();
    // Must equal the name under which RegisterStartUp registers the loading scene; a change to one
    // needs the same change to the other.
    loader.loadingSceneName = "LoadingScene";
    loader.delayBeforHideLoadingScene = 0.2f;
    global.SceneLoader = &loader;

    root.AddComponent<AudioSource>();
    auto& audio = root.AddComponent<SimpleAudioManager>();
    // Clips are appended in the order the listing returns them, so a clip's index can shift when a
    // sound file is added or removed. The music tracks below are gathered the same way.
    for (const auto& clip : assets.List<AudioClip>("sounds")) {
        audio.audioClips.push_back(assets.Load<AudioClip>(clip));
    }
    for (const auto& track : assets.List<AudioClip>("sounds/music")) {
        audio.musicTracks.push_back(assets.Load<AudioClip>(track));
    }
    global.SimpleAudioManager = &audio;

    global.PlayerData = &root.AddComponent<PlayerData>();
    auto& http = root.AddComponent<HTTPClient>();
    // Empty when no server is configured, which is the setting for playing without any network
    // traffic.
    http.host = settings.server;
    global.HTTPClient = &http;

    auto& timer = root.AddComponent<EnergyTimer>();
    global.EnergyTimer = &timer;
    // Links two services that are otherwise separate: the loader raises the event and the timer
    // checks the car sales. The timer has to be created first, as its address is bound here.
    loader.OnSaleCheckRequested.AddListener(&timer, &EnergyTimer::checkCarSellTimeWithDelay);
    auto& ads = root.AddComponent<AdsAgent>();
    ads.placeholderTemplate = "Advert Placeholder";
    global.AdsAgent = &ads;

    auto& first = root.AddComponent<onGlobalsLoaded>();
    // The empty string holds index 0, so the configured first screen sits at index 1. By default
    // that is "YourCars".
    first.scenesIndexes = {"", settings.firstScreen};
    first.nextSceneIndex = onGlobalsLoaded::Scene1;
}

void BuildLoadingScene(World& world) {
    Object& canvas = ui::Canvas(world, "LoadingCanvas", 100);
    canvas.AddComponent<LoadingSceneAgent>();
    ui::Picture(canvas, "Ground", ui::Fill(), {}, 0, theme::kGroundBottom);

    // A box of 860 by 560, centred 60 units above the middle of the screen. Its children hang from
    // its top or stand on its bottom edge, so moving or resizing the box carries the whole group
    // along.
    Object& mark =
        ui::Element(canvas, "Mark", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {860, 560}));
    // A soft lamp-light behind the gear, like the workshop's.
    ui::Picture(mark, "Glow", At({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -130}, {560, 560}), "ui/marker-dot",
                0, Color(theme::kAccent.r, theme::kAccent.g, theme::kAccent.b, 0.09f))
        .raycastTarget = false;
    // Shares its centre with the glow, 130 below the box's top, so the two must be moved together.
    // At 240 high the gear ends 250 below the top, which is 310 above the bottom edge; the title
    // reaches up to 120 + 130 = 250, leaving a gap of 60.
    Image& gear = ui::Picture(mark, "Gear", At({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -130}, {240, 240}),
                              "ui/gear", 0, theme::kAccent);
    gear.raycastTarget = false;
    gear.object().AddComponent<Torvane::UI::SpinUIE>().speed = 90;
    ui::Label(mark, "Title", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 130}), "<b>TORVANE</b>", 112,
              theme::kText, HorizontalAlign::Center);
    // The rule is 8 high and centred at 96, so it covers 92 to 100 and fits between the loading
    // text, which ends at 70, and the title, which starts at 120.
    ui::Picture(mark, "Rule", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 96}, {220, 8}), {}, 0,
                theme::kAccent)
        .raycastTarget = false;
    // This scene can be built before the global object or its texts exist; an ellipsis then stands
    // in for the translated word.
    const std::string loading = G::O && G::O->L10n ? G::O->L10n->GetText("loading") : "…";
    ui::Label(mark, "LoadingText", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 70}), loading, 44,
              theme::kTextDim, HorizontalAlign::Center);
}

}  // namespace

// Registers the start-up scenes and the save check. The listener holds the world by reference,
// which stays valid because the world itself owns the event.
void RegisterStartUp(World& world) {
    // A save that cannot be opened stops the game before any screen reads it; the file stays as it was.
    world.sceneLoaded.AddListener([&world](Scene& scene, LoadMode) {
        // Only Globals triggers the check, because its builder is what sets up the save; the other
        // scenes pass through untouched.
        if (scene.name() == "Globals") {
            DataManager::CheckAllOpened(world);
        }
    });
    // These names are also used as plain strings: Main loads "Globals" by name.
    world.scenes.Register("Importer", BuildImporter);
    world.scenes.Register("Main", BuildMain);
    world.scenes.Register("Globals", BuildGlobals);
    world.scenes.Register("LoadingScene", BuildLoadingScene);
}

}  // namespace scenes
