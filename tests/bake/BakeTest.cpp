/*
 * Runs whole bakes from a temporary content folder into a temporary output folder and checks what
 * they report and leave on disk. The tests bake the same folder several times, changing one thing
 * in between, to see which outputs are made again. Failing bakes are checked for their message and
 * for what they leave behind. Each test, or each case of a table, has a fixture of its own, so
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TempFolder.h"
#include "bake/Bake.h"
#include "bake/BakeError.h"

namespace bake {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

Names AsSet(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

// Twice as wide as high, so that the size tests can tell a kept ratio from a forced one.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">
  <rect x="4" y="4" width="56" height="24" rx="8" fill="#FFB502"/></svg>)";
const char* kTick = R"({"duration": 0.05, "layers": [{"wave": "sine", "pitch": 2000,
  "envelope": {"attack": 0.001, "decay": 0.03}}]})";

// A content folder with one source of each kind; too few for the content checks, which have tests of
// their own.
struct Fixture {
    testing::TempFolder content, out;
    BakeOptions options;

    Fixture() {
        content.Write("tables/Levels.csv", "id:int,exp_number:int\n1,0\n2,120\n");
        content.Write("texts/Generic.csv",
                      "id:int,key:text,English:text,Russian:text\n1,sold,Sold,Продано\n");
        content.Write("databases.json", R"({"dictionary": {"version": 4}})");
        content.Write("art/icons/badge@32.svg", kSvg);
        content.Write("art/banner@40x10.svg", kSvg);
        content.Write("art/natural.svg", kSvg);
        content.Write("sounds/tick.json", kTick);
        options.content = content.path();
        options.out = out.path();
        // Stands for the tool that bakes; the first test changes it to make every output stale.
        options.toolStamp = "one";
        options.checkContent = false;
    }
};

// A PNG has 8 bytes of signature, then the header chunk's length and type in 4 bytes each, so the
// width is at byte 16 and the height at 20, high byte first. The zeroed buffer makes a missing
// file read as 0 by 0.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto big = [&](int at) {
        return uint32_t(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {big(16), big(20)};
}

TEST(Bake, MakesEveryOutputAndRedoesOnlyWhatChanged) {
    Fixture f;
    BakeSummary first = Bake(f.options);
    // Pictures lose the art folder and the '@' size from their names. The fonts and the trial
    // model come out although the fixture has no source for them.
    const Names all{"dictionary.bytes",
                    "l10n.bytes",
                    "icons/badge.png",
                    "banner.png",
                    "natural.png",
                    "sounds/tick.wav",
                    "fonts/Inter-Regular.otf",
                    "fonts/Inter-Bold.otf",
                    "fonts/Inter-LICENSE.txt",
                    "models/trial.glb"};
    EXPECT_EQ(AsSet(first.written), all);
    for (const std::string& output : all) {
        EXPECT_TRUE(fs::exists(f.out.path() / output)) << output;
    }
    // One number after '@' keeps the ratio, so 64 by 32 at 32 gives 32 by 16. Two numbers are
    // taken as they are, even where they change the ratio, and without '@' the drawing keeps its
    // own size.
    EXPECT_EQ(PngSize(f.out.path() / "icons/badge.png"), (std::pair<uint32_t, uint32_t>{32, 16}));
    EXPECT_EQ(PngSize(f.out.path() / "banner.png"), (std::pair<uint32_t, uint32_t>{40, 10}));
    EXPECT_EQ(PngSize(f.out.path() / "natural.png"), (std::pair<uint32_t, uint32_t>{64, 32}));
    // A 44-byte WAV header and two bytes for each sample: 0.05 s at 44100 Hz is 2205 samples, 4454
    // bytes in all.
    EXPECT_EQ(fs::file_size(f.out.path() / "sounds/tick.wav"), 44u + 2 * 2205);

    // The time of the file shows that the second bake really left it alone and did not just report
    // it so.
    const auto stamp = fs::last_write_time(f.out.path() / "dictionary.bytes");
    BakeSummary second = Bake(f.options);
    EXPECT_TRUE(second.written.empty());
    EXPECT_EQ(AsSet(second.unchanged), all);
    EXPECT_EQ(fs::last_write_time(f.out.path() / "dictionary.bytes"), stamp);

    // The added newline changes the file but not the sound it describes, and that is enough to
    // make it again.
    f.content.Write("sounds/tick.json", std::string(kTick) + "\n");
    EXPECT_EQ(Bake(f.options).written, std::vector<std::string>{"sounds/tick.wav"});
    f.content.Write("databases.json", R"({"dictionary": {"version": 5}})");
    // Both databases depend on databases.json, so a new version for one of them remakes the two.
    EXPECT_EQ(AsSet(Bake(f.options).written), (Names{"dictionary.bytes", "l10n.bytes"}));

    // An output that went missing is made again even though its source did not change.
    fs::remove(f.out.path() / "banner.png");
    EXPECT_EQ(Bake(f.options).written, std::vector<std::string>{"banner.png"});

    // Outputs whose source is gone go with it.
    fs::remove(f.content.path() / "art/icons/badge@32.svg");
    BakeSummary removed = Bake(f.options);
    EXPECT_EQ(removed.removed, std::vector<std::string>{"icons/badge.png"});
    EXPECT_FALSE(fs::exists(f.out.path() / "icons/badge.png"));

    // A new bake redoes everything.
    f.options.toolStamp = "two";
    // One less than at first, because the badge's source is gone by now.
    EXPECT_EQ(Bake(f.options).written.size(), all.size() - 1);
}

TEST(Bake, AnErrorNamesItsSourceAndKeepsFinishedWork) {
    Fixture f;
    // The misspelt 'pich' must be refused by name and layer, not skipped.
    f.content.Write("sounds/tick.json", R"({"duration": 0.05, "layers": [{"wave": "sine", "pich": 2}]})");
    try {
        Bake(f.options);
        FAIL() << "no error";
    } catch (const BakeError& error) {
        EXPECT_EQ(std::string(error.what()),
                  (f.content.path() / "sounds/tick.json").string() + ": layer 1: unknown field 'pich'");
    }
    // Work finished before the error stays, while the failed sound leaves neither an output nor a
    // partial file.
    EXPECT_TRUE(fs::exists(f.out.path() / "dictionary.bytes"));
    EXPECT_FALSE(fs::exists(f.out.path() / "sounds/tick.wav"));
    EXPECT_FALSE(fs::exists(f.out.path() / "sounds/tick.wav.partial"));

    f.content.Write("sounds/tick.json", kTick);
    BakeSummary fixed = Bake(f.options);
    // Databases and pictures are missing from this list because the failed bake had finished and
    // recorded them; only the sound and what comes after it are left to do.
    EXPECT_EQ(AsSet(fixed.written),
              (Names{"sounds/tick.wav", "fonts/Inter-Regular.otf", "fonts/Inter-Bold.otf",
                     "fonts/Inter-LICENSE.txt", "models/trial.glb"}));
}

TEST(Bake, ContentThatBreaksTheRulesWritesNothing) {
    Fixture f;
    f.options.checkContent = true;
    try {
        Bake(f.options);
        FAIL() << "no error";
    } catch (const BakeError& error) {
        // A missing table has no file to point at, so the error names the tables folder. The
        // fixture has only Levels, which is too little for the checks.
        EXPECT_EQ(error.file(), (f.content.path() / "tables").string());
        EXPECT_EQ(error.reason(), "has no table 'Breakage'");
    }
    // The checks come before any output, so even the sources that are sound on their own write
    // nothing.
    EXPECT_TRUE(fs::is_empty(f.out.path()));
}

TEST(Bake, BadSourcesAreReportedWithTheirFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;  // what() after the file name
    };
    const Case cases[] = {
        {"tables/Levels.csv", "id:int,exp_number:int\n1,0\n2,lots\n",
         ":3: column 'exp_number' (int): 'lots' is not a 32-bit whole number"},
        {"art/broken@16.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", ": rsvg-convert failed"},
        {"art/icon@huge.svg", kSvg, ": the part after '@' must be a size such as 96 or 256x128"},
        {"databases.json", R"({"l10n": {"version": "new"}})",
         ": 'l10n' needs a whole 'version' of at least 1"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps it to one fault; a case's file replaces the fixture's
        // file of the same name, or is added to it.
        Fixture f;
        const fs::path source = f.content.Write(c.file, c.text);
        try {
            Bake(f.options);
            // ADD_FAILURE and not FAIL, which would return and skip the cases that follow.
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const BakeError& error) {
            const std::string what = error.what();
            // Finding the text at position 0 means that the message starts with it; more may
            // follow, but with no line break, so that an error stays on one line.
            EXPECT_EQ(what.rfind(source.string() + c.message, 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace bake
