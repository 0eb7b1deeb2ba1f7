/*
 * Turns a sound description into finished samples and writes samples out as a WAV file.
 * RenderSound sizes a buffer, has LayerNotes expand each layer into timed notes, and lets
 * RenderNote add every note into one shared mix of doubles. DC removal, echoes, the loop crossfade
 * or one-shot ramps, and loudness scaling then run in that order, each on the result of the one
 * before. Randomness comes from generators seeded from the description, so the same description
 * repeats the same random draws.
 */
#include "bake/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>

#include "bake/BakeError.h"

namespace bake {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// ln(1000): an exponential falls by 60 dB over this many time constants.
constexpr double kSixtyDb = 6.907755;
// Both ramps are in seconds and apply to one-shots only: about 132 samples in and 661 out.
constexpr float kFadeIn = 0.003f;
constexpr float kFadeOut = 0.015f;

// Uniform in [-1, 1), the same on every platform (the standard distributions are not).
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and 16777215 gives just
    // under 1.
    float Next() { return static_cast<float>(engine_() >> 8) * (2.f / 16777216.f) - 1.f; }

private:
    std::mt19937 engine_;
};

// The clamp lets callers pass times beyond the ramp and get a flat 0 or 1. The slope is zero at
// both ends, so a ramp joins what surrounds it without a corner.
double Smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Band-limits the jump of a saw or square at phase 0 (dt is the phase step of one sample).
double PolyBlep(double phase, double dt) {
    // Only the sample on each side of the jump is corrected. At phase 0 this returns -1, so a saw
    // there is -1 + 1 = 0, the middle of its jump from 1 to -1.
    if (phase < dt) {
        phase /= dt;
        return phase + phase - phase * phase - 1;
    }
    if (phase > 1 - dt) {
        phase = (phase - 1) / dt;
        return phase * phase + phase + phase + 1;
    }
    return 0;
}

double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 2 * std::fabs(2 * phase - 1) - 1;
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, dt);
        case Wave::Square: {
            // The square's second jump is at phase 0.5. Moving the phase by half a cycle brings
            // that jump to 0, where PolyBlep expects it, and the minus sign accounts for its
            // falling rather than rising.
            double shifted = phase + 0.5 >= 1 ? phase - 0.5 : phase + 0.5;
            return (phase < 0.5 ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
        }
        default:
            return 0;
    }
}

bool IsNoise(Wave wave) {
    return wave == Wave::Noise || wave == Wave::Pink || wave == Wave::Brown;
}

