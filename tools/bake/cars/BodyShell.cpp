#include "bake/cars/BodyShell.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace bake::cars {
namespace {

constexpr float kPi = glm::pi<float>();

// Quads across half a lower-body section, from the bottom of the side up to the centre line.
constexpr int kSideRows = 5, kShoulderRows = 3, kTopRows = 3;
constexpr int kLowerHalf = kSideRows + kShoulderRows + kTopRows;  // quads; points are one more

// Glasshouse rows: belt, window bottom, two in the glass, window top, roof edge; then the roof corner
// and the roof out to the centre line.
constexpr float kGlassRows[] = {0, 0.07f, 0.36f, 0.64f, 0.93f, 1};
constexpr int kGlassSide = 5, kRoofCorner = 2, kRoofRows = 4;
constexpr int kGlassHalf = kGlassSide + kRoofCorner + kRoofRows;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A surface sampled on rows (along the car) by columns (across it). Normals are gathered over the
// whole grid before panels are cut from it, so that neighbouring panels shade as one surface.
struct Grid {
    int rows = 0, cols = 0;
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;  // metres along the car and around the section

    Grid(int r, int c) : rows(r), cols(c), p(size_t(r) * c), n(size_t(r) * c, Vec3(0)), uv(size_t(r) * c) {}
    Vec3& P(int i, int j) { return p[size_t(i) * cols + j]; }
    const Vec3& P(int i, int j) const { return p[size_t(i) * cols + j]; }
    const Vec3& N(int i, int j) const { return n[size_t(i) * cols + j]; }

    // Quad (i, j) spans rows i..i+1 and columns j..j+1; its triangles face out when the columns run
    // up the car's left side and the rows towards +z.
    void ComputeNormals(bool flipped) {
        std::fill(n.begin(), n.end(), Vec3(0));
        for (int i = 0; i + 1 < rows; ++i) {
            for (int j = 0; j + 1 < cols; ++j) {
                const Vec3 a = P(i, j), b = P(i, j + 1), c = P(i + 1, j), d = P(i + 1, j + 1);
                Vec3 f = glm::cross(b - a, c - a) + glm::cross(b - c, d - c);
                if (flipped) {
                    f = -f;
                }
                for (auto [ii, jj] : {std::pair{i, j}, {i, j + 1}, {i + 1, j}, {i + 1, j + 1}}) {
                    n[size_t(ii) * cols + jj] += f;
                }
            }
        }
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) {
                Vec3& v = n[size_t(i) * cols + j];
                float length = glm::length(v);
                // A point where every quad is degenerate borrows its neighbour's direction.
                v = length > 1e-9f ? v / length : Vec3(0, 1, 0);
            }
        }
    }

    void FillUv() {
        for (int i = 0; i < rows; ++i) {
            float around = 0;
            for (int j = 0; j < cols; ++j) {
                if (j > 0) {
                    around += glm::distance(P(i, j), P(i, j - 1));
                }
                uv[size_t(i) * cols + j] = {P(i, j).z, around};
            }
        }
    }

    // Adds the quads that `take` selects, offset along the normals, as one chart.
    void Emit(Mesh& mesh, const std::function<bool(int, int)>& take, bool flipped, float offset = 0,
              Vec2 uvScale = Vec2(0.25f)) const {
        std::vector<int> index(p.size(), -1);
        const uint32_t chart = mesh.ChartCount();
        auto vertex = [&](int i, int j) {
            int& k = index[size_t(i) * cols + j];
            if (k < 0) {
                const Vec2 c = uv[size_t(i) * cols + j];
                k = int(mesh.AddVertex(P(i, j) + N(i, j) * offset, N(i, j), c * uvScale, c, chart));
            }
            return uint32_t(k);
        };
        for (int i = 0; i + 1 < rows; ++i) {
            for (int j = 0; j + 1 < cols; ++j) {
                if (!take(i, j)) {
                    continue;
                }
                uint32_t a = vertex(i, j), b = vertex(i, j + 1), c = vertex(i + 1, j),
                         d = vertex(i + 1, j + 1);
                if (flipped) {
                    mesh.AddTriangle(a, c, b);
                    mesh.AddTriangle(c, d, b);
                } else {
                    mesh.AddTriangle(a, b, c);
                    mesh.AddTriangle(c, b, d);
                }
            }
        }
    }
};

