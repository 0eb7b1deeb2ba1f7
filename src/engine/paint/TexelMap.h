// Which point of a mesh each texel of a texture shows: the mesh's triangles rasterised in one of its
// UV sets, with the object-space position of every covered texel. Built once per mesh and texture
// size and shared, read-only, by the painters of every copy of that mesh.
//
// Texel (x, y) covers u in [x / width, (x + 1) / width] and v in [y / height, (y + 1) / height];
// row 0 is v = 0 and comes first in memory, as rows are uploaded to the GPU.
#pragma once

#include "engine/math/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct PaintMesh {
    std::span<const Vec3> positions;
    std::span<const Vec2> uvs;          // the chosen UV set, one per position
    std::span<const uint32_t> indices;  // three per triangle
};

class TexelMap {
public:
    /// Texels whose centre lies in a triangle are covered. Up to `padding` rings of texels around
    /// each UV island borrow the position of a covered neighbour, so that painting also reaches the
    /// texels that filtering blends in at the seams; they are never counted. Throws
    /// std::invalid_argument for a non-positive size or indices out of range.
    static TexelMap Build(const PaintMesh& mesh, int width, int height, int padding = 2);

    int Width() const { return width; }
    int Height() const { return height; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }

    bool IsCovered(std::size_t texel) const { return state[texel] == kCovered; }
    bool HasPosition(std::size_t texel) const { return state[texel] != kEmpty; }
    Vec3 Position(std::size_t texel) const { return positions[texel]; }
    std::size_t CoveredCount() const { return coveredCount; }

    /// Calls visit(span of texel indices) for each group of positioned texels that may lie inside
    /// the object-space box [low, high]; the caller tests the texels themselves.
    template <typename Visit>
    void ForEachNear(Vec3 low, Vec3 high, Visit&& visit) const {
        if (cellStart.empty()) {
            return;
        }
        glm::ivec3 from = CellOf(low), to = CellOf(high);
        for (int z = from.z; z <= to.z; ++z) {
            for (int y = from.y; y <= to.y; ++y) {
                for (int x = from.x; x <= to.x; ++x) {
                    std::size_t cell = (static_cast<std::size_t>(z) * cells.y + y) * cells.x + x;
                    visit(std::span<const uint32_t>(cellTexels.data() + cellStart[cell],
                                                    cellStart[cell + 1] - cellStart[cell]));
                }
            }
        }
    }

private:
    static constexpr uint8_t kEmpty = 0, kCovered = 1, kPadding = 2;

    glm::ivec3 CellOf(Vec3 p) const;
    void Rasterise(const PaintMesh& mesh);
    void Dilate(int rings);
    void BuildGrid();

    int width = 0, height = 0;
    std::vector<Vec3> positions;
    std::vector<uint8_t> state;
    std::size_t coveredCount = 0;

    // A uniform grid over the positioned texels, so that a brush visits only those near it.
    Vec3 gridLow{0.f};
    float cellSize = 1.f;
    glm::ivec3 cells{0};
    std::vector<uint32_t> cellStart;  // per cell, plus one past the end
    std::vector<uint32_t> cellTexels;
};

}  // namespace engine
