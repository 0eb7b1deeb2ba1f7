// The content checks over a small content that passes them, broken one way at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "bake/BakeError.h"
#include "bake/ContentChecks.h"
#include "bake/FixObjects.h"
#include "bake/cars/CarDesc.h"
#include "bake/cars/CarModel.h"

namespace bake {
namespace {

namespace fs = std::filesystem;
// Gives the error paths their start. The tables are parsed from strings in memory, so the cases
// open no file under it.
const fs::path kFolder = "content";

// Three faults on one model: a washer reservoir exchanged under the bonnet, a crashed rear lamp, and
// spark plugs taken out, cleaned and put back.
struct Content {
    std::map<std::string, std::string> tables{
        {"Tools", "id:int,icon:text\n1,wrench\n2,scanner_1\n"},
        {"Fixes",
         "id:int,icon:text,name:text,regular_tool_id:int,premium_tool_id:int,related_breakage:int,"
         "focus_object:text\n"
         "11,bonnet,Open the bonnet,0,0,0,\n"
         "28,washer,Take out the reservoir,0,0,0,bachok\n"
         "29,washer,Fit a new reservoir,1,2,1,bachok\n"
         "50,plug,Unscrew the plugs,1,0,0,sparkplug0\n"
         "51,plug,Screw in the plugs,1,0,0,sparkplug0\n"
         "52,soot,Clean the plugs,1,0,3,\n"
         "62,lamp,Take out the lamp,0,0,0,rear-light-left\n"
         "64,lamp,Fit a new lamp,0,0,2,rear-light-left\n"},
        {"Breakage",
         "id:int,pic:text,fixes_list:text,prefab_name:text,type:int\n"
         "1,washer,\"[11,28,29]\",bachok,4\n"
         "2,lamp,\"[62,64]\",rear-light-left,1\n"
         "3,plugs,\"[11,50,52,51]\",sparkplug0,4\n"},
        {"Fixes_costs", "id:int,fixes_id:int\n1,29\n2,64\n"},
        {"Levels", "id:int,garage_pic:text,player_pic:text\n1,garage_1,player_1\n"},
        {"sellers",
         "id:int,sex:int,price_min:int,price_max:int,name_groupe:int\n7,1,0,1250,1\n8,0,400,3000,2\n"},
        {"Sellers_names",
         "id:int,name:text,sex:int,group:int,type:int,language:text\n"
         "1,Tom,1,1,1,en\n2,Miller,1,1,2,en\n3,Том,1,1,1,ru\n4,Миллер,1,1,2,ru\n"
         "5,Ann,0,2,1,en\n6,Baker,0,2,2,en\n7,Анна,0,2,1,ru\n8,Бейкер,0,2,2,ru\n"},
        {"Cars", "id:int,prefab_name:text,price:int,breakdowns_exception:text\n1,Box,1000,[]\n"},
        {"Player_breakage_levels", "id:int,breakage_id:text\n1,\"[1,2]\"\n"},
    };
    // Kept apart from the tables because the view takes texts as a list; Edit finds them by name
    // all the same.
    std::map<std::string, std::string> texts{
        {"Generic", "id:int,key:text,English:text,Russian:text\n1,sold,Sold,Продано\n"}};
    // What the faults and fixes above need from a model, such as the lamp with its crashed twin,
    // exactly four plugs, and the front wheel that taking out the lamp works on. Being a set it is
    // sorted, so a parent comes before its "parent/child", which View relies on.
    std::set<std::string> nodes{
        "bonnet_rotate", "bachok",     "Front_Left_wheel", "rear-light-left", "rear-light-left-crash",
        "engine-cover",  "sparkplug0", "sparkplug1",       "sparkplug2",      "sparkplug3"};
    // The names follow from the tables: tool icons from Tools, problems from Breakage, faces from
    // the ids in sellers. Two belong to no row: the empty tool slot and face 114, for a caller not
    // met yet.
    std::set<std::string> pictures{"icons/tools/wrench",     "icons/tools/scanner_1", "icons/tools/empty",
                                   "icons/problems/washer",  "icons/problems/lamp",   "icons/problems/plugs",
                                   "icons/garages/garage_1", "icons/player/player_1", "icons/faces/7",
                                   "icons/faces/8",          "icons/faces/114"};
    // Taken from the list of clips the checks go by, so a clip added there does not break the
    // passing content.
    std::set<std::string> sounds{SoundClips().begin(), SoundClips().end()};

