// Reading sound descriptions. Every field is checked, so a misspelt one is an error rather than a
// silently ignored setting.
#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "bake/BakeError.h"
#include "bake/Synth.h"

namespace bake {
namespace {

using nlohmann::json;

// Reads one JSON object field by field, remembering which it has seen so that leftovers can be named.
class Fields {
public:
    // `where` names the place inside the file and is put before each reason. Anything but a JSON
    // object is refused at once, so the other methods can look fields up by name.
    Fields(const json& object, std::string where, const std::string& file)
        : object_(object), where_(std::move(where)), file_(file) {
        if (!object.is_object()) {
            Fail("must be an object");
        }
    }

    bool Has(const char* name) {
        // Marked even when the field is absent. That is harmless, because Finish only looks at
        // fields the object really has, and it means asking for a field is enough to make it
        // known.
        seen_.insert(name);
        return object_.contains(name);
    }

    float Number(const char* name, float fallback, float min, float max) {
        if (!Has(name)) {
            // The fallback is not checked against the range, so a caller may pass one outside it
            // to tell an absent field from a given one, as ParseFilter does with 0 for 'to'.
            return fallback;
        }
        const json& value = object_.at(name);
        if (!value.is_number()) {
            Fail(fmt::format("'{}' must be a number", name));
        }
        float number = value.get<float>();
        // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
        // as well.
        if (!(number >= min && number <= max)) {
            Fail(fmt::format("'{}' is {}, outside {} .. {}", name, number, min, max));
        }
        return number;
    }

    // A frequency in Hz or a note name.
    float Pitch(const char* name, float fallback) {
        if (!Has(name)) {
            return fallback;
        }
        const json& value = object_.at(name);
        if (value.is_string()) {
            auto frequency = NoteFrequency(value.get<std::string>());
            if (!frequency) {
                Fail(fmt::format("'{}' is not a note name", value.get<std::string>()));
            }
            return *frequency;
        }
        // Number looks the field up again and refuses any type other than a number.
        return Number(name, fallback, 1.f, 20000.f);
    }

    // Does not mark the field as seen, and at() throws json's own exception when it is missing.
    // Call Has first, as all the parsers here do.
    const json& Object(const char* name) { return object_.at(name); }

    // Always throws. Callers count on this and go on to use the value they just checked, without a
    // return of their own.
    void Fail(const std::string& reason) const {
        throw BakeError(file_, where_.empty() ? reason : where_ + ": " + reason);
    }

    // Called once everything known was read: anything left is a misspelling or an unsupported field.
    void Finish() const {
        // Must run after the last read, as a field read later would still be reported as unknown.
        // Nested objects are checked by their own Fields: 'atack' in an envelope is caught by the
        // envelope's Finish, and the layer's only sees 'envelope'.
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.contains(key)) {
                Fail(fmt::format("unknown field '{}'", key));
            }
        }
    }

    const std::string& where() const { return where_; }

private:
    // The object and the file name are held by reference, so both must outlive this reader;
    // `where_` is a copy because callers build it on the spot.
    const json& object_;
    std::string where_;
    const std::string& file_;
    std::set<std::string> seen_;
};

// Takes the layer's own reader so that an unknown name is reported with that layer's place. Names
// must match exactly, including case.
Wave ParseWave(const std::string& name, Fields& fields) {
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"noise", Wave::Noise}, {"pink", Wave::Pink},         {"brown", Wave::Brown}};
    for (const auto& [waveName, wave] : kWaves) {
        if (name == waveName) {
            return wave;
        }
    }
    fields.Fail(fmt::format("unknown wave '{}' (sine, triangle, square, saw, noise, pink or brown)", name));
    return Wave::Sine;
}