class NoiseSource {
public:
    NoiseSource(Wave wave, uint32_t seed) : wave_(wave), random_(seed) {}
    double Next() {
        double white = random_.Next();
        if (wave_ == Wave::Pink) {
            // Three lowpasses with long, medium and short memory are summed with a little white
            // noise, which approximates pink noise's fall of 3 dB per octave.
            b0_ = 0.99765 * b0_ + white * 0.0990460;
            b1_ = 0.96300 * b1_ + white * 0.2965164;
            b2_ = 0.57000 * b2_ + white * 1.0526913;
            return (b0_ + b1_ + b2_ + white * 0.1848) * 0.2;
        }
        if (wave_ == Wave::Brown) {
            // A leaky sum of the white noise. Dividing by 1.02 keeps it within [-1, 1], as (1 +
            // 0.02) / 1.02 = 1, so it cannot drift away.
            b0_ = (b0_ + 0.02 * white) / 1.02;
            return b0_ * 3.5;
        }
        return white;
    }

private:
    Wave wave_;
    Random random_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// A biquad filter (the usual cookbook forms), transposed direct form II.
class Biquad {
public:
    // Replaces the coefficients but leaves z1_ and z2_ alone, so RenderNote can call it for every
    // sample of a sweep without restarting the filter.
    void Set(Filter::Type type, double cutoff, double q) {
        // The upper limit is 19845 Hz, which keeps the cutoff below half the sample rate, where
        // these formulas stop working.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
        double w0 = kTwoPi * cutoff / kSampleRate;
        double cosW = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case Filter::Type::Lowpass:
                b0_ = (1 - cosW) / 2, b1_ = 1 - cosW, b2_ = (1 - cosW) / 2;
                break;
            case Filter::Type::Highpass:
                b0_ = (1 + cosW) / 2, b1_ = -(1 + cosW), b2_ = (1 + cosW) / 2;
                break;
            case Filter::Type::Bandpass:
                b0_ = alpha, b1_ = 0, b2_ = -alpha;
                break;
            case Filter::Type::None:
                b0_ = a0, b1_ = 0, b2_ = 0;
                break;
        }
        // Process assumes a leading feedback coefficient of 1, so all the others are divided by a0
        // here.
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2 * cosW / a0, a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One note of a layer: when it starts (seconds of sound time), its pitch, level and gate.
struct Note {
    double time = 0;
    double frequency = 0;
    double gain = 1;
    // Seconds from the start of the note to its release; stays 0 until LayerNotes places the note.
    double gate = 0;
};

// The stretch of samples being rendered. A loop is rendered from `preroll` seconds before its start to
// `crossfade` seconds past its end; a one-shot is exactly its own length.
struct Window {
    int first = 0;   // sample index of sound time 0 within the buffer
    int length = 0;  // samples in the buffer
    // Negative within the preroll: with first = 11025, index 0 is -0.25 s.
    double Time(int index) const { return static_cast<double>(index - first) / kSampleRate; }
};

// In a loop, a steady frequency must fit a whole number of cycles into the loop.
double FitToLoop(double frequency, double loopSeconds) {
    // A rate or frequency of 0 stays 0 instead of being raised to one cycle per loop. Otherwise
    // 441.3 Hz in a 2 s loop makes 882.6 cycles, rounded to 883, which gives 441.5 Hz.
    if (frequency <= 0) {
        return frequency;
    }
    return std::max(1.0, std::round(frequency * loopSeconds)) / loopSeconds;
}

// Works in three passes: the base notes from the sequence or the single pitch, then the repeats of
// each base note, then gates and placement in the window. Copies that miss a loop's window are
// dropped here; RenderNote trims the rest to the buffer.
std::vector<Note> LayerNotes(const Layer& layer, const SoundDesc& desc, const Window& window,
                             double loopSeconds) {
    std::vector<Note> bases;
    if (layer.sequence) {
        const Sequence& sequence = *layer.sequence;
        for (int loop = 0; loop < sequence.loops; ++loop) {
            for (size_t step = 0; step < sequence.steps.size(); ++step) {
                // Steps count on through the loops: with 4 steps of 0.5 s, step 2 of loop 1 starts
                // (4 + 2) * 0.5 = 3 s after layer.at. A rest adds no note but still takes up its
                // step.
                double time = layer.at + double(loop * sequence.steps.size() + step) * sequence.step;
                for (float frequency : sequence.steps[step]) {
                    bases.push_back({time, frequency, 1, 0});
                }
            }
        }
    } else {
        bases.push_back({layer.at, layer.pitch, 1, 0});
    }

    // Seeded by the sound alone, so layers that share a repeat pattern also share its jitter.
    Random random(desc.seed * 7919u + 17u);
    std::vector<Note> notes;
    for (const Note& base : bases) {
        const Repeat& r = layer.repeat;
        double time = base.time, gap = r.every, gain = 1, pitch = 1;
        for (int i = 0; i < r.count; ++i) {
            // The first play is never moved in time. The shift goes into the stored note and not
            // into `time`, so jitter does not build up over the repeats. Numbers are drawn even
            // when a jitter amount is 0, so changing one amount leaves the other's pattern as it
            // was.
            double shift = i > 0 ? r.jitter * gap * random.Next() : 0;
            double cents = r.pitchJitter * random.Next();
            notes.push_back({time + shift, base.frequency * pitch * std::pow(2.0, cents / 1200), gain, 0});
            // With every 0.1, everyScale 0.5 and gainScale 0.8, three plays start at 0, 0.1 and
            // 0.15 s with gains 1, 0.8 and 0.64.
            time += gap;
            gap *= r.everyScale;
            gain *= r.gainScale;
            pitch *= r.pitchScale;
        }
    }

    double windowStart = window.Time(0), windowEnd = window.Time(window.length);
    std::vector<Note> placed;
    for (Note note : notes) {
        if (!layer.length) {
            if (desc.loop) {
                // Steady for the whole loop: rendered across the window, tuned to whole cycles.
                note.time = windowStart;
                // The note's own start time is dropped, so its attack begins in the preroll, ahead
                // of the loop's first sample.
                note.gate = windowEnd - windowStart;
                note.frequency = FitToLoop(note.frequency, loopSeconds);
                placed.push_back(note);
                continue;
            }
            // The gate reaches the end of the sound, so the release falls outside the buffer and
            // the closing ramp in RenderSound ends the note. A note starting after the end gets 0,
            // not a negative gate.
            note.gate = std::max(0.0, desc.duration - note.time);
        } else {
            note.gate = *layer.length;
        }
        if (!desc.loop) {
            placed.push_back(note);
            continue;
        }
        // A loop plays its notes over and over: copies a cycle before and after keep the seam full.
        double span = note.gate + layer.envelope.release;
        // Two cycles back are needed because echoes stretch the preroll beyond one loop: for a 2 s
        // loop the window then starts at -2.25 s, and a note at 1.9 s has a copy at -2.1 s. One
        // cycle ahead fills the crossfade tail.
        for (int k = -2; k <= 1; ++k) {
            Note copy = note;
            copy.time += k * loopSeconds;
            if (copy.time < windowEnd && copy.time + span > windowStart) {
                placed.push_back(copy);
            }
        }
    }
    return placed;
}

// The envelope at `t` seconds into a note, with the decay stretched by `decayScale`.
double EnvelopeLevel(const Envelope& e, double t, double gate, double decayScale) {
    double level = e.attack > 0 ? Smoothstep(t / e.attack) : 1;
    double afterHold = t - e.attack - e.hold;
    // The part above sustain decays: with sustain 0 and decay 0.5 s, the level is 0.001 half a
    // second after the hold. A decayScale of 2 makes that take one second.
    if (e.decay > 0 && afterHold > 0) {
        level *= e.sustain + (1 - e.sustain) * std::exp(-kSixtyDb * afterHold / (e.decay * decayScale));
    }
    // The release scales whatever level the earlier stages give, so it starts without a step.
    // Halfway through, the factor is 0.25.
    if (t > gate) {
        double x = (t - gate) / e.release;
        level *= x >= 1 ? 0 : (1 - x) * (1 - x);
    }
    return level;
}

// Adds one note to `mix`, which must hold window.length samples. Each sample passes through pitch,
// oscillators or noise with the envelope, tremolo, filter and gain, in that order. Phases, noise
// and filter state belong to this call, so notes do not affect each other.
void RenderNote(const Layer& layer, const Note& note, const Window& window, double loopSeconds, bool loop,
                uint32_t seed, std::vector<double>& mix) {
    int start = window.first + static_cast<int>(std::lround(note.time * kSampleRate));
    int end = start + static_cast<int>(std::ceil((note.gate + layer.envelope.release) * kSampleRate));
    // A loop's copies can start before the buffer or end after it. Only the overlap is rendered,
    // but `t` still counts from the true start, so the envelope and glide are at the right point.
    int from = std::max(start, 0), to = std::min(end, window.length);
    if (from >= to) {
        return;
    }
    double tremoloRate = loop ? FitToLoop(layer.tremolo.rate, loopSeconds) : layer.tremolo.rate;
    double vibratoRate = loop ? FitToLoop(layer.vibrato.rate, loopSeconds) : layer.vibrato.rate;
    // The ratio is taken from the layer's pitch and applied to each note's own frequency, so a
    // sequence glides in parallel: 200 to 800 Hz is a ratio of 4, and a 300 Hz note ends at 1200
    // Hz.
    double glideRatio = layer.glideTo > 0 ? layer.glideTo / layer.pitch : 1;
    // The floor of 1 ms keeps the division by glideTime valid when the gate is 0.
    double glideTime = layer.glideTime > 0 ? layer.glideTime : std::max(note.gate, 1e-3);
    double cutoffRatio = layer.filter.to > 0 ? layer.filter.to / layer.filter.freq : 1;
    bool noise = IsNoise(layer.wave);
    int voices = noise ? 1 : layer.voices;
    size_t partials = noise ? 1 : layer.partials.size();

    Random phases(seed ^ 0x9E3779B9u);
    std::vector<NoiseSource> sources;
    std::vector<double> phase(voices * partials);
    for (int v = 0; v < voices; ++v) {
        sources.emplace_back(layer.wave, seed + 101u * static_cast<uint32_t>(v));
        for (size_t p = 0; p < partials; ++p) {
            // Unison voices start apart so they do not sum to one loud transient.
            phase[v * partials + p] = voices > 1 ? 0.5 + 0.5 * phases.Next() : 0;
        }
    }
    Biquad filter;
    bool filtered = layer.filter.type != Filter::Type::None;
    if (filtered) {
        filter.Set(layer.filter.type, layer.filter.freq, layer.filter.q);
    }
    std::vector<double> levels(partials);
    std::vector<double> detune(voices, 1.0);
    for (int v = 0; v < voices && voices > 1; ++v) {
        // Spreads the voices evenly in cents around the pitch: 3 voices with detune 20 sit at -10,
        // 0 and +10. A single voice skips the loop, which would otherwise divide by voices - 1 =
        // 0.
        detune[v] = std::pow(2.0, layer.detune * (2.0 * v / (voices - 1) - 1) / 2 / 1200);
    }
    // Voices with unrelated phases add up in power, so dividing by the square root of their number
    // keeps the level about the same however many there are.
    double voiceGain = note.gain * layer.gain / std::sqrt(static_cast<double>(voices));

    for (int i = from; i < to; ++i) {
        double t = static_cast<double>(i - start) / kSampleRate;  // time into the note
        double soundTime = window.Time(i);
        double progress = std::min(t / glideTime, 1.0);
        double frequency = glideRatio == 1 ? note.frequency : note.frequency * std::pow(glideRatio, progress);
        if (layer.vibrato.depth > 0) {
            // Vibrato and tremolo run on sound time, not note time, so all notes swing together
            // and, with the rates fitted above, a loop meets itself at the same point of the
            // swing.
            frequency *=
                std::pow(2.0, layer.vibrato.depth / 1200 * std::sin(kTwoPi * vibratoRate * soundTime));
        }
        double level = EnvelopeLevel(layer.envelope, t, note.gate, 1);
        for (size_t p = 0; p < partials; ++p) {
            double scale = noise ? 1 : layer.partials[p].decayScale;
            levels[p] = scale == 1 ? level : EnvelopeLevel(layer.envelope, t, note.gate, scale);
        }
        double sample = 0;
        for (int v = 0; v < voices; ++v) {
            if (noise) {
                sample += sources[v].Next() * level;
                continue;
            }
            double voiceFrequency = frequency * detune[v];
            for (size_t p = 0; p < partials; ++p) {
                const Partial& partial = layer.partials[p];
                double f = voiceFrequency * partial.ratio;
                // Partials at 19845 Hz or more are left out, since they would come close to or
                // pass half the sample rate and fold back as false tones. This is tested per
                // sample because glide and vibrato move the frequency.
                if (f >= 0.45 * kSampleRate) {
                    continue;
                }
                double dt = f / kSampleRate;
                double& ph = phase[v * partials + p];
                sample += partial.gain * Oscillator(layer.wave, ph, dt) * levels[p];
                ph += dt;
                // Oscillator and PolyBlep need a phase in [0, 1).
                ph -= std::floor(ph);
            }
        }
        if (layer.tremolo.depth > 0) {
            // The factor moves between 1 and 1 - depth, so a depth of 0.4 dips to 0.6 and never
            // boosts.
            sample *= 1 - layer.tremolo.depth * 0.5 * (1 - std::cos(kTwoPi * tremoloRate * soundTime));
        }
        if (filtered) {
            // The sweep is even in pitch: from 4000 to 1000 Hz it passes 2000 Hz at half the gate,
            // then stays at 1000 Hz through the release.
            if (cutoffRatio != 1) {
                filter.Set(layer.filter.type,
                           layer.filter.freq * std::pow(cutoffRatio, std::min(t / note.gate, 1.0)),
                           layer.filter.q);
            }
            sample = filter.Process(sample);
        }
        mix[i] += sample * voiceGain;
    }
}

// A very low highpass, working in place. A constant input fades by 0.9995 per sample, to about 37%
// after 2000 samples (45 ms), while audible frequencies pass almost unchanged.
void RemoveDc(std::vector<double>& signal) {
    double previousIn = 0, previousOut = 0;
    for (double& x : signal) {
        double y = x - previousIn + 0.9995 * previousOut;
        previousIn = x;
        previousOut = y;
        x = y;
    }
}

void ApplyEcho(const Echo& echo, std::vector<double>& signal) {
    size_t delay = static_cast<size_t>(std::lround(echo.delay * kSampleRate));
    std::vector<double> line(delay, 0.0);
    double damp = 1 - std::exp(-kTwoPi * echo.damp / kSampleRate), low = 0;
    size_t head = 0;
    for (double& x : signal) {
        // The slot at `head` was written `delay` samples ago, so it must be read before it is
        // overwritten. The first echo comes back undamped; each further pass is lowpassed and
        // scaled by feedback.
        double delayed = line[head];
        low += damp * (delayed - low);
        line[head] = x + echo.feedback * low;
        head = (head + 1) % delay;
        x += echo.mix * delayed;
    }
}

}  // namespace

float ShortTermLoudnessDb(std::span<const float> samples, bool loop) {
    const size_t window = kSampleRate / 10, hop = kSampleRate / 100;
    if (samples.empty()) {
        return -200.f;
    }
    double loudest = 0;
    // A one-shot no longer than a window is measured once, from its start. A loop is measured from
    // starts all the way round, with windows wrapping past its end.
    size_t starts = loop ? samples.size() : samples.size() > window ? samples.size() - window + 1 : 1;
    for (size_t start = 0; start < starts; start += hop) {
        double sum = 0;
        for (size_t k = 0; k < window; ++k) {
            size_t index = start + k;
            if (index >= samples.size()) {
                if (!loop) {
                    break;
                }
                index %= samples.size();
            }
            sum += static_cast<double>(samples[index]) * samples[index];
        }
        // Divides by the full window even when a short one-shot ran out, as if silence followed:
        // 441 samples at full scale give 0.1, or -10 dB.
        loudest = std::max(loudest, sum / window);
    }
    return static_cast<float>(10 * std::log10(std::max(loudest, 1e-20)));
}

std::vector<float> RenderSound(const SoundDesc& desc) {
    const int length = static_cast<int>(std::lround(desc.duration * kSampleRate));
    // Taken from the rounded sample count rather than desc.duration, so whole cycles fit the loop
    // that is actually written.
    const double loopSeconds = static_cast<double>(length) / kSampleRate;
    double preroll = 0, crossfade = 0;
    if (desc.loop) {
        // Long enough for filters and echoes to settle into the steady state the loop repeats.
        preroll = 0.25 + (desc.echoes.empty() ? 0 : loopSeconds);
        crossfade = std::min(0.1, loopSeconds / 4);
    }
    const int first = static_cast<int>(std::lround(preroll * kSampleRate));
    const int fade = static_cast<int>(std::lround(crossfade * kSampleRate));
    // A 2 s loop without echoes has first = 11025 and fade = 4410, so the buffer holds 11025 +
    // 88200 + 4410 = 103635 samples. For a one-shot both are 0.
    Window window{first, first + length + fade};

    std::vector<double> mix(window.length, 0.0);
    for (size_t l = 0; l < desc.layers.size(); ++l) {
        const Layer& layer = desc.layers[l];
        std::vector<Note> notes = LayerNotes(layer, desc, window, loopSeconds);
        for (size_t n = 0; n < notes.size(); ++n) {
            // Differs by layer and note, so repeated noise hits do not share one waveform.
            // Unsigned overflow simply wraps.
            uint32_t seed =
                desc.seed * 1000003u + static_cast<uint32_t>(l) * 7717u + static_cast<uint32_t>(n);
            RenderNote(layer, notes[n], window, loopSeconds, desc.loop, seed, mix);
        }
    }
    // Runs over the preroll too, so its start-up is mostly over before the loop's first sample.
    // Echoes follow in series, each also repeating the ones before it.
    RemoveDc(mix);
    for (const Echo& echo : desc.echoes) {
        ApplyEcho(echo, mix);
    }

    std::vector<float> out(length);
    for (int i = 0; i < length; ++i) {
        double x = mix[first + i];
        if (i < fade) {
            // The tail past the loop's end fades out over the head, so the end runs into the start.
            double w = (i + 0.5) / fade;
            // At i = 0 and fade 4410, w is about 0.0001, so the first sample is almost mix[first +
            // length], the direct successor of the loop's last sample.
            x = w * x + (1 - w) * mix[first + length + i];
        }
        if (!desc.loop) {
            double t = static_cast<double>(i) / kSampleRate;
            double fromEnd = static_cast<double>(length - 1 - i) / kSampleRate;
            x *= Smoothstep(t / kFadeIn) * Smoothstep(fromEnd / kFadeOut);
        }
        out[i] = static_cast<float>(x);
    }

    float peak = 0;
    for (float x : out) {
        peak = std::max(peak, std::fabs(x));
    }
    // Silence, or a sound with no samples, has no level to match and would divide by zero below.
    if (peak <= 0) {
        return out;
    }
    float current = ShortTermLoudnessDb(out, desc.loop);
    // The smaller gain wins: raising -30 dB to -18 dB asks for 3.98, but a peak of 0.3 allows only
    // 2.97, so a sound with sharp peaks can end up quieter than requested.
    double gain =
        std::min(std::pow(10.0, (desc.loudnessDb - current) / 20), kPeakCeiling / static_cast<double>(peak));
    for (float& x : out) {
        x = static_cast<float>(x * gain);
    }
    return out;
}

void WriteWav(std::span<const float> samples, const std::string& path) {
    // WAV numbers are little-endian; writing byte by byte gives that order on any host.
    auto put16 = [](std::ofstream& out, uint16_t v) {
        char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        out.write(bytes, 2);
    };
    auto put32 = [&](std::ofstream& out, uint32_t v) {
        put16(out, static_cast<uint16_t>(v & 0xFFFF));
        put16(out, static_cast<uint16_t>(v >> 16));
    };
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw BakeError(path, "cannot be written");
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts all that follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header,
    // then the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float x : samples) {
        // Scaling by 32767 keeps both signs symmetric, and the clamp stops larger values from
        // wrapping round in 16 bits.
        put16(out,
              static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767.f))));
    }
    if (!out) {
        throw BakeError(path, "cannot be written");
    }
}

}  // namespace bake
