/*
 * Tests when an audio source counts as playing, using a generated half-second WAV file and a world
 * advanced by hand. The fixture writes the file, registers the clip loader with the asset system,
 * and then each test loads the clip through that system and plays it on a new object. Time passes
 * for the source through World::Step, so no test waits for real playback.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of silence.
void WriteWav(const fs::path& file, double seconds) {
    // For 0.5 seconds this gives 4000 samples and 8000 bytes, since a 16-bit mono sample takes two
    // bytes.
    const uint32_t rate = 8000, samples = uint32_t(rate * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, plus the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver lets SDL run without sound hardware. The last argument replaces a value
        // already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(root / "sounds");
        WriteWav(root / "sounds/ding.wav", 0.5);
        audio.RegisterLoader(assets);
    }
    void TearDown() override { fs::remove_all(root); }

    // Members initialise in declaration order: the root must exist before Assets receives it, and
    // the clock before the world takes its address.
    fs::path root = fs::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
    ManualClock clock;
    World world{&clock};
    AudioSystem& audio = world.AddSystem<AudioSystem>(false);
    Assets& assets = world.AddSystem<Assets>(root);
};

TEST_F(AudioSourceTest, AOneShotLastsItsClipAndALoopLastsUntilStopped) {
    auto clip = assets.Load<AudioClip>("sounds/ding");
    EXPECT_NEAR(clip->length, 0.5, 1e-3);
    auto& source = world.CreateObject("S").AddComponent<AudioSource>();
    source.clip = clip;
    source.Play();
    world.Step(0.1f);
    EXPECT_TRUE(source.isPlaying());
    // With the step above this makes 0.6 seconds, just past the end of the 0.5 second clip.
    for (int i = 0; i < 5; ++i) {
        world.Step(0.1f);
    }
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    // Two seconds is four times the clip's length, so a source that ignored the loop flag would
    // have ended.
    for (int i = 0; i < 20; ++i) {
        world.Step(0.1f);
    }
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LeavingTheSceneStopsALoop) {
    auto& source = world.CreateObject("S").AddComponent<AudioSource>();
    source.clip = assets.Load<AudioClip>("sounds/ding");
    source.loop = true;
    source.Play();
    // No step follows, so deactivating the object has to stop the sound at once.
    source.object().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
