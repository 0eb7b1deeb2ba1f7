/*
 * Works out where a painting camera must stand to see a car panel, and fills the missing rows of
 * the Body_repair_data table with the result. FillBodyRepairData pairs cars with faults, builds a
 * car's model when a pair has no row yet, and hands model and panel name to ComputePaintView. That
 * flattens the node tree into world-space triangles, samples the panel at its texel centres, then
 * tries a fan of views, each scored by how many samples pass a small depth picture. Panel,
 * triangles and samples share car space until the winning eye point is moved into the panel's own
 * space.
 */
#include "bake/cars/PaintViews.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "bake/BakeError.h"
#include "bake/SourceFiles.h"
#include "bake/cars/CarDesc.h"
#include "bake/cars/CarModel.h"

namespace bake::cars {
namespace fs = std::filesystem;
namespace {

struct Triangle {
    Vec3 a, b, c;
};

// The normal is the flat one of the texel's triangle, unit length, facing as the triangle's
// original winding has it.
struct Texel {
    Vec3 position;
    Vec3 normal;
};

// Every drawn, opaque triangle of the model in model space, and the panel's own with its matrix.
struct Scene {
    std::vector<Triangle> occluders;
    // Points into the model that was collected, so the model must outlive the scene.
    const Mesh* panel = nullptr;
    Mat4 panelMatrix{1};
};

// Walks the tree depth first, passing each node's world matrix down to its children. An inactive
// node drops its whole subtree, so a panel below one is not found either.
void Collect(const Model& model, int node, const Mat4& parent, const std::string& panel, Scene& scene) {
    const ModelNode& n = model.nodes[size_t(node)];
    if (!n.active) {
        return;
    }
    const Mat4 world = parent * glm::translate(Mat4(1), n.position) * glm::mat4_cast(n.rotation) *
                       glm::scale(Mat4(1), n.scale);
    if (n.mesh >= 0) {
        for (const Primitive& p : model.meshes[size_t(n.mesh)].primitives) {
            // The first primitive of the first node with this name becomes the panel. This stands
            // before the blend test, so a see-through panel is still found, though it hides
            // nothing.
            if (n.name == panel && !scene.panel) {
                scene.panel = &p.mesh;
                scene.panelMatrix = world;
            }
            if (model.materials[size_t(p.material)].blend) {
                continue;  // glass and lenses are seen through
            }
            const auto& v = p.mesh.positions;
            for (size_t t = 0; t + 2 < p.mesh.indices.size(); t += 3) {
                auto at = [&](size_t k) { return Vec3(world * engine::Vec4(v[p.mesh.indices[t + k]], 1)); };
                scene.occluders.push_back({at(0), at(1), at(2)});
            }
        }
    }
    for (int child : n.children) {
        Collect(model, child, world, panel, scene);
    }
}

// Twice the signed area of the triangle a, b, p: positive when p lies to the left of a to b with y
// up, zero on the line. For a (0,0), b (1,0), p (0,1) it gives 1.
float Edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The panel's texels in model space: a texel counts when its centre lies in a triangle of the second
// UV set, as the game's texel map has it.
std::vector<Texel> PanelTexels(const Mesh& mesh, const Mat4& matrix) {
    std::vector<Texel> texels;
    const float size = float(kRustTexels);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        Vec2 a = mesh.uv1[i[0]] * size, b = mesh.uv1[i[1]] * size, c = mesh.uv1[i[2]] * size;
        Vec3 p0(matrix * engine::Vec4(mesh.positions[i[0]], 1)),
            p1(matrix * engine::Vec4(mesh.positions[i[1]], 1)),
            p2(matrix * engine::Vec4(mesh.positions[i[2]], 1));
        const Vec3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        float area = Edge(a, b, c);
        // Skips triangles with no area in the UV set, which would divide by zero below, and those
        // with no area in space, whose normalised cross product is not finite.
        if (std::fabs(area) < 1e-12f || !std::isfinite(normal.x)) {
            continue;
        }
        // A mirrored UV triangle has negative area. Swapping UVs and positions together makes the
        // inside weights positive and keeps each weight with its own corner; the normal was taken
        // earlier, so it doesn't flip.
        if (area < 0) {
            std::swap(b, c);
            std::swap(p1, p2);
            area = -area;
        }
        // Centres sit at x + 0.5, hence the shift by half. The range is rounded outwards (a least
        // x of 3.2 starts at 2) and the edge tests drop the surplus; the clamp keeps it within the
        // texel map.
        const int x0 = std::max(int(std::floor(std::min({a.x, b.x, c.x}) - 0.5f)), 0);
        const int x1 = std::min(int(std::ceil(std::max({a.x, b.x, c.x}) - 0.5f)), kRustTexels - 1);
        const int y0 = std::max(int(std::floor(std::min({a.y, b.y, c.y}) - 0.5f)), 0);
        const int y1 = std::min(int(std::ceil(std::max({a.y, b.y, c.y}) - 0.5f)), kRustTexels - 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 centre(float(x) + 0.5f, float(y) + 0.5f);
                const float w0 = Edge(b, c, centre), w1 = Edge(c, a, centre), w2 = Edge(a, b, centre);
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                // The three weights add up to the area, so dividing by it makes a weighted mean:
                // weights 2, 1, 1 with area 4 take half of p0 and a quarter each of p1 and p2.
                texels.push_back({(p0 * w0 + p1 * w1 + p2 * w2) / area, normal});
            }
        }
    }
    return texels;
}

