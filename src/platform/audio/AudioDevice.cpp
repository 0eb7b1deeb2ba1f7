/*
 * Plays clips through SDL_mixer and hands out voice ids that go stale once a sound ends. LoadClip
 * fills a list that only grows, and Play claims a mixer channel for a clip from it. The table
 * channelVoice links the two threads: Play writes the new id into it, and OnChannelFinished puts 0
 * back when the channel ends. Stop and SetVolume first compare their id with the table, so an old
 * id does nothing. When no output could be opened, clips still get ids and lengths, but Play
 * returns None.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "platform/audio/ClipFile.h"

namespace platform {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;
// Room for 256 channel numbers in the low bits of a voice id; kMaxChannels must not exceed that.
constexpr int kChannelBits = 8;

// The voice now owning each mixer channel, 0 for a free one. The main thread claims a free channel
// before starting it; the mixer thread frees it when the channel ends. A channel whose entry is 0 is
// therefore idle in the mixer too, and an id is never reused, so a stale id cannot reach a new voice.
std::array<std::atomic<std::uint64_t>, kMaxChannels> channelVoice{};
std::atomic<bool> deviceAlive{false};

void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < kMaxChannels) {
        channelVoice[channel].store(0);
    }
}

int ChannelOf(VoiceId voice) {
    return static_cast<int>(static_cast<std::uint64_t>(voice) & ((1u << kChannelBits) - 1));
}

// Out-of-range volumes are clamped first. SDL_mixer's full volume is 128, so 0.5 becomes 64.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioDevice::AudioDevice() : AudioDevice(Options{}) {}

AudioDevice::AudioDevice(const Options& options) {
    // exchange returns the old value, so a second device throws and leaves the first one's claim
    // in place.
    if (deviceAlive.exchange(true)) {
        throw std::logic_error("only one audio device may exist at a time");
    }
    if (!options.open) {
        spdlog::debug("audio: kept closed; sound is off");
        return;
    }
    output = Open(options);
}

bool AudioDevice::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("audio: no sound system ({}); the game goes on silent", SDL_GetError());
        return false;
    }
    // Noted before the mixer is opened, so the destructor shuts the subsystem down even if that
    // step fails.
    subsystem = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(options.frequency, MIX_DEFAULT_FORMAT, 2, options.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        spdlog::warn("audio: no output device ({}); the game goes on silent", Mix_GetError());
        Mix_Quit();
        return false;
    }
    // The table is global and outlives a device, so each opening starts with every channel free.
    for (auto& entry : channelVoice) {
        entry.store(0);
    }
    channels = Mix_AllocateChannels(kFirstChannels);
    Mix_ChannelFinished(&OnChannelFinished);
    return true;
}

AudioDevice::~AudioDevice() {
    if (output) {
        // Order matters: channels are halted before their chunks are freed, as the mixer would
        // otherwise read freed memory, and chunks are freed before the mixer closes.
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        for (Clip& clip : clips) {
            Mix_FreeChunk(clip.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    deviceAlive.store(false);
}

ClipId AudioDevice::LoadClip(const std::filesystem::path& path) {
    // Normalising makes "a/./b.wav" and "a/b.wav" share one clip. Failed loads are not remembered,
    // so a later call tries the file again.
    std::string key = path.lexically_normal().string();
    if (auto known = byPath.find(key); known != byPath.end()) {
        return known->second;
    }
    Clip clip;
    if (output) {
        clip.chunk = Mix_LoadWAV(key.c_str());
        if (clip.chunk == nullptr) {
            spdlog::warn("audio: cannot load {}: {}", key, Mix_GetError());
            return ClipId::None;
        }
        int frequency = 0, channelCount = 0;
        Uint16 format = 0;
        // The mixer converts a loaded clip to the device's format, and the device may have picked
        // another rate than the one asked for, so the length follows the actual format. In 16-bit
        // stereo a frame takes 4 bytes: 176400 bytes are 44100 frames, or 1 second at 44100 Hz.
        Mix_QuerySpec(&frequency, &format, &channelCount);
        int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channelCount;
        const auto wholeFrames = clip.chunk->alen / Uint32(frameBytes);
        clip.seconds = static_cast<double>(wholeFrames) / frequency;
    } else {
        std::optional<double> seconds = ReadClipSeconds(path);
        if (!seconds) {
            spdlog::warn("audio: cannot read {}", key);
            return ClipId::None;
        }
        clip.seconds = *seconds;
    }
    clips.push_back(clip);
    // Ids are the list position plus one, which leaves 0 for None; Find subtracts it again.
    auto id = static_cast<ClipId>(clips.size());
    byPath.emplace(std::move(key), id);
    return id;
}

const AudioDevice::Clip* AudioDevice::Find(ClipId clip) const {
    auto index = static_cast<std::size_t>(clip);
    return index >= 1 && index <= clips.size() ? &clips[index - 1] : nullptr;
}

double AudioDevice::ClipSeconds(ClipId clip) const {
    const Clip* found = Find(clip);
    return found ? found->seconds : 0;
}

int AudioDevice::FreeChannel() {
    for (int channel = 0; channel < channels; ++channel) {
        if (channelVoice[channel].load() == 0) {
            return channel;
        }
    }
    if (channels >= kMaxChannels) {
        return -1;
    }
    // With all 16 channels busy the pool grows to 32 and channel 16, the first new one, is
    // returned; the next growth reaches the limit of 64.
    int first = channels;
    channels = Mix_AllocateChannels(std::min(channels * 2, kMaxChannels));
    return first < channels ? first : -1;
}

VoiceId AudioDevice::Play(ClipId clip, bool loop, float volume) {
    const Clip* found = Find(clip);
    if (!output || found == nullptr) {
        return VoiceId::None;
    }
    int channel = FreeChannel();
    if (channel < 0) {
        spdlog::warn("audio: all {} voices busy; a sound is dropped", kMaxChannels);
        return VoiceId::None;
    }
    // Serial 3 on channel 5 gives 3 * 256 + 5 = 773, from which ChannelOf gets 5 back. Serials
    // start at 1, so no id equals None.
    std::uint64_t id = (++lastSerial << kChannelBits) | static_cast<std::uint64_t>(channel);
    // Must precede the start: a very short clip could otherwise end first, and the late store
    // would mark an idle channel as busy for good.
    channelVoice[channel].store(id);
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, found->chunk, loop ? -1 : 0) < 0) {
        spdlog::warn("audio: cannot play a clip: {}", Mix_GetError());
        std::uint64_t expected = id;
        // Frees the channel only if it still holds this id.
        channelVoice[channel].compare_exchange_strong(expected, 0);
        return VoiceId::None;
    }
    return static_cast<VoiceId>(id);
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    // The low bits can hold up to 255, so the channel is checked against the table's size before
    // the lookup.
    return output && voice != VoiceId::None && channel < kMaxChannels &&
           channelVoice[channel].load() == static_cast<std::uint64_t>(voice);
}

void AudioDevice::Stop(VoiceId voice) {
    // Only this thread starts voices, so the channel still belongs to this voice or is idle.
    if (IsPlaying(voice)) {
        Mix_HaltChannel(ChannelOf(voice));
    }
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    if (IsPlaying(voice)) {
        Mix_Volume(ChannelOf(voice), MixVolume(volume));
    }
}

void AudioDevice::StopAll() {
    if (output) {
        Mix_HaltChannel(-1);
    }
}

}  // namespace platform