// A thin dark strip laid over the edge from grid point A to B: the gap between two panels.
void ShutLine(Mesh& mesh, const Grid& g, int ia, int ja, int ib, int jb, float half = 0.0035f,
              float lift = 0.0012f) {
    const Vec3 a = g.P(ia, ja), b = g.P(ib, jb);
    if (glm::distance(a, b) < 1e-5f) {
        return;
    }
    const Vec3 na = g.N(ia, ja), nb = g.N(ib, jb);
    const Vec3 along = glm::normalize(b - a);
    Vec3 sa = glm::normalize(glm::cross(na, along)) * half, sb = glm::normalize(glm::cross(nb, along)) * half;
    const uint32_t chart = mesh.ChartCount();
    uint32_t v0 = mesh.AddVertex(a - sa + na * lift, na, {0, 0}, {0, 0}, chart);
    uint32_t v1 = mesh.AddVertex(a + sa + na * lift, na, {1, 0}, {0.007f, 0}, chart);
    uint32_t v2 = mesh.AddVertex(b - sb + nb * lift, nb, {0, 1}, {0, glm::distance(a, b)}, chart);
    uint32_t v3 = mesh.AddVertex(b + sb + nb * lift, nb, {1, 1}, {0.007f, glm::distance(a, b)}, chart);
    // cross(na, along) points to one side; pick the order whose face looks along the normal.
    if (glm::dot(glm::cross(mesh.positions[v1] - mesh.positions[v0], mesh.positions[v2] - mesh.positions[v0]),
                 na) > 0) {
        mesh.AddTriangle(v0, v1, v2);
        mesh.AddTriangle(v2, v1, v3);
    } else {
        mesh.AddTriangle(v0, v2, v1);
        mesh.AddTriangle(v2, v3, v1);
    }
}

// Sorted positions with the `breaks` kept exactly and no other position crowding them.
std::vector<float> Stations(const std::vector<float>& base, std::vector<float> breaks, float crowd) {
    std::sort(breaks.begin(), breaks.end());
    std::vector<float> out;
    for (float s : base) {
        bool near = false;
        for (float b : breaks) {
            near = near || std::fabs(s - b) < crowd;
        }
        if (!near) {
            out.push_back(s);
        }
    }
    out.insert(out.end(), breaks.begin(), breaks.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
              out.end());
    return out;
}

std::string Sided(const std::string& name, bool left) {
    return name + (left ? " Left Body" : " Right Body");
}

// Panels of the lower body, by the quad's middle along the car and its row in the half section.
std::string LowerPanel(const BodyLayout& L, float s, int row, bool left) {
    const CarDesc& d = L.desc;
    if (row >= kSideRows + kShoulderRows) {
        if (s < L.bonnetFront) {
            return "Body Shell";
        }
        if (s < d.cowl) {
            return "bonnet";
        }
        if (s < d.tail) {
            return "cabin";
        }
        if (d.rear == RearStyle::Notch && s > d.tail + 0.03f && s < d.length - 0.05f) {
            return "Boot Lid Body";
        }
        if (d.rear == RearStyle::Cab && s > d.tail + 0.04f && s < d.length - 0.05f) {
            return "bed";
        }
        return "Body Shell";
    }
    if (row == 0 && s > L.doorFront && s < L.doorRear) {
        return "Body Shell";  // the sill under the doors
    }
    if (s < L.doorFront) {
        return Sided("Fender Front", left);
    }
    if (s < L.doorSplit) {
        return Sided("Door Front", left);
    }
    if (s < L.doorRear) {
        return Sided("Door Rear", left);
    }
    return Sided("Quarter Rear", left);
}

bool Opens(const std::string& panel) {
    return panel == "bonnet" || panel == "Boot Lid Body" || panel.starts_with("Door");
}

