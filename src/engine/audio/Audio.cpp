/*
 * Plays clips through the device while tracking every voice in game time. The loader gives each
 * clip its device id and length; a source passes that id to the device and keeps the returned
 * voice beside the time it will end. Whether something is playing is then worked out from the
 * world's clock, and where no device is found the same bookkeeping runs with empty voice ids.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/Assets.h"
#include "platform/audio/AudioDevice.h"

#include <limits>

namespace engine {

AudioSystem::AudioSystem(bool openDevice) {
    platform::AudioDevice::Options options;
    options.open = openDevice;
    device_ = std::make_unique<platform::AudioDevice>(options);
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::hasOutput() const {
    return device_->HasOutput();
}

void AudioSystem::RegisterLoader(Assets& assets) {
    // The lambda keeps this and uses device_ on each load, so the system must still exist whenever
    // a clip is loaded.
    assets.RegisterLoader<AudioClip>({".wav", ".ogg"}, [this](const std::filesystem::path& file) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = file.stem().string();
        clip->id = device_->LoadClip(file);
        clip->length = device_->ClipSeconds(clip->id);
        return clip;
    });
}

platform::AudioDevice* AudioSource::Device() const {
    auto* system = World().GetSystem<AudioSystem>();
    return system ? &system->device() : nullptr;
}

void AudioSource::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    auto* device = Device();
    // main_ holds a single id, so the old voice is stopped before it is overwritten; otherwise a
    // loop would sound on with nothing left to stop it by.
    if (device && main_.id != platform::VoiceId::None) {
        device->Stop(main_.id);
    }
    main_.id = device ? device->Play(clip->id, loop, volume) : platform::VoiceId::None;
    // A 2.5 s clip begun at time 10 ends at 12.5.
    main_.endsAt = loop ? std::numeric_limits<double>::infinity() : World().time().time + clip->length;
    playing_ = true;
}

void AudioSource::Stop() {
    if (auto* device = Device(); device && main_.id != platform::VoiceId::None) {
        device->Stop(main_.id);
    }
    main_ = {};
    playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        return;
    }
    auto* device = Device();
    double now = World().time().time;
    // Ended one-shots are dropped here, which keeps the list from growing with each sound played.
    std::erase_if(oneShots_, [now](const Voice& v) { return v.endsAt <= now; });
    oneShots_.push_back(
        {device ? device->Play(oneShot->id, false, volume * volumeScale) : platform::VoiceId::None,
         now + oneShot->length});
}

bool AudioSource::isPlaying() const {
    // playing_ stays true after a clip runs out; the time comparison is what ends it.
    return playing_ && World().time().time < main_.endsAt;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (auto* device = Device(); device && main_.id != platform::VoiceId::None) {
        device->SetVolume(main_.id, v);
    }
}

// Unlike Stop, this also ends the one-shots. The bookkeeping is reset even without a device, and a
// second call finds nothing left to stop.
void AudioSource::StopVoices() {
    if (auto* device = Device()) {
        if (main_.id != platform::VoiceId::None) {
            device->Stop(main_.id);
        }
        for (auto& v : oneShots_) {
            if (v.id != platform::VoiceId::None) {
                device->Stop(v.id);
            }
        }
    }
    main_ = {};
    playing_ = false;
    oneShots_.clear();
}

void AudioSource::OnDisable() {
    StopVoices();
}
void AudioSource::OnDestroy() {
    StopVoices();
}

}  // namespace engine