    Content() {
        // Every icon named in Fixes needs two pictures, undone and done, which makes ten for these
        // five icons.
        for (const char* icon : {"bonnet", "washer", "plug", "soot", "lamp"}) {
            for (const char* state : {"-undone", "-done"}) {
                pictures.insert(std::string("icons/total-progress/") + icon + state);
            }
        }
    }

    // One model "Box" whose root holds every node; a node called "parent/child" is a child of "parent".
    ContentView View() const {
        // Builds everything from the fields as they are at the call, so changes must be made
        // before it. The tables are parsed here, which means that a change must leave text
        // ParseTable accepts if the fault is meant for CheckContent.
        ContentView view;
        view.folder = kFolder;
        for (const auto& [name, text] : tables) {
            // The path is used for the place an error names, and has to match the file a case
            // expects, such as content/tables/Cars.csv.
            view.tables.emplace(name,
                                ParseTable(text, name, (kFolder / "tables" / (name + ".csv")).string()));
        }
        for (const auto& [name, text] : texts) {
            view.texts.push_back(ParseTable(text, name, (kFolder / "texts" / (name + ".csv")).string()));
        }
        Model model;
        // The root is node 0, the index that nodes without a slash get as their parent.
        model.nodes.push_back({.name = "Box"});
        model.roots = {0};
        // Maps a node's full name in the set to its index in the model. For "a/b" the parent "a"
        // is looked up here, so it must have been added already; `at` throws if it is not in the
        // set.
        std::map<std::string, int> made;
        for (const std::string& node : nodes) {
            const size_t slash = node.find('/');
            const std::string parent = slash == std::string::npos ? "Box" : node.substr(0, slash);
            const int parentIndex = parent == "Box" ? 0 : made.at(parent);
            model.nodes.push_back({.name = node.substr(slash == std::string::npos ? 0 : slash + 1)});
            made[node] = static_cast<int>(model.nodes.size()) - 1;
            // The parent is reached by index after the push_back, which may move the nodes and
            // would leave an earlier reference dangling.
            model.nodes[static_cast<size_t>(parentIndex)].children.push_back(made[node]);
        }
        view.models.emplace("Box", CarModelSource{"content/cars/box.json", model});
        view.pictures = pictures;
        view.sounds = sounds;
        return view;
    }