// The lower body: both sides and the top, the nose and tail faces closing its ends.
void BuildLower(const BodyLayout& L, BodyShell& shell) {
    const CarDesc& d = L.desc;
    std::vector<float> base;
    for (float s = 0; s < d.length; s += 0.1f) {
        base.push_back(s);
    }
    for (float axle : {L.frontAxleS, L.rearAxleS}) {
        for (float t = -L.archRadius - 0.03f; t <= L.archRadius + 0.03f; t += 0.042f) {
            base.push_back(axle + t);
        }
    }
    for (float t : {0.012f, 0.03f, 0.055f}) {
        base.push_back(t * d.noseRound / 0.1f);
        base.push_back(d.length - t * d.tailRound / 0.1f);
    }
    std::vector<float> breaks{0, d.length, L.bonnetFront, d.cowl, L.doorFront, L.doorRear, d.tail};
    if (L.doorSplit < L.doorRear) {
        breaks.push_back(L.doorSplit);
    }
    if (d.rear == RearStyle::Notch || d.rear == RearStyle::Cab) {
        breaks.push_back(d.tail + (d.rear == RearStyle::Notch ? 0.03f : 0.04f));
        breaks.push_back(d.length - 0.05f);
    }
    std::vector<float> stations = Stations(base, breaks, 0.012f);

    const int cols = 2 * kLowerHalf + 1;
    Grid g(int(stations.size()), cols);
    for (int i = 0; i < g.rows; ++i) {
        const float s = stations[i];
        const float top = L.Top(s), r = L.ShoulderRadius(s), shoulderY = top - r;
        const float skirt = std::min(L.Skirt(s), shoulderY - 0.03f);
        std::vector<Vec2> half;
        for (int k = 0; k <= kSideRows; ++k) {
            float y = Lerp(skirt, shoulderY, float(k) / kSideRows);
            half.push_back({L.SideX(s, y), y});
        }
        const float xs = L.SideX(s, shoulderY);
        for (int k = 1; k <= kShoulderRows; ++k) {
            float a = kPi / 2 * k / kShoulderRows;
            half.push_back({xs - r + r * std::cos(a), shoulderY + r * std::sin(a)});
        }
        const float xt = xs - r;
        for (int k = 1; k <= kTopRows; ++k) {
            float x = xt * (1 - float(k) / kTopRows);
            half.push_back({x, L.TopAt(s, x)});
        }
        for (int j = 0; j < cols; ++j) {
            Vec2 q = j <= kLowerHalf ? half[j] : half[cols - 1 - j];
            g.P(i, j) = L.Point(s, j <= kLowerHalf ? q.x : -q.x, q.y);
        }
    }
    g.ComputeNormals(false);
    g.FillUv();

    auto panelOf = [&](int i, int j) {
        float s = (stations[i] + stations[i + 1]) / 2;
        bool left = j < kLowerHalf;
        int row = left ? j : cols - 2 - j;
        return LowerPanel(L, s, row, left);
    };
    std::map<std::string, bool> names;
    for (int i = 0; i + 1 < g.rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            names[panelOf(i, j)] = true;
        }
    }
    for (const auto& [name, unused] : names) {
        auto take = [&, name = name](int i, int j) { return panelOf(i, j) == name; };
        if (name == "bonnet") {
            g.Emit(shell.bonnet, take, false);
        } else if (name == "cabin") {
            g.Emit(shell.interior, take, false);
        } else if (name == "bed") {
            g.Emit(shell.bedCover, take, false);
        } else {
            g.Emit(shell.panels[name], take, false);
        }
    }

    // Shut lines wherever an opening panel meets another one.
    for (int i = 0; i + 1 < g.rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            const std::string here = panelOf(i, j);
            if (j + 2 < cols) {
                const std::string next = panelOf(i, j + 1);
                if (here != next && (Opens(here) || Opens(next))) {
                    ShutLine(shell.shutLines, g, i, j + 1, i + 1, j + 1);
                }
            }
            if (i + 2 < g.rows) {
                const std::string next = panelOf(i + 1, j);
                if (here != next && (Opens(here) || Opens(next))) {
                    ShutLine(shell.shutLines, g, i + 1, j, i + 1, j + 1);
                }
            }
        }
    }

    // Nose and tail faces: the end sections, closed along the bottom.
    for (bool nose : {true, false}) {
        const int i = nose ? 0 : g.rows - 1;
        std::vector<Vec2> outline;
        for (int j = 0; j < cols; ++j) {
            outline.push_back({g.P(i, j).x, g.P(i, j).y});
        }
        std::vector<uint32_t> triangles = TriangulatePolygon(outline);
        Mesh& face = shell.panels["Body Shell"];
        const uint32_t chart = face.ChartCount();
        const Vec3 normal(0, 0, nose ? -1.f : 1.f);
        const uint32_t first = uint32_t(face.VertexCount());
        for (int j = 0; j < cols; ++j) {
            Vec2 q = outline[j];
            face.AddVertex(g.P(i, j), normal, q * 0.25f, q, chart);
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            // The polygon winds counter-clockwise seen from +z: right for the tail, reversed for the nose.
            if (nose) {
                face.AddTriangle(first + triangles[t], first + triangles[t + 2], first + triangles[t + 1]);
            } else {
                face.AddTriangle(first + triangles[t], first + triangles[t + 1], first + triangles[t + 2]);
            }
        }
    }
}

