/*
 * Turns the JSON text of a car description into a checked `CarDesc`, and evaluates the curves it
 * holds. `ParseCarDesc` reads field by field through a `Reader`, which looks values up by dotted
 * path and throws a `BakeError` with the source and the path when one does not pass. Fields are
 * read in an order that lets later limits rest on earlier values. `Profile::At` relies on what the
 * reader enforces: at least two points, with `s` strictly rising.
 */
#include "bake/cars/CarDesc.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "bake/BakeError.h"

namespace bake::cars {
namespace {

using Json = nlohmann::json;

// Holds references to the parsed document and the source name, so both must outlive the reader, as
// they do in `ParseCarDesc`.
class Reader {
public:
    Reader(const Json& root, const std::string& source) : root_(root), source_(source) {}

    // Walks one object down per dotted key. For "dimensions.length" the first dot is at 10, so the
    // key is "dimensions" and the search goes on from 11 for "length", where no dot is left and
    // the loop ends. A step into something that is not an object fails like an absent key, and the
    // error gives the whole path.
    const Json& At(const std::string& path) const {
        const Json* node = &root_;
        size_t start = 0;
        while (start <= path.size()) {
            size_t dot = path.find('.', start);
            std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!node->is_object() || !node->contains(key)) {
                Fail(path, "is missing");
            }
            node = &node->at(key);
            if (dot == std::string::npos) {
                break;
            }
            start = dot + 1;
        }
        return *node;
    }

    // Asks by trying `At` and catching its error. A key that is present with a null value counts
    // as there, so the typed read that follows will refuse it.
    bool Has(const std::string& path) const {
        try {
            At(path);
            return true;
        } catch (const BakeError&) {
            return false;
        }
    }

    // Both ends of the range are allowed. The type is checked before `get`, so a wrong type is
    // reported by path instead of as a JSON library exception.
    float Number(const std::string& path, float low, float high) const {
        const Json& value = At(path);
        if (!value.is_number()) {
            Fail(path, "must be a number");
        }
        float number = value.get<float>();
        if (number < low || number > high) {
            Fail(path, fmt::format("must lie in {}..{}", low, high));
        }
        return number;
    }

    std::string Text(const std::string& path) const {
        const Json& value = At(path);
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail(path, "must be a text");
        }
        return value.get<std::string>();
    }

    // Looks the text up by exact, case-sensitive match. The error lists the accepted words in the
    // map's alphabetical order.
    template <typename E>
    E Choice(const std::string& path, const std::map<std::string, E>& choices) const {
        std::string text = Text(path);
        auto it = choices.find(text);
        if (it == choices.end()) {
            std::string names;
            for (const auto& [name, value] : choices) {
                names += (names.empty() ? "" : ", ") + name;
            }
            Fail(path, fmt::format("'{}' is not one of {}", text, names));
        }
        return it->second;
    }

    Vec2 Pair(const std::string& path) const {
        const Json& value = At(path);
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail(path, "must be a pair of numbers");
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    Profile Curve(const std::string& path, float length) const {
        const Json& value = At(path);
        if (!value.is_array() || value.size() < 2) {
            Fail(path, "must be a list of at least two [s, value] points");
        }
        Profile profile;
        for (const Json& point : value) {
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
                Fail(path, "must be a list of [s, value] points");
            }
            Vec2 p(point[0].get<float>(), point[1].get<float>());
            // Equal positions are refused as well as falling ones: two points at the same `s`
            // would give `Profile::At` a span of zero length to divide by.
            if (!profile.points.empty() && p.x <= profile.points.back().x) {
                Fail(path, "points must run from the nose to the tail");
            }
            // A centimetre of slack at either end lets rounded lengths through.
            if (p.x < -0.01f || p.x > length + 0.01f) {
                Fail(path, "points must lie along the car's length");
            }
            profile.points.push_back(p);
        }
        return profile;
    }

    // `noreturn` tells the compiler that control ends here, so callers such as `Choice` can go on
    // to use `it` without a return after the call.
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw BakeError(source_, fmt::format("'{}' {}", path, reason));
    }

private:
    const Json& root_;
    const std::string& source_;
};