    // Replaces the cell text `from` of a table with `to`; the text must be there.
    void Edit(const std::string& table, const std::string& from, const std::string& to) {
        // Tables are searched first, then texts; a name in neither throws.
        std::string& text = tables.contains(table) ? tables.at(table) : texts.at(table);
        // Only the first match is replaced, header included, so `from` must be long enough to pick
        // its row. "0,0,0,rear-light-left" finds fix 62 and not fix 64, whose row has "0,0,2,"
        // before the same part.
        const size_t at = text.find(from);
        // A change that no longer finds its text fails the test, where it would otherwise leave
        // the content as it was and test nothing. The assertion returns from Edit only, so the
        // test still runs on.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

// One way to change the passing content and the error it must give. `what` also becomes the test's
// name, so it has to be unique.
struct Case {
    const char* what;
    std::function<void(Content&)> change;
    // Where the error points, under the content folder, and part of its reason; no file: no error.
    const char* file = nullptr;
    // The line in the file, compared exactly. 0 stands for an error about a whole file or folder,
    // such as a missing table.
    int line = 0;
    const char* reason = "";
};

// GoogleTest finds this by the type's namespace and prints the case in words instead of dumping
// its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

std::string Sellers(const char* rows) {
    return std::string("id:int,sex:int,price_min:int,price_max:int,name_groupe:int\n") + rows;
}

// The first case changes nothing and must pass, so that an error in a later one comes from its own
// change. The price cases work on a car of 1000, traded at 475 to 1250, with both ends included:
// two sellers starting at 476 miss the lowest offer, two ending at 1249 miss the dearest sale, and
// ranges ending at 700 and starting at 702 leave 701 to nobody.
const Case kCases[] = {
    {"the content as it stands", [](Content&) {}},
    {"a fault kept off the model that lacks its part",
     [](Content& c) {
         // Breakage 1 shows on this part, and fixes 28 and 29 point at it. Listing 1 as an
         // exception excuses the model from all of that; the same erase without the exception is
         // an error further down.
         c.nodes.erase("bachok");
         // A single number has no comma and needs no CSV quotes, unlike "[1,9]" in a later case,
         // which brings its own.
         c.Edit("Cars", "[]", "[1]");
     }},
    {"the bonnet under its other name",
     [](Content& c) {
         // Fix 11 is content with either name, so swapping one for the other must raise no error.
         c.nodes.erase("bonnet_rotate");
         c.nodes.insert("bonnet");
     }},

    {"an unknown fix", [](Content& c) { c.Edit("Breakage", "[11,28,29]", "[11,28,29,99]"); },
     "tables/Breakage.csv", 2, "fixes_list: fix 99 is not in Fixes"},
    {"a quoted fix id", [](Content& c) { c.Edit("Breakage", "[11,28,29]", R"([11,""28"",29])"); },
     "tables/Breakage.csv", 2, "fixes_list must be a JSON array of whole numbers"},
    {"a step twice in a row", [](Content& c) { c.Edit("Breakage", "[11,28,29]", "[11,28,28,29]"); },
     "tables/Breakage.csv", 2, "fix 28 (Take out the reservoir) twice in a row"},
    {"a part fitted before it is taken out",
     [](Content& c) { c.Edit("Breakage", "[11,28,29]", "[11,29,28]"); }, "tables/Breakage.csv", 2,
     "fix 29 (Fit a new reservoir) comes before fix 28 (Take out the reservoir)"},
    {"a part fitted that was never taken out",
     [](Content& c) { c.Edit("Breakage", "[11,28,29]", "[11,29]"); }, "tables/Breakage.csv", 2,
     "fix 29 (Fit a new reservoir) needs fix 28 (Take out the reservoir) before it"},
    {"plugs cleaned before they are out",
     [](Content& c) { c.Edit("Breakage", "[11,50,52,51]", "[11,52,50,51]"); }, "tables/Breakage.csv", 4,
     "fix 52 (Clean the plugs) comes before fix 50"},
    {"more fixes than a repair runs",
     [](Content& c) {
         // Fix 11 and fifteen pairs make 1 + 15 x 2 = 31 fixes, one over the limit. Taking turns
         // between 28 and 29 keeps the list free of the other faults: no step comes twice in a
         // row, and the part is taken out before it is fitted.
         std::string list = "[11";
         for (int i = 0; i < 15; ++i) {
             list += ",28,29";
         }
         c.Edit("Breakage", "[11,28,29]", list + "]");
     },
     "tables/Breakage.csv", 2, "31 fixes, and a repair runs only the first 30"},
    {"a body-paint step in the workshop",
     [](Content& c) {
         // The fix gets its own row first; without it the error would be that fix 26 is not in
         // Fixes. Its icon is one that already has both pictures.
         c.tables.at("Fixes") += "26,washer,Scrape off the rust,0,0,0,\n";
         c.Edit("Breakage", "[11,28,29]", "[11,26]");
     },
     "tables/Breakage.csv", 2, "the workshop has no step for fix 26 (Scrape off the rust)"},

    {"a tool that is not there", [](Content& c) { c.Edit("Fixes", "reservoir,1,2,1", "reservoir,5,2,1"); },
     "tables/Fixes.csv", 4, "regular_tool_id 5: there is no such row in Tools"},
    {"a premium tool that is not there",
     [](Content& c) { c.Edit("Fixes", "reservoir,1,2,1", "reservoir,1,6,1"); }, "tables/Fixes.csv", 4,
     "premium_tool_id 6"},
    {"a fix that mends an unknown fault",
     [](Content& c) { c.Edit("Fixes", "reservoir,1,2,1", "reservoir,1,2,9"); }, "tables/Fixes.csv", 4,
     "related_breakage 9: there is no such row in Breakage"},
    {"a fix priced twice", [](Content& c) { c.tables.at("Fixes_costs") += "3,29\n"; },
     "tables/Fixes_costs.csv", 4, "fix 29 is priced twice (first on line 2)"},
    {"a price for an unknown fix", [](Content& c) { c.Edit("Fixes_costs", "2,64", "2,63"); },
     "tables/Fixes_costs.csv", 3, "fixes_id 63: there is no such fix"},

    {"a model that lacks the part a fault shows on", [](Content& c) { c.nodes.erase("bachok"); },
     "tables/Cars.csv", 2,
     "the model Box needs 'bachok' for breakage 1; make it, or list 1 in breakdowns_exception"},
    {"a model that lacks a crashed lamp", [](Content& c) { c.nodes.erase("rear-light-left-crash"); },
     "tables/Cars.csv", 2, "needs 'rear-light-left-crash' for breakage 2;"},
    {"a model that lacks what a step works on", [](Content& c) { c.nodes.erase("Front_Left_wheel"); },
     "tables/Cars.csv", 2, "needs 'Front_Left_wheel' for fix 62 (Take out the lamp) of breakage 2;"},
    {"a model with three plugs", [](Content& c) { c.nodes.erase("sparkplug3"); }, "tables/Cars.csv", 2,
     "needs exactly 'sparkplug0' to 'sparkplug3' for fix 50 (Unscrew the plugs) of breakage 3;"},
    {"a model with five plugs", [](Content& c) { c.nodes.insert("sparkplug4"); }, "tables/Cars.csv", 2,
     "needs exactly 'sparkplug0' to 'sparkplug3' for fix 50 (Unscrew the plugs) of breakage 3;"},
    {"a hint that points at nothing",
     [](Content& c) { c.Edit("Fixes", "0,0,0,rear-light-left", "0,0,0,lamp-holder"); }, "tables/Cars.csv", 2,
     "needs 'lamp-holder' for the hint of fix 62 (Take out the lamp) of breakage 2;"},
    {"a row that names no model", [](Content& c) { c.Edit("Cars", "Box", "Crate"); }, "tables/Cars.csv", 2,
     "prefab_name 'Crate': no car description under content/cars makes it"},
    {"an exception that is no fault", [](Content& c) { c.Edit("Cars", "[]", "\"[1,9]\""); },
     "tables/Cars.csv", 2, "breakdowns_exception: there is no breakage 9"},
    {"no seller for the cheapest offer",
     [](Content& c) { c.tables.at("sellers") = Sellers("7,1,476,1250,1\n8,0,476,3000,2\n"); },
     "tables/Cars.csv", 2, "no seller template deals at 475: this model changes hands at 475 to 1250"},
    {"no seller for the dearest sale",
     [](Content& c) { c.tables.at("sellers") = Sellers("7,1,0,1249,1\n8,0,0,1249,2\n"); }, "tables/Cars.csv",
     2, "no seller template deals at 1250"},
    {"a gap between two sellers",
     [](Content& c) { c.tables.at("sellers") = Sellers("7,1,0,700,1\n8,0,702,3000,2\n"); }, "tables/Cars.csv",
     2, "no seller template deals at 701"},
    {"a fault level that is no fault", [](Content& c) { c.Edit("Player_breakage_levels", "[1,2]", "[1,9]"); },
     "tables/Player_breakage_levels.csv", 2, "breakage_id: there is no breakage 9"},

    {"no fault picture", [](Content& c) { c.pictures.erase("icons/problems/lamp"); }, "tables/Breakage.csv",
     3, "pic: there is no picture icons/problems/lamp (content/art/icons/problems/lamp.svg)"},
    {"no tool icon", [](Content& c) { c.pictures.erase("icons/tools/scanner_1"); }, "tables/Tools.csv", 3,
     "icon: there is no picture icons/tools/scanner_1"},
    {"no picture of an empty tool slot", [](Content& c) { c.pictures.erase("icons/tools/empty"); },
     "tables/Tools.csv", 0, "a scan slot without a tool: there is no picture icons/tools/empty"},
    {"no picture of a step done", [](Content& c) { c.pictures.erase("icons/total-progress/soot-done"); },
     "tables/Fixes.csv", 7, "icon: there is no picture icons/total-progress/soot-done"},
    {"no garage picture", [](Content& c) { c.pictures.erase("icons/garages/garage_1"); }, "tables/Levels.csv",
     2, "garage_pic: there is no picture icons/garages/garage_1"},
    {"no player picture", [](Content& c) { c.pictures.erase("icons/player/player_1"); }, "tables/Levels.csv",
     2, "player_pic: there is no picture icons/player/player_1"},
    {"no face for a template", [](Content& c) { c.pictures.erase("icons/faces/8"); }, "tables/sellers.csv", 3,
     "the face of template 8: there is no picture icons/faces/8"},
    {"no face for a stranger", [](Content& c) { c.pictures.erase("icons/faces/114"); }, "tables/sellers.csv",
     0, "the face of a caller not met yet: there is no picture icons/faces/114"},
    {"a clip the game plays is not made", [](Content& c) { c.sounds.erase("hood"); }, "sounds", 0,
     "has no hood.json: the game plays the clip 'hood'"},

    {"no second name for a template", [](Content& c) { c.Edit("Sellers_names", "8,Бейкер,0,2,2,ru\n", ""); },
     "tables/sellers.csv", 3, "Sellers_names has no second part (type 2) for sex 0, group 2 in 'ru'"},
    {"no first name for a template",
     [](Content& c) { c.Edit("Sellers_names", "1,Tom,1,1,1,en", "1,Tom,0,1,1,en"); }, "tables/sellers.csv", 2,
     "Sellers_names has no first name (type 1) for sex 1, group 1 in 'en'"},
    {"an empty text", [](Content& c) { c.Edit("Generic", "Sold,Продано", "Sold,"); }, "texts/Generic.csv", 2,
     "the Russian text is empty"},

    {"a table missing", [](Content& c) { c.tables.erase("Tools"); }, "tables", 0, "has no table 'Tools'"},
    {"a column missing",
     [](Content& c) {
         // The header cell and the row's cell go together, so the row still has as many cells as
         // there are columns and only the missing column is left to find.
         c.Edit("Levels", ",player_pic:text", "");
         c.Edit("Levels", ",player_1", "");
     },
     "tables/Levels.csv", 1, "has no column 'player_pic'"},
    {"a column of the wrong type", [](Content& c) { c.Edit("Cars", "price:int", "price:text"); },
     "tables/Cars.csv", 1, "column 'price' must be int"},
};

class ContentChecks : public ::testing::TestWithParam<Case> {};

// Runs one case on fresh content: change it, build the view, then expect either silence or an
// error with the right file, line and reason.
TEST_P(ContentChecks, FindTheFaultAndSayWhere) {
    const Case& c = GetParam();
    Content content;
    c.change(content);
    // Built outside the try below, so an error from parsing fails the test as an unexpected
    // exception and cannot pass for one from the checks.
    const ContentView view = content.View();
    if (!c.file) {
        EXPECT_NO_THROW(CheckContent(view));
        return;
    }
    try {
        CheckContent(view);
        // Reached only when CheckContent accepts content that a case has broken.
        ADD_FAILURE() << "no error";
    } catch (const BakeError& error) {
        EXPECT_EQ(error.file(), (kFolder / c.file).string());
        // File and line must match exactly, while the reason need only contain the expected part,
        // so a case can quote just the words that matter to it.
        EXPECT_EQ(error.row(), c.line);
        EXPECT_THAT(error.reason(), ::testing::HasSubstr(c.reason));
    }
}

// Test names may hold only letters, digits and underscores, so "a tool that is not there" becomes
// a_tool_that_is_not_there. Two cases that differ only in punctuation would end up with the same
// name, which GoogleTest refuses.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may have outside ASCII.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentChecks, ::testing::ValuesIn(kCases), CaseName);

TEST(ContentChecks, TradedPricesRunFromTheLowestOfferToTheDearestSale) {
    // 475 is half of 1000 x 0.95, and 1250 is 1000 x 1.25. The price cases above build their
    // sellers around these two numbers.
    EXPECT_EQ(TradedPrices(1000).low, 475);
    EXPECT_EQ(TradedPrices(1000).high, 1250);
    // 0.95 and 1.25 in single precision, truncated as the game truncates them.
    EXPECT_EQ(TradedPrices(42000).low, 19950);
    EXPECT_EQ(TradedPrices(42000).high, 52500);
    // A price whose results are not whole: half of 1499 x 0.95 is 712.025, and 1499 x 1.25 is
    // 1873.75. The second shows that the fraction is dropped, since rounding would give 1874.
    EXPECT_EQ(TradedPrices(1499).low, 712);
    EXPECT_EQ(TradedPrices(1499).high, 1873);
}

// The table holds what the kits make: a car of each suspension kit meets every need of every fix.
TEST(FixObjects, EveryNeedIsMetByTheBakedCars) {
    // Unlike the cases above, this reads real car descriptions from the content folder that the
    // build passes in, so a change to either car or to the table of needs can break it.
    for (const char* file : {"orvik_1300.json", "kaveen_9.json"}) {
        const fs::path path = fs::path(TORVANE_CONTENT_DIR) / "cars" / file;
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        // Goes the whole way from the description's text to a built model, so the names tested are
        // those the car builder makes and not a list kept by hand.
        const ModelNames names(cars::BuildCarModel(cars::ParseCarDesc(text.str(), path.string())));
        for (const FixObjects& row : FixObjectTable()) {
            for (const ObjectNeed& need : NeedsOf(row.fix)) {
                // EXPECT and not ASSERT, so one run lists every need that is not met, with its car
                // and fix.
                EXPECT_TRUE(names.Meets(need)) << file << ": fix " << row.fix << " needs " << Describe(need);
            }
        }
    }
}

}  // namespace
}  // namespace bake
