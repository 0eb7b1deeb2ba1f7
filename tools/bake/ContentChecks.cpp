/*
 * Checks the content tables against each other and against the pictures, sounds and car models,
 * and throws a BakeError at the first broken rule. CheckContent builds a Checker for one run. Its
 * early steps index tools, faults, fixes and seller prices by going through the tables, and the
 * later steps look their references up in those indexes, so the order in Run matters. Column
 * lookups go through ColumnOf, which settles a column's type before its cells are read.
 */
#include "bake/ContentChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "bake/BakeError.h"
#include "bake/FixObjects.h"

namespace bake {
namespace {

// The tables the checks read; each must be there.
constexpr std::string_view kTables[] = {"Breakage", "Cars",          "Fixes", "Fixes_costs",
                                        "Levels",   "Sellers_names", "Tools", "sellers"};

// Each name must match a sound in the content exactly, as CheckSounds looks them up. SoundClips
// hands the same list to other code.
constexpr std::string_view kSoundClips[] = {
    "button-press", "click", "clack", "remove_by_wrench", "screwdriver", "prem_boltovert", "pum",
    "jack",         "hood",  "ding",  "falling_metal",    "tada",        "success",        "searching",
    "fail",         "cap",   "flow",  "charging-loop",    "painting",    "polishing"};

// The languages a contact's name is made in: "ru" rows in Russian, "en" rows in every other language.
constexpr std::string_view kNameLanguages[] = {"en", "ru"};

// The face shown for a caller who has not been met yet.
constexpr std::string_view kUnknownFace = "icons/faces/114";
// The picture a scan shows for a slot without a tool.
constexpr std::string_view kNoTool = "icons/tools/empty";

// The workshop reads at most this many fixes of a fault.
constexpr size_t kMaxSequence = 30;
// Fixes that the body-paint scene does by itself; the workshop has no step for them.
constexpr int kBodyFixes[] = {26, 27};
// Inclusive: outside body faults, CheckSequence accepts fixes 1 to 64 except those in kBodyFixes.
constexpr int kLastWorkshopFix = 64;
// Value of the `type` column in Breakage. Such a fault may use fixes that the workshop has no step
// for.
constexpr int64_t kBodyFault = 2;
// Also a `type` value: the model then needs a second object, named after the prefab with "-crash"
// added.
constexpr int64_t kCrashFault = 1;

// `then` works on what `first` took off, opened or made, so `first` must come earlier in a sequence:
// each part put back after its removal, each fastener done up after it was undone, the fluids poured
// once their caps are open, the plugs cleaned once out and fitted once clean.
struct Order {
    int first;
    int then;
};
// The numbers are ids in Fixes. A fix may appear in several pairs: 44 must precede both 45 and 46,
// and {50, 52} with {52, 51} forms the chain 50, 52, 51. A pair binds only when its `then` is in
// the list, so 2 may stand without 7, but 7 not without 2.
constexpr Order kOrders[] = {{2, 7},   {3, 6},   {4, 5},   {8, 9},   {10, 18}, {12, 17}, {13, 14}, {15, 16},
                             {19, 20}, {21, 22}, {24, 25}, {28, 29}, {30, 31}, {32, 33}, {34, 35}, {36, 37},
                             {38, 39}, {40, 41}, {42, 43}, {44, 45}, {44, 46}, {47, 48}, {47, 49}, {50, 52},
                             {52, 51}, {53, 59}, {54, 60}, {55, 57}, {56, 58}, {61, 63}, {62, 64}};

bool IsWhole(ColumnType type) {
    return type == ColumnType::Int || type == ColumnType::Int64;
}

// The index of a column the checks read, which must be there with its type.
int ColumnOf(const Table& table, std::string_view name, bool text) {
    // A negative index means there is no such column. Callers use the returned index without a
    // further check, so both faults must end in an exception here, reported at the header line.
    const int column = table.ColumnIndex(name);
    if (column < 0) {
        throw BakeError(table.file, table.headerLine, fmt::format("has no column '{}'", name));
    }
    const ColumnType type = table.columns[static_cast<size_t>(column)].type;
    if (text ? type != ColumnType::Text : !IsWhole(type)) {
        throw BakeError(table.file, table.headerLine,
                        fmt::format("column '{}' must be {}", name, text ? "text" : "int"));
    }
    return column;
}

int64_t Whole(const TableRow& row, int column) {
    // A cell that holds no whole number reads as 0, the value that the checks of tool and fault
    // references take as "none".
    const auto* value = std::get_if<int64_t>(&row.values[static_cast<size_t>(column)]);
    return value ? *value : 0;
}

const std::string& Text(const TableRow& row, int column) {
    // std::get throws on a cell of another type, so the column must be known to be text. The
    // reference points into the row and lives only as long as the table.
    return std::get<std::string>(row.values[static_cast<size_t>(column)]);
}

// A JSON array of ids such as [3,7,12]; an empty cell stands for none where `emptyIsNone`.
std::vector<int64_t> IdList(const Table& table, const TableRow& row, int column, bool emptyIsNone) {
    const std::string& text = Text(row, column);
    const std::string& name = table.columns[static_cast<size_t>(column)].name;
    // An empty cell where it is not allowed falls through to the parser and fails there. The text
    // "[]" is accepted in both cases and gives an empty list.
    if (text.empty() && emptyIsNone) {
        return {};
    }
    // With exceptions off, broken JSON gives a discarded value, which is no array, so it ends in
    // the same message as JSON of the wrong shape.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&] {
        return BakeError(
            table.file, row.line,
            fmt::format("{} must be a JSON array of whole numbers such as [1,2,3], not '{}'", name, text));
    };
    if (!json.is_array()) {
        throw fail();
    }
    std::vector<int64_t> ids;
    for (const nlohmann::json& id : json) {
        // Refuses 1.5 and "3", even among good ids.
        if (!id.is_number_integer()) {
            throw fail();
        }
        ids.push_back(id.get<int64_t>());
    }
    return ids;
}

// What later checks need of a Breakage row: `line` for messages, `type` to compare with kBodyFault
// and kCrashFault, the object the model must have, and the fixes in the order they are done.
struct FaultInfo {
    int line = 0;
    int64_t type = 0;
    std::string prefab;
    std::vector<int64_t> fixes;
};

// What later checks need of a Fixes row: `name` makes messages readable, and `focus` is an object
// the model must have, or empty when none is needed.
struct FixInfo {
    int line = 0;
    std::string name;
    std::string focus;
};

// Meant for a single Run: the indexes start empty and are filled on the way. It keeps a reference
// to the content, which must outlive it.
class Checker {
public:
    explicit Checker(const ContentView& content) : content_(content) {
        // Done first, so that TableNamed can use at() for these names without running into a
        // missing table.
        for (std::string_view name : kTables) {
            if (!content.tables.contains(std::string(name))) {
                throw BakeError((content.folder / "tables").string(), fmt::format("has no table '{}'", name));
            }
        }
    }