// A camera at `eye` looking at `target` with the world's up, as the game's LookAt turns it.
struct View {
    // The order matters: members are initialised as declared, and each of these is computed from
    // the ones before it. Looking along +z puts right at +x. A vertical view has no right vector,
    // so callers must keep the direction off the y axis.
    Vec3 eye, forward, right, up;
    float tanV = std::tan(glm::radians(kPaintFieldOfView / 2));
    float tanH = tanV * kPaintAspect;

    View(Vec3 eye_, Vec3 target)
        : eye(eye_),
          forward(glm::normalize(target - eye)),
          right(glm::normalize(glm::cross(Vec3(0, 1, 0), forward))),
          up(glm::cross(forward, right)) {}
    // x and y in units of the half frame, z the depth.
    Vec3 Project(Vec3 p) const {
        // The edges of the frame are at -1 and 1. Behind the eye the depth is negative and x and y
        // come out mirrored, so check z before trusting them.
        const Vec3 v = p - eye;
        const float depth = glm::dot(v, forward);
        return {glm::dot(v, right) / (depth * tanH), glm::dot(v, up) / (depth * tanV), depth};
    }
};

bool Fits(const View& view, const std::vector<Vec3>& points) {
    for (const Vec3& p : points) {
        const Vec3 s = view.Project(p);
        // Depth is tested first, which rejects points at or behind the eye before their x and y
        // are looked at.
        if (s.z < 0.3f || std::fabs(s.x) > kPaintFrameX || s.y < kPaintFrameBottom || s.y > kPaintFrameTop) {
            return false;
        }
    }
    return true;
}

// The nearest distance along `direction` from `target` at which every point is in the frame.
float FitDistance(Vec3 target, Vec3 direction, const std::vector<Vec3>& points) {
    // Bisection: farD moves only to distances that fit, nearD only to ones that don't. The first
    // try is 10.25; if that fits, the next is 5.375. When nothing fits, the result stays at 20.
    float nearD = 0.5f, farD = 20;
    for (int step = 0; step < 30; ++step) {
        const float mid = (nearD + farD) / 2;
        (Fits(View(target + direction * mid, target), points) ? farD : nearD) = mid;
    }
    return farD;
}

// Nearest depth of the car per pixel of a small picture of the view.
class DepthPicture {
public:
    static constexpr int kWidth = 180, kHeight = 400;

    DepthPicture(const View& view, const std::vector<Triangle>& triangles)
        : depth_(size_t(kWidth) * kHeight, std::numeric_limits<float>::max()) {
        for (const Triangle& t : triangles) {
            Draw(view.Project(t.a), view.Project(t.b), view.Project(t.c));
        }
    }

