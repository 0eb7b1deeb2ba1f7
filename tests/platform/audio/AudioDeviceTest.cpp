/*
 * Checks an audio device against small sound files that the fixture writes anew for each test.
 * Lengths are read both straight from a file and through a loaded clip, and the two are held to
 * the same table. Playback is driven through SDL's dummy driver, while a driver name that does not
 * exist stands for a machine without sound. Since the driver is chosen by an environment variable,
 * each test that depends on it sets the variable before constructing the device.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <string_view>
#include <thread>

#include "platform/TestEnvironment.h"
#include "platform/audio/ClipFile.h"
#include "platform/audio/SoundFiles.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using fixtures::ScopedEnv;

// Checks the condition before the clock, so one that already holds succeeds without sleeping.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

/// Short tones of both kinds, a damaged file and a file of another kind.
class AudioDeviceTest : public ::testing::Test {
protected:
    // The file names and lengths here must agree with kLengths and kUnreadable below.
    AudioDeviceTest() {
        fixtures::WriteToneWav(Path("short.wav"), 0.1, 22050, 1);
        fixtures::WriteToneWav(Path("loop.wav"), 0.05, 44100, 2);
        fixtures::WriteToneOgg(Path("tone.ogg"), 0.5, 44100, 2);
        fixtures::WriteToneOgg(Path("mono.ogg"), 1.25, 22050, 1);
        // The length is given explicitly because the literal contains zero bytes; as a plain C
        // string it would end after the fifth character. The 16 bytes are RIFF, a four-byte size,
        // WAVE and junk where a chunk should begin.
        std::ofstream(Path("broken.wav"), std::ios::binary) << std::string_view("RIFF\x10\0\0\0WAVEjunk", 16);
        std::ofstream(Path("broken.ogg"), std::ios::binary) << "OggS and nothing else";
        std::ofstream(Path("text.wav"), std::ios::binary) << "not a sound at all";
    }

    std::filesystem::path Path(const char* name) const { return folder.Path() / name; }

    // Members are constructed before the constructor body runs, so Path already works while the
    // files are written.
    fixtures::TempFolder folder;
};

struct Length {
    const char* file;
    double seconds;
};
// The mono Ogg file is the only one whose length is not a whole number of frames: 1.25 * 22050 =
// 27562.5 is rounded to 27563, or 1.250023 s, still well within the tolerances used below.
const Length kLengths[] = {{"short.wav", 0.1}, {"loop.wav", 0.05}, {"tone.ogg", 0.5}, {"mono.ogg", 1.25}};
const char* const kUnreadable[] = {"broken.wav", "broken.ogg", "text.wav", "missing.ogg"};

TEST_F(AudioDeviceTest, FilesGiveTheirLengthWithoutDecoding) {
    for (const Length& length : kLengths) {
        std::optional<double> seconds = ReadClipSeconds(Path(length.file));
        ASSERT_TRUE(seconds) << length.file;
        EXPECT_NEAR(*seconds, length.seconds, 1e-4) << length.file;
    }
    for (const char* file : kUnreadable) {
        EXPECT_FALSE(ReadClipSeconds(Path(file))) << file;
    }
}

TEST_F(AudioDeviceTest, WithoutADeviceEverythingIsASilentNoOpWarnedOnce) {
    // Room for 16 messages, so a repeated warning would show up as a second line instead of
    // pushing out the first.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    {
        ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
        AudioDevice audio;
        EXPECT_FALSE(audio.HasOutput());
        ClipId clip = audio.LoadClip(Path("tone.ogg"));
        ASSERT_NE(clip, ClipId::None);
        EXPECT_NEAR(audio.ClipSeconds(clip), 0.5, 1e-4);
        // Loading the same file again must give the same id, not a second clip.
        EXPECT_EQ(audio.LoadClip(Path("tone.ogg")), clip);
        VoiceId voice = audio.Play(clip, true, 0.5f);
        EXPECT_EQ(voice, VoiceId::None);
        EXPECT_FALSE(audio.IsPlaying(voice));
        audio.SetVolume(voice, 1);
        audio.Stop(voice);
        audio.StopAll();
        // A second clip and a second Play give the warning another chance to repeat.
        EXPECT_EQ(audio.Play(audio.LoadClip(Path("short.wav"))), VoiceId::None);
    }
    // Restored before the count is asserted, because a failed ASSERT_EQ leaves the test at once.
    spdlog::set_default_logger(previous);
    std::vector<std::string> lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("warning"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
}

TEST_F(AudioDeviceTest, ClipLengthsAgreeWithAndWithoutADevice) {
    for (bool open : {false, true}) {
        ScopedEnv env("SDL_AUDIODRIVER", "dummy");
        AudioDevice::Options options;
        // The dummy driver could open in both rounds, so the option alone decides whether there is
        // output.
        options.open = open;
        AudioDevice audio(options);
        ASSERT_EQ(audio.HasOutput(), open);
        for (const Length& length : kLengths) {
            ClipId clip = audio.LoadClip(Path(length.file));
            ASSERT_NE(clip, ClipId::None) << length.file;
            // Looser than the check on the files themselves: 1e-3 s is about 44 frames at 44100
            // Hz.
            EXPECT_NEAR(audio.ClipSeconds(clip), length.seconds, 1e-3)
                << length.file << (open ? " open" : "");
        }
        for (const char* file : kUnreadable) {
            EXPECT_EQ(audio.LoadClip(Path(file)), ClipId::None) << file;
        }
        EXPECT_EQ(audio.ClipSeconds(ClipId::None), 0);
        EXPECT_EQ(audio.ClipSeconds(static_cast<ClipId>(99)), 0);
    }
}

TEST_F(AudioDeviceTest, OneShotEndsByItselfAndALoopRunsUntilStopped) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    AudioDevice audio;
    ASSERT_TRUE(audio.HasOutput());
    ClipId shortClip = audio.LoadClip(Path("short.wav"));
    ClipId loopClip = audio.LoadClip(Path("loop.wav"));

    VoiceId once = audio.Play(shortClip);
    VoiceId loop = audio.Play(loopClip, true, 0.3f);
    ASSERT_NE(once, VoiceId::None);
    ASSERT_NE(loop, VoiceId::None);
    EXPECT_NE(once, loop);
    EXPECT_TRUE(audio.IsPlaying(once));
    // The clip lasts 0.1 s, so the three-second limit leaves ample room for a slow machine.
    EXPECT_TRUE(WaitFor([&] { return !audio.IsPlaying(once); })) << "a one-shot never ended";
    std::this_thread::sleep_for(200ms);  // four times the loop's length
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.SetVolume(loop, 1);
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
}

TEST_F(AudioDeviceTest, VoicesAreIndependentAndStaleIdsTouchNothing) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    AudioDevice audio;
    ClipId clip = audio.LoadClip(Path("tone.ogg"));
    EXPECT_EQ(audio.Play(ClipId::None), VoiceId::None);
    EXPECT_EQ(audio.Play(static_cast<ClipId>(42)), VoiceId::None);

    std::vector<VoiceId> voices;
    for (int i = 0; i < 24; ++i) {  // more than the mixer starts with
        voices.push_back(audio.Play(clip, true));
    }
    // A set drops duplicates, so equal sizes mean that each voice got its own id.
    EXPECT_EQ(std::set<VoiceId>(voices.begin(), voices.end()).size(), voices.size());
    for (VoiceId voice : voices) {
        ASSERT_NE(voice, VoiceId::None);
        EXPECT_TRUE(audio.IsPlaying(voice));
    }
    // The neighbours on both sides are checked too, to catch a stop that lands on the wrong voice.
    audio.Stop(voices[3]);
    EXPECT_FALSE(audio.IsPlaying(voices[3]));
    EXPECT_TRUE(audio.IsPlaying(voices[2]));
    EXPECT_TRUE(audio.IsPlaying(voices[4]));

    // The freed channel goes to the next voice; the old id must not reach it.
    VoiceId next = audio.Play(clip, true);
    audio.Stop(voices[3]);
    audio.SetVolume(voices[3], 0);
    EXPECT_TRUE(audio.IsPlaying(next));

    audio.StopAll();
    for (VoiceId voice : voices) {
        EXPECT_FALSE(audio.IsPlaying(voice));
    }
    EXPECT_FALSE(audio.IsPlaying(next));
    // StopAll ends the voices but must leave the device able to play again.
    EXPECT_NE(audio.Play(clip), VoiceId::None);
}

TEST_F(AudioDeviceTest, OnlyOneDeviceAtATime) {
    AudioDevice::Options closed;
    closed.open = false;
    AudioDevice first(closed);
    // Neither device opens an output, so the limit is on living objects and not on open hardware.
    EXPECT_THROW(AudioDevice second(closed), std::logic_error);
}

}  // namespace
}  // namespace platform