// One glasshouse section: the belt at `sb`, the roof edge at `st`, up the left, over the roof and down
// the right.
std::vector<Vec3> GlassSection(const BodyLayout& L, float sb, float st) {
    const CarDesc& d = L.desc;
    const float xb = L.TopEdge(sb), yb = L.Top(sb);
    const float xr = std::min(xb, L.TopEdge(st)) - d.tumblehome;
    const float yr = L.RoofAt(st) - L.roofRadius;
    std::vector<Vec3> half;
    for (float t : kGlassRows) {
        float bow = 0.012f * std::sin(kPi * t);
        half.push_back({Lerp(xb, xr, t) + bow, Lerp(yb, yr, t), L.Z(Lerp(sb, st, t))});
    }
    const float cx = xr - L.roofRadius;
    for (int k = 1; k <= kRoofCorner; ++k) {
        float a = kPi / 2 * k / kRoofCorner;
        half.push_back({cx + L.roofRadius * std::cos(a), yr + L.roofRadius * std::sin(a), L.Z(st)});
    }
    for (int k = 1; k <= kRoofRows; ++k) {
        float x = cx * (1 - float(k) / kRoofRows);
        half.push_back({x, L.RoofAt(st) + 0.02f * (1 - (x / cx) * (x / cx)), L.Z(st)});
    }
    std::vector<Vec3> full = half;
    for (int k = kGlassHalf - 1; k >= 0; --k) {
        full.push_back({-half[k].x, half[k].y, half[k].z});
    }
    return full;
}

// A seal strip laid on a surface along its edge from A to B, reaching in towards A2 and B2 (the next
// points in from the edge), so that none of it stands beyond the edge.
void EdgeSeal(Mesh& mesh, const Grid& g, Vec2 a, Vec2 b, Vec2 a2, Vec2 b2, float width, float lift) {
    auto at = [&](Vec2 q) { return g.P(int(q.x), int(q.y)); };
    auto normal = [&](Vec2 q) { return g.N(int(q.x), int(q.y)); };
    const Vec3 pa = at(a), pb = at(b);
    if (glm::distance(pa, pb) < 1e-5f) {
        return;
    }
    auto inwards = [&](Vec3 from, Vec3 to) {
        const Vec3 d = to - from;
        const float length = glm::length(d);
        return length > 1e-6f ? d / length * std::min(width, length * 0.8f) : Vec3(0);
    };
    const Vec3 na = normal(a), nb = normal(b);
    const uint32_t chart = mesh.ChartCount();
    const float run = glm::distance(pa, pb);
    uint32_t v0 = mesh.AddVertex(pa + na * lift, na, {0, 0}, {0, 0}, chart);
    uint32_t v1 = mesh.AddVertex(pa + inwards(pa, at(a2)) + na * lift, na, {1, 0}, {0.007f, 0}, chart);
    uint32_t v2 = mesh.AddVertex(pb + nb * lift, nb, {0, 1}, {0, run}, chart);
    uint32_t v3 = mesh.AddVertex(pb + inwards(pb, at(b2)) + nb * lift, nb, {1, 1}, {0.007f, run}, chart);
    if (glm::dot(glm::cross(mesh.positions[v1] - mesh.positions[v0], mesh.positions[v2] - mesh.positions[v0]),
                 na) > 0) {
        mesh.AddTriangle(v0, v1, v2);
        mesh.AddTriangle(v2, v1, v3);
    } else {
        mesh.AddTriangle(v0, v2, v1);
        mesh.AddTriangle(v2, v3, v1);
    }
}

