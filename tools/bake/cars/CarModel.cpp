/*
 * Builds the complete model of one car from its description: materials, painted shell, trim,
 * lamps, hinged bonnet, jack, mechanical kit and photo cameras. `BuildCarModel` runs the steps
 * over one `ModelBuilder` and one `BodyLayout`, and they refer to each other's work by node and
 * material index. `FrameOf` hands the same layout's measurements to the kits. The order matters at
 * the end: the cameras are fitted to whatever is active in the node tree, so they come after the
 * parts they must frame and after the hidden ones are switched off.
 */
#include "bake/cars/CarModel.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "bake/cars/BodyShell.h"
#include "bake/cars/CarTrim.h"
#include "bake/cars/ModelBuilder.h"
#include "bake/cars/Props.h"

namespace bake::cars {
namespace {

constexpr float kPi = glm::pi<float>();
const Quat kFacingNose = glm::angleAxis(kPi, Vec3(0, 1, 0));  // local +z towards -z

// Indices into the model's materials, filled by `AddMaterials`. Those in `shared` are also handed
// to the mechanical kits.
struct CarMaterials {
    SharedMaterials shared;
    int glass = 0, interior = 0, bay = 0, shutLine = 0, lensClear = 0, lensRed = 0, lensAmber = 0,
        lensBroken = 0, reflector = 0, plate = 0, plateText = 0, grille = 0, mirror = 0, tonneau = 0,
        zinc = 0, bumper = 0, exhaust = 0;
};

// A fully metallic rim shows nothing but the room it reflects, which in a warm garage reads as bronze:
// half the colour comes from the rim's own paint or alloy, so silver stays silver under any light.
Material RimMaterial(RimFinish finish, float worn) {
    using engine::Color;
    // Wear adds up to 0.2 to the roughness of every finish, but darkens just steel and silver;
    // graphite and black keep their colour. Silver at age 1 goes from 0.8 to 0.6 red and from 0.25
    // to 0.45 roughness.
    const float dull = 0.2f * worn;
    switch (finish) {
        case RimFinish::Graphite:
            return {"rim", Color(0.24f, 0.25f, 0.27f), 0.55f, 0.3f + dull};
        case RimFinish::Steel:
            return {"rim", Color(0.58f - dull, 0.59f - dull, 0.6f - dull), 0.25f, 0.45f + dull};
        case RimFinish::Black:
            return {"rim", Color(0.06f, 0.06f, 0.065f), 0.3f, 0.35f + dull};
        case RimFinish::Silver:
        default:
            return {"rim", Color(0.8f - dull, 0.82f - dull, 0.86f - dull), 0.5f, 0.25f + dull};
    }
}

CarMaterials AddMaterials(ModelBuilder& b, const CarDesc& d) {
    using engine::Color;
    CarMaterials m;
    const float worn = d.age;
    // The paint dulls with age through roughness alone, from 0.22 when new to 0.62 at age 1; its
    // colour stays as described.
    m.shared.paint = b.Material({kPaintMaterial, d.paint, 0.1f, 0.22f + 0.4f * worn});
    m.shared.tire = b.Material({"tire", Color(0.05f, 0.05f, 0.055f), 0, 0.85f});
    m.shared.rim = b.Material(RimMaterial(d.rimFinish, worn));
    m.shared.chrome = b.Material({"chrome", Color(0.86f, 0.87f, 0.9f), 1, 0.12f + 0.3f * worn});
    m.shared.blackPlastic = b.Material({"black_plastic", Color(0.06f, 0.062f, 0.068f), 0, 0.6f});
    m.shared.rubber = b.Material({"rubber", Color(0.035f, 0.035f, 0.04f), 0, 0.9f});
    m.glass = b.Material({.name = "glass",
                          .baseColor = Color(0.1f, 0.15f, 0.17f, 0.7f),
                          .metallic = 0,
                          .roughness = 0.05f,
                          .blend = true});
    m.interior = b.Material({"interior", Color(0.1f, 0.1f, 0.11f), 0, 0.9f});
    // Worn by the underbody, the front left arch liner and the bonnet's underside. It is
    // double-sided, so these thin surfaces show from whichever side they are seen.
    m.bay = b.Material({.name = "engine_bay",
                        .baseColor = Color(0.2f, 0.2f, 0.21f),
                        .metallic = 0.2f,
                        .roughness = 0.7f,
                        .doubleSided = true});
    m.shutLine = b.Material({"shut_line", Color(0.02f, 0.02f, 0.025f), 0, 0.9f});
    m.lensClear = b.Material({.name = "lens_clear",
                              .baseColor = Color(0.85f, 0.9f, 0.95f, 0.45f),
                              .metallic = 0,
                              .roughness = 0.05f,
                              .emissive = Vec3(0.06f, 0.06f, 0.05f),
                              .blend = true});
    m.lensRed = b.Material({.name = "lens_red",
                            .baseColor = Color(0.75f, 0.04f, 0.03f, 0.85f),
                            .metallic = 0,
                            .roughness = 0.1f,
                            .emissive = Vec3(0.12f, 0.0f, 0.0f),
                            .blend = true});
    m.lensAmber = b.Material({.name = "lens_amber",
                              .baseColor = Color(1.0f, 0.55f, 0.08f, 0.85f),
                              .metallic = 0,
                              .roughness = 0.1f,
                              .emissive = Vec3(0.08f, 0.04f, 0),
                              .blend = true});
    m.lensBroken = b.Material({.name = "lens_broken",
                               .baseColor = Color(0.55f, 0.58f, 0.6f, 0.7f),
                               .metallic = 0,
                               .roughness = 0.35f,
                               .blend = true});
    m.reflector = b.Material({"reflector", Color(0.9f, 0.9f, 0.92f), 1, 0.1f});
    m.plate = b.Material({"plate", Color(0.92f, 0.92f, 0.88f), 0, 0.4f});
    m.plateText = b.Material({"plate_text", Color(0.05f, 0.05f, 0.08f), 0, 0.5f});
    m.grille = b.Material({"grille", Color(0.025f, 0.025f, 0.03f), 0, 0.7f});
    m.mirror = b.Material({"mirror", Color(0.8f, 0.85f, 0.9f), 1, 0.04f});
    m.tonneau = b.Material({"tonneau", Color(0.08f, 0.08f, 0.085f), 0, 0.75f});
    m.zinc = b.Material({"zinc", Color(0.7f, 0.7f, 0.66f), 1, 0.35f});
    m.exhaust = b.Material({"exhaust", Color(0.32f, 0.31f, 0.3f), 0.6f, 0.55f + 0.3f * worn});
    // Reuses an index instead of adding a material. A body-coloured bumper therefore shares the
    // paint slot and changes colour with the car.
    m.bumper = d.bumpers == BumperStyle::Chrome  ? m.shared.chrome
               : d.bumpers == BumperStyle::Black ? m.shared.blackPlastic
                                                 : m.shared.paint;
    return m;
}

// Re-expresses a car-space mesh in a mount's frame.
Mesh InMount(Mesh mesh, Vec3 origin, Quat rotation) {
    // Undoes the mount's placing: first the shift, then the turn, the reverse of how a node
    // applies them. With a hinge at z = -0.4 and `kFacingNose`, a point at z = -1.4 becomes -1.0
    // and then +1.0, ahead of the hinge in its own frame. It takes no account of scale or of a
    // parent that is itself moved, so the mount must have neither.
    Transform(mesh, glm::mat4_cast(glm::inverse(rotation)) * glm::translate(Mat4(1), -origin));
    return mesh;
}

// The same surface seen from behind, a little inside: the painted panel's underside.
Mesh Underside(const Mesh& mesh, float depth) {
    Mesh back = mesh;
    for (size_t k = 0; k < back.positions.size(); ++k) {
        // Moves the point before the normal is turned; in the other order the copy would lie
        // outside the paint instead of under it.
        back.positions[k] -= back.normals[k] * depth;
        back.normals[k] = -back.normals[k];
    }
    // Reversed normals change the shading but not which side counts as the front. Swapping two
    // corners reverses each triangle's winding to agree with them.
    for (size_t t = 0; t + 2 < back.indices.size(); t += 3) {
        std::swap(back.indices[t + 1], back.indices[t + 2]);
    }
    return back;
}

// Gives each of the four lamps a mount with an intact and a crashed version under it, then adds
// the screws that hold the headlamps. The node names are what tells the two versions apart: the
// crashed one ends in "-crash".
void AddLamps(ModelBuilder& b, int body, const BodyLayout& L, const CarMaterials& m) {
    const CarDesc& d = L.desc;
    struct Lamp {
        const char* name;
        bool front, left;
    };
    const Lamp lamps[] = {{"front-left-light", true, true},
                          {"front-right-light", true, false},
                          {"rear-light-left", false, true},
                          {"rear-light-right", false, false}};
    for (const Lamp& lamp : lamps) {
        const LampPlace place = lamp.front ? FrontLampPlace(L, lamp.left) : RearLampPlace(L, lamp.left);
        // The mount turns the lamp half round, so the car's left is local -x and its +z points to the
        // nose: the lamp steps slide a lamp out along it. The intact lamp and its crashed twin share it.
        const float outer = lamp.left ? -1.f : 1.f;
        const int mount = b.Node(
            body,
            {.name = std::string(lamp.name) + " mount", .position = place.position, .rotation = kFacingNose});
        for (bool crashed : {false, true}) {
            LampMeshes parts =
                BuildLamp(lamp.front ? d.frontLamps : d.rearLamps, place.size, lamp.front, outer, crashed);
            const int lens = crashed ? m.lensBroken : lamp.front ? m.lensClear : m.lensRed;
            // A crashed front lamp loses its amber accent to the broken lens, while a crashed rear
            // lamp keeps its clear accent and shows the damage in the main lens.
            const int accent = crashed && lamp.front ? m.lensBroken : lamp.front ? m.lensAmber : m.lensClear;
            // Headlamps of cars older than 0.6 get chrome housings; rear lamps stay in black
            // plastic at any age.
            const int housing = d.age > 0.6f && lamp.front ? m.shared.chrome : m.shared.blackPlastic;
            std::string name = std::string(lamp.name) + (crashed ? "-crash" : "");
            int mesh = b.Mesh(name, {{std::move(parts.housing), housing},
                                     {std::move(parts.reflector), m.reflector},
                                     {std::move(parts.lens), lens},
                                     {std::move(parts.accent), accent}});
            int node = b.MeshNode(mount, name, mesh, Vec3(0));
            // The crashed version starts hidden. That also keeps it out of the camera fitting,
            // which skips inactive nodes.
            b.model().nodes[node].active = !crashed;
        }
    }

    // Headlamp holder screws on top of each headlamp's housing: the mount's +z is up and it is drawn
    // at a twentieth, so the screws' travel of 0.6 is three centimetres.
    constexpr float kMountScale = 0.05f;
    // One mesh serves the screws of both headlamps. It is given 1 / 0.05 = 20 to make up for the
    // mount's shrinking.
    const int screw = b.Mesh("Lamp Screw", {{HexScrew(0.011f, 1 / kMountScale), m.zinc}});
    const Quat up = glm::angleAxis(-kPi / 2, Vec3(1, 0, 0));
    for (bool left : {true, false}) {
        const LampPlace place = FrontLampPlace(L, left);
        // Half the lamp's height plus 12 mm above its place, and 5 cm back, as +z runs towards the
        // tail in car space.
        const Vec3 seat = place.position + Vec3(0, place.size.y / 2 + 0.012f, 0.05f);
        const int count = place.size.x >= 0.3f ? 3 : 2;
        // A lamp 0.26 wide gets two screws 0.143 apart, at x = -0.0715 and 0.0715. One 0.3 wide
        // gets three, 0.11 apart, where the cap takes over from 0.114. The floor of 0.1 keeps a
        // pair apart on very narrow lamps.
        const float spacing =
            count == 3 ? std::min(0.11f, place.size.x * 0.38f) : std::max(0.1f, place.size.x * 0.55f);
        const std::string side = left ? "left" : "right";
        int mount = b.Node(
            body,
            {.name = side + "-light-holder", .position = seat, .rotation = up, .scale = Vec3(kMountScale)});
        for (int k = 0; k < count; ++k) {
            float x = (k - (count - 1) / 2.f) * spacing;
            // Positions under the mount are scaled with it, so the metres are divided by the scale
            // first: 0.0715 becomes 1.43.
            b.MeshNode(mount, side + "-light-holder-bolt-" + std::to_string(k), screw,
                       Vec3(x / kMountScale, 0, 0));
        }
    }
}

// Every point drawn under `node` so far, in the model's space.
void DrawnPoints(const Model& model, int node, const Mat4& parent, std::vector<Vec3>& points) {
    const ModelNode& n = model.nodes[node];
    // Leaves out the whole branch, children included, so whatever is switched off does not affect
    // the framing.
    if (!n.active) {
        return;
    }
    // Scale, then rotation, then position, then the parent's matrix: a child's offset is scaled
    // and turned with its mount, as the headlamp screws need.
    const Mat4 world = parent * glm::translate(Mat4(1), n.position) * glm::mat4_cast(n.rotation) *
                       glm::scale(Mat4(1), n.scale);
    if (n.mesh >= 0) {
        for (const Primitive& p : model.meshes[n.mesh].primitives) {
            for (const Vec3& v : p.mesh.positions) {
                points.push_back(Vec3(world * engine::Vec4(v, 1)));
            }
        }
    }
    for (int child : n.children) {
        DrawnPoints(model, child, world, points);
    }
}

// The photo poses are fitted to the car's silhouette, not to its box: from above and at an angle a
// box's far corners stand well clear of the body, and a car framed by them sits small in a field of
// floor.
void AddCameras(ModelBuilder& b, int root, const BodyLayout& L) {
    const CarDesc& d = L.desc;
    std::vector<Vec3> points;
    DrawnPoints(b.model(), root, Mat4(1), points);
    // Where the tyres meet the ground, in case the kits have not put the wheels on.
    for (float axle : {L.frontAxleS, L.rearAxleS}) {
        // The tyre's outer face: half the track plus half the tyre, 0.70 + 0.09 = 0.79 at the
        // default front axle. The exact comparison holds because `axle` is a plain copy of one of
        // the two values.
        const float x = (axle == L.frontAxleS ? d.trackFront : d.trackRear) / 2 + d.tyreWidth / 2;
        for (float side : {1.f, -1.f}) {
            for (float along : {-d.wheelRadius, d.wheelRadius}) {
                // Ground points reach 0.6 of the wheel radius fore and aft of the axle, 18 cm for
                // a 0.30 wheel.
                points.push_back(L.Point(axle + along * 0.6f, side * x, 0));
            }
        }
    }
    // The box serves just to give every pose its first target, the middle of the car.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Points closer than a centimetre draw the same silhouette: one of each is enough.
    std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) {
        return std::tuple(std::round(a.x * 100), std::round(a.y * 100), std::round(a.z * 100)) <
               std::tuple(std::round(b.x * 100), std::round(b.y * 100), std::round(b.z * 100));
    });
    std::vector<Vec3> outline;
    for (const Vec3& p : points) {
        // Sorting by rounded centimetres has put equal points side by side, so comparing with the
        // last one kept is enough. The rounded values are whole numbers, so a difference above 0.5
        // means another centimetre: 1.231 and 1.234 both round to 123 and count as one.
        if (outline.empty() ||
            glm::any(glm::greaterThan(glm::abs(glm::round(p * 100.f) - glm::round(outline.back() * 100.f)),
                                      Vec3(0.5f)))) {
            outline.push_back(p);
        }
    }
    // Half the frame's height and width at a distance of one metre. The field of view is the
    // vertical one; the aspect widens it.
    const float tanV = std::tan(glm::radians(kStudioFieldOfView / 2)), tanH = tanV * kStudioAspect;
    struct Pose {
        float yaw, pitch, fill;  // yaw from the nose towards the car's right
    };
    // Matched by position with `CameraPoseNames`: the loop below indexes this array by the names'
    // count, so a new name needs a new pose here in the same place.
    const Pose poses[] = {{38, 12, 0.9f}, {66, 8, 0.9f}, {22, 17, 0.9f}, {140, 11, 0.9f}, {8, 6, 0.92f}};
    int cameras = b.Node(root, {.name = "Cameras"});
    for (size_t k = 0; k < CameraPoseNames().size(); ++k) {
        const Pose& p = poses[k];
        const float yaw = glm::radians(p.yaw), pitch = glm::radians(p.pitch);
        // Points from the car to the camera. Yaw 0 is straight ahead of the nose (-z), a growing
        // yaw swings towards the car's right (-x), and past 90, as at 140, the camera stands
        // behind.
        const Vec3 dir(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
        // The camera's local +z is its viewing direction, hence the left-handed form and the
        // negated `dir`.
        const Quat look = glm::quatLookAtLH(-dir, Vec3(0, 1, 0));
        const Vec3 right = look * Vec3(1, 0, 0), upward = look * Vec3(0, 1, 0),
                   forward = look * Vec3(0, 0, 1);
        // `frame` captures this by reference, so a shift made at the end of one pass is seen by
        // the measurements of the next.
        Vec3 target = (lo + hi) / 2.f;
        // The car as the camera at `distance` sees it, in units of the half frame, and how far from
        // the camera the points that reach furthest out lie.
        auto frame = [&](float distance, Vec2& low, Vec2& high, Vec2& lowDepth, Vec2& highDepth) {
            const Vec3 eye = target + dir * distance;
            low = Vec2(1e9f);
            high = Vec2(-1e9f);
            for (const Vec3& point : outline) {
                const Vec3 v = point - eye;
                // The lower bound prevents a division by zero, and stops a point behind the eye
                // from projecting with its sign reversed when a trial distance puts the camera
                // inside the car.
                const float depth = std::max(0.01f, glm::dot(v, forward));
                const Vec2 s(glm::dot(v, right) / (depth * tanH), glm::dot(v, upward) / (depth * tanV));
                for (int axis = 0; axis < 2; ++axis) {
                    if (s[axis] < low[axis]) {
                        low[axis] = s[axis];
                        lowDepth[axis] = depth;
                    }
                    if (s[axis] > high[axis]) {
                        high[axis] = s[axis];
                        highDepth[axis] = depth;
                    }
                }
            }
        };
        // The nearest distance at which the car fits, then a shift that centres it, until it settles.
        // The shift is scaled by the depth of the outermost points: near ones move across the frame
        // faster than the target does.
        float distance = 10;
        for (int pass = 0; pass < 10; ++pass) {
            // Bisection between 1 and 40 metres. `farD` moves only to distances that fit, so it is
            // the one to keep; if none of those tried fits, it stays at 40. Thirty halvings bring
            // the 39 metres down to the limit of float precision.
            float nearD = 1, farD = 40;
            Vec2 low, high, lowDepth, highDepth;
            for (int step = 0; step < 30; ++step) {
                const float mid = (nearD + farD) / 2;
                frame(mid, low, high, lowDepth, highDepth);
                const bool fits =
                    std::max({-low.x, high.x}) <= p.fill && std::max({-low.y, high.y}) <= p.fill;
                (fits ? farD : nearD) = mid;
            }
            distance = farD;
            // The last pass ends before the shift, so the distance kept was measured for the final
            // target.
            if (pass == 9) {
                break;
            }
            // Measured again because the values left by the search belong to the last distance
            // tried, which may not be `farD`.
            frame(distance, low, high, lowDepth, highDepth);
            const Vec2 centre = (low + high) / 2.f, depth = (lowDepth + highDepth) / 2.f;
            // Turns a frame offset back into metres. With the car spanning -0.7 to 0.9 across, the
            // centre is 0.1, and at a mean depth of 5 the target moves 0.5 * tanH to the right,
            // which brings the car back to the middle.
            target += right * (centre.x * depth.x * tanH) + upward * (centre.y * depth.y * tanV);
        }
        b.Node(cameras,
               {.name = CameraPoseNames()[k], .position = target + dir * distance, .rotation = look});
    }
}

}  // namespace