    void Run() {
        // CheckFixes needs the ids of tools and faults, so both steps before it must stay there.
        // Costs, fault lists and cars look up fixes, cars also need the sorted seller prices, and
        // CheckModel relies on CheckFaults having found each listed fix in Fixes.
        CheckTools();
        IndexFaults();
        CheckFixes();
        CheckFixCosts();
        CheckFaults();
        CheckLevels();
        CheckSellers();
        CheckCars();
        CheckFaultLevels();
        CheckSounds();
        // The texts last: they are written apart from the tables, and the rest should be known good
        // whatever state they are in.
        CheckNames();
        CheckTexts();
    }

private:
    const Table& TableNamed(std::string_view name) const { return content_.tables.at(std::string(name)); }

    void RequirePicture(const Table& table, int line, std::string_view what,
                        const std::string& picture) const {
        // `picture` is a path under the art folder without an extension, such as
        // "icons/tools/empty". A `line` of 0 leaves the row out of the message.
        if (!content_.pictures.contains(picture)) {
            throw BakeError(table.file, line,
                            fmt::format("{}: there is no picture {} ({}.svg)", what, picture,
                                        (content_.folder / "art" / picture).string()));
        }
    }

    void CheckTools() {
        const Table& tools = TableNamed("Tools");
        const int icon = ColumnOf(tools, "icon", true);
        for (const TableRow& row : tools.rows) {
            // The first column is taken as the row's id, here and in the other tables that are
            // indexed.
            toolIds_.insert(Whole(row, 0));
            RequirePicture(tools, row.line, "icon", "icons/tools/" + Text(row, icon));
        }
        // No row asks for this picture, so it is reported against the file as a whole.
        RequirePicture(tools, 0, "a scan slot without a tool", std::string(kNoTool));
    }