Envelope ParseEnvelope(const json& object, const std::string& where, const std::string& file) {
    Fields f(object, where + " envelope", file);
    // Absent fields keep the defaults that Envelope itself sets, since each current value is
    // passed as its own fallback.
    Envelope e;
    e.attack = f.Number("attack", e.attack, 0.f, 60.f);
    e.hold = f.Number("hold", e.hold, 0.f, 60.f);
    e.decay = f.Number("decay", e.decay, 0.f, 60.f);
    // Depends on decay, which must therefore be read first. With decay 0.3 and no sustain given,
    // the level defaults to 0, so the sound dies away; without a decay it defaults to 1 and holds.
    e.sustain = f.Number("sustain", e.decay > 0 ? 0.f : 1.f, 0.f, 1.f);
    // A release shorter than 2 ms would click.
    e.release = f.Number("release", e.release, 0.002f, 60.f);
    f.Finish();
    return e;
}

Filter ParseFilter(const json& object, const std::string& where, const std::string& file) {
    Fields f(object, where + " filter", file);
    Filter filter;
    // Object is only reached once Has has confirmed the field, and get only once it is known to be
    // text, so a number here ends in the error below rather than a json exception.
    std::string type =
        f.Has("type") && f.Object("type").is_string() ? f.Object("type").get<std::string>() : "";
    if (type == "lowpass") {
        filter.type = Filter::Type::Lowpass;
    } else if (type == "highpass") {
        filter.type = Filter::Type::Highpass;
    } else if (type == "bandpass") {
        filter.type = Filter::Type::Bandpass;
    } else {
        f.Fail("'type' must be lowpass, highpass or bandpass");
    }
    filter.freq = f.Number("freq", filter.freq, 10.f, 20000.f);
    filter.q = f.Number("q", filter.q, 0.1f, 30.f);
    // An absent 'to' stays 0, which no given value can be, as the least allowed is 10.
    filter.to = f.Number("to", 0.f, 10.f, 20000.f);
    f.Finish();
    return filter;
}

// Shared by vibrato and tremolo, which differ only in the greatest depth: 1200 for the first, 1
// for the second. The caller has already added the name to `where`.
Modulation ParseModulation(const json& object, const std::string& where, const std::string& file,
                           float maxDepth) {
    Fields f(object, where, file);
    Modulation m;
    m.rate = f.Number("rate", 0.f, 0.f, 100.f);
    m.depth = f.Number("depth", 0.f, 0.f, maxDepth);
    f.Finish();
    return m;
}

Repeat ParseRepeat(const json& object, const std::string& where, const std::string& file) {
    Fields f(object, where + " repeat", file);
    Repeat r;
    // Fractions are cut off after the range check, so 2.9 repeats twice.
    r.count = static_cast<int>(f.Number("count", 1.f, 1.f, 1000.f));
    r.every = f.Number("every", r.every, 0.001f, 60.f);
    r.everyScale = f.Number("everyScale", 1.f, 0.1f, 10.f);
    r.gainScale = f.Number("gainScale", 1.f, 0.f, 10.f);
    r.pitchScale = f.Number("pitchScale", 1.f, 0.1f, 10.f);
    r.jitter = f.Number("jitter", 0.f, 0.f, 1.f);
    r.pitchJitter = f.Number("pitchJitter", 0.f, 0.f, 1200.f);
    f.Finish();
    return r;
}

Sequence ParseSequence(const json& object, const std::string& where, const std::string& file) {
    Fields f(object, where + " sequence", file);
    Sequence s;
    s.step = f.Number("step", 1.f, 0.01f, 60.f);
    s.loops = static_cast<int>(f.Number("loops", 1.f, 1.f, 1000.f));
    if (!f.Has("steps") || !f.Object("steps").is_array()) {
        f.Fail(R"('steps' must be a list of chords such as "C3 E3 G3" ("." for a rest))");
    }
    for (const json& step : f.Object("steps")) {
        if (!step.is_string()) {
            f.Fail("every step must be a text of note names");
        }
        // One step is one chord: "C3 E3 G3" gives three frequencies. A "." adds none, but the
        // empty chord is still stored, so the rest keeps its place in the sequence.
        std::vector<float> chord;
        std::string text = step.get<std::string>();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            std::string note = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Two spaces in a row yield an empty piece, which is skipped rather than refused as a
            // note.
            if (!note.empty() && note != ".") {
                auto frequency = NoteFrequency(note);
                if (!frequency) {
                    f.Fail(fmt::format("'{}' is not a note name", note));
                }
                chord.push_back(*frequency);
            }
            // Needed before the step below: npos + 1 wraps round to 0 and would start the text
            // again without end.
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        s.steps.push_back(std::move(chord));
    }
    f.Finish();
    return s;
}