// The static list is built once, so the reference stays valid for callers. The names become the
// camera nodes' names.
const std::vector<std::string>& CameraPoseNames() {
    static const std::vector<std::string> names{"Front Right", "Front Right 1", "Front Right 2",
                                                "Front Right 3", "Front Bumper"};
    return names;
}

// Without the build flag the result is an empty function, which `BuildCarModel` tests for before
// calling; the car is then made without its mechanical parts.
Mechanicals KitMechanicals() {
#ifdef TORVANE_CAR_KITS
    return &AddMechanicals;
#else
    return {};
#endif
}

// Works out its own layout from the description, so it can be called without building a model.
CarFrame FrameOf(const CarDesc& d) {
    const BodyLayout L(d);
    CarFrame frame;
    frame.modelName = d.prefabName;
    frame.wheelbase = d.wheelbase;
    frame.trackFront = d.trackFront;
    frame.trackRear = d.trackRear;
    frame.wheelRadius = d.wheelRadius;
    frame.tyreWidth = d.tyreWidth;
    frame.rimRadius = d.rimRadius;
    frame.frontAxleZ = L.Z(L.frontAxleS);
    frame.rearAxleZ = L.Z(L.rearAxleS);
    const float floor = L.bayFloor + 0.02f;
    frame.engineBayCenter = Vec3(0, (floor + L.bayTop) / 2, L.Z((L.bayFront + d.cowl) / 2));
    // The box keeps clear of the bay: 2 cm above its floor, and 3 cm inside each side wall, the
    // front wall and the cowl. With the front wall at 0.4 and the cowl at 1.6 it is 1.14 long,
    // centred at 1.0. Its top is the bonnet's lowest point with no further gap.
    frame.engineBaySize = Vec3(2 * L.bayHalfWidth - 0.06f, L.bayTop - floor, d.cowl - L.bayFront - 0.06f);
    frame.archRadius = L.archRadius;
    frame.suspension = d.suspension;
    frame.engine = d.engine;
    frame.age = d.age;
    return frame;
}