    // Read before the fixes, whose related faults must exist; the lists are checked after the fixes.
    void IndexFaults() {
        const Table& faults = TableNamed("Breakage");
        const int list = ColumnOf(faults, "fixes_list", true), prefab = ColumnOf(faults, "prefab_name", true),
                  type = ColumnOf(faults, "type", false);
        for (const TableRow& row : faults.rows) {
            // An empty fixes_list is an error here, as `false` is passed for emptyIsNone.
            faults_[Whole(row, 0)] = {row.line, Whole(row, type), Text(row, prefab),
                                      IdList(faults, row, list, false)};
        }
    }

    void CheckFixes() {
        const Table& fixes = TableNamed("Fixes");
        const int icon = ColumnOf(fixes, "icon", true), name = ColumnOf(fixes, "name", true),
                  regular = ColumnOf(fixes, "regular_tool_id", false),
                  premium = ColumnOf(fixes, "premium_tool_id", false),
                  related = ColumnOf(fixes, "related_breakage", false),
                  focus = ColumnOf(fixes, "focus_object", true);
        for (const TableRow& row : fixes.rows) {
            fixes_[Whole(row, 0)] = {row.line, Text(row, name), Text(row, focus)};
            for (int column : {regular, premium}) {
                const int64_t tool = Whole(row, column);
                // 0 means that the fix has no such tool, and is not looked up.
                if (tool != 0 && !toolIds_.contains(tool)) {
                    throw BakeError(fixes.file, row.line,
                                    fmt::format("{} {}: there is no such row in Tools",
                                                fixes.columns[static_cast<size_t>(column)].name, tool));
                }
            }
            // As with tools, 0 means that there is no related fault.
            if (const int64_t fault = Whole(row, related); fault != 0 && !faults_.contains(fault)) {
                throw BakeError(fixes.file, row.line,
                                fmt::format("related_breakage {}: there is no such row in Breakage", fault));
            }
            // Each icon stands for two pictures: "x" needs both x-undone and x-done under
            // icons/total-progress.
            for (const char* state : {"-undone", "-done"}) {
                RequirePicture(fixes, row.line, "icon", "icons/total-progress/" + Text(row, icon) + state);
            }
        }
    }

    void CheckFixCosts() {
        const Table& costs = TableNamed("Fixes_costs");
        const int fix = ColumnOf(costs, "fixes_id", false);
        // From the fix to the line that first priced it, so that a second price can point back to
        // it. A fix without a price is not reported.
        std::map<int64_t, int> priced;
        for (const TableRow& row : costs.rows) {
            const int64_t id = Whole(row, fix);
            if (!fixes_.contains(id)) {
                throw BakeError(costs.file, row.line, fmt::format("fixes_id {}: there is no such fix", id));
            }
            if (auto [it, fresh] = priced.emplace(id, row.line); !fresh) {
                throw BakeError(costs.file, row.line,
                                fmt::format("fix {} is priced twice (first on line {})", id, it->second));
            }
        }
    }

    std::string FixName(int64_t fix) const {
        // Falls back to the bare number, because a message may name a fix that is not in Fixes,
        // such as a missing first half of an order.
        auto it = fixes_.find(fix);
        return it == fixes_.end() ? fmt::format("fix {}", fix)
                                  : fmt::format("fix {} ({})", fix, it->second.name);
    }

    void CheckFaults() {
        const Table& table = TableNamed("Breakage");
        const int pic = ColumnOf(table, "pic", true);
        for (const TableRow& row : table.rows) {
            RequirePicture(table, row.line, "pic", "icons/problems/" + Text(row, pic));
            // at() finds the entry because IndexFaults went through the same rows with the same
            // key.
            const FaultInfo& fault = faults_.at(Whole(row, 0));
            CheckSequence(table, fault);
        }
    }

