// The car range as a whole, the Cars table that offers it, the props, and what a description that
// cannot be read says.
#include <gtest/gtest.h>

#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../TempFolder.h"
#include "ModelQuery.h"
#include "bake/BakeError.h"
#include "bake/Csv.h"
#include "bake/cars/CarModel.h"
#include "bake/cars/Props.h"

namespace bake::cars {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = TORVANE_CONTENT_DIR;

// Reads the whole file through the stream buffer, with no check that it opened. A missing file
// gives an empty string, so the failure surfaces in whatever parses the text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses each .json in the cars folder afresh on every call and keys the result by prefabName, not
// by file name. A repeated name fails the calling test but does not stop it, and emplace then
// keeps the description met first. The map also gives a stable, sorted order, which directory
// iteration does not promise.
std::map<std::string, CarDesc> Descriptions() {
    std::map<std::string, CarDesc> cars;
    for (const auto& entry : fs::directory_iterator(kContent / "cars")) {
        if (entry.path().extension() == ".json") {
            CarDesc desc = ParseCarDesc(ReadFile(entry.path()), entry.path().string());
            EXPECT_FALSE(cars.contains(desc.prefabName)) << desc.prefabName << " is described twice";
            cars.emplace(desc.prefabName, desc);
        }
    }
    return cars;
}

TEST(CarRangeTest, SpansTheErasStylesAndKits) {
    const auto cars = Descriptions();
    EXPECT_GE(cars.size(), 12u);
    std::set<std::string> styles;
    std::set<SuspensionKit> suspensions;
    std::set<EngineKit> engines;
    // The starting values lie outside any plausible year, so the first car read replaces both.
    int oldest = 9999, newest = 0;
    for (const auto& [name, desc] : cars) {
        styles.insert(desc.style);
        suspensions.insert(desc.suspension);
        engines.insert(desc.engine);
        oldest = std::min(oldest, desc.era);
        newest = std::max(newest, desc.era);
    }
    EXPECT_GE(styles.size(), 6u);
    // The two kit counts are exact, unlike the minimums around them: dropping a kit from the range
    // fails here, and so does adding a car with a third one.
    EXPECT_EQ(suspensions.size(), 2u);
    EXPECT_EQ(engines.size(), 2u);
    EXPECT_LT(oldest, 1980);
    EXPECT_GE(newest, 2020);
}

TEST(CarRangeTest, CarsTableOffersEveryModelDearestFirst) {
    // Cells are variants, so std::get also checks the column's type: a price or year that was not
    // read as an integer throws and fails the test.
    const Table table = ReadTable((kContent / "tables" / "Cars.csv").string());
    const auto cars = Descriptions();
    const int prefab = table.ColumnIndex("prefab_name"), price = table.ColumnIndex("price");
    const int yearMin = table.ColumnIndex("year_min"), yearMax = table.ColumnIndex("year_max");
    ASSERT_GE(prefab, 0);
    std::set<std::string> listed;
    // Starting at the largest integer lets any ordinary first price pass. The comparison below is
    // strict, so two neighbouring rows at the same price fail as well as a rising one.
    int64_t previousPrice = INT64_MAX;
    for (const TableRow& row : table.rows) {
        const std::string name = std::get<std::string>(row.values[prefab]);
        SCOPED_TRACE(name);
        ASSERT_TRUE(cars.contains(name)) << "the row names no model";
        listed.insert(name);
        const int64_t p = std::get<int64_t>(row.values[price]);
        EXPECT_LT(p, previousPrice) << "the search offers the first fitting rows, so the dearest come first";
        previousPrice = p;
        const int64_t from = std::get<int64_t>(row.values[yearMin]),
                      to = std::get<int64_t>(row.values[yearMax]);
        EXPECT_LE(from, to);
        // The model's era must lie within the row's years, both ends included: an era of 1975 fits
        // a row from 1970 to 1975 but not one from 1976.
        EXPECT_GE(cars.at(name).era, from);
        EXPECT_LE(cars.at(name).era, to);
    }
    // A model may fill several rows, since the set counts it once. Each listed name was already
    // found among the cars, so equal sizes mean the two sets are the same: 15 rows naming 12
    // models match 12 descriptions, while 11 names would leave one model unoffered.
    EXPECT_EQ(listed.size(), cars.size()) << "every model is offered";
}

TEST(CarRangeTest, EveryModelShowsEveryFaultThatHasALook) {
    // Crash faults swap an object for its "-crash" variant, body faults rust a panel: every model needs both.
    const Table breakages = ReadTable((kContent / "tables" / "Breakage.csv").string());
    const int prefab = breakages.ColumnIndex("prefab_name"), type = breakages.ColumnIndex("type");
    for (const auto& [name, desc] : Descriptions()) {
        const Model model = BuildCarModel(desc, {});
        testing::ModelQuery q(model);
        for (const TableRow& row : breakages.rows) {
            const int64_t kind = std::get<int64_t>(row.values[type]);
            const std::string part = std::get<std::string>(row.values[prefab]);
            // Type 1 needs the part and its "-crash" twin, type 2 only the part. Rows of other
            // types ask nothing of the car's model.
            if (kind != 1 && kind != 2) {
                continue;
            }
            EXPECT_GE(q.Find(part), 0) << name << " lacks " << part << " (Breakage line " << row.line << ")";
            if (kind == 1) {
                EXPECT_GE(q.Find(part + "-crash"), 0) << name << " lacks " << part << "-crash";
            }
        }
    }
}

// Writes one car with WriteGlb and reads it back with tinygltf, so the checks see what is really
// in the file rather than the model in memory. The car is the one whose prefab name sorts first.
TEST(CarRangeTest, SwitchedOffPartsAndSeeThroughGlassSurviveTheFile) {
    testing::TempFolder folder;
    const fs::path path = folder.path() / "car.glb";
    WriteGlb(BuildCarModel(Descriptions().begin()->second, {}), path.string());
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, path.string())) << error;
    std::map<std::string, bool> active;
    for (const tinygltf::Node& node : model.nodes) {
        // A node counts as switched off only if its extras hold "active" with the value false;
        // without the entry it is on. The lookups below use at(), so a name lost on the way to the
        // file throws instead of passing as off.
        const bool off = node.extras.Has("active") && !node.extras.Get("active").Get<bool>();
        active[node.name] = !off;
    }
    EXPECT_TRUE(active.at("front-left-light"));
    EXPECT_FALSE(active.at("front-left-light-crash"));
    EXPECT_FALSE(active.at("car-jack"));
    bool glass = false;
    for (const tinygltf::Material& m : model.materials) {
        glass = glass || (m.name == "glass" && m.alphaMode == "BLEND");
    }
    EXPECT_TRUE(glass);
}