// `mechanicals` may be empty. The layout keeps a reference to `d`, so the description must stay
// alive for the whole call.
Model BuildCarModel(const CarDesc& d, const Mechanicals& mechanicals) {
    Model model;
    ModelBuilder b(model);
    const BodyLayout L(d);
    CarMaterials m = AddMaterials(b, d);
    const int root = b.Node(-1, {.name = d.prefabName});
    const int body = b.Node(root, {.name = "Body"});

    BodyShell shell = BuildShell(L);
    // The oldest cars have had a door replaced and never painted.
    const int primer =
        d.age >= 0.9f ? b.Material({"primer", engine::Color(0.42f, 0.43f, 0.42f), 0, 0.85f}) : -1;
    for (auto& [name, mesh] : shell.panels) {
        // Takes effect just where the shell has a panel of this name; on other old cars the primer
        // goes unused.
        const bool replaced = primer >= 0 && name == "Door Rear Left Body";
        // Moving empties the shell's mesh, so the panels cannot be read again after this loop.
        b.MeshNode(body, name, b.Mesh(name, {{std::move(mesh), replaced ? primer : m.shared.paint}}));
    }
    TrimMeshes trim = BuildTrim(L);
    b.MeshNode(body, "Glass", b.Mesh("Glass", {{std::move(shell.glass), m.glass}}));
    b.MeshNode(body, "Interior",
               b.Mesh("Interior", {{std::move(shell.interior), m.interior},
                                   {std::move(trim.seats), m.interior},
                                   {std::move(trim.dash), m.shared.blackPlastic}}));
    b.MeshNode(body, "Shut Lines", b.Mesh("Shut Lines", {{std::move(shell.shutLines), m.shutLine}}));
    b.MeshNode(body, "Underbody", b.Mesh("Underbody", {{std::move(shell.underbody), m.bay}}));
    b.MeshNode(body, "arka-left", b.Mesh("arka-left", {{std::move(shell.frontLeftLiner), m.bay}}));
    b.MeshNode(body, "Bed Cover", b.Mesh("Bed Cover", {{std::move(shell.bedCover), m.tonneau}}));
    b.MeshNode(body, "Bumper Front", b.Mesh("Bumper Front", {{std::move(trim.bumperFront), m.bumper}}));
    b.MeshNode(body, "Bumper Rear", b.Mesh("Bumper Rear", {{std::move(trim.bumperRear), m.bumper}}));
    b.MeshNode(body, "Grille",
               b.Mesh("Grille", {{std::move(trim.grille), m.grille},
                                 {std::move(trim.grilleBars),
                                  d.chromeTrim ? m.shared.chrome : m.shared.blackPlastic}}));
    b.MeshNode(body, "Mirrors",
               b.Mesh("Mirrors", {{std::move(trim.mirrorsPaint), m.shared.paint},
                                  {std::move(trim.mirrorGlass), m.mirror}}));
    b.MeshNode(body, "Door Handles",
               b.Mesh("Door Handles",
                      {{std::move(trim.handles), d.chromeTrim ? m.shared.chrome : m.shared.blackPlastic}}));
    b.MeshNode(
        body, "Plates",
        b.Mesh("Plates", {{std::move(trim.plates), m.plate}, {std::move(trim.plateText), m.plateText}}));
    b.MeshNode(
        body, "Trim",
        b.Mesh("Trim", {{std::move(trim.strips), d.chromeTrim ? m.shared.chrome : m.shared.blackPlastic},
                        {std::move(trim.wipers), m.shared.blackPlastic},
                        {std::move(trim.flares), m.shared.blackPlastic},
                        {std::move(trim.rails), m.shared.blackPlastic},
                        {std::move(trim.exhaust), m.exhaust}}));
    AddLamps(b, body, L, m);

    // The bonnet swings on its hinge at the windscreen; +z of the mount points to the nose, so a turn
    // of -80 degrees about x lifts the front.
    const Vec3 hinge = L.Point(d.cowl - 0.01f, 0, L.TopAt(d.cowl, 0) - 0.01f);
    // Hangs from the root, not from "Body", so the bonnet turns as a branch of its own.
    const int bonnet = b.Node(root, {.name = "bonnet_rotate", .position = hinge, .rotation = kFacingNose});
    // Must be copied before the panel is moved into its mesh below. The washer jets and the badge
    // go into the same mesh, so they swing with the bonnet.
    Mesh underside = Underside(shell.bonnet, 0.012f);
    b.MeshNode(bonnet, "Bonnet Panel",
               b.Mesh("Bonnet Panel",
                      {{InMount(std::move(shell.bonnet), hinge, kFacingNose), m.shared.paint},
                       {InMount(std::move(underside), hinge, kFacingNose), m.bay},
                       {InMount(std::move(trim.washerJets), hinge, kFacingNose), m.shared.blackPlastic},
                       {InMount(std::move(trim.badge), hinge, kFacingNose), m.shared.chrome}}));

    // The jack waits beside the left sill, switched off until the jacking step takes it.
    const float jackS = L.doorFront + 0.25f;
    // 42 cm out from the body side, measured at the height of the sill, on the ground.
    const Vec3 jackAt = L.Point(jackS, L.SideX(jackS, L.Bottom(jackS)) + 0.42f, 0);
    const int jack = AddJack(b, root, jackAt, L.Bottom(jackS) - 0.02f);
    model.nodes[jack].active = false;

    if (mechanicals) {
        // The kits get the shared materials by reference, so they can reuse the body's slots and
        // set indices of their own.
        CarFrame frame = FrameOf(d);
        mechanicals(model, root, frame, m.shared);
    }
    AddCameras(b, root, L);
    return model;
}

}  // namespace bake::cars