    void CheckSequence(const Table& table, const FaultInfo& fault) const {
        const std::vector<int64_t>& list = fault.fixes;
        auto fail = [&](const std::string& reason) {
            return BakeError(table.file, fault.line, "fixes_list: " + reason);
        };
        // Exactly 30 fixes still pass.
        if (list.size() > kMaxSequence) {
            throw fail(
                fmt::format("{} fixes, and a repair runs only the first {}", list.size(), kMaxSequence));
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const int64_t fix = list[i];
            if (!fixes_.contains(fix)) {
                throw fail(fmt::format("fix {} is not in Fixes", fix));
            }
            const bool body =
                std::find(std::begin(kBodyFixes), std::end(kBodyFixes), fix) != std::end(kBodyFixes);
            // For body faults it is enough that the fix exists. For others, 26, 27, 0 and 65 are
            // refused even when Fixes has them.
            if (fault.type != kBodyFault && (body || fix < 1 || fix > kLastWorkshopFix)) {
                throw fail(fmt::format("the workshop has no step for {}", FixName(fix)));
            }
            // Only neighbours are compared: [3, 3] fails, while [3, 8, 3] gets past this test.
            if (i > 0 && list[i - 1] == fix) {
                throw fail(fmt::format("{} twice in a row: one step cannot follow itself", FixName(fix)));
            }
        }
        for (const Order& order : kOrders) {
            // Both searches give the first occurrence, so a repeated fix is judged by its earliest
            // place. In [8, 3, 9, 6] the pair {3, 6} is found at places 1 and 3 and passes; in [7,
            // 2] the pair {2, 7} is found at 1 and 0 and fails.
            auto then = std::find(list.begin(), list.end(), order.then);
            if (then == list.end()) {
                continue;
            }
            auto first = std::find(list.begin(), list.end(), order.first);
            if (first == list.end()) {
                throw fail(fmt::format("{} needs {} before it, and it is not in the list",
                                       FixName(order.then), FixName(order.first)));
            }
            if (first > then) {
                throw fail(fmt::format("{} comes before {}, which it depends on", FixName(order.then),
                                       FixName(order.first)));
            }
        }
    }

    void CheckLevels() {
        const Table& levels = TableNamed("Levels");
        const int garage = ColumnOf(levels, "garage_pic", true),
                  player = ColumnOf(levels, "player_pic", true);
        for (const TableRow& row : levels.rows) {
            RequirePicture(levels, row.line, "garage_pic", "icons/garages/" + Text(row, garage));
            RequirePicture(levels, row.line, "player_pic", "icons/player/" + Text(row, player));
        }
    }

    void CheckSellers() {
        const Table& sellers = TableNamed("sellers");
        const int low = ColumnOf(sellers, "price_min", false), high = ColumnOf(sellers, "price_max", false);
        // The template's id is also the name of its face: template 12 needs icons/faces/12.
        for (const TableRow& row : sellers.rows) {
            RequirePicture(sellers, row.line, "the face of template " + std::to_string(Whole(row, 0)),
                           fmt::format("icons/faces/{}", Whole(row, 0)));
            prices_.push_back({Whole(row, low), Whole(row, high)});
        }
        RequirePicture(sellers, 0, "the face of a caller not met yet", std::string(kUnknownFace));
        // Uncovered stops at the first range that starts too high, which is right only when the
        // ranges are sorted by their low end.
        std::sort(prices_.begin(), prices_.end(),
                  [](const PriceRange& a, const PriceRange& b) { return a.low < b.low; });
    }

    // The lowest price from `low` to `high` that no template deals in.
    std::optional<int64_t> Uncovered(PriceRange range) const {
        // For 95 to 250 with sellers 50-120, 100-200 and 220-400, `next` goes from 95 to 121 and
        // then 201; the third starts above that, so 201 is returned. If the third began at 180,
        // `next` would become 401, past 250, and there would be no gap.
        int64_t next = range.low;  // every price below it is covered
        for (const PriceRange& seller : prices_) {
            if (seller.low > next) {
                break;
            }
            // The maximum is needed because a range can lie wholly inside an earlier one and must
            // not pull `next` back. Both ends of a range are included, hence the + 1.
            next = std::max(next, seller.high + 1);
            if (next > range.high) {
                return std::nullopt;
            }
        }
        // Reached when a gap was found or the sellers ran out; with no sellers at all it is the
        // low end itself.
        return next;
    }

