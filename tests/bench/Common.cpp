/*
 * Opens the bench's window, starts the game on a test driver, and supplies the statistics and
 * memory readings that the runs turn into figures. StartGame hands the window to the game and,
 * when there is one, also attaches a screen that presents and then waits for drawing to finish.
 * OffersWithPhotos is the readiness test that the runs poll before they go on. Both memory
 * readings go through one parser of the kernel's status file.
 */
#include "app/Game.h"
#include "bench/Bench.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Image.h"
#include "platform/window/Window.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

/// Shows each frame and waits for the rasteriser to finish it, so that a frame's time is all of it.
class FinishedScreen final : public playtest::Screen {
public:
    explicit FinishedScreen(platform::Window& window) : window_(window) {}
    void Draw(engine::World&) override {
        window_.Present();
        glFinish();
    }
    void SavePng(const std::filesystem::path&) override {}

private:
    // Kept by reference, so the window must outlive the driver that owns this screen.
    platform::Window& window_;
};

// The kernel gives these sizes in kB, so 358400 comes back as 350. A key that is not found gives
// 0, as does a file that cannot be opened.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match, so a key that is only the beginning of a longer name
        // does not match it.
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream in(line.substr(key.size() + 1));
            double kb = 0;
            in >> kb;
            return kb / 1024;
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<platform::Window> OpenWindow(const playtest::Options& options) {
    return std::make_unique<platform::Window>(platform::WindowOptions{.title = "bench",
                                                                      .width = options.width,
                                                                      .height = options.height,
                                                                      .allowMultisample = false,
                                                                      .resizable = false});
}

std::unique_ptr<playtest::Driver> StartGame(const playtest::Options& options, platform::Window* window) {
    auto driver = std::make_unique<playtest::Driver>(options);
    app::InstallGame(driver->world(), {.assets = engine::Assets::DefaultRoot(),
                                       .dataDir = driver->dataDir(),
                                       .language = options.lang,
                                       .server = {},
                                       .screen = driver->screenSize(),
                                       .audioDevice = false,
                                       .window = window});
    if (window) {
        driver->AttachScreen(std::make_unique<FinishedScreen>(*window));
    }
    return driver;
}

int OffersWithPhotos(engine::World& world) {
    engine::Object* list = world.Find("SearchList");
    // During a load the count is 0 even if the list is already there, so a wait for six offers
    // cannot end behind the loading scene.
    if (!list || world.GetSceneByName("LoadingScene")) {
        return 0;
    }
    int n = 0;
    for (auto* image : list->GetComponentsInChildren<engine::RawImage>()) {
        n += image->object().name == "CarImage" && image->texture() ? 1 : 0;
    }
    return n;
}

double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    // Nearest rank, counted from 1: ten samples at 0.95 give ceil(9.5) = 10, so index 9, the
    // largest. The lower bound of 1 keeps a share of 0 on the first sample instead of wrapping
    // below zero.
    const size_t k = std::max<size_t>(1, size_t(std::ceil(share * double(samples.size())))) - 1;
    return samples[std::min(k, samples.size() - 1)];
}

double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    // An even count takes the mean of the middle two: 4 and 10 give 7.
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double ResidentMb() {
    return StatusMb("VmRSS");
}

double PeakResidentMb() {
    return StatusMb("VmHWM");
}

}  // namespace bench
