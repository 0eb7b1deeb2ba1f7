/*
 * Plays effects, loops and music through separate audio sources on the service's object. `Awake`
 * creates the sources and indexes the clips by name; `Start` then begins the playlist and applies
 * the saved mode. `audioEnabled` gates each new sound, while loops are tracked in `loopSounds` so
 * that they can be stopped by name or all together. The playlist is a chain of routines, each
 * starting its successor, and `nextTrack` holds the id needed to break it.
 */
#include "foundation/core/SimpleAudioManager.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kTestLoop = "assault-rifle-loop";
}

void SimpleAudioManager::Awake() {
    auto* own = object().GetComponent<engine::AudioSource>();
    audioSource = own ? own : &object().AddComponent<engine::AudioSource>();
    // Music gets its own source, so stopping it does not cut off effects.
    auto& music = object().AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.volume = musicVolume;
    musicChannel = &music;
    for (const auto& clip : audioClips) {
        if (clip) {
            // `emplace` keeps the first clip when two share a name.
            clipLinks.emplace(clip->name, clip);
        }
    }
}

void SimpleAudioManager::Start() {
    // The music starts before the mode is applied, because `ApplySoundMode` can stop music but
    // does not start it. In the other order, mode 2 would be followed by a playing track.
    StartMusic();
    ApplySoundMode(int(G::O->Metrics->GetVariable("sound_mode").number));
}

void SimpleAudioManager::ApplySoundMode(int mode) {
    switch (mode) {
        case 3:
            musicEnabled = true;
            SetAudioOnOff(true);
            break;
        case 2:
            musicEnabled = false;
            StopMusic();
            SetAudioOnOff(true);
            break;
        case 1:
            musicEnabled = false;
            StopMusic();
            SetAudioOnOff(false);
            break;
        default:
            break;
    }
}

engine::AudioClipPtr SimpleAudioManager::FindClip(const std::string& name) const {
    auto it = clipLinks.find(name);
    return it == clipLinks.end() ? nullptr : it->second;
}

bool SimpleAudioManager::PlayOneShot(const std::string& name) {
    if (!audioEnabled) {
        return false;
    }
    auto clip = FindClip(name);
    if (!clip || !audioSource) {
        spdlog::info("No such sound: {}", name);
        return false;
    }
    audioSource->PlayOneShot(clip, 1);
    return true;
}

void SimpleAudioManager::PlayLoopSound(const std::string& name) {
    if (!audioEnabled) {
        return;
    }
    auto clip = FindClip(name);
    if (!clip) {
        spdlog::info("No such sound: {}", name);
        return;
    }
    // A live loop is left alone, so repeated requests do not stack sources. An entry whose source
    // is gone falls through and is overwritten below.
    if (auto it = loopSounds.find(name); it != loopSounds.end() && it->second) {
        return;
    }
    auto& source = object().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.loop = true;
    source.Play();
    loopSounds[name] = &source;
}

void SimpleAudioManager::StopLoopSound(const std::string& name) {
    auto it = loopSounds.find(name);
    if (it == loopSounds.end()) {
        return;
    }
    if (auto* source = it->second.Get()) {
        source->Stop();
        World().Destroy(*source);
    }
    loopSounds.erase(it);
}

void SimpleAudioManager::SetAudioOnOff(bool onOff) {
    audioEnabled = onOff;
    if (!onOff) {
        for (auto& [name, handle] : loopSounds) {
            if (auto* source = handle.Get()) {
                source->Stop();
                World().Destroy(*source);
            }
        }
        // Cleared after the walk, since erasing entries inside it would invalidate the iterator in
        // use.
        loopSounds.clear();
    }
}

void SimpleAudioManager::SetMusicOnOff(bool onOff) {
    musicEnabled = onOff;
    if (!onOff) {
        StopMusic();
    }
}

void SimpleAudioManager::StartMusic() {
    nextTrack = StartRoutine(PlayMusic());
}

void SimpleAudioManager::StopMusic() {
    if (musicChannel) {
        musicChannel->Stop();
    }
    // Silencing the channel is not enough: the waiting routine would start another track when its
    // time ran out.
    if (nextTrack) {
        StopRoutine(nextTrack);
        nextTrack = {};
    }
}

void SimpleAudioManager::TestSound() {
    PlayLoopSound(kTestLoop);
}

void SimpleAudioManager::TestSound2() {
    StopLoopSound(kTestLoop);
}

engine::Routine SimpleAudioManager::PlayMusic() {
    // Checked again at each track change, so a chain that ends here stays ended until `StartMusic`
    // is called.
    if (!audioEnabled || musicTracks.empty() || !musicChannel) {
        co_return;
    }
    musicChannel->Stop();
    auto track = musicTracks[World().random().Range(0, int(musicTracks.size()))];
    musicChannel->clip = track;
    musicChannel->Play();
    // Waits out the track's length before choosing again; a null entry in the list waits zero
    // seconds.
    co_await engine::Seconds(track ? track->length : 0);
    // The next track is a routine of its own, so stopping the music stops whichever is current.
    nextTrack = StartRoutine(PlayMusic());
    co_await engine::NextFrame();
}
