#include "bake/cars/Props.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "bake/BakeError.h"
#include "bake/cars/CarTrim.h"

namespace bake::cars {
namespace {

using engine::Color;
constexpr float kPi = glm::pi<float>();

Mat4 Move(Vec3 offset) {
    return glm::translate(Mat4(1), offset);
}
Mat4 Turn(float degrees, Vec3 axis) {
    return glm::rotate(Mat4(1), glm::radians(degrees), axis);
}
Quat TurnQ(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Bevels under a centimetre stay sharp: on props seen from across the room they would not show.
Mesh Box(Vec3 size, Vec3 centre, float bevel = 0.005f, int segments = 1) {
    bevel = bevel < 0.01f ? 0 : std::min(bevel, std::min({size.x, size.y, size.z}) * 0.45f);
    Mesh mesh = BevelledBox(size, bevel, segments);
    Transform(mesh, Move(centre));
    return mesh;
}

// A cylinder about the axis `axis` (0 x, 1 y, 2 z) centred at `centre`.
Mesh Tube(float radius, float length, Vec3 centre, int axis, int segments = 16, float bevel = 0) {
    Mesh mesh = Cylinder(radius, length, segments, bevel);
    Mat4 turn(1);
    if (axis == 0) {
        turn = Turn(-90, Vec3(0, 0, 1));
    } else if (axis == 2) {
        turn = Turn(90, Vec3(1, 0, 0));
    }
    Transform(mesh, Move(centre) * turn);
    return mesh;
}

// A bar between two points, square in section.
Mesh Bar(Vec3 from, Vec3 to, float thickness) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    Mesh mesh = BevelledBox(Vec3(thickness, length, thickness), thickness * 0.2f, 1);
    const Vec3 y = d / length;
    Vec3 x = std::fabs(y.y) < 0.9f ? glm::normalize(glm::cross(Vec3(0, 1, 0), y)) : Vec3(1, 0, 0);
    const Vec3 z = glm::cross(x, y);
    x = glm::cross(y, z);
    Mat4 place(engine::Vec4(x, 0), engine::Vec4(y, 0), engine::Vec4(z, 0),
               engine::Vec4((from + to) / 2.f, 1));
    Transform(mesh, place);
    return mesh;
}

// A tyre lying flat, about the y axis, for the room's stacks: a rounded section swept round.
Mesh Tyre(float outer, float width) {
    const float inner = outer * 0.62f, centre = (outer + inner) / 2, half = (outer - inner) / 2;
    std::vector<Vec2> profile;
    for (int k = 0; k < 12; ++k) {
        // Counter-clockwise from the bottom, so the solid is on the left of the walk.
        const float a = -kPi / 2 + 2 * kPi * k / 12;
        profile.push_back({centre + half * std::cos(a), width / 2 * std::sin(a)});
    }
    profile.push_back(profile.front());
    return Lathe(profile, {.segments = 16, .hardAngle = 60});
}

struct Materials {
    std::map<std::string, int> ids;
    int operator[](const std::string& name) const { return ids.at(name); }
};

Materials AddMaterials(ModelBuilder& b, const std::vector<bake::Material>& list) {
    Materials m;
    for (const bake::Material& material : list) {
        m.ids[material.name] = b.Material(material);
    }
    return m;
}

// The room: floor, walls with a roller door, a bench, shelves, tyres and warm lamps.
Model Workshop() {
    Model model;
    ModelBuilder b(model);
    Materials m = AddMaterials(
        b, {{"floor_concrete", Color(0.36f, 0.34f, 0.31f), 0, 0.8f},
            {"wall_plaster", Color(0.62f, 0.5f, 0.38f), 0, 0.9f},
            {"wall_brick", Color(0.48f, 0.25f, 0.17f), 0, 0.9f},
            {"wood", Color(0.45f, 0.3f, 0.17f), 0, 0.7f},
            {"steel_blue", Color(0.16f, 0.27f, 0.42f), 0.6f, 0.45f},
            {"steel", Color(0.62f, 0.63f, 0.64f), 1, 0.35f},
            {"tool_red", Color(0.7f, 0.1f, 0.08f), 0.3f, 0.4f},
            {"rubber", Color(0.05f, 0.05f, 0.055f), 0, 0.9f},
            {"door_grey", Color(0.42f, 0.44f, 0.45f), 0.5f, 0.5f},
            {"cardboard", Color(0.58f, 0.44f, 0.28f), 0, 0.9f},
            {.name = "lamp_glow", .baseColor = Color(1, 0.85f, 0.6f), .emissive = Vec3(1, 0.85f, 0.6f)},
            {"oil_drum", Color(0.12f, 0.32f, 0.2f), 0.5f, 0.45f},
            {"stripe_yellow", Color(0.95f, 0.72f, 0.1f), 0, 0.6f}});
    const int root = b.Node(-1, {.name = "Garage"});
    const float w = 9, depth = 10, h = 4.2f;  // the car stands at the middle, its nose to -z

    Mesh floor = Box(Vec3(w, 0.1f, depth), Vec3(0, -0.05f, 0), 0);
    Mesh stripes;
    for (float x : {-2.1f, 2.1f}) {
        Append(stripes, Box(Vec3(0.08f, 0.004f, 6.0f), Vec3(x, 0.002f, 0), 0.001f));
    }
    b.MeshNode(
        root, "Floor",
        b.Mesh("Floor", {{std::move(floor), m["floor_concrete"]}, {std::move(stripes), m["stripe_yellow"]}}));

    // Walls face into the room; the back one (behind the car's tail) is brick with the roller door.
    Mesh plaster, brick, door;
    Append(plaster, Box(Vec3(0.2f, h, depth), Vec3(w / 2 + 0.1f, h / 2, 0), 0.01f));
    Append(plaster, Box(Vec3(0.2f, h, depth), Vec3(-w / 2 - 0.1f, h / 2, 0), 0.01f));
    Append(plaster, Box(Vec3(w, h, 0.2f), Vec3(0, h / 2, -depth / 2 - 0.1f), 0.01f));
    Append(plaster, Box(Vec3(w, 0.2f, depth), Vec3(0, h + 0.1f, 0), 0.01f));
    Append(brick, Box(Vec3(w, h, 0.2f), Vec3(0, h / 2, depth / 2 + 0.1f), 0.01f));
    for (int k = 0; k < 22; ++k) {
        Append(door, Box(Vec3(3.2f, 0.125f, 0.04f), Vec3(0, 0.08f + k * 0.135f, depth / 2 - 0.02f), 0));
    }
    b.MeshNode(
        root, "Walls",
        b.Mesh("Walls", {{std::move(plaster), m["wall_plaster"]}, {std::move(brick), m["wall_brick"]}}));
    b.MeshNode(root, "Roller Door", b.Mesh("Roller Door", {{std::move(door), m["door_grey"]}}));

    // The bench along the left wall, with a vice and a red tool chest.
    Mesh top = Box(Vec3(0.7f, 0.06f, 2.6f), Vec3(w / 2 - 0.4f, 0.9f, -1.2f), 0.01f);
    Mesh frame, red, steel;
    for (float z : {-2.4f, 0.0f}) {
        for (float x : {w / 2 - 0.7f, w / 2 - 0.1f}) {
            Append(frame, Box(Vec3(0.06f, 0.87f, 0.06f), Vec3(x, 0.435f, z), 0));
        }
    }
    Append(frame, Box(Vec3(0.6f, 0.04f, 2.4f), Vec3(w / 2 - 0.4f, 0.25f, -1.2f), 0));
    Append(red, Box(Vec3(0.55f, 0.9f, 0.7f), Vec3(w / 2 - 0.4f, 0.45f, 0.9f), 0.02f, 2));
    for (int k = 0; k < 4; ++k) {
        Append(steel, Box(Vec3(0.02f, 0.03f, 0.3f), Vec3(w / 2 - 0.68f, 0.2f + k * 0.2f, 0.9f), 0.008f));
    }
    Append(steel, Box(Vec3(0.16f, 0.12f, 0.2f), Vec3(w / 2 - 0.45f, 1.0f, -2.2f), 0.01f));
    Append(steel, Tube(0.015f, 0.3f, Vec3(w / 2 - 0.45f, 1.05f, -2.0f), 2));
    b.MeshNode(root, "Bench",
               b.Mesh("Bench", {{std::move(top), m["wood"]},
                                {std::move(frame), m["steel_blue"]},
                                {std::move(red), m["tool_red"]},
                                {std::move(steel), m["steel"]}}));

    // Shelves on the right wall with boxes and cans.
    Mesh shelf, boxes, cans;
    for (int k = 0; k < 4; ++k) {
        Append(shelf, Box(Vec3(0.45f, 0.03f, 2.2f), Vec3(-w / 2 + 0.25f, 0.35f + k * 0.55f, -1.5f), 0.005f));
    }
    for (float z : {-2.6f, -0.4f}) {
        Append(shelf, Box(Vec3(0.45f, 2.1f, 0.04f), Vec3(-w / 2 + 0.25f, 1.05f, z), 0.005f));
    }
    for (int k = 0; k < 9; ++k) {
        const int column = k % 3, row = k / 3;
        float z = -2.4f + float(column) * 0.65f + 0.1f * float(k % 2), y = 0.37f + float(row) * 0.55f;
        Append(boxes, Box(Vec3(0.35f, 0.22f + 0.06f * (k % 2), 0.4f), Vec3(-w / 2 + 0.27f, y + 0.13f, z), 0));
    }
    for (int k = 0; k < 5; ++k) {
        Append(cans, Tube(0.07f, 0.2f, Vec3(-w / 2 + 0.27f, 2.12f, -2.4f + k * 0.2f), 1, 10));
    }
    b.MeshNode(root, "Shelves",
               b.Mesh("Shelves", {{std::move(shelf), m["steel_blue"]},
                                  {std::move(boxes), m["cardboard"]},
                                  {std::move(cans), m["tool_red"]}}));

    // Tyres stacked in the corner behind the car and an oil drum.
    Mesh tyres;
    Mesh tyre = Tyre(0.31f, 0.2f);
    for (int k = 0; k < 4; ++k) {
        Mesh t = tyre;
        Transform(t, Move(Vec3(-w / 2 + 0.6f, 0.1f + k * 0.205f, depth / 2 - 0.8f)));
        Append(tyres, t);
    }
    for (int k = 0; k < 3; ++k) {
        Mesh t = tyre;
        Transform(t,
                  Move(Vec3(-w / 2 + 1.35f + k * 0.22f, 0.31f, depth / 2 - 0.5f)) * Turn(90, Vec3(0, 0, 1)));
        Append(tyres, t);
    }
    b.MeshNode(root, "Tyres", b.Mesh("Tyres", {{std::move(tyres), m["rubber"]}}));
    Mesh drum = Tube(0.3f, 0.88f, Vec3(w / 2 - 0.6f, 0.44f, depth / 2 - 0.7f), 1, 18);
    Mesh hoops;
    for (float y : {0.3f, 0.6f}) {
        Append(hoops, Tube(0.305f, 0.03f, Vec3(w / 2 - 0.6f, y, depth / 2 - 0.7f), 1, 18));
    }
    b.MeshNode(root, "Oil Drum",
               b.Mesh("Oil Drum", {{std::move(drum), m["oil_drum"]}, {std::move(hoops), m["steel"]}}));

    // Three hanging lamps over the car, warm.
    Mesh shades, bulbs, cords;
    for (float z : {-2.2f, 0.f, 2.2f}) {
        std::vector<Vec2> shade{{0.02f, 0.18f},  {0.07f, 0.16f}, {0.26f, 0.0f},
                                {0.25f, -0.01f}, {0.06f, 0.15f}, {0.02f, 0.165f}};
        Mesh s = Lathe(shade, {.segments = 16, .hardAngle = 50});
        Transform(s, Move(Vec3(0, 3.0f, z)));
        Append(shades, s);
        Mesh bulb = Lathe(std::vector<Vec2>{{0, -0.05f}, {0.05f, 0.0f}, {0.035f, 0.07f}, {0, 0.08f}},
                          {.segments = 16});
        Transform(bulb, Move(Vec3(0, 3.0f, z)));
        Append(bulbs, bulb);
        Append(cords, Tube(0.008f, h - 3.18f, Vec3(0, (h + 3.18f) / 2, z), 1, 6));
    }
    b.MeshNode(root, "Lamps",
               b.Mesh("Lamps", {{std::move(shades), m["steel_blue"]},
                                {std::move(bulbs), m["lamp_glow"]},
                                {std::move(cords), m["rubber"]}}));
    return model;
}

// A jerry can whose spout points to +x; "Canister Particles" sits at the spout's tip with its +z
// along the spout, and "Canister Particles/Trail_Sub" under it.
Model Canister(bool metal) {
    Model model;
    ModelBuilder b(model);
    Materials m =
        AddMaterials(b, {{"canister", metal ? Color(0.55f, 0.57f, 0.58f) : Color(0.85f, 0.62f, 0.08f),
                          metal ? 1.f : 0.f, metal ? 0.3f : 0.45f},
                         {"cap", Color(0.08f, 0.08f, 0.09f), 0, 0.6f},
                         {"label", metal ? Color(0.7f, 0.1f, 0.08f) : Color(0.1f, 0.2f, 0.45f), 0, 0.5f}});
    const int root = b.Node(-1, {.name = metal ? "Metal Canister" : "Canister"});
    Mesh body = Box(Vec3(0.26f, 0.3f, 0.12f), Vec3(0, 0, 0), 0.025f, 3);
    Append(body, Bar(Vec3(-0.1f, 0.15f, 0), Vec3(-0.02f, 0.2f, 0), 0.025f));
    Append(body, Bar(Vec3(-0.02f, 0.2f, 0), Vec3(0.04f, 0.15f, 0), 0.025f));
    if (metal) {
        // The pressed cross on each side of a steel can.
        for (float side : {1.f, -1.f}) {
            Append(body, Bar(Vec3(-0.09f, -0.11f, side * 0.061f), Vec3(0.09f, 0.11f, side * 0.061f), 0.012f));
            Append(body, Bar(Vec3(-0.09f, 0.11f, side * 0.061f), Vec3(0.09f, -0.11f, side * 0.061f), 0.012f));
        }
    }
    Mesh spout = Tube(0.02f, 0.12f, Vec3(0.13f, 0.19f, 0), 0, 12);
    Transform(spout, Move(Vec3(0.13f, 0.19f, 0)) * Turn(25, Vec3(0, 0, 1)) * Move(Vec3(-0.13f, -0.19f, 0)));
    Mesh cap = Tube(0.026f, 0.03f, Vec3(0.08f, 0.16f, 0), 1, 14, 0.005f);
    Mesh label = metal ? Mesh() : Box(Vec3(0.16f, 0.12f, 0.004f), Vec3(0, -0.02f, 0.061f), 0.002f);
    b.MeshNode(root, "Body",
               b.Mesh("Canister", {{std::move(body), m["canister"]},
                                   {std::move(spout), m["canister"]},
                                   {std::move(cap), m["cap"]},
                                   {std::move(label), m["label"]}}));
    const Vec3 tip(0.13f + 0.06f * std::cos(glm::radians(25.f)), 0.19f + 0.06f * std::sin(glm::radians(25.f)),
                   0);
    const int particles =
        b.Node(root, {.name = "Canister Particles", .position = tip, .rotation = TurnQ(90, Vec3(0, 1, 0))});
    b.Node(particles, {.name = "Trail_Sub"});
    return model;
}

// The paint scraper: a polisher whose pad is its child "disc", spinning about its own z, which the
// mount points along the tool's +y; the pad's face is 0.15 along +y.
Model Scraper() {
    Model model;
    ModelBuilder b(model);
    Materials m = AddMaterials(b, {{"tool_body", Color(0.95f, 0.55f, 0.05f), 0, 0.45f},
                                   {"tool_grip", Color(0.08f, 0.08f, 0.09f), 0, 0.8f},
                                   {"pad", Color(0.55f, 0.5f, 0.45f), 0, 0.95f},
                                   {"pad_mark", Color(0.2f, 0.2f, 0.22f), 0, 0.9f}});
    const int root = b.Node(-1, {.name = "Scraper"});
    Mesh body = Tube(0.055f, 0.12f, Vec3(0, 0.26f, 0), 1, 20, 0.015f);
    Append(body, Tube(0.04f, 0.04f, Vec3(0, 0.19f, 0), 1, 18, 0.01f));
    Mesh grip = Tube(0.03f, 0.26f, Vec3(0, 0.3f, -0.17f), 2, 14, 0.01f);
    Append(grip, Tube(0.022f, 0.14f, Vec3(0.12f, 0.24f, 0), 0, 12, 0.008f));
    b.MeshNode(
        root, "Body",
        b.Mesh("Scraper Body", {{std::move(body), m["tool_body"]}, {std::move(grip), m["tool_grip"]}}));
    Mesh pad = Cylinder(0.075f, 0.02f, 28, 0.006f);
    Transform(pad, Turn(90, Vec3(1, 0, 0)) * Move(Vec3(0, 0.01f, 0)));
    Mesh marks;
    for (int k = 0; k < 3; ++k) {
        Mesh mark = Box(Vec3(0.145f, 0.012f, 0.004f), Vec3(0, 0, 0.021f), 0.002f);
        Transform(mark, Turn(60.f * k, Vec3(0, 0, 1)));
        Append(marks, mark);
    }
    // Pad space: z is the spin axis; the face at z = 0 lies on the panel, the marks on its back show the
    // spin.
    b.MeshNode(root, "disc",
               b.Mesh("Scraper Disc", {{std::move(pad), m["pad"]}, {std::move(marks), m["pad_mark"]}}),
               Vec3(0, 0.15f, 0), TurnQ(-90, Vec3(1, 0, 0)));
    return model;
}

// The spray gun, upright along +z with its nozzle to -y; "Particles" at the nozzle sprays along -y.
Model SprayGun() {
    Model model;
    ModelBuilder b(model);
    Materials m = AddMaterials(b, {{"gun_metal", Color(0.7f, 0.72f, 0.74f), 1, 0.25f},
                                   {"gun_grip", Color(0.1f, 0.1f, 0.12f), 0, 0.7f},
                                   {"gun_cup", Color(0.85f, 0.85f, 0.8f, 0.8f), 0, 0.3f},
                                   {"gun_accent", Color(0.15f, 0.35f, 0.75f), 0.3f, 0.4f}});
    const int root = b.Node(-1, {.name = "Spray Gun"});
    Mesh body = Box(Vec3(0.05f, 0.16f, 0.06f), Vec3(0, 0, 0.02f), 0.02f, 2);
    Append(body, Tube(0.012f, 0.06f, Vec3(0, -0.11f, 0.03f), 1, 12));
    Mesh accent = Tube(0.022f, 0.03f, Vec3(0, -0.095f, 0.03f), 1, 16, 0.005f);
    Mesh grip = Box(Vec3(0.04f, 0.05f, 0.16f), Vec3(0, 0.05f, -0.09f), 0.015f, 2);
    Append(grip, Bar(Vec3(0, -0.02f, -0.01f), Vec3(0, -0.015f, -0.08f), 0.012f));
    std::vector<Vec2> cupProfile{{0, 0}, {0.035f, 0}, {0.045f, 0.1f}, {0.04f, 0.11f}, {0, 0.115f}};
    Mesh cup = Lathe(cupProfile, {.segments = 20});
    Transform(cup, Move(Vec3(0, 0.01f, 0.05f)) * Turn(90, Vec3(1, 0, 0)) * Turn(180, Vec3(1, 0, 0)));
    Transform(cup, Move(Vec3(0, 0, 0.1f)));
    b.MeshNode(root, "Body",
               b.Mesh("Spray Gun", {{std::move(body), m["gun_metal"]},
                                    {std::move(grip), m["gun_grip"]},
                                    {std::move(cup), m["gun_cup"]},
                                    {std::move(accent), m["gun_accent"]}}));
    b.Node(root,
           {.name = "Particles", .position = Vec3(0, -0.145f, 0.03f), .rotation = TurnQ(90, Vec3(1, 0, 0))});
    return model;
}

// A spark plug along its own z: terminal at +z, the electrode at -z.
void SparkPlugParts(std::vector<Primitive>& parts, const Materials& m) {
    std::vector<Vec2> ceramic{{0, 0.03f}, {0.0085f, 0.03f}, {0.0085f, 0.045f}, {0.006f, 0.05f}};
    for (int k = 0; k < 5; ++k) {
        ceramic.push_back({0.0062f, 0.052f + k * 0.006f});
        ceramic.push_back({0.0057f, 0.055f + k * 0.006f});
    }
    ceramic.push_back({0.005f, 0.085f});
    ceramic.push_back({0, 0.085f});
    Mesh insulator = Lathe(ceramic, {.segments = 20, .hardAngle = 60});
    Mesh terminal = Cylinder(0.0035f, 0.012f, 12, 0.001f);
    Transform(terminal, Move(Vec3(0, 0.09f, 0)));
    Mesh hex = HexPrism(0.0206f, 0.012f, 0.001f);
    Transform(hex, Move(Vec3(0, 0.022f, 0)));
    std::vector<Vec2> thread{{0, -0.003f}, {0.0065f, -0.003f}};
    for (float y = -0.001f; y < 0.015f; y += 0.0014f) {
        thread.push_back({0.007f, y});
        thread.push_back({0.0062f, y + 0.0007f});
    }
    thread.push_back({0.007f, 0.016f});
    thread.push_back({0, 0.016f});
    Mesh body = Lathe(thread, {.segments = 14, .hardAngle = 70});
    Append(body, hex);
    Append(body, Box(Vec3(0.0025f, 0.006f, 0.0025f), Vec3(0.003f, -0.006f, 0), 0.0005f));
    Append(body, terminal);
    const Mat4 toZ = Turn(90, Vec3(1, 0, 0));
    Transform(insulator, toZ);
    Transform(body, toZ);
    parts.push_back({std::move(insulator), m["ceramic"]});
    parts.push_back({std::move(body), m["plug_steel"]});
}

Model SparkPlug() {
    Model model;
    ModelBuilder b(model);
    Materials m = AddMaterials(b, {{"ceramic", Color(0.93f, 0.93f, 0.9f), 0, 0.3f},
                                   {"plug_steel", Color(0.72f, 0.72f, 0.7f), 1, 0.3f}});
    const int root = b.Node(-1, {.name = "Spark Plug"});
    std::vector<Primitive> parts;
    SparkPlugParts(parts, m);
    b.MeshNode(root, "Plug", b.Mesh("Spark Plug", std::move(parts)));
    return model;
}

// The texture layout of a studio surface in metres over `tile`, so the game's repeating floor and wall
// pictures keep their real scale however large the surface is.
Mesh Tiled(Mesh mesh, float tile) {
    for (size_t k = 0; k < mesh.uv0.size(); ++k) {
        mesh.uv0[k] = mesh.uv1[k] / tile;
    }
    return mesh;
}

// A low wall along x from `from` to `to` at depth `z`, capped with a coping that overhangs both faces.
Mesh LowWall(float from, float to, float z) {
    constexpr float kHeight = 1.1f, kThick = 0.28f, kCap = 0.09f;
    Mesh wall =
        Box(Vec3(to - from, kHeight - kCap, kThick), Vec3((from + to) / 2, (kHeight - kCap) / 2, z), 0);
    Append(wall, Box(Vec3(to - from + 0.08f, kCap, kThick + 0.08f),
                     Vec3((from + to) / 2, kHeight - kCap / 2, z), 0.02f, 2));
    // A plinth where the wall meets the ground, so its foot does not read as a cut.
    Append(wall, Box(Vec3(to - from, 0.12f, kThick + 0.06f), Vec3((from + to) / 2, 0.06f, z), 0.01f));
    return Tiled(std::move(wall), 1.2f);
}

// The photo studio's backdrop: a terrace under the open sky, edged behind the car and on its left by a
// low wall, so the sky's panorama fills the picture above it. The poses look at the car from its front
// and right, so the wall line closes every view; the terrace runs far out on the open sides. The studio
// swaps the materials of "floor", "wall1" and "wall2" for the chosen backdrop.
Model PhotoStudio() {
    Model model;
    ModelBuilder b(model);
    Materials m = AddMaterials(b, {{"studio_wall", Color(0.62f, 0.58f, 0.52f), 0, 0.85f},
                                   {"studio_floor", Color(0.38f, 0.36f, 0.34f), 0, 0.6f}});
    const int root = b.Node(-1, {.name = "Photo Studio"});
    constexpr float kEdge = 11, kFar = -90;
    Mesh floor = Tiled(
        Box(Vec3(kEdge - kFar, 0.1f, kEdge - kFar), Vec3((kEdge + kFar) / 2, -0.05f, (kEdge + kFar) / 2), 0),
        3);
    b.MeshNode(root, "floor", b.Mesh("Studio Floor", {{std::move(floor), m["studio_floor"]}}));
    // Behind the car's tail (+z) and along its left (+x); they meet in the corner behind it.
    b.MeshNode(root, "wall1",
               b.Mesh("Studio Wall 1", {{LowWall(kFar, kEdge + 0.3f, kEdge + 0.14f), m["studio_wall"]}}));
    Mesh side = LowWall(kFar, kEdge, 0);
    Transform(side, Move(Vec3(kEdge + 0.14f, 0, 0)) * Turn(-90, Vec3(0, 1, 0)));
    b.MeshNode(root, "wall2", b.Mesh("Studio Wall 2", {{std::move(side), m["studio_wall"]}}));
    return model;
}

Model Jack() {
    Model model;
    ModelBuilder b(model);
    AddJack(b, -1, Vec3(0), 0.2f);
    return model;
}

const std::map<std::string, std::function<Model()>>& Builders() {
    static const std::map<std::string, std::function<Model()>> builders{
        {"workshop", Workshop},
        {"jack", Jack},
        {"canister", [] { return Canister(false); }},
        {"metal_canister", [] { return Canister(true); }},
        {"scraper", Scraper},
        {"spray_gun", SprayGun},
        {"spark_plug", SparkPlug},
        {"photo_studio", PhotoStudio},
    };
    return builders;
}

}  // namespace

int AddJack(ModelBuilder& b, int parent, Vec3 at, float saddleHeight) {
    const int paint = b.Material({"jack_paint", Color(0.75f, 0.12f, 0.08f), 0.4f, 0.4f});
    const int steel = b.Material({"jack_steel", Color(0.55f, 0.56f, 0.58f), 1, 0.35f});
    const int dark = b.Material({"jack_dark", Color(0.07f, 0.07f, 0.08f), 0, 0.6f});
    const int jack = b.Node(parent, {.name = "car-jack", .position = at});

    // The chassis runs from the back (x = 0) towards the car (-x), low on four wheels.
    Mesh chassis, wheels;
    for (float z : {0.1f, -0.1f}) {
        Append(chassis, Box(Vec3(0.62f, 0.09f, 0.015f), Vec3(-0.3f, 0.1f, z), 0.005f));
        for (float x : {-0.55f, -0.05f}) {
            Append(wheels, Tube(0.04f, 0.03f, Vec3(x, 0.04f, z * 1.3f), 2, 14, 0.005f));
        }
    }
    Append(chassis, Box(Vec3(0.05f, 0.06f, 0.2f), Vec3(-0.55f, 0.09f, 0), 0.005f));
    Append(chassis, Box(Vec3(0.08f, 0.08f, 0.2f), Vec3(-0.03f, 0.12f, 0), 0.01f));
    Mesh ram = Tube(0.035f, 0.2f, Vec3(-0.13f, 0.14f, 0), 1, 16, 0.006f);
    Append(ram, Tube(0.012f, 0.3f, Vec3(-0.22f, 0.13f, 0), 0, 10));
    b.MeshNode(jack, "Jack Chassis",
               b.Mesh("Jack Chassis",
                      {{std::move(chassis), paint}, {std::move(wheels), dark}, {std::move(ram), steel}}));

    // Both moving parts turn about their local y, which the mounts lay along the car (world z).
    const Quat alongCar = TurnQ(90, Vec3(1, 0, 0));
    const Mat4 intoMount = glm::mat4_cast(glm::inverse(alongCar));
    // The lifting arm pivots at the back and reaches under the sill to the saddle.
    const Vec3 pivot(-0.06f, 0.13f, 0);
    const Vec3 saddle(-0.6f, std::max(0.16f, saddleHeight - 0.02f), 0);
    Mesh arm;
    for (float z : {0.06f, -0.06f}) {
        Append(arm, Bar(Vec3(0, 0, z), saddle - pivot + Vec3(0, -0.03f, z), 0.025f));
    }
    Mesh cup = Tube(0.055f, 0.025f, saddle - pivot, 1, 20, 0.006f);
    Transform(arm, intoMount);
    Transform(cup, intoMount);
    b.MeshNode(jack, "podstavka2", b.Mesh("Jack Arm", {{std::move(arm), paint}, {std::move(cup), dark}}),
               pivot, alongCar);

    // The handle rises outwards from the back of the jack.
    const Vec3 socket(0.0f, 0.15f, 0);
    Mesh handle = Bar(Vec3(0), Vec3(0.65f, 0.5f, 0), 0.025f);
    Mesh grip = Tube(0.022f, 0.16f, Vec3(0.6f, 0.46f, 0), 0, 14, 0.008f);
    Transform(grip, Move(Vec3(0.6f, 0.46f, 0)) * Turn(37.6f, Vec3(0, 0, 1)) * Move(Vec3(-0.6f, -0.46f, 0)));
    Transform(handle, intoMount);
    Transform(grip, intoMount);
    b.MeshNode(jack, "hand", b.Mesh("Jack Handle", {{std::move(handle), steel}, {std::move(grip), dark}}),
               socket, alongCar);
    return jack;
}

const std::vector<std::string>& PropBuilders() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, builder] : Builders()) {
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

Model BuildProp(std::string_view text, const std::string& source) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw BakeError(source, std::string("JSON: ") + error.what());
    }
    if (!json.is_object() || !json.contains("builder") || !json.at("builder").is_string()) {
        throw BakeError(source, "'builder' must name the prop's builder");
    }
    const std::string name = json.at("builder").get<std::string>();
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        std::string known;
        for (const std::string& builder : PropBuilders()) {
            known += (known.empty() ? "" : ", ") + builder;
        }
        throw BakeError(source, fmt::format("'builder' '{}' is not one of {}", name, known));
    }
    return it->second();
}

}  // namespace bake::cars
