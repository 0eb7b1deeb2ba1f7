// Sounds by name: one-shots, loops, the playlist and the saved sound modes.
#include "foundation/core/SimpleAudioManager.h"

#include "foundation/core/GlobalsFixture.h"

#include <gtest/gtest.h>

namespace {

// Plays sounds by clip name through the manager on a full Globals root and reads the result from
// the audio sources themselves. The root carries one source for effects and one for music, and a
// playing loop adds its own, so the number of sources tells how many loops exist. Clips and tracks
// go in through configure, hence before StartGlobals wakes the manager. Tests that start Globals
// more than once destroy the root and run a frame in between.
engine::AudioClipPtr Clip(const std::string& name, double seconds) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, platform::ClipId::None, seconds});
}

class SimpleAudioManagerTest : public fixtures::GlobalsFixture {
protected:
    SimpleAudioManagerTest() {
        configure = [this](engine::Object& root) {
            auto* a = root.GetComponent<SimpleAudioManager>();
            a->audioClips = {Clip("click", 0.2), Clip("cap", 1.0), Clip("flow", 2.0)};
            a->musicTracks = tracks;
        };
    }
    size_t Sources() const { return root().GetComponents<engine::AudioSource>().size(); }
    // Uses find because operator[] would insert an entry for a name that is not looping.
    engine::AudioSource* Loop(const std::string& name) {
        auto it = audio().loopSounds.find(name);
        return it == audio().loopSounds.end() ? nullptr : it->second.Get();
    }

    std::vector<engine::AudioClipPtr> tracks = {Clip("calm", 3.0), Clip("evening", 4.0)};
};

TEST_F(SimpleAudioManagerTest, WakingSetsUpTheChannelsAndTheClipMap) {
    StartGlobals();
    EXPECT_EQ(Sources(), 2u) << "the effects source and the music channel";
    EXPECT_FLOAT_EQ(audio().musicChannel->volume, 0.5f);
    EXPECT_NE(audio().audioSource.Get(), audio().musicChannel.Get());
    EXPECT_EQ(audio().clipLinks.size(), 3u);
    EXPECT_TRUE(audio().musicChannel->isPlaying()) << "the playlist starts with the service";
}