    // Maps -1..1 to the whole picture, so the middle of the frame is (90, 200). Row 0 is the
    // bottom of the frame, as y points up.
    Vec2 Pixel(Vec3 s) const { return {(s.x + 1) / 2 * kWidth, (s.y + 1) / 2 * kHeight}; }

    float At(Vec2 pixel) const {
        const int x = int(pixel.x), y = int(pixel.y);
        // Outside the picture nothing hides a point. A point exactly on the right edge lands here,
        // as x = 1 maps to column 180.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            return std::numeric_limits<float>::max();
        }
        return depth_[size_t(y) * kWidth + size_t(x)];
    }

private:
    void Draw(Vec3 a, Vec3 b, Vec3 c) {
        // There is no clipping against the eye plane, so a triangle with a corner too near or
        // behind is left out whole; its projected corners would be meaningless.
        if (a.z < 0.05f || b.z < 0.05f || c.z < 0.05f) {
            return;
        }
        const Vec2 pa = Pixel(a), pb = Pixel(b), pc = Pixel(c);
        const float area = Edge(pa, pb, pc);
        if (std::fabs(area) < 1e-9f) {
            return;
        }
        const int x0 = std::max(int(std::floor(std::min({pa.x, pb.x, pc.x}))), 0);
        const int x1 = std::min(int(std::ceil(std::max({pa.x, pb.x, pc.x}))), kWidth - 1);
        const int y0 = std::max(int(std::floor(std::min({pa.y, pb.y, pc.y}))), 0);
        const int y1 = std::min(int(std::ceil(std::max({pa.y, pb.y, pc.y}))), kHeight - 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                // Dividing by the signed area makes the inside weights positive for either
                // winding, so back faces hide things too.
                const float w0 = Edge(pb, pc, p) / area, w1 = Edge(pc, pa, p) / area,
                            w2 = Edge(pa, pb, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                // Depth is interpolated through its reciprocal, which is linear on screen.
                const float z = 1 / (w0 / a.z + w1 / b.z + w2 / c.z);
                // Halfway on screen between depths 1 and 3, z is 1 / (0.5 + 0.1667) = 1.5, not 2.
                // The smaller depth stays, so the order of the triangles doesn't matter.
                float& here = depth_[size_t(y) * kWidth + size_t(x)];
                here = std::min(here, z);
            }
        }
    }

    std::vector<float> depth_;
};

// Samples one texel in three of the list and returns the share that faces the eye, lies in the
// frame and is not hidden. Samples failing a test still count in the total, so they lower the
// share.
float SeenShare(const View& view, const std::vector<Texel>& texels, const std::vector<Triangle>& occluders) {
    const DepthPicture picture(view, occluders);
    size_t seen = 0, counted = 0;
    // Every other texel each way is plenty for a share.
    for (size_t k = 0; k < texels.size(); k += 3) {
        ++counted;
        const Texel& t = texels[k];
        const Vec3 toEye = view.eye - t.position;
        // Compares the cosine of the viewing angle with 0.08: surfaces seen at more than about 85
        // degrees from their normal count as unseen.
        if (glm::dot(t.normal, toEye) < 0.08f * glm::length(toEye)) {
            continue;
        }
        const Vec3 s = view.Project(t.position);
        if (std::fabs(s.x) > 1 || std::fabs(s.y) > 1) {
            continue;
        }
        const Vec2 pixel = picture.Pixel(s);
        const float here = picture.At(pixel);
        // An opaque panel is in the depth picture itself, and the picture holds depths at pixel
        // centres, not at the texel. The 0.03 slack stops the panel from hiding its own samples.
        if (s.z <= here + 0.03f) {
            ++seen;
        }
    }
    return counted == 0 ? 0 : float(seen) / float(counted);
}

// The pointer leads into the vector, so it holds only while no table is added or removed.
const Table* FindTable(const std::vector<Table>& tables, std::string_view name) {
    for (const Table& table : tables) {
        if (table.name == name) {
            return &table;
        }
    }
    return nullptr;
}

// A negative column or a value of another type reads as 0, so callers can't tell those from a
// stored 0.
int64_t IntAt(const TableRow& row, int column) {
    if (column < 0 || !std::holds_alternative<int64_t>(row.values[size_t(column)])) {
        return 0;
    }
    return std::get<int64_t>(row.values[size_t(column)]);
}

