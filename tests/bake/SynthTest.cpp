#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "bake/BakeError.h"
#include "bake/Synth.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

std::vector<float> Render(const std::string& json) {
    return RenderSound(ParseSoundText(json, "test.json"));
}

float MaxStep(const std::vector<float>& x, int order) {
    float most = 0;
    for (size_t i = 2; i < x.size(); ++i) {
        float step = order == 1 ? x[i] - x[i - 1] : x[i] - 2 * x[i - 1] + x[i - 2];
        most = std::max(most, std::fabs(step));
    }
    return most;
}

// How the end of a loop runs into its start, against the steepest change inside it. A loop that joins
// without a seam changes no faster across the join than anywhere else.
void ExpectSeamless(const std::vector<float>& x, const std::string& name) {
    ASSERT_GT(x.size(), 3u);
    const size_t n = x.size();
    EXPECT_LE(std::fabs(x[0] - x[n - 1]), MaxStep(x, 1) * 1.05f) << name;
    EXPECT_LE(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), MaxStep(x, 2) * 1.05f) << name;
    EXPECT_LE(std::fabs(x[1] - 2 * x[0] + x[n - 1]), MaxStep(x, 2) * 1.05f) << name;
}

TEST(Synth, LoopsJoinWithoutASeam) {
    // 437 Hz does not fit a whole number of cycles into 0.3 s, the tremolo does not either, the filtered
    // noise never repeats, and the taps run over the loop's end: each alone would click at the join.
    auto x = Render(R"({"duration": 0.3, "loop": true, "layers": [
        {"wave": "sine", "pitch": 437, "tremolo": {"rate": 3.3, "depth": 0.5}},
        {"wave": "pink", "gain": 0.3, "filter": {"type": "lowpass", "freq": 600}},
        {"wave": "sine", "pitch": 1200, "at": 0.27, "length": 0.06, "gain": 0.5,
         "envelope": {"attack": 0.005, "release": 0.02}}]})");
    ASSERT_EQ(x.size(), 13230u);
    ExpectSeamless(x, "fixture");
    // The last tap started before the end and carries on from the start.
    EXPECT_GT(std::fabs(*std::max_element(x.begin(), x.begin() + 400,
                                          [](float a, float b) { return std::fabs(a) < std::fabs(b); })),
              0.2f);
}

TEST(Synth, OneShotsStartAndEndSilent) {
    // A square wave at full level from its first sample: without the ramps it would start with a click.
    auto x = Render(R"({"duration": 0.2, "layers": [
        {"wave": "square", "pitch": 220, "envelope": {"attack": 0}}]})");
    EXPECT_EQ(x.front(), 0.f);
    EXPECT_LT(std::fabs(x.back()), 1e-4f);
    EXPECT_LT(std::fabs(x[20]), 0.1f);  // still ramping up half a millisecond in
}

TEST(Synth, LevelsAreMatchedUnderTheCeiling) {
    // Very different raw levels come out at one loudness; a transient that would pass the ceiling at
    // that loudness is held at the ceiling instead.
    auto quiet = Render(R"({"duration": 0.5, "layers": [{"wave": "sine", "pitch": 300, "gain": 0.01}]})");
    auto loud = Render(R"({"duration": 0.5, "layers": [{"wave": "saw", "pitch": 300, "gain": 9}]})");
    auto tick = Render(R"({"duration": 0.3, "layers": [{"wave": "noise", "length": 0.002}]})");
    EXPECT_NEAR(ShortTermLoudnessDb(quiet, false), kDefaultLoudnessDb, 0.05);
    EXPECT_NEAR(ShortTermLoudnessDb(loud, false), kDefaultLoudnessDb, 0.05);
    float tickPeak = 0;
    for (float s : tick) {
        tickPeak = std::max(tickPeak, std::fabs(s));
    }
    EXPECT_NEAR(tickPeak, kPeakCeiling, 1e-4);
    EXPECT_LT(ShortTermLoudnessDb(tick, false), kDefaultLoudnessDb);
}

TEST(Synth, NoteNames) {
    EXPECT_FLOAT_EQ(*NoteFrequency("A4"), 440.f);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.626f, 1e-3);
    EXPECT_NEAR(*NoteFrequency("F#3"), 184.997f, 1e-3);
    EXPECT_NEAR(*NoteFrequency("Bb2"), 116.541f, 1e-3);
    EXPECT_NEAR(*NoteFrequency("C-1"), 8.176f, 1e-3);
    for (const char* bad : {"H2", "A", "a4", "C#", "C44", "Cx4", ""}) {
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
    }
}