    void CheckCars() {
        const Table& cars = TableNamed("Cars");
        const int prefab = ColumnOf(cars, "prefab_name", true), price = ColumnOf(cars, "price", false),
                  exceptions = ColumnOf(cars, "breakdowns_exception", true);
        for (const TableRow& row : cars.rows) {
            const std::string& name = Text(row, prefab);
            auto model = content_.models.find(name);
            if (model == content_.models.end()) {
                throw BakeError(cars.file, row.line,
                                fmt::format("prefab_name '{}': no car description under {} makes it", name,
                                            (content_.folder / "cars").string()));
            }
            // Faults this car is spared. An empty cell means none, so the model must then support
            // each fault in Breakage.
            std::vector<int64_t> spared = IdList(cars, row, exceptions, true);
            for (int64_t fault : spared) {
                if (!faults_.contains(fault)) {
                    throw BakeError(cars.file, row.line,
                                    fmt::format("breakdowns_exception: there is no breakage {}", fault));
                }
            }
            // Built once for the car and shared by the checks of all its faults.
            const ModelNames names(model->second.model);
            for (const auto& [id, fault] : faults_) {
                if (std::find(spared.begin(), spared.end(), id) == spared.end()) {
                    CheckModel(cars, row.line, name, names, id, fault);
                }
            }
            // Some template must deal at each whole price the car can change hands at, not just at
            // the two ends.
            const PriceRange traded = TradedPrices(Whole(row, price));
            if (auto gap = Uncovered(traded)) {
                throw BakeError(
                    cars.file, row.line,
                    fmt::format("no seller template deals at {}: this model changes hands at {} to {}", *gap,
                                traded.low, traded.high));
            }
        }
    }

    void CheckModel(const Table& cars, int line, const std::string& model, const ModelNames& names,
                    int64_t id, const FaultInfo& fault) const {
        // Builds the error with both ways out: add the object to the model, or spare the car this
        // fault.
        auto lacks = [&](const std::string& what, const std::string& who) {
            return BakeError(cars.file, line,
                             fmt::format("the model {} needs {} for {}; make it, or list {} in "
                                         "breakdowns_exception",
                                         model, what, who, id));
        };
        const std::string faultName = fmt::format("breakage {}", id);
        if (!names.Has(fault.prefab)) {
            throw lacks(fmt::format("'{}'", fault.prefab), faultName);
        }
        // For a prefab "door" the model must hold "door" and "door-crash".
        if (fault.type == kCrashFault && !names.Has(fault.prefab + "-crash")) {
            throw lacks(fmt::format("'{}-crash'", fault.prefab), faultName);
        }
        for (int64_t fix : fault.fixes) {
            // A fix can need several objects; the first one the model lacks is reported.
            for (const ObjectNeed& need : NeedsOf(static_cast<int>(fix))) {
                if (!names.Meets(need)) {
                    throw lacks(Describe(need), FixName(fix) + " of " + faultName);
                }
            }
            // at() cannot fail here, since CheckSequence has already refused lists with unknown
            // fixes.
            const std::string& focus = fixes_.at(fix).focus;
            if (!focus.empty() && !names.Has(focus)) {
                throw lacks(fmt::format("'{}'", focus), "the hint of " + FixName(fix) + " of " + faultName);
            }
        }
    }

    // No code reads it, but its ids are faults all the same.
    void CheckFaultLevels() {
        // This table may be absent, so it is not in kTables and is looked up with find instead of
        // TableNamed.
        auto it = content_.tables.find("Player_breakage_levels");
        if (it == content_.tables.end()) {
            return;
        }
        const Table& table = it->second;
        const int ids = ColumnOf(table, "breakage_id", true);
        for (const TableRow& row : table.rows) {
            for (int64_t fault : IdList(table, row, ids, true)) {
                if (!faults_.contains(fault)) {
                    throw BakeError(table.file, row.line,
                                    fmt::format("breakage_id: there is no breakage {}", fault));
                }
            }
        }
    }