Layer ParseLayer(const json& object, const std::string& where, const std::string& file) {
    Fields f(object, where, file);
    Layer layer;
    if (!f.Has("wave") || !f.Object("wave").is_string()) {
        f.Fail("'wave' must name the wave");
    }
    layer.wave = ParseWave(f.Object("wave").get<std::string>(), f);
    // Read before the glide, whose target falls back to this pitch; a glide without 'to' therefore
    // stays level.
    layer.pitch = f.Pitch("pitch", layer.pitch);
    if (f.Has("glide")) {
        // A reader of its own, so a misspelt field inside is named as belonging to the glide.
        Fields g(f.Object("glide"), where + " glide", file);
        layer.glideTo = g.Pitch("to", layer.pitch);
        layer.glideTime = g.Number("time", 0.f, 0.f, 60.f);
        g.Finish();
    }
    if (f.Has("partials")) {
        const json& list = f.Object("partials");
        if (!list.is_array() || list.empty()) {
            f.Fail("'partials' must be a list of [ratio, gain] or [ratio, gain, decay scale]");
        }
        // A given list replaces the partials a Layer starts with instead of adding to them.
        layer.partials.clear();
        for (const json& entry : list) {
            // The order matters: the entry's type and size are settled before its elements are
            // looked at, and the third only if there is one.
            if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 || !entry[0].is_number() ||
                !entry[1].is_number() || (entry.size() == 3 && !entry[2].is_number())) {
                f.Fail("each partial must be [ratio, gain] or [ratio, gain, decay scale]");
            }
            layer.partials.push_back({entry[0].get<float>(), entry[1].get<float>(),
                                      entry.size() == 3 ? entry[2].get<float>() : 1.f});
            // Checked after storing, which does no harm because Fail throws and the half-read
            // layer is discarded.
            if (layer.partials.back().ratio <= 0 || layer.partials.back().decayScale <= 0) {
                f.Fail("a partial's ratio and decay scale must be positive");
            }
        }
    }
    layer.voices = static_cast<int>(f.Number("voices", 1.f, 1.f, 16.f));
    layer.detune = f.Number("detune", 0.f, 0.f, 1200.f);
    if (f.Has("vibrato")) {
        layer.vibrato = ParseModulation(f.Object("vibrato"), where + " vibrato", file, 1200.f);
    }
    if (f.Has("tremolo")) {
        layer.tremolo = ParseModulation(f.Object("tremolo"), where + " tremolo", file, 1.f);
    }
    layer.at = f.Number("at", 0.f, 0.f, 600.f);
    // Assigned only when given, so a layer without a length keeps the state Layer starts with. The
    // optional blocks below work the same way.
    if (f.Has("length")) {
        layer.length = f.Number("length", 0.f, 0.001f, 600.f);
    }
    layer.gain = f.Number("gain", 1.f, 0.f, 16.f);
    if (f.Has("envelope")) {
        layer.envelope = ParseEnvelope(f.Object("envelope"), where, file);
    }
    if (f.Has("filter")) {
        layer.filter = ParseFilter(f.Object("filter"), where, file);
    }
    if (f.Has("repeat")) {
        layer.repeat = ParseRepeat(f.Object("repeat"), where, file);
    }
    if (f.Has("sequence")) {
        layer.sequence = ParseSequence(f.Object("sequence"), where, file);
    }
    f.Finish();
    return layer;
}

}  // namespace

