// Sound in the object tree: clips as assets, sources as components, and the device behind them.
//
// A source keeps its own idea of what it plays (a one-shot lasts its clip's length, a loop until it
// is stopped), so the game behaves the same with or without an audio device; the device only makes
// it heard. A source stops what it plays when it is disabled or destroyed, so leaving a scene in the
// middle of a loop leaves no sound behind.
#pragma once

#include "engine/scene/World.h"
#include "platform/audio/AudioDevice.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;

struct AudioClip {
    std::string name;
    platform::ClipId id = platform::ClipId::None;
    double length = 0;  // seconds
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Owns the audio device and teaches the asset cache to read clips.
class AudioSystem final : public WorldSystem {
public:
    /// `openDevice` false gives a silent game (tests, or no device wanted).
    explicit AudioSystem(bool openDevice = true);
    ~AudioSystem() override;
    void RegisterLoader(Assets& assets);
    platform::AudioDevice& device() { return *device_; }
    bool hasOutput() const;

private:
    std::unique_ptr<platform::AudioDevice> device_;
};

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();
    void Stop();
    /// Plays `clip` once, mixed over whatever else this source plays.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    /// The main clip is playing (a loop, or a one-shot within its length).
    bool isPlaying() const;
    void SetVolume(float v);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        platform::VoiceId id = platform::VoiceId::None;
        double endsAt = 0;  // game time; infinite for loops
    };
    platform::AudioDevice* Device() const;
    void StopVoices();

    Voice main_;
    bool playing_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
