// The sound output: loads clips once and plays them on voices that mix together. When the machine has
// no audio device the same calls succeed silently, so the game and its tests run anywhere; clip lengths
// are still known, read from the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform {

enum class ClipId : std::uint32_t { None = 0 };
enum class VoiceId : std::uint64_t { None = 0 };

/// One per process (the mixer underneath is global), owned by the application. Every method is for
/// the main thread; the mixer's own thread only reports finished voices.
class AudioDevice {
public:
    struct Options {
        /// False keeps the device closed on purpose, as for a headless test run.
        bool open = true;
        int frequency = 44100;
        int bufferFrames = 1024;
    };

    AudioDevice();
    explicit AudioDevice(const Options& options);
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// False when sound is off: no device, none allowed, or Options::open false.
    bool HasOutput() const { return output; }

    /// Loads a WAV or Ogg Vorbis file, once per path. Returns None, with a warning, when the file is
    /// missing or cannot be decoded.
    ClipId LoadClip(const std::filesystem::path& path);
    /// Playing time of a loaded clip in seconds; 0 for None.
    double ClipSeconds(ClipId clip) const;

    /// Starts a clip on a voice of its own. A looping voice repeats the clip sample for sample with no
    /// gap until stopped. Volume is 0..1. Returns None when silent or when the clip is unknown.
    VoiceId Play(ClipId clip, bool loop = false, float volume = 1);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    /// True from Play until the voice ends or is stopped. Ids are never reused.
    bool IsPlaying(VoiceId voice) const;
    void StopAll();

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        double seconds = 0;
    };

    bool Open(const Options& options);
    const Clip* Find(ClipId clip) const;
    int FreeChannel();

    bool output = false;
    bool subsystem = false;
    int channels = 0;
    std::uint64_t lastSerial = 0;
    std::vector<Clip> clips;
    std::unordered_map<std::string, ClipId> byPath;
};

}  // namespace platform
