// The sound synthesiser: every sound of the game is a small JSON description rendered by the bake.
//
// A description is a list of layers mixed together. A layer is a voice (an oscillator with optional
// partials and unison, or a noise) shaped by an envelope, a filter, a pitch glide, vibrato and tremolo,
// and played once, as a repeated pattern, or as a sequence of notes and chords. The mix is rendered at
// 44.1 kHz mono, freed of DC, given an optional echo, and then finished one of two ways:
//  - a one-shot gets short ramps at its start and end, so it starts and stops without a click;
//  - a loop is rendered past both of its ends and its tail crossfaded over its head, so its last sample
//    runs straight into its first. Steady tones and modulations are tuned to whole cycles per loop.
// Finally every sound is scaled to the same loudness (its loudest 100 ms) under a common peak ceiling.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bake {

constexpr int kSampleRate = 44100;
/// No sample of a rendered sound goes above this (-1 dBFS), so nothing clips on playback.
constexpr float kPeakCeiling = 0.891f;
/// The loudness every sound is matched to unless its description asks for another.
constexpr float kDefaultLoudnessDb = -18.f;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Brown };

/// Attack (smooth rise), hold, exponential decay towards sustain, and release after the gate.
/// `decay` is the time to fall by 60 dB; 0 means no decay.
struct Envelope {
    float attack = 0.002f;
    float hold = 0;
    float decay = 0;
    float sustain = 0;
    float release = 0.01f;
};

struct Filter {
    enum class Type { None, Lowpass, Highpass, Bandpass };
    Type type = Type::None;
    float freq = 1000;
    float q = 0.707f;
    float to = 0;  // cutoff reached at the end of the gate (exponential sweep); 0: fixed
};

/// An extra sine (or wave) at `ratio` times the pitch; `decayScale` stretches the envelope's decay.
struct Partial {
    float ratio = 1;
    float gain = 1;
    float decayScale = 1;
};

/// Plays each note `count` times, `every` seconds apart; each repeat scales the gap, gain and pitch.
/// `jitter` moves each repeat by up to that share of its gap, `pitchJitter` by up to that many cents.
struct Repeat {
    int count = 1;
    float every = 0.1f;
    float everyScale = 1;
    float gainScale = 1;
    float pitchScale = 1;
    float jitter = 0;
    float pitchJitter = 0;
};

struct Modulation {
    float rate = 0;   // Hz
    float depth = 0;  // cents for vibrato, share of the level for tremolo
};

/// Steps of `step` seconds, each a chord of frequencies (empty: a rest), played `loops` times.
struct Sequence {
    float step = 1;
    std::vector<std::vector<float>> steps;
    int loops = 1;
};

struct Layer {
    Wave wave = Wave::Sine;
    float pitch = 440;
    float glideTo = 0;    // pitch reached after `glideTime` (exponential); 0: no glide
    float glideTime = 0;  // 0: the whole gate
    std::vector<Partial> partials{Partial{}};
    int voices = 1;
    float detune = 0;  // cents between the outermost unison voices
    Modulation vibrato;
    Modulation tremolo;
    float at = 0;
    std::optional<float> length;  // gate; none: to the end of the sound (in a loop: all of it, steadily)
    float gain = 1;
    Envelope envelope;
    Filter filter;
    Repeat repeat;
    std::optional<Sequence> sequence;
};

struct Echo {
    float delay = 0.3f;
    float feedback = 0.3f;
    float mix = 0.25f;
    float damp = 5000;  // cutoff of the lowpass in the feedback path
};

struct SoundDesc {
    float duration = 0;
    bool loop = false;
    float loudnessDb = kDefaultLoudnessDb;
    uint32_t seed = 1;
    std::vector<Echo> echoes;
    std::vector<Layer> layers;
};

/// Reads a description; unknown fields and bad values throw BakeError naming `file` and the layer.
SoundDesc ParseSound(const nlohmann::json& object, const std::string& file);
/// Parses JSON text first; a syntax error names the line.
SoundDesc ParseSoundText(const std::string& text, const std::string& file);

/// Frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb2"; nothing when it is not one.
std::optional<float> NoteFrequency(std::string_view name);

/// Renders the sound: round(duration * 44100) samples in [-kPeakCeiling, kPeakCeiling].
std::vector<float> RenderSound(const SoundDesc& desc);

/// The loudness the bake matches: RMS of the loudest 100 ms window, in dBFS. A loop's windows wrap.
float ShortTermLoudnessDb(std::span<const float> samples, bool loop);

/// Writes 16-bit mono PCM WAV at 44.1 kHz.
void WriteWav(std::span<const float> samples, const std::string& path);

}  // namespace bake