std::string TextAt(const TableRow& row, int column) {
    if (column < 0 || !std::holds_alternative<std::string>(row.values[size_t(column)])) {
        return {};
    }
    return std::get<std::string>(row.values[size_t(column)]);
}

}  // namespace

// Throws BakeError when the panel can't be found or yields no texels. The camera returned is in
// the panel's local space, the share a percentage.
PaintView ComputePaintView(const Model& model, const std::string& panel, const std::string& source) {
    Scene scene;
    for (int root : model.roots) {
        Collect(model, root, Mat4(1), panel, scene);
    }
    if (!scene.panel) {
        throw BakeError(source, "the model has no panel '" + panel + "' to paint");
    }
    const Mesh& mesh = *scene.panel;
    std::vector<Vec3> corners;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max()), normal(0);
    for (const Vec3& v : mesh.positions) {
        corners.push_back(Vec3(scene.panelMatrix * engine::Vec4(v, 1)));
        lo = glm::min(lo, corners.back());
        hi = glm::max(hi, corners.back());
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = corners[mesh.indices[t]], b = corners[mesh.indices[t + 1]],
                   c = corners[mesh.indices[t + 2]];
        normal += glm::cross(b - a, c - a);  // area-weighted
    }
    const Vec3 target = (lo + hi) / 2.f;
    // Only the horizontal heading is kept, so that yaw and pitch below start from a level
    // direction. A panel facing straight up or down has none left and is viewed from the side of
    // the car it lies on: target.x = 0.6 gives +x.
    normal.y = 0;
    if (glm::length(normal) < 1e-6f) {
        normal = Vec3(target.x >= 0 ? 1.f : -1.f, 0, 0);
    }
    normal = glm::normalize(normal);
    const std::vector<Texel> texels = PanelTexels(mesh, scene.panelMatrix);
    if (texels.empty()) {
        throw BakeError(source, "the panel '" + panel + "' has no second UV set to paint in");
    }

    // Views around the panel's outward direction: the one that sees most of it, the straighter
    // when two see as much.
    PaintView best;
    // Below the lowest possible score, 0 - 0.5 - 0.008 - 0.004 = -0.512, so the first view sets
    // best.
    float bestScore = -1;
    for (float yaw : {0.f, -15.f, 15.f, -30.f, 30.f}) {
        for (float pitch : {12.f, 4.f, 24.f}) {
            const Vec3 flat = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) * normal;
            const Vec3 direction = glm::normalize(flat * std::cos(glm::radians(pitch)) +
                                                  Vec3(0, std::sin(glm::radians(pitch)), 0));
            float distance = std::max(FitDistance(target, direction, corners), 1.2f);
            for (int axis = 0; axis < 3; ++axis) {
                if (std::fabs(direction[axis]) > 1e-4f) {
                    // Distance along the view direction to the wall on that side: with the target
                    // at 0.8, the wall at 3 and a component of 0.5, (3 - 0.8) / 0.5 = 4.4. The
                    // target must lie inside the room for this to be positive. The limit comes
                    // after the 1.2 minimum and so overrides it.
                    const float wall = direction[axis] > 0 ? kPaintRoomHigh[axis] : kPaintRoomLow[axis];
                    distance = std::min(distance, (wall - target[axis]) / direction[axis]);
                }
            }
            const View view(target + direction * distance, target);
            const float seen = SeenShare(view, texels, scene.occluders);
            // A view the room cuts short shows less than the whole panel.
            const float cut = Fits(view, corners) ? 0.f : 0.5f;
            // The angle penalties reach 0.012 at most, so they decide only between views whose
            // shares are nearly equal. On an exact tie the earlier view stays.
            const float score =
                seen - cut - 0.004f * std::fabs(yaw) / 15 - 0.004f * std::fabs(pitch - 12) / 12;
            if (score > bestScore) {
                bestScore = score;
                best.seenShare = seen;
                best.camera = Vec3(glm::inverse(scene.panelMatrix) * engine::Vec4(view.eye, 1));
            }
        }
    }
    // Rounds to two decimals of a percent: with a kScrapedShare of 0.9 and a seen share of 0.333,
    // 0.7003 becomes 7003 and then 70.03.
    best.paintingPercentage = std::round((1 - kScrapedShare * best.seenShare) * 10000) / 100;
    return best;
}

