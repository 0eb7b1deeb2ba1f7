// Bringing the game up: the registry and the persistent root, frame pacing, the desktop's vibration
// switch, and the one-time import of an older save.
#include "foundation/core/StartUp.h"

#include "foundation/core/DeviceServices.h"
#include "foundation/core/GlobalsFixture.h"
#include "platform/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Start-up code is run end to end inside an engine world. One fixture brings the globals up once
// and then changes scenes beneath them. The other builds a throwaway world for each import, with a
// device rooted in a data folder and an importer pointed at an older database. The outcome is
// judged from the active scene, the files on disk and the captured log. The folders last as long
// as the fixture, so a test that imports several times has to clear its files in between.
class StartUpTest : public fixtures::GlobalsFixture {};

TEST_F(StartUpTest, ThePersistentRootPublishesTheRegistryAndOutlivesScenes) {
    StartGlobals();
    ASSERT_NE(G::O, nullptr);
    EXPECT_EQ(G::O->object().name, "Globals");
    EXPECT_TRUE(G::O->SceneLoader);
    auto* pacing = world.GetSystem<FramePacing>();
    ASSERT_NE(pacing, nullptr);
    EXPECT_EQ(pacing->targetFrameRate, 60);
    EXPECT_EQ(pacing->vSyncCount, 0);
    EXPECT_TRUE(log.Contains("SETTINGS APPLIED"));
    EXPECT_FALSE(G::O->Variables->vibrationEnabled) << "a desktop build has no motor";

    world.LoadScene("Profile");
    Frames(1);
    world.LoadScene("CarSearch");
    Frames(1);
    // The object is looked up as well as the pointer, because a pointer that is not null does not
    // prove that the object is still in the world.
    ASSERT_NE(G::O, nullptr);
    EXPECT_NE(world.Find("Globals"), nullptr);
}

// A missing file reads as an empty string, so the case without a save tests for existence instead
// of comparing text.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, since a stream cannot, and the older install's file lies in a
// subfolder. The temporary stream closes at the end of its statement, so the text is on disk on
// return.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class DatabaseImporterTest : public ::testing::Test {
protected:
    /// Runs the importer's scene in a world of its own; true when "Main" was loaded after it.
    bool Import() {
        // Declared before the world that holds its address, so it is destroyed after it.
        engine::ManualClock clock;
        engine::World world(&clock);
        world.AddSystem<DeviceServices>(device, app.Path());
        // Any error the world reports fails the test even when Main is reached, so a failed copy
        // has to be logged and not raised.
        world.SetErrorHook([](const std::string& m) { ADD_FAILURE() << m; });
        world.scenes.Register("Main", [](engine::World& w) { w.CreateObject("Main"); });
        world.scenes.Register("Importer", [this](engine::World& w) {
            w.CreateObject("Importer").AddComponent<DatabaseImporter>().legacyDatabasePath = legacy.string();
        });
        world.LoadScene("Importer");
        world.Step(0.016f);
        world.Step(0.016f);
        return world.ActiveScene().name() == "Main";
    }
    fs::path Save() const { return data.Path() / "metrics.bytes"; }

    // The folders come before the device and the older path, because members are initialised in
    // declaration order and both of those use a folder's path.
    platform::fixtures::TempFolder data, app, old;
    platform::Device device{data.Path()};
    fs::path legacy = old.Path() / "install/data.db";
    fixtures::LogCapture log;
};

TEST_F(DatabaseImporterTest, TheFirstOlderFileThatExistsBecomesTheSave) {
    struct Case {
        const char* what;
        bool inData, inApp, inLegacy;
        std::string saved;  // empty: no save
    };
    for (const Case& c : std::vector<Case>{{"all three", true, true, true, "from data"},
                                           {"application and older install", false, true, true, "from app"},
                                           {"older install only", false, false, true, "from legacy"},
                                           {"none", false, false, false, ""}}) {
        SCOPED_TRACE(c.what);
        // A save left by the previous row would stop the next import, so every row starts clean.
        // Removing a file that does not exist is not an error, which covers the first round.
        fs::remove(Save());
        fs::remove(data.Path() / "data.db");
        fs::remove(app.Path() / "data.db");
        fs::remove(legacy);
        if (c.inData) {
            Write(data.Path() / "data.db", "from data");
        }
        if (c.inApp) {
            Write(app.Path() / "data.db", "from app");
        }
        if (c.inLegacy) {
            Write(legacy, "from legacy");
        }
        EXPECT_TRUE(Import());
        if (c.saved.empty()) {
            EXPECT_FALSE(fs::exists(Save()));
        } else {
            EXPECT_EQ(Read(Save()), c.saved);
        }
        // Comparing with the flag checks both ways: a source that was there has not been moved,
        // and one that was absent has not been created.
        EXPECT_TRUE(fs::exists(data.Path() / "data.db") == c.inData) << "the older file stays";
    }
}

TEST_F(DatabaseImporterTest, AnExistingSaveIsNeverReplaced) {
    Write(Save(), "the player's save");
    Write(data.Path() / "data.db", "older");
    Write(app.Path() / "data.db", "older");
    Write(legacy, "older");
    EXPECT_TRUE(Import());
    EXPECT_EQ(Read(Save()), "the player's save");
    EXPECT_TRUE(log.Contains("metrics.bytes FOUND"));
    EXPECT_TRUE(log.Contains("data.db FOUND"));
    EXPECT_TRUE(log.Contains(legacy.string() + " FOUND"));
}

// The working name is taken by a directory with a folder inside it. No file can be opened there
// for writing, and a plain remove refuses a directory that is not empty.
TEST_F(DatabaseImporterTest, AFailedCopyLeavesNoSaveAndStartUpGoesOn) {
    Write(data.Path() / "data.db", "older");
    // Something in the way of the copy's working name makes every copy fail.
    fs::create_directories(data.Path() / "metrics.bytes.part" / "blocked");
    EXPECT_TRUE(Import());
    EXPECT_FALSE(fs::exists(Save()));
    EXPECT_TRUE(log.Contains("cannot copy"));
}

}  // namespace