// A windscreen or rear window: a Coons patch bowed outwards, bounded by the belt line at `baseS`, the
// pillars and the whole roof edge of the glasshouse's end section, the roof corners included, so the
// glass wraps round into the corners and meets the roof at its edge rather than rising to it.
void GlassPatch(const BodyLayout& L, const std::vector<Vec3>& section, float baseS, Vec3 inside, Mesh& glass,
                Mesh& seals) {
    const int up = kGlassSide + 1, across = 2 * (kRoofCorner + kRoofRows) + 1;
    auto top = [&](int k) { return section[size_t(kGlassSide) + size_t(k)]; };
    auto leftEdge = [&](int m) { return section[size_t(m)]; };
    auto rightEdge = [&](int m) { return section[section.size() - 1 - size_t(m)]; };
    const float xb = section[0].x, xt = top(0).x;
    // Columns are spaced as the roof edge's points are across the car; rows as the pillars' are.
    auto across01 = [&](int k) { return 0.5f * (1 - top(k).x / xt); };
    auto bottom = [&](int k) {
        const float x = xb * top(k).x / xt;
        return L.Point(baseS, x, L.TopAt(baseS, x));
    };
    Grid g(up, across);
    const Vec3 p00 = bottom(0), p10 = bottom(across - 1), p01 = top(0), p11 = top(across - 1);
    const Vec3 mid = (p00 + p10 + p01 + p11) / 4.f;
    Vec3 outward = glm::normalize(glm::cross(p10 - p00, p01 - p00));
    if (glm::dot(outward, mid - inside) < 0) {
        outward = -outward;
    }
    for (int m = 0; m < up; ++m) {
        const float b = kGlassRows[m];
        for (int k = 0; k < across; ++k) {
            const float a = across01(k);
            Vec3 q = (1 - b) * bottom(k) + b * top(k) + (1 - a) * leftEdge(m) + a * rightEdge(m) -
                     ((1 - a) * (1 - b) * p00 + a * (1 - b) * p10 + (1 - a) * b * p01 + a * b * p11);
            g.P(m, k) = q + outward * (0.03f * std::sin(kPi * a) * std::sin(kPi * b));
        }
    }
    g.ComputeNormals(false);
    const bool flipped = glm::dot(g.N(up / 2, across / 2), outward) < 0;
    if (flipped) {
        g.ComputeNormals(true);
    }
    g.FillUv();
    g.Emit(
        glass, [](int, int) { return true; }, flipped, -0.004f);
    // The rubber seal round the edge covers the seam with the body, lying on the glass.
    constexpr float kSeal = 0.02f, kLift = 0.002f;
    for (int k = 0; k + 1 < across; ++k) {
        EdgeSeal(seals, g, {0, k}, {0, k + 1}, {1, k}, {1, k + 1}, kSeal, kLift);
        EdgeSeal(seals, g, {up - 1, k}, {up - 1, k + 1}, {up - 2, k}, {up - 2, k + 1}, kSeal, kLift);
    }
    for (int m = 0; m + 1 < up; ++m) {
        EdgeSeal(seals, g, {m, 0}, {m + 1, 0}, {m, 1}, {m + 1, 1}, kSeal, kLift);
        EdgeSeal(seals, g, {m, across - 1}, {m + 1, across - 1}, {m, across - 2}, {m + 1, across - 2}, kSeal,
                 kLift);
    }
}

void BuildGlasshouse(const BodyLayout& L, BodyShell& shell) {
    const CarDesc& d = L.desc;
    const float run = d.tail - d.cowl;
    auto u = [&](float s) { return std::clamp((s - d.cowl) / run, 0.f, 1.f); };
    float cPillar = d.rear == RearStyle::Notch   ? 0.22f
                    : d.rear == RearStyle::Hatch ? 0.30f
                    : d.rear == RearStyle::Cab   ? 0.05f
                                                 : 0.10f;
    const float uA = u(d.cowl + 0.07f);
    const float bMid = d.doors == 4 ? L.doorSplit : L.doorRear;
    float uB1 = u(bMid - 0.045f), uB2 = u(bMid + 0.045f);
    float uC = std::max(uB2, u(d.tail - cPillar));
    if (uC - uB2 < 0.06f) {
        uC = uB2;  // no room for a rear side window
    }
    std::vector<float> base;
    for (float t = 0; t <= 1.0001f; t += 0.07f) {
        base.push_back(std::min(t, 1.f));
    }
    std::vector<float> stations = Stations(base, {0, uA, uB1, uB2, uC, 1}, 0.012f);

    const int cols = 2 * kGlassHalf + 1;
    Grid g(int(stations.size()), cols);
    for (int i = 0; i < g.rows; ++i) {
        std::vector<Vec3> section =
            GlassSection(L, Lerp(d.cowl, d.tail, stations[i]), Lerp(d.screenTop, d.roofEnd, stations[i]));
        for (int j = 0; j < cols; ++j) {
            g.P(i, j) = section[j];
        }
    }
    g.ComputeNormals(false);
    g.FillUv();
    auto isGlass = [&](int i, int j) {
        const float m = (stations[i] + stations[i + 1]) / 2;
        const int row = j < kGlassHalf ? j : cols - 2 - j;
        const bool band = row >= 1 && row <= 3;
        return band && ((m > uA && m < uB1) || (m > uB2 && m < uC));
    };
    g.Emit(
        shell.panels["Body Shell"], [&](int i, int j) { return !isGlass(i, j); }, false);
    g.Emit(shell.glass, isGlass, false, -0.004f);
    g.Emit(
        shell.interior, [](int, int) { return true; }, true, -0.012f);
    // Window frames: a dark line round each side window reads as the rubber seal.
    for (int i = 0; i + 1 < g.rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            if (!isGlass(i, j)) {
                continue;
            }
            if (j + 2 < cols && !isGlass(i, j + 1)) {
                ShutLine(shell.shutLines, g, i, j + 1, i + 1, j + 1);
            }
            if (j > 0 && !isGlass(i, j - 1)) {
                ShutLine(shell.shutLines, g, i, j, i + 1, j);
            }
            if (i + 2 < g.rows && !isGlass(i + 1, j)) {
                ShutLine(shell.shutLines, g, i + 1, j, i + 1, j + 1);
            }
            if (i > 0 && !isGlass(i - 1, j)) {
                ShutLine(shell.shutLines, g, i, j, i, j + 1);
            }
        }
    }

    const Vec3 inside = L.Point((d.cowl + d.tail) / 2, 0, (L.Top(d.cowl) + d.roof) / 2);
    GlassPatch(L, GlassSection(L, d.cowl, d.screenTop), d.cowl, inside, shell.glass, shell.shutLines);
    GlassPatch(L, GlassSection(L, d.tail, d.roofEnd), d.tail, inside, shell.glass, shell.shutLines);
}

