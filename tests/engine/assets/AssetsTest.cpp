/*
 * Tests asset loading against a small directory tree that is built for each test and deleted
 * afterwards. The fixture registers a text loader that counts its own runs, so a test can tell a
 * cached asset from one read again. The same loader throws on an empty file, which gives the tests
 * a damaged asset to compare with a missing one.
 */
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Note {
    std::string text;
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()));
        fs::create_directories(root / "icons/tools");
        std::ofstream(root / "icons/tools/3.txt") << "wrench";
        std::ofstream(root / "icons/tools/1.txt") << "jack";
        std::ofstream(root / "bad.txt") << "";
        // This file sits beside the root, not in it, so "../outside" names a file that exists. A
        // null result for that path therefore means it was refused, not that nothing was found.
        std::ofstream(root.parent_path() / "outside.txt") << "secret";
        assets.RegisterLoader<Note>({".txt"}, [this](const fs::path& f) -> std::shared_ptr<Note> {
            ++loads;
            std::ifstream in(f);
            std::string s((std::istreambuf_iterator<char>(in)), {});
            if (s.empty()) {
                throw std::runtime_error("empty");
            }
            return std::make_shared<Note>(Note{s});
        });
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    Assets assets{fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()))};
    int loads = 0;
};

TEST_F(AssetsTest, LoadsOnceByPathWithoutExtension) {
    auto a = assets.Load<Note>("icons/tools/3");
    auto b = assets.Load<Note>("icons/tools/3");
    EXPECT_EQ(a->text, "wrench");
    // Comparing shared pointers compares addresses: both loads must return the same object, not
    // two equal notes.
    EXPECT_EQ(a, b);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(assets.List<Note>("icons/tools"), (std::vector<std::string>{"icons/tools/1", "icons/tools/3"}));
}

TEST_F(AssetsTest, MissingDamagedAndEscapingPathsAreToldApart) {
    EXPECT_EQ(assets.TryLoad<Note>("icons/tools/9"), nullptr);
    EXPECT_THROW(assets.Load<Note>("icons/tools/9"), MissingAsset);
    try {
        assets.Load<Note>("bad");
        FAIL();
    } catch (const MissingAsset& e) {
        // A damaged file arrives as the same exception type as a missing one, so the message alone
        // tells them apart.
        EXPECT_NE(std::string(e.what()).find("damaged asset"), std::string::npos);
    }
    EXPECT_EQ(assets.TryLoad<Note>("../outside"), nullptr);
}

TEST_F(AssetsTest, AssetsMadeInCodeSurviveRelease) {
    assets.Register<Note>("Materials/rust", std::make_shared<Note>(Note{"rust"}));
    // The returned pointer is dropped at once, so nothing in the test keeps this note in use when
    // ReleaseUnused runs.
    assets.Load<Note>("icons/tools/3");
    assets.ReleaseUnused();
    EXPECT_EQ(assets.Load<Note>("Materials/rust")->text, "rust");
    assets.Load<Note>("icons/tools/3");
    EXPECT_EQ(loads, 2);  // the unused file asset was dropped and read again
}

}  // namespace
}  // namespace engine
