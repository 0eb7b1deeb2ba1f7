/*
 * Works out which point of a mesh's surface each texel of its texture shows, and sorts those
 * points into a spatial grid. Triangles are rasterised in UV space, the covered area is grown
 * outwards by some rings of padding, and the grid is then built over all texels that have a
 * position. The steps share the position and state arrays and depend on running in that order.
 */
#include "engine/paint/TexelMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The density aimed at when choosing the cell size, and a cap that bounds the grid's memory.
constexpr float kTexelsPerCell = 32.f;
constexpr int kMaxCellsPerAxis = 256;

// Twice the signed area of triangle a, b, p: positive when p lies to the left of a to b with y up.
// For (0,0), (4,0), (0,3) it is 12.
float Edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

TexelMap TexelMap::Build(const PaintMesh& mesh, int width, int height, int padding) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a texel map needs a positive size");
    }
    if (mesh.uvs.size() != mesh.positions.size() || mesh.indices.size() % 3 != 0) {
        throw std::invalid_argument("a texel map needs one UV per position and whole triangles");
    }
    // Rasterise reads positions and UVs by these indices without checking, so bad ones are refused
    // here.
    for (uint32_t index : mesh.indices) {
        if (index >= mesh.positions.size()) {
            throw std::invalid_argument("a texel map's mesh has an index out of range");
        }
    }
    TexelMap map;
    map.width = width;
    map.height = height;
    map.positions.assign(static_cast<std::size_t>(width) * height, Vec3{0.f});
    map.state.assign(map.positions.size(), kEmpty);
    map.Rasterise(mesh);
    // Counted before Dilate, so padding does not enter the covered total; the grid comes after it,
    // so padding texels can be found there too.
    map.coveredCount = static_cast<std::size_t>(std::count(map.state.begin(), map.state.end(), kCovered));
    map.Dilate(padding);
    map.BuildGrid();
    return map;
}

void TexelMap::Rasterise(const PaintMesh& mesh) {
    const Vec2 scale{static_cast<float>(width), static_cast<float>(height)};
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        // UVs become texel units. Parts outside 0..1 are cut off by the clamps below, not wrapped
        // round.
        Vec2 a = mesh.uvs[i0] * scale, b = mesh.uvs[i1] * scale, c = mesh.uvs[i2] * scale;
        float area = Edge(a, b, c);
        if (std::fabs(area) < 1e-12f) {
            continue;  // no texel can be inside a sliver
        }
        // The indices are swapped along with the corners, so each position keeps the weight of its
        // own corner.
        if (area < 0.f) {  // either winding is fine in texture space
            std::swap(b, c);
            std::swap(i1, i2);
            area = -area;
        }
        // Texel centres lie at x + 0.5, hence the half. A triangle from 2.2 to 5.7 gives columns 1
        // to 6, a little wide; the edge test below decides.
        int x0 = std::max(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - 0.5f)), 0);
        int x1 = std::min(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) - 0.5f)), width - 1);
        int y0 = std::max(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - 0.5f)), 0);
        int y1 = std::min(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) - 0.5f)), height - 1);
        Vec3 p0 = mesh.positions[i0], p1 = mesh.positions[i1], p2 = mesh.positions[i2];
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float w0 = Edge(b, c, centre), w1 = Edge(c, a, centre), w2 = Edge(a, b, centre);
                // Zero counts as inside, so a centre exactly on a shared edge leaves no gap; the
                // later triangle's position stands.
                if (w0 < 0.f || w1 < 0.f || w2 < 0.f) {
                    continue;
                }
                std::size_t texel = Index(x, y);
                // The three weights add up to area, so dividing by it blends the corner positions.
                positions[texel] = (p0 * w0 + p1 * w1 + p2 * w2) / area;
                state[texel] = kCovered;
            }
        }
    }
}