// A surface from a row of (s, y) points swept across x from `x0` to `x1`, for floors and liners.
void Sweep(Mesh& mesh, const std::vector<Vec3>& from, const std::vector<Vec3>& to) {
    Grid g(int(from.size()), 2);
    for (size_t i = 0; i < from.size(); ++i) {
        g.P(int(i), 0) = from[i];
        g.P(int(i), 1) = to[i];
    }
    g.ComputeNormals(false);
    g.FillUv();
    g.Emit(
        mesh, [](int, int) { return true; }, false);
}

// A flat polygon (given in order) with one normal, triangulated in the plane of `u` and `v`.
void Flat(Mesh& mesh, const std::vector<Vec3>& polygon, Vec3 u, Vec3 v) {
    std::vector<Vec2> flat;
    for (const Vec3& p : polygon) {
        flat.push_back({glm::dot(p, u), glm::dot(p, v)});
    }
    std::vector<uint32_t> triangles = TriangulatePolygon(flat);
    const Vec3 normal = glm::normalize(glm::cross(u, v));
    const uint32_t chart = mesh.ChartCount(), first = uint32_t(mesh.VertexCount());
    for (size_t k = 0; k < polygon.size(); ++k) {
        mesh.AddVertex(polygon[k], normal, flat[k] * 0.5f, flat[k], chart);
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        mesh.AddTriangle(first + triangles[t], first + triangles[t + 1], first + triangles[t + 2]);
    }
}

// The wheelhouse over one wheel: the arch's curve carried inwards, and the inner wall.
Mesh Liner(const BodyLayout& L, float axleS, float track, bool left) {
    const CarDesc& d = L.desc;
    const float radius = L.archRadius + 0.012f, cy = d.wheelRadius;
    const float sign = left ? 1.f : -1.f;
    const float inner = track / 2 - d.tyreWidth / 2 - 0.09f;
    const float floor = std::min(L.Bottom(axleS), cy + radius * 0.3f);
    float start = std::asin(std::clamp((floor - cy) / radius, -0.9f, 0.9f));
    std::vector<Vec3> outer, in;
    constexpr int kSteps = 14;
    for (int k = 0; k <= kSteps; ++k) {
        float a = start + (kPi - 2 * start) * k / kSteps;
        float s = axleS + radius * std::cos(a), y = cy + radius * std::sin(a);
        outer.push_back(L.Point(s, sign * (L.SideX(s, y) - 0.006f), y));
        in.push_back(L.Point(s, sign * inner, y));
    }
    Mesh mesh;
    if (left) {
        Sweep(mesh, in, outer);
    } else {
        Sweep(mesh, outer, in);
    }
    std::vector<Vec3> wall = in;
    std::reverse(wall.begin(), wall.end());
    Flat(mesh, wall, Vec3(0, 0, -sign), Vec3(0, 1, 0));
    return mesh;
}