// Accepts a capital A to G, an optional # or b, an optional minus and exactly one digit; anything
// else gives nullopt and leaves the error message to the caller.
std::optional<float> NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitones[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        // May drop below 0, which moves the note into the octave beneath: Cb4 becomes 59, the same
        // as B3.
        --semitone, ++i;
    }
    bool negative = i < name.size() && name[i] == '-';
    i += negative;
    // The length is compared first, so for "A#", where the octave is missing, name[i] is not read
    // past the end. It also refuses longer octaves such as "C10".
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        return std::nullopt;
    }
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    // MIDI numbering, with 12 per octave and C-1 at 0: C4 is 12 * 5 + 0 = 60, and A4 is 12 * 5 + 9
    // = 69.
    int midi = 12 * (octave + 1) + semitone;
    // A4, number 69, is 440 Hz and every 12 numbers double it, so C4 at 60 gives about 261.6 Hz.
    return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

// Reads the outermost object and hands each nested one to its own parser, down to the envelopes,
// filters and sequences within layers. The first problem throws, so a caller gets either a fully
// checked description or none at all.
SoundDesc ParseSound(const json& object, const std::string& file) {
    Fields f(object, "", file);
    SoundDesc desc;
    if (!f.Has("duration")) {
        f.Fail("'duration' (seconds) is missing");
    }
    // The fallback is never used, because a missing duration has already failed above.
    desc.duration = f.Number("duration", 0.f, 0.01f, 600.f);
    if (f.Has("loop")) {
        if (!f.Object("loop").is_boolean()) {
            f.Fail("'loop' must be true or false");
        }
        desc.loop = f.Object("loop").get<bool>();
    }
    desc.loudnessDb = f.Number("loudness", kDefaultLoudnessDb, -60.f, -3.f);
    desc.seed = static_cast<uint32_t>(f.Number("seed", 1.f, 0.f, 1e9f));
    if (f.Has("echo")) {
        const json& echoes = f.Object("echo");
        // Appends to desc.echoes, so that a single object and a list of them take the same path
        // and the list's order is kept.
        auto parseEcho = [&](const json& object) {
            Fields e(object, "echo", file);
            Echo echo;
            echo.delay = e.Number("delay", echo.delay, 0.01f, 5.f);
            echo.feedback = e.Number("feedback", echo.feedback, 0.f, 0.95f);
            echo.mix = e.Number("mix", echo.mix, 0.f, 1.f);
            echo.damp = e.Number("damp", echo.damp, 100.f, 20000.f);
            e.Finish();
            desc.echoes.push_back(echo);
        };
        if (echoes.is_array()) {
            for (const json& echo : echoes) {
                parseEcho(echo);
            }
        } else {
            parseEcho(echoes);
        }
    }
    if (!f.Has("layers") || !f.Object("layers").is_array() || f.Object("layers").empty()) {
        f.Fail("'layers' must be a non-empty list");
    }
    const json& layers = f.Object("layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        // Messages count layers from 1: the entry at index 0 is reported as "layer 1".
        desc.layers.push_back(ParseLayer(layers[i], fmt::format("layer {}", i + 1), file));
    }
    f.Finish();
    return desc;
}

SoundDesc ParseSoundText(const std::string& text, const std::string& file) {
    json object;
    try {
        object = json::parse(text);
    } catch (const json::parse_error& error) {
        // The exception gives the error's position as a count of characters read, so the line is
        // one more than the newlines among them. The check against the text's size covers input
        // that ends too soon, where the position lies past the end.
        int line = 1;
        for (size_t i = 0; i < error.byte && i < text.size(); ++i) {
            line += text[i] == '\n';
        }
        std::string reason = error.what();
        // The library's message opens with its own identifier in square brackets; skipping the
        // bracket and the space after it leaves just the explanation.
        throw BakeError(file, line, "JSON: " + reason.substr(reason.find(']') + 2));
    }
    return ParseSound(object, file);
}

}  // namespace bake
