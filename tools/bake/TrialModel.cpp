#include "bake/TrialModel.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace bake {
namespace {

constexpr float kPi = glm::pi<float>();

// Sizes in metres. A lathe profile is (radius, position along the axle); the axle becomes the wheel's x.
constexpr float kTyreOuter = 0.29f;
constexpr float kBeadSeat = 0.178f;
constexpr float kTyreHalfWidth = 0.0925f;
constexpr float kHubFace = 0.048f;  // where the bolts seat
constexpr float kBoltCircle = 0.05f;
constexpr int kBolts = 5;

// Lathes revolve about y; the wheel turns about x.
const Mat4 kAxleToX = glm::rotate(Mat4(1), -kPi / 2, Vec3(0, 0, 1));
// The bolt is built along y, its thread axis; the bolt's own axis is z.
const Mat4 kAxleToZ = glm::rotate(Mat4(1), kPi / 2, Vec3(1, 0, 0));

Mesh Tyre() {
    // A superellipse section gives the bulging sidewalls and round shoulders; the tread band across the
    // top is drawn flat with three circumferential grooves.
    const float a = (kTyreOuter - kBeadSeat) / 2, b = kTyreHalfWidth, centre = kBeadSeat + a, power = 3.2f;
    const float tread = 0.066f;
    auto sectionRadius = [&](float h) {
        return centre + a * std::pow(1 - std::pow(std::fabs(h) / b, power), 1 / power);
    };
    std::vector<Vec2> profile;
    constexpr int kSamples = 96;
    bool treadDone = false;
    for (int i = 0; i < kSamples; ++i) {
        // Counter-clockwise from the innermost point, so the section's inside is on the left.
        float t = kPi + 2 * kPi * i / kSamples;
        float c = std::cos(t), s = std::sin(t);
        // Boxier towards the rim, so the bead fills the rim's flanges.
        float n = c < 0 ? 6.f : power;
        Vec2 p(centre + a * std::copysign(std::pow(std::fabs(c), 2 / n), c),
               b * std::copysign(std::pow(std::fabs(s), 2 / n), s));
        if (p.x > centre && std::fabs(p.y) < tread) {
            if (!treadDone) {
                const float grooves[] = {-0.036f, 0.f, 0.036f};
                const float halfGroove = 0.0045f, depth = 0.008f;
                profile.push_back({sectionRadius(-tread), -tread});
                for (float g : grooves) {
                    float r = sectionRadius(g);
                    profile.push_back({r, g - halfGroove});
                    profile.push_back({r - depth, g - halfGroove});
                    profile.push_back({r - depth, g + halfGroove});
                    profile.push_back({r, g + halfGroove});
                }
                profile.push_back({sectionRadius(tread), tread});
                treadDone = true;
            }
            continue;
        }
        profile.push_back(p);
    }
    profile.push_back(profile.front());  // closed exactly, whatever the rounding of the last sample
    Mesh mesh = Lathe(profile, {.segments = 64, .hardAngle = 50});
    Transform(mesh, kAxleToX);
    return mesh;
}

Mesh RimBand() {
    // A channel with rolled lips on both sides, open towards the tyre.
    const float inner = 0.168f, lip = 0.19f, edge = 0.094f, flange = 0.088f;
    std::vector<Vec2> profile{{inner, -edge}, {lip, -edge},           {lip + 0.004f, -0.091f},
                              {lip, -flange}, {kBeadSeat, -flange},   {kBeadSeat, flange},
                              {lip, flange},  {lip + 0.004f, 0.091f}, {lip, edge},
                              {inner, edge},  {inner, -edge}};
    Mesh mesh = Lathe(profile, {.segments = 64, .hardAngle = 50});
    Transform(mesh, kAxleToX);
    return mesh;
}

Mesh Spokes() {
    Mesh spokes;
    // Tapered towards the rim, with softened long edges.
    const std::vector<Vec2> outline{{0.066f, -0.020f}, {0.070f, -0.024f}, {0.166f, -0.016f},
                                    {0.170f, -0.012f}, {0.170f, 0.012f},  {0.166f, 0.016f},
                                    {0.070f, 0.024f},  {0.066f, 0.020f}};
    for (int k = 0; k < kBolts; ++k) {
        Mesh spoke = Extrude(outline, 0.022f, 50);
        float angle = kPi / 2 + 2 * kPi * (k + 0.5f) / kBolts;
        Vec3 radial(0, std::cos(angle), std::sin(angle)), tangent(0, -std::sin(angle), std::cos(angle));
        Mat4 place(engine::Vec4(radial, 0), engine::Vec4(tangent, 0), engine::Vec4(1, 0, 0, 0),
                   engine::Vec4(0.02f, 0, 0, 1));
        Transform(spoke, place);
        Append(spokes, spoke);
    }
    return spokes;
}

Mesh Hub() {
    std::vector<Vec2> profile{{0, 0.015f},      {0.075f, 0.015f},   {0.078f, 0.018f},   {0.078f, 0.042f},
                              {0.076f, 0.046f}, {0.072f, kHubFace}, {0.032f, kHubFace}, {0.032f, 0.054f}};
    // The centre cap is a shallow dome.
    for (int i = 1; i <= 6; ++i) {
        float t = kPi / 2 * i / 6;
        profile.push_back({0.032f * std::cos(t), 0.054f + 0.008f * std::sin(t)});
    }
    Mesh mesh = Lathe(profile, {.segments = 48, .hardAngle = 50});
    Transform(mesh, kAxleToX);
    return mesh;
}

Mesh Bolt() {
    // Along y while building: the seat at 0, the head above, the thread below.
    const float washer = 0.0025f, headHeight = 0.011f, threadLength = 0.03f;
    Mesh bolt = Lathe(std::vector<Vec2>{{0.0065f, 0},
                                        {0.0125f, 0},
                                        {0.0125f, washer - 0.0006f},
                                        {0.0119f, washer},
                                        {0.0065f, washer},
                                        {0.0065f, 0}},
                      {.segments = 32});
    Mesh head = HexPrism(0.017f, headHeight, 0.0012f);
    Transform(head, glm::translate(Mat4(1), Vec3(0, washer + headHeight / 2, 0)));
    Append(bolt, head);

    std::vector<Vec2> thread{{0, -threadLength}, {0.0045f, -threadLength}};
    const float pitch = 0.002f, major = 0.006f, minor = 0.0051f;
    for (float y = -threadLength + 0.001f; y < -0.0005f; y += pitch) {
        thread.push_back({major, y});
        thread.push_back({minor, y + pitch / 2});
    }
    thread.push_back({major, 0});
    thread.push_back({0, 0});
    Append(bolt, Lathe(thread, {.segments = 12, .hardAngle = 70}));
    Transform(bolt, kAxleToZ);
    return bolt;
}

Primitive Packed(Mesh mesh, int material) {
    PackSecondUv(mesh, 0.01f);
    return {std::move(mesh), material};
}

}  // namespace