void BuildUnderbody(const BodyLayout& L, BodyShell& shell) {
    const CarDesc& d = L.desc;
    shell.frontLeftLiner = Liner(L, L.frontAxleS, d.trackFront, true);
    Append(shell.underbody, Liner(L, L.frontAxleS, d.trackFront, false));
    Append(shell.underbody, Liner(L, L.rearAxleS, d.trackRear, true));
    Append(shell.underbody, Liner(L, L.rearAxleS, d.trackRear, false));

    // Floor between the arches and behind the rear ones.
    auto floor = [&](float s0, float s1) {
        std::vector<Vec3> left, right;
        for (int k = 0; k <= 6; ++k) {
            float s = Lerp(s0, s1, k / 6.f), y = L.Bottom(s) + 0.01f, x = L.SideX(s, y) - 0.01f;
            left.push_back(L.Point(s, x, y));
            right.push_back(L.Point(s, -x, y));
        }
        Sweep(shell.underbody, right, left);
    };
    floor(L.frontAxleS + L.archRadius, L.rearAxleS - L.archRadius);
    floor(L.rearAxleS + L.archRadius, d.length - 0.02f);

    // The engine bay: side walls over the arches, the bulkhead, the front wall, the floor and the tray
    // under the lamps, so that an open bonnet shows a closed bay. The front wall stops at the tray:
    // the radiator and the washer bottle at the front of the bay are looked at from above the lamps.
    const float wallX = L.bayHalfWidth;
    const float linerTop = d.wheelRadius + L.archRadius + 0.012f;
    for (float sign : {1.f, -1.f}) {
        std::vector<Vec3> low, high;
        for (int k = 0; k <= 10; ++k) {
            float s = Lerp(L.bayFront, d.cowl, k / 10.f), ds = s - L.frontAxleS;
            float r2 = (L.archRadius + 0.012f) * (L.archRadius + 0.012f) - ds * ds;
            float bottom = r2 > 0 ? std::max(L.bayFloor, d.wheelRadius + std::sqrt(r2)) : L.bayFloor;
            bottom = std::min(bottom, linerTop);
            low.push_back(L.Point(s, sign * wallX, bottom));
            high.push_back(L.Point(s, sign * wallX, L.TopAt(s, wallX) - 0.004f));
        }
        if (sign > 0) {
            Sweep(shell.underbody, high, low);
        } else {
            Sweep(shell.underbody, low, high);
        }
        // A ledge from the wall's top out to the edge of the bonnet opening.
        std::vector<Vec3> edge;
        for (int k = 0; k <= 10; ++k) {
            float s = Lerp(L.bayFront, d.cowl, k / 10.f);
            edge.push_back(L.Point(s, sign * (L.TopEdge(s) - 0.003f), L.Top(s) - 0.006f));
        }
        if (sign > 0) {
            Sweep(shell.underbody, edge, high);
        } else {
            Sweep(shell.underbody, high, edge);
        }
    }
    auto acrossWall = [&](float s, float yTop, bool facingNose) {
        std::vector<Vec3> low, high;
        for (int k = 0; k <= 6; ++k) {
            float x = Lerp(wallX, -wallX, k / 6.f);
            low.push_back(L.Point(s, x, L.bayFloor));
            high.push_back(L.Point(s, x, yTop < 0 ? L.TopAt(s, x) - 0.004f : yTop));
        }
        if (facingNose) {
            Sweep(shell.underbody, high, low);
        } else {
            Sweep(shell.underbody, low, high);
        }
    };
    acrossWall(d.cowl - 0.01f, -1, true);
    acrossWall(L.bayFront, L.slamHeight, false);
    std::vector<Vec3> floorLeft, floorRight;
    for (int k = 0; k <= 4; ++k) {
        float s = Lerp(L.bayFront, d.cowl, k / 4.f);
        floorLeft.push_back(L.Point(s, wallX, L.bayFloor));
        floorRight.push_back(L.Point(s, -wallX, L.bayFloor));
    }
    Sweep(shell.underbody, floorLeft, floorRight);
    std::vector<Vec3> trayLeft, trayRight;
    for (int k = 0; k <= 3; ++k) {
        float s = Lerp(0.02f, L.bayFront, k / 3.f), x = L.TopEdge(s) - 0.01f;
        trayLeft.push_back(L.Point(s, x, L.slamHeight));
        trayRight.push_back(L.Point(s, -x, L.slamHeight));
    }
    Sweep(shell.underbody, trayLeft, trayRight);
    // Behind the nose, above the tray: the radiator support, so no view out through the nose.
    std::vector<Vec3> supportLow, supportHigh;
    for (int k = 0; k <= 6; ++k) {
        float x = Lerp(L.TopEdge(0.02f) - 0.01f, -(L.TopEdge(0.02f) - 0.01f), k / 6.f);
        supportLow.push_back(L.Point(0.012f, x, L.slamHeight));
        supportHigh.push_back(L.Point(0.012f, x, L.TopAt(0.012f, x) - 0.006f));
    }
    Sweep(shell.underbody, supportLow, supportHigh);
}

}  // namespace