void TexelMap::Dilate(int rings) {
    for (int ring = 0; ring < rings; ++ring) {
        // Neighbours are judged by the state before this ring. Reading the live state would let
        // new padding spread along the scan within one pass, instead of one texel per ring.
        std::vector<uint8_t> before = state;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::size_t texel = Index(x, y);
                if (before[texel] != kEmpty) {
                    continue;
                }
                // The break leaves only the inner loop; the state test here ends the outer one
                // once a neighbour has been copied.
                for (int dy = -1; dy <= 1 && state[texel] == kEmpty; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height ||
                            before[Index(nx, ny)] == kEmpty) {
                            continue;
                        }
                        positions[texel] = positions[Index(nx, ny)];
                        state[texel] = kPadding;
                        break;
                    }
                }
            }
        }
    }
}

// Groups texel indices by cell with a counting sort: cell c owns the entries of cellTexels from
// cellStart[c] up to, but not including, cellStart[c + 1].
void TexelMap::BuildGrid() {
    std::vector<uint32_t> positioned;
    Vec3 low{0.f}, high{0.f};
    for (std::size_t texel = 0; texel < state.size(); ++texel) {
        if (state[texel] == kEmpty) {
            continue;
        }
        Vec3 p = positions[texel];
        low = positioned.empty() ? p : glm::min(low, p);
        high = positioned.empty() ? p : glm::max(high, p);
        positioned.push_back(static_cast<uint32_t>(texel));
    }
    if (positioned.empty()) {
        return;
    }
    // Panels are thin shells, so size the cells by the two largest extents.
    Vec3 extent = high - low;
    float sorted[3] = {extent.x, extent.y, extent.z};
    std::sort(sorted, sorted + 3);
    // The second term keeps the area above zero when the points lie nearly on a line.
    float area = std::max(sorted[2] * sorted[1], sorted[2] * sorted[2] * 1e-4f);
    // For 6400 texels on a flat 2 by 1 panel, 200 cells are wanted over an area of 2, so a cell is
    // sqrt(2 / 200) = 0.1 wide.
    float wanted = std::max(static_cast<float>(positioned.size()) / kTexelsPerCell, 1.f);
    cellSize = std::max(std::sqrt(area / wanted), 1e-6f);
    gridLow = low;
    for (int axis = 0; axis < 3; ++axis) {
        // The added one gives the points at the high end a cell and leaves a flat axis with
        // exactly one.
        cells[axis] =
            std::clamp(static_cast<int>(std::floor(extent[axis] / cellSize)) + 1, 1, kMaxCellsPerAxis);
    }
    std::size_t cellCount = static_cast<std::size_t>(cells.x) * cells.y * cells.z;
    cellStart.assign(cellCount + 1, 0);
    std::vector<uint32_t> cellOf(positioned.size());
    for (std::size_t n = 0; n < positioned.size(); ++n) {
        glm::ivec3 c = CellOf(positions[positioned[n]]);
        cellOf[n] = static_cast<uint32_t>((static_cast<std::size_t>(c.z) * cells.y + c.y) * cells.x + c.x);
        // Counts go one place further on, so that the running sum turns them into starts: counts
        // 2, 0, 3 become 0, 2, 2, 5.
        ++cellStart[cellOf[n] + 1];
    }
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        cellStart[cell + 1] += cellStart[cell];
    }
    cellTexels.resize(positioned.size());
    // A moving copy of the starts; cellStart itself must stay as it is for lookups.
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t n = 0; n < positioned.size(); ++n) {
        cellTexels[fill[cellOf[n]]++] = positioned[n];
    }
}

// Points outside the grid land in its border cells, as do texels beyond the last cell of a capped
// axis. The inner clamp comes before the cast because converting a float too large for an int is
// undefined.
glm::ivec3 TexelMap::CellOf(Vec3 p) const {
    glm::ivec3 c;
    for (int axis = 0; axis < 3; ++axis) {
        float f = std::floor((p[axis] - gridLow[axis]) / cellSize);
        c[axis] = std::clamp(static_cast<int>(std::clamp(f, -1.f, 1e6f)), 0, cells[axis] - 1);
    }
    return c;
}

}  // namespace engine