TEST(CarRangeTest, BrokenDescriptionsNameTheFileAndTheField) {
    // The cases below edit this file's text, so they depend on its exact spelling, spaces
    // included.
    const std::string good = ReadFile(kContent / "cars" / "orvik_1300.json");
    struct Case {
        std::string from, to, message;
    };
    const Case cases[] = {
        {"\"length\": 4.12,", "", "'dimensions.length' is missing"},
        {R"("front": "twin_round")", R"("front": "oval")", "'lamps.front' 'oval' is not one of"},
        {"[0.2, 0.83]", "[1.2, 0.83]", "'side.top' points must run from the nose to the tail"},
        {"\"C9B98E\"", "\"beige\"", "'paint' must be six hexadecimal digits"},
        {"\"roof\": 1.41", "\"roof\": 1.0", "'glasshouse.roof' leaves no room for windows"},
        {"\"doors\": 4", "\"doors\": 3", "'glasshouse.doors' must be 2 or 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts again from the good text, so one fault is present at a time. Only the
        // first match is replaced.
        std::string text = good;
        const size_t at = text.find(c.from);
        // Stops the test when the content file no longer holds the fragment; otherwise the
        // unbroken text would be parsed and the missing error blamed on the parser.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        try {
            // The text is passed in directly, so this path need not exist. It is there to be found
            // again in the error message.
            ParseCarDesc(text, "cars/broken.json");
            ADD_FAILURE() << "no error";
        } catch (const BakeError& error) {
            EXPECT_NE(std::string(error.what()).find("cars/broken.json"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(PropTest, EveryPropCarriesTheObjectsItsStepsUse) {
    // prop file, then pairs of (object, its parent or "" for any)
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> expected{
        {"workshop", {{"Garage", ""}}},
        {"jack", {{"car-jack", ""}, {"hand", "car-jack"}, {"podstavka2", "car-jack"}}},
        {"canister", {{"Canister Particles", ""}, {"Trail_Sub", "Canister Particles"}}},
        {"metal_canister", {{"Canister Particles", ""}, {"Trail_Sub", "Canister Particles"}}},
        {"scraper", {{"disc", ""}}},
        {"spray_gun", {{"Particles", ""}}},
        {"spark_plug", {{"Spark Plug", ""}}},
        {"photo_studio", {{"wall1", ""}, {"wall2", ""}, {"floor", ""}}},
    };
    std::set<std::string> seen;
    // There is no filter on the extension here: every entry in the folder must be a readable prop
    // description with a row in the table above. A new prop therefore needs its row in the same
    // change.
    for (const auto& entry : fs::directory_iterator(kContent / "models")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const Model model = BuildProp(ReadFile(entry.path()), entry.path().string());
        testing::ModelQuery q(model);
        ASSERT_TRUE(expected.contains(name)) << "a prop the test does not know";
        seen.insert(name);
        for (const auto& [object, parent] : expected.at(name)) {
            const int node = q.Find(object);
            ASSERT_GE(node, 0) << object;
            if (!parent.empty()) {
                EXPECT_EQ(q.Node(q.Parent(node)).name, parent);
            }
        }
        EXPECT_LT(q.DrawnMeshes().triangles, 6000u) << "the room shares a view with a whole car";
    }
    // Catches the opposite case, a prop in the table with no file in the folder. Unknown names
    // were refused above, so equal sizes mean equal sets.
    EXPECT_EQ(seen.size(), expected.size());
}

TEST(PropTest, ToolsFaceTheWayTheirStepsHoldThem) {
    // The canister's stream leaves along the spout, towards +x, where the filler is.
    const Model canister = BuildProp(R"({"builder": "canister"})", "canister");
    testing::ModelQuery c(canister);
    // For a unit axis, 0.8 allows about 37 degrees away from +x, which leaves room for a sloping
    // spout. The 0.99 used for the other two tools allows only about 8 degrees.
    EXPECT_GT(c.WorldAxis(c.Find("Canister Particles"), {0, 0, 1}).x, 0.8f);
    // The scraper's pad spins about its own z, which is the tool's +y, the way onto the panel.
    const Model scraper = BuildProp(R"({"builder": "scraper"})", "scraper");
    testing::ModelQuery s(scraper);
    EXPECT_GT(s.WorldAxis(s.Find("disc"), {0, 0, 1}).y, 0.99f);
    // The spray gun's +y faces the camera, so it sprays along -y.
    const Model gun = BuildProp(R"({"builder": "spray_gun"})", "spray_gun");
    testing::ModelQuery g(gun);
    EXPECT_LT(g.WorldAxis(g.Find("Particles"), {0, 0, 1}).y, -0.99f);

    // An unknown builder name must raise BakeError itself; another exception type fails this
    // check.
    EXPECT_THROW(BuildProp(R"({"builder": "teapot"})", "teapot.json"), BakeError);
}

}  // namespace
}  // namespace bake::cars