// The doubled braces are fmt's escape for single ones: (1, 0.5, -2) gives
// {"px":1.00000,"py":0.50000,"pz":-2.00000}.
std::string CameraCoordsJson(Vec3 camera) {
    return fmt::format(R"({{"px":{:.5f},"py":{:.5f},"pz":{:.5f}}})", camera.x, camera.y, camera.z);
}

// Rows already in the table are left as they are; only missing pairs are appended. Without the
// three tables or the folder it returns and changes nothing, while a table lacking a needed column
// throws.
void FillBodyRepairData(std::vector<Table>& tables, const fs::path& carsFolder) {
    const Table* cars = FindTable(tables, "Cars");
    const Table* faults = FindTable(tables, "Breakage");
    auto target = std::find_if(tables.begin(), tables.end(),
                               [](const Table& t) { return t.name == "Body_repair_data"; });
    if (!cars || !faults || target == tables.end() || !fs::is_directory(carsFolder)) {
        return;
    }
    Table& data = *target;
    const int idColumn = data.ColumnIndex("id"), carColumn = data.ColumnIndex("car_id"),
              faultColumn = data.ColumnIndex("breakage_id"),
              shareColumn = data.ColumnIndex("painting_percentage"),
              cameraColumn = data.ColumnIndex("camera_angles");
    if (idColumn < 0 || carColumn < 0 || faultColumn < 0 || shareColumn < 0 || cameraColumn < 0) {
        throw BakeError(data.file,
                        "needs the columns id, car_id, breakage_id, painting_percentage and camera_angles");
    }
    // Only the presence of a key counts, not the bool. New ids go on from the highest one in use:
    // after 3 and 7 comes 8.
    std::map<std::pair<int64_t, int64_t>, bool> written;
    int64_t nextId = 1;
    for (const TableRow& row : data.rows) {
        written[{IntAt(row, carColumn), IntAt(row, faultColumn)}] = true;
        nextId = std::max(nextId, IntAt(row, idColumn) + 1);
    }
    std::map<std::string, fs::path> descriptions;
    for (const auto& entry : fs::directory_iterator(carsFolder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            descriptions[ParseCarDesc(ReadText(entry.path()), entry.path().string()).prefabName] =
                entry.path();
        }
    }
    const int carPrefab = cars->ColumnIndex("prefab_name"), faultPrefab = faults->ColumnIndex("prefab_name"),
              faultType = faults->ColumnIndex("type");
    for (const TableRow& car : cars->rows) {
        auto description = descriptions.find(TextAt(car, carPrefab));
        if (description == descriptions.end()) {
            continue;
        }
        // Built at the first missing pair and reused for the car's other faults, so a car whose
        // rows are all there costs no model build.
        std::optional<Model> model;
        for (const TableRow& fault : faults->rows) {
            // Both ids are read from column 0, so the id must stay the first column of Cars and
            // Breakage.
            if (IntAt(fault, faultType) != 2 || written.contains({IntAt(car, 0), IntAt(fault, 0)})) {
                continue;
            }
            if (!model) {
                model =
                    BuildCarModel(ParseCarDesc(ReadText(description->second), description->second.string()));
            }
            // A throw here ends the whole fill, and rows appended before it stay in the table.
            const PaintView view =
                ComputePaintView(*model, TextAt(fault, faultPrefab), description->second.string());
            TableRow row;
            row.line = 0;
            // One value per column, so the indices below are in range; columns not set here keep a
            // default value.
            row.values.resize(data.columns.size());
            row.values[size_t(idColumn)] = nextId++;
            row.values[size_t(carColumn)] = IntAt(car, 0);
            row.values[size_t(faultColumn)] = IntAt(fault, 0);
            row.values[size_t(shareColumn)] = view.paintingPercentage;
            row.values[size_t(cameraColumn)] = CameraCoordsJson(view.camera);
            data.rows.push_back(std::move(row));
        }
    }
}

}  // namespace bake::cars