TEST_F(SimpleAudioManagerTest, ALoopPlaysOncePerNameUntilStopped) {
    StartGlobals();
    audio().PlayLoopSound("cap");
    audio().PlayLoopSound("cap");
    EXPECT_EQ(Sources(), 3u);
    engine::AudioSource* cap = Loop("cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_TRUE(cap->loop);
    // 200 frames are about 3.3 seconds against a clip of one second.
    Frames(200);
    EXPECT_TRUE(cap->isPlaying()) << "a loop outlasts its clip";

    audio().StopLoopSound("cap");
    // Stopping silences the source at once, while the source itself goes in the next frame; cap
    // must not be used after that.
    EXPECT_FALSE(cap->isPlaying());
    Frames(1);
    EXPECT_EQ(Sources(), 2u) << "its source is gone";
    audio().StopLoopSound("cap");  // not playing: nothing
    audio().StopLoopSound("never");
}

TEST_F(SimpleAudioManagerTest, MissingClipsAreLoggedAndNeverFailTheCaller) {
    StartGlobals();
    EXPECT_FALSE(audio().PlayOneShot("horn"));
    audio().PlayLoopSound("siren");
    EXPECT_TRUE(log.Contains("No such sound: horn"));
    EXPECT_TRUE(log.Contains("No such sound: siren"));
    EXPECT_EQ(Sources(), 2u);
    EXPECT_TRUE(audio().PlayOneShot("click"));
}

TEST_F(SimpleAudioManagerTest, SwitchingEffectsOffRemovesLoopsAndOnRestartsNone) {
    StartGlobals();
    audio().PlayLoopSound("flow");
    // Fetched first, because switching off empties loopSounds and the name would no longer lead to
    // the source.
    engine::AudioSource* flow = Loop("flow");
    audio().SetAudioOnOff(false);
    EXPECT_FALSE(flow->isPlaying());
    EXPECT_TRUE(audio().loopSounds.empty());
    Frames(1);
    EXPECT_EQ(Sources(), 2u);
    EXPECT_FALSE(audio().PlayOneShot("click"));
    audio().StopLoopSound("flow");  // works while off

    audio().SetAudioOnOff(true);
    Frames(1);
    EXPECT_EQ(Sources(), 2u) << "nothing restarts by itself";
    audio().PlayLoopSound("flow");
    EXPECT_NE(Loop("flow"), nullptr);
}

TEST_F(SimpleAudioManagerTest, SoundModesSwitchMusicAndEffects) {
    struct Case {
        int mode;
        bool music;
        bool effects;
    };
    // Mode 7 lies outside 1 to 3 and behaves like 3, with music and effects both on.
    for (const Case& c :
         std::vector<Case>{{3, true, true}, {2, false, true}, {1, false, false}, {7, true, true}}) {
        SCOPED_TRACE(c.mode);
        StartGlobals();
        audio().ApplySoundMode(c.mode);
        Frames(1);
        EXPECT_EQ(audio().musicEnabled, c.music);
        EXPECT_EQ(audio().musicChannel->isPlaying(), c.music) << "the track started with the service";
        EXPECT_EQ(audio().PlayOneShot("click"), c.effects);
        audio().PlayLoopSound("cap");
        EXPECT_EQ(Loop("cap") != nullptr, c.effects);
        // 400 frames are about 6.7 seconds, longer than either track, so a playlist that kept
        // running would have moved on to another one.
        Frames(400);
        EXPECT_EQ(audio().musicChannel->isPlaying(), c.music) << "nor any later track";
        world.Destroy(root());
        Frames(1);
        ASSERT_EQ(G::O, nullptr);
    }
}

TEST_F(SimpleAudioManagerTest, ThePlaylistPlaysTrackAfterTrackAndStopsOnRequest) {
    // Replaced before StartGlobals, since configure copies tracks into the manager when the root
    // is built.
    tracks = {Clip("only", 0.5)};
    StartGlobals();
    engine::AudioSource& music = *audio().musicChannel;
    std::vector<bool> heard;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        heard.push_back(music.isPlaying());
    }
    EXPECT_EQ(music.clip->name, "only");
    // A track of half a second repeats: silent for at most a frame or two between repeats.
    int silentRun = 0, longest = 0;
    // Counts the current run of silent frames and keeps the longest: heard, silent, silent, heard
    // gives 0, 1, 2, 0 and a longest of 2, which still passes.
    for (bool h : heard) {
        silentRun = h ? 0 : silentRun + 1;
        longest = std::max(longest, silentRun);
    }
    EXPECT_LE(longest, 2);
    EXPECT_TRUE(heard.back());

    audio().SetMusicOnOff(false);
    // Two seconds, four track lengths, in which a playlist still running would start the track
    // again.
    Frames(120);
    EXPECT_FALSE(music.isPlaying());
    audio().SetMusicOnOff(true);
    Frames(5);
    EXPECT_FALSE(music.isPlaying()) << "switching on leaves starting to the caller";
    audio().StartMusic();
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SimpleAudioManagerTest, TheSavedSoundModeIsAppliedAtStart) {
    struct Case {
        int mode;
        bool music;
        bool effects;
    };
    for (const Case& c : std::vector<Case>{{1, false, false}, {2, false, true}, {3, true, true}}) {
        SCOPED_TRACE(c.mode);
        StartGlobals();
        // Written in one run and read in the next: the save file outlasts the root, so the second
        // StartGlobals finds this mode in place of the declared default of 3.
        G::O->Metrics->SetVariable("sound_mode", c.mode);
        world.Destroy(root());
        Frames(1);
        StartGlobals();
        EXPECT_EQ(audio().musicChannel->isPlaying(), c.music) << "stopped in the frame it began";
        EXPECT_EQ(audio().audioEnabled, c.effects);
        EXPECT_EQ(audio().PlayOneShot("click"), c.effects);
        world.Destroy(root());
        Frames(1);
    }
}

}  // namespace