BodyLayout::BodyLayout(const CarDesc& d) : desc(d) {
    shoulderMax = Lerp(0.1f, 0.035f, d.age);
    roofRadius = Lerp(0.09f, 0.035f, d.age);
    sideBulge = Lerp(0.055f, 0.025f, d.age);
    crown = Lerp(0.04f, 0.018f, d.age);
    frontAxleS = d.frontOverhang;
    rearAxleS = d.frontOverhang + d.wheelbase;
    archRadius = d.wheelRadius + 0.045f;
    bonnetFront = 0.035f;
    doorFront = std::max(d.cowl + 0.04f, frontAxleS + archRadius + 0.06f);
    doorRear = rearAxleS - archRadius - 0.05f;
    if (d.doors == 2) {
        doorRear = std::min(doorRear, doorFront + 1.2f);
        doorSplit = doorRear;
    } else {
        doorSplit = doorFront + (doorRear - doorFront) * 0.52f;
    }
    if (d.rear == RearStyle::Cab) {
        doorRear = std::min(doorRear, d.tail - 0.12f);
        doorSplit = std::min(doorSplit, doorRear);
    }
    bayFront = std::max(0.14f, d.frontLampSize.y * 0.7f + 0.08f);
    bayFloor = Bottom(frontAxleS) + 0.04f;
    slamHeight = Top(0) - 0.05f - d.frontLampSize.y - 0.015f;
    // Between the front wheelhouses: the struts' tops stand on the ledges over them.
    bayHalfWidth = std::min({TopEdge(d.cowl) * 0.5f + 0.28f, TopEdge(bayFront) - 0.02f,
                             d.trackFront / 2 - d.tyreWidth / 2 - 0.09f});
    bayTop = Top(bayFront);
    for (int k = 0; k <= 10; ++k) {
        bayTop = std::min(bayTop, Top(bayFront + (d.cowl - bayFront) * k / 10.f));
    }
    bayTop -= 0.03f;
}

float BodyLayout::HalfWidth(float s) const {
    float w = desc.halfWidth.At(s);
    auto corner = [](float r, float from) {
        return -r + std::sqrt(std::max(0.f, r * r - (r - from) * (r - from)));
    };
    if (s < desc.noseRound) {
        w += corner(desc.noseRound, s);
    }
    float fromTail = desc.length - s;
    if (fromTail < desc.tailRound) {
        w += corner(desc.tailRound, fromTail);
    }
    return w;
}

float BodyLayout::Skirt(float s) const {
    float y = Bottom(s);
    for (float axle : {frontAxleS, rearAxleS}) {
        float ds = s - axle;
        if (std::fabs(ds) < archRadius) {
            y = std::max(y, desc.wheelRadius + std::sqrt(archRadius * archRadius - ds * ds));
        }
    }
    return y;
}

float BodyLayout::ShoulderRadius(float s) const {
    return std::clamp(0.3f * (Top(s) - Bottom(s)), 0.02f, shoulderMax);
}

float BodyLayout::SideX(float s, float y) const {
    const float bottom = Bottom(s), top = Top(s) - ShoulderRadius(s);
    const float t = std::clamp((y - bottom) / std::max(0.05f, top - bottom), 0.f, 1.2f);
    // Fullest a little above the middle, tucked under at the sill.
    return HalfWidth(s) * (1 - sideBulge * (t - 0.6f) * (t - 0.6f) / 0.36f);
}

float BodyLayout::TopEdge(float s) const {
    return SideX(s, Top(s) - ShoulderRadius(s)) - ShoulderRadius(s);
}

float BodyLayout::TopAt(float s, float x) const {
    const float edge = TopEdge(s);
    const float t = std::min(1.f, std::fabs(x) / edge);
    return Top(s) + crown * (1 - t * t);
}

float BodyLayout::RoofAt(float s) const {
    const float mid = (desc.screenTop + desc.roofEnd) / 2, half = (desc.roofEnd - desc.screenTop) / 2;
    const float t = std::clamp((s - mid) / half, -1.f, 1.f);
    return desc.roof - 0.03f * t * t;
}

const std::vector<std::string>& RustPanelNames() {
    static const std::vector<std::string> names{"Door Front Left Body",   "Door Front Right Body",
                                                "Fender Front Left Body", "Fender Front Right Body",
                                                "Quarter Rear Left Body", "Quarter Rear Right Body"};
    return names;
}

BodyShell BuildShell(const BodyLayout& layout) {
    BodyShell shell;
    BuildLower(layout, shell);
    BuildGlasshouse(layout, shell);
    BuildUnderbody(layout, shell);
    return shell;
}

}  // namespace bake::cars