// The digits are checked before `stoul`, which would otherwise accept a sign or an "0x" prefix.
// Six digits reach at most ffffff, so the cast to 32 bits loses nothing.
engine::Color ParseHex(const Reader& reader, const std::string& path) {
    std::string text = reader.Text(path);
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        reader.Fail(path, "must be six hexadecimal digits");
    }
    return engine::Color::Hex(static_cast<uint32_t>(std::stoul(text, nullptr, 16)));
}

}  // namespace

// Needs at least one point. With points (0, 0), (1, 1), (2, 4) and s = 0.5, the span is the first,
// h = 1 and t = 0.5; the slopes are 0 at the end point and (4 - 0) / 2 = 2 at the middle one, so
// the result is 0.5 * 1 - 0.125 * 2 = 0.25.
float Profile::At(float s) const {
    const std::vector<Vec2>& p = points;
    if (s <= p.front().x) {
        return p.front().y;
    }
    if (s >= p.back().x) {
        return p.back().y;
    }
    size_t i = 0;
    // Ends in range without a bounds test, because the returns above leave `s` below the last
    // point's position.
    while (p[i + 1].x < s) {
        ++i;
    }
    auto slope = [&](size_t k) {
        if (k == 0 || k + 1 == p.size()) {
            return 0.f;  // level at the ends, so a profile meets the nose and tail squarely
        }
        return (p[k + 1].y - p[k - 1].y) / (p[k + 1].x - p[k - 1].x);
    };
    const float h = p[i + 1].x - p[i].x, t = (s - p[i].x) / h;
    // Cubic Hermite weights: at t = 0 the first is 1 and the others 0, at t = 1 the third is, so
    // the curve goes through its points. The slopes are per metre, and `h` scales them to the
    // span's 0..1 parameter.
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p[i].y + (t3 - 2 * t2 + t) * h * slope(i) +
           (-2 * t3 + 3 * t2) * p[i + 1].y + (t3 - t2) * h * slope(i + 1);
}

