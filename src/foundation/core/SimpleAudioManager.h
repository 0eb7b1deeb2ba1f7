// The sound service of the persistent root object (`G::O->SimpleAudioManager`). Every sound is asked
// for by its clip's name: effects play once, continuous noises start and stop by name as loops, and
// a playlist plays random tracks one after another. The saved sound mode (3 music and sounds, 2
// sounds only, 1 silence) is applied when the service starts; later changes come from the settings.
//
// A name without a clip never fails the caller: it logs "No such sound: " and the name.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

class SimpleAudioManager final : public engine::ComponentOf<SimpleAudioManager> {
public:
    /// Effects and loops allowed.
    bool audioEnabled = true;
    /// Music wanted; the music itself starts and stops through `StartMusic` and `StopMusic`.
    bool musicEnabled = true;
    float musicVolume = 0.5f;
    /// Every effect clip; each clip's own name is its key.
    std::vector<engine::AudioClipPtr> audioClips;
    std::vector<engine::AudioClipPtr> musicTracks;

    std::map<std::string, engine::AudioClipPtr> clipLinks;
    /// The loops now playing, at most one per name; each has a source of its own.
    std::map<std::string, engine::Handle<engine::AudioSource>> loopSounds;
    /// Plays the effects; the source already on the service's object.
    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::AudioSource> musicChannel;
    /// The running playlist routine.
    engine::RoutineId nextTrack;

    /// True when the clip was started.
    bool PlayOneShot(const std::string& name);
    void PlayLoopSound(const std::string& name);
    /// Works whatever `audioEnabled` says; a name that is not looping is ignored.
    void StopLoopSound(const std::string& name);
    /// Switching off stops and removes every loop; switching on restarts none.
    void SetAudioOnOff(bool onOff);
    /// Switching off stops the music; switching on leaves starting it to the caller.
    void SetMusicOnOff(bool onOff);
    void StartMusic();
    void StopMusic();
    /// A developer's check bound in the scene.
    void TestSound();
    void TestSound2();

    /// Applies a saved sound mode; any value but 1, 2 and 3 changes nothing.
    void ApplySoundMode(int mode);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine PlayMusic();
    engine::AudioClipPtr FindClip(const std::string& name) const;
};