Model BuildTrialWheel() {
    Model model;
    model.materials = {{"Rubber", engine::Color(0.045f, 0.045f, 0.05f), 0.f, 0.85f},
                       {"Metal", engine::Color(0.78f, 0.79f, 0.8f), 1.f, 0.28f}};
    enum { kRubber, kMetal };

    Mesh rim = RimBand();
    Append(rim, Spokes());
    model.meshes.push_back({"Tyre", {Packed(Tyre(), kRubber)}});
    model.meshes.push_back({"Rim", {Packed(std::move(rim), kMetal)}});
    model.meshes.push_back({"Hub", {Packed(Hub(), kMetal)}});
    model.meshes.push_back({"Bolt", {Packed(Bolt(), kMetal)}});

    model.nodes.push_back({.name = "Wheel"});
    model.roots = {0};
    const char* parts[] = {"Tyre", "Rim", "Hub"};
    for (int m = 0; m < 3; ++m) {
        model.nodes.push_back({.name = parts[m], .mesh = m});
        model.nodes[0].children.push_back(static_cast<int>(model.nodes.size() - 1));
    }
    // The bolt's own z turns onto the wheel's +x.
    const Quat outwards = glm::angleAxis(kPi / 2, Vec3(0, 1, 0));
    for (int k = 0; k < kBolts; ++k) {
        float angle = kPi / 2 + 2 * kPi * k / kBolts;
        model.nodes.push_back(
            {.name = "Bolt_" + std::to_string(k + 1),
             .position = Vec3(kHubFace, kBoltCircle * std::cos(angle), kBoltCircle * std::sin(angle)),
             .rotation = outwards,
             .mesh = 3});
        model.nodes[0].children.push_back(static_cast<int>(model.nodes.size() - 1));
    }
    return model;
}

}  // namespace bake