CarDesc ParseCarDesc(std::string_view text, const std::string& source) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        throw BakeError(source, std::string("JSON: ") + error.what());
    }
    Reader r(root, source);
    CarDesc d;
    d.prefabName = r.Text("prefab_name");
    d.style = r.Text("style");
    d.era = static_cast<int>(r.Number("era", 1960, 2030));
    d.age = r.Number("age", 0, 1);

    d.length = r.Number("dimensions.length", 2.5f, 6.5f);
    d.wheelbase = r.Number("dimensions.wheelbase", 1.8f, 4.0f);
    d.frontOverhang = r.Number("dimensions.front_overhang", 0.4f, 1.4f);
    d.trackFront = r.Number("dimensions.track_front", 1.1f, 1.9f);
    d.trackRear = r.Number("dimensions.track_rear", 1.1f, 1.9f);
    d.wheelRadius = r.Number("dimensions.wheel_radius", 0.22f, 0.48f);
    d.tyreWidth = r.Number("dimensions.tyre_width", 0.12f, 0.34f);
    d.rimRadius = r.Number("dimensions.rim_radius", 0.15f, 0.3f);
    // Keeps at least 30 cm behind the rear axle: the default car needs 0.85 + 2.45 + 0.3 = 3.6 of
    // its 4.2 metres.
    if (d.frontOverhang + d.wheelbase + 0.3f > d.length) {
        r.Fail("dimensions", "leave no rear overhang");
    }
    if (d.rimRadius + 0.04f > d.wheelRadius) {
        r.Fail("dimensions.rim_radius", "leaves no tyre around the rim");
    }

    d.top = r.Curve("side.top", d.length);
    d.bottom = r.Curve("side.bottom", d.length);
    d.halfWidth = r.Curve("plan.half_width", d.length);
    d.noseRound = r.Number("plan.nose_round", 0.03f, 0.4f);
    d.tailRound = r.Number("plan.tail_round", 0.03f, 0.4f);

    d.cowl = r.Number("glasshouse.cowl", 0.4f, d.length);
    // Each lower limit comes from the field before, so the four must be read in this order. With
    // the cowl at 1.6 the screen top must be at 1.7 or more; with that at 2.3 the roof must end at
    // 2.6 or more. The tail may equal the roof's end, which stands the rear window upright.
    d.screenTop = r.Number("glasshouse.screen_top", d.cowl + 0.1f, d.length);
    d.roofEnd = r.Number("glasshouse.roof_end", d.screenTop + 0.3f, d.length);
    d.tail = r.Number("glasshouse.tail", d.roofEnd, d.length);
    d.roof = r.Number("glasshouse.roof", 0.9f, 2.6f);
    d.tumblehome = r.Number("glasshouse.tumblehome", 0, 0.3f);
    d.doors = static_cast<int>(r.Number("glasshouse.doors", 2, 4));
    // The range above lets 3 through, so it is refused here.
    if (d.doors != 2 && d.doors != 4) {
        r.Fail("glasshouse.doors", "must be 2 or 4");
    }
    d.rear = r.Choice<RearStyle>("glasshouse.rear", {{"notch", RearStyle::Notch},
                                                     {"hatch", RearStyle::Hatch},
                                                     {"estate", RearStyle::Estate},
                                                     {"cab", RearStyle::Cab}});

    const std::map<std::string, LampShape> lamps{{"round", LampShape::Round},
                                                 {"twin_round", LampShape::TwinRound},
                                                 {"rect", LampShape::Rect},
                                                 {"slim", LampShape::Slim}};
    d.frontLamps = r.Choice("lamps.front", lamps);
    d.rearLamps = r.Choice("lamps.rear", lamps);
    d.frontLampSize = r.Pair("lamps.front_size");
    d.rearLampSize = r.Pair("lamps.rear_size");
    d.grille = r.Choice<GrilleStyle>(
        "grille", {{"bars", GrilleStyle::Bars}, {"mesh", GrilleStyle::Mesh}, {"slots", GrilleStyle::Slots}});
    // An absent height becomes 0, the value for "follow the headlamps", which lies outside the
    // range a file may give.
    d.grilleHeight = r.Has("grille_height") ? r.Number("grille_height", 0.04f, 0.5f) : 0;
    d.bumpers = r.Choice<BumperStyle>(
        "trim.bumpers",
        {{"chrome", BumperStyle::Chrome}, {"black", BumperStyle::Black}, {"body", BumperStyle::Body}});
    // `Has` must come first because `At` throws on an absent key, and `get<bool>` is reached with
    // a boolean alone. The other trim flags follow the same pattern.
    d.sideStrip = r.Has("trim.side_strip") && r.At("trim.side_strip").is_boolean() &&
                  r.At("trim.side_strip").get<bool>();
    d.chromeTrim =
        r.Has("trim.chrome") && r.At("trim.chrome").is_boolean() && r.At("trim.chrome").get<bool>();
    d.archFlares = r.Has("trim.arch_flares") && r.At("trim.arch_flares").is_boolean() &&
                   r.At("trim.arch_flares").get<bool>();
    d.roofRails = r.Has("trim.roof_rails") && r.At("trim.roof_rails").is_boolean() &&
                  r.At("trim.roof_rails").get<bool>();
    d.rimSpokes = static_cast<int>(r.Number("rims.spokes", 3, 12));
    d.rimFinish = r.Has("rims.finish")
                      ? r.Choice<RimFinish>("rims.finish", {{"silver", RimFinish::Silver},
                                                            {"graphite", RimFinish::Graphite},
                                                            {"steel", RimFinish::Steel},
                                                            {"black", RimFinish::Black}})
                  : d.age > 0.6f ? RimFinish::Steel
                                 : RimFinish::Silver;

    d.suspension = r.Choice<SuspensionKit>(
        "suspension_kit", {{"standard", SuspensionKit::Standard}, {"2109", SuspensionKit::Kit2109}});
    d.engine =
        r.Choice<EngineKit>("engine_kit", {{"standard", EngineKit::Standard}, {"type2", EngineKit::Type2}});
    d.paint = ParseHex(r, "paint");

    // Runs after both the top line and the roof are known, and measures the interpolated belt, not
    // the listed points. Under a roof of 1.40 the belt must stay below 1.20 at these four
    // positions.
    for (float s : {d.cowl, d.screenTop, d.roofEnd, d.tail}) {
        if (d.top.At(s) >= d.roof - 0.2f) {
            r.Fail("glasshouse.roof", "leaves no room for windows above the belt");
        }
    }
    return d;
}

}  // namespace bake::cars