TEST(Synth, DescriptionErrorsNameTheFileAndPlace) {
    struct Case {
        std::string json;
        int row;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"duration": 1, "layers": [{"wave": "sine"}, {"wave": "sine", "envelope": {"atack": 0.1}}]})", 0,
         "layer 2 envelope: unknown field 'atack'"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "pitch": "H4"}]})", 0,
         "layer 1: 'H4' is not a note name"},
        {R"({"duration": 1, "layers": [{"wave": "organ"}]})", 0, "unknown wave 'organ'"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "gain": -1}]})", 0, "'gain' is -1, outside"},
        {R"({"layers": [{"wave": "sine"}]})", 0, "'duration' (seconds) is missing"},
        {"{\n \"duration\": 1,\n \"layers\": [\n  {\"wave\": \"sine\",}\n ]\n}", 4, "JSON"},
    };
    for (const Case& c : cases) {
        try {
            ParseSoundText(c.json, "sounds/x.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const BakeError& error) {
            EXPECT_EQ(error.file(), "sounds/x.json");
            EXPECT_EQ(error.row(), c.row) << error.what();
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

// Every sound the game asks for by name, with whether it loops.
const std::pair<const char*, bool> kGameSounds[] = {
    {"button-press", false}, {"click", false},          {"clack", false},         {"remove_by_wrench", false},
    {"screwdriver", false},  {"prem_boltovert", false}, {"pum", false},           {"jack", false},
    {"hood", false},         {"ding", false},           {"falling_metal", false}, {"tada", false},
    {"success", false},      {"searching", false},      {"fail", false},          {"cap", true},
    {"flow", true},          {"charging-loop", true},   {"painting", true},       {"polishing", true}};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ContentSounds, TheGameSetIsComplete) {
    const fs::path folder = fs::path(TORVANE_CONTENT_DIR) / "sounds";
    for (const auto& [name, loop] : kGameSounds) {
        const fs::path file = folder / (std::string(name) + ".json");
        ASSERT_TRUE(fs::exists(file)) << name;
        SoundDesc desc = ParseSoundText(ReadFile(file), file.string());
        EXPECT_EQ(desc.loop, loop) << name;
        EXPECT_LE(desc.duration, 2.5f) << name << " is not short";
    }
    int music = 0;
    for (const auto& entry : fs::directory_iterator(folder / "music")) {
        SoundDesc desc = ParseSoundText(ReadFile(entry.path()), entry.path().string());
        EXPECT_GE(desc.duration, 50.f) << entry.path();
        EXPECT_FALSE(desc.loop);
        ++music;
    }
    EXPECT_GE(music, 2);
}

TEST(ContentSounds, NoneClipsClicksOrStandsOut) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TORVANE_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        SoundDesc desc = ParseSoundText(ReadFile(entry.path()), entry.path().string());
        std::vector<float> x = RenderSound(desc);
        float peak = 0;
        for (float s : x) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, kPeakCeiling + 1e-4f) << name;
        // Matched: at the loudness asked for, unless the peak ceiling held it lower.
        float loudness = ShortTermLoudnessDb(x, desc.loop);
        EXPECT_LE(loudness, desc.loudnessDb + 0.1f) << name;
        if (peak < kPeakCeiling - 1e-3f) {
            EXPECT_GE(loudness, desc.loudnessDb - 0.1f) << name;
        } else {
            EXPECT_GE(loudness, desc.loudnessDb - 9.f) << name << " is much quieter than the rest";
        }
        if (desc.loop) {
            ExpectSeamless(x, name);
        } else {
            EXPECT_LT(std::fabs(x.front()), 1e-3f) << name;
            EXPECT_LT(std::fabs(x.back()), 1e-3f) << name;
        }
    }
}

TEST(Wav, HeaderDescribes16BitMonoAt44100) {
    const fs::path path = fs::temp_directory_path() / "torvane-bake-test.wav";
    WriteWav(std::vector<float>{0.f, 0.5f, -1.f, 2.f}, path.string());
    std::string bytes = ReadFile(path);
    fs::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 8u);
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                           << 8);
    };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), 44u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 8u);
    EXPECT_EQ(static_cast<int16_t>(u16(46)), 16384);
    EXPECT_EQ(static_cast<int16_t>(u16(48)), -32767);
    EXPECT_EQ(static_cast<int16_t>(u16(50)), 32767);  // clamped, not wrapped
}

}  // namespace
}  // namespace bake