    void CheckSounds() const {
        // Only missing clips are reported; sounds beyond the list are allowed.
        for (std::string_view clip : kSoundClips) {
            if (!content_.sounds.contains(std::string(clip))) {
                throw BakeError((content_.folder / "sounds").string(),
                                fmt::format("has no {}.json: the game plays the clip '{}'", clip, clip));
            }
        }
    }

    // A new contact's name is a first part and a second part drawn from the rows of its template's sex
    // and name group in the game's language; both lists must hold something.
    void CheckNames() const {
        const Table& names = TableNamed("Sellers_names");
        const int sex = ColumnOf(names, "sex", false), group = ColumnOf(names, "group", false),
                  part = ColumnOf(names, "type", false), language = ColumnOf(names, "language", true);
        const Table& sellers = TableNamed("sellers");
        const int templateSex = ColumnOf(sellers, "sex", false),
                  templateGroup = ColumnOf(sellers, "name_groupe", false);
        for (const TableRow& seller : sellers.rows) {
            // Makes four searches for each template: two languages, with a first and a second part
            // in each.
            for (std::string_view lang : kNameLanguages) {
                for (bool first : {true, false}) {
                    const bool found =
                        std::any_of(names.rows.begin(), names.rows.end(), [&](const TableRow& row) {
                            // All four conditions must hold in one row. Type 1 is a first part,
                            // and any other value counts as a second part.
                            return Whole(row, sex) == Whole(seller, templateSex) &&
                                   Whole(row, group) == Whole(seller, templateGroup) &&
                                   Text(row, language) == lang && (Whole(row, part) == 1) == first;
                        });
                    if (!found) {
                        throw BakeError(
                            sellers.file, seller.line,
                            fmt::format("Sellers_names has no {} for sex {}, group {} in '{}'",
                                        first ? "first name (type 1)" : "second part (type 2)",
                                        Whole(seller, templateSex), Whole(seller, templateGroup), lang));
                    }
                }
            }
        }
    }

    void CheckTexts() const {
        for (const Table& table : content_.texts) {
            for (const TableRow& row : table.rows) {
                // Starts after the first column, so that one is not checked. The type is tested
                // before the cell is read, because Text throws on a cell that is not text.
                for (size_t c = 1; c < table.columns.size(); ++c) {
                    if (table.columns[c].type == ColumnType::Text && Text(row, static_cast<int>(c)).empty()) {
                        throw BakeError(table.file, row.line,
                                        fmt::format("the {} text is empty", table.columns[c].name));
                    }
                }
            }
        }
    }

    const ContentView& content_;
    // Filled by CheckTools and read by CheckFixes.
    std::set<int64_t> toolIds_;
    std::map<int64_t, FixInfo> fixes_;
    // Filled by IndexFaults before the fixes are read; from then on it is only looked up.
    std::map<int64_t, FaultInfo> faults_;
    std::vector<PriceRange> prices_;  // of the seller templates, by their lowest price
};

}  // namespace

std::span<const std::string_view> SoundClips() {
    // The array is static, so the span stays valid for the whole run.
    return kSoundClips;
}

PriceRange TradedPrices(int64_t price) {
    // As the game computes them, in single precision: the search's base price at its lowest factor with
    // the largest discount, and the sale at the largest markup.
    const float list = static_cast<float>(price);
    // The fraction is cut off here and in the results. A price of 1000 gives a base of 950, a low
    // of 950 * 50 / 100 = 475 and a high of 250 + 1000 = 1250.
    const auto base = static_cast<int64_t>(list * 0.95f);
    // Multiplying before the whole-number division matters: a base of 95 gives 4750 / 100 = 47,
    // while dividing first would give 0.
    return {base * (100 - 50) / 100, static_cast<int64_t>(25.0f * list / 100 + list)};
}

void CheckContent(const ContentView& content) {
    // A normal return means that all checks passed. The Checker is a temporary, so its indexes are
    // gone afterwards.
    Checker(content).Run();
}

}  // namespace bake
