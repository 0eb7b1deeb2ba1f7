/*
 * Tests the map from texels to points on a mesh, and the painter that uses it to apply
 * sphere-shaped brushes to an RGBA image. A TexelMap is built from a mesh's UV layout and shared
 * with a TexturePainter, which changes the texels whose mesh points lie within the brush. Most
 * expectations come from geometry, such as the area of a disc as a share of a quad. Others compare
 * the painter's running counts and dirty rectangle with a slow scan of the whole image.
 */
#include "engine/paint/TexturePainter.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Quads in the z = `depth` plane, each spanning [-0.5, 0.5] in x and y of object space and the given
// UV rectangle; enough to build panels with islands, gutters and folds.
struct QuadMesh {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    // Appends one quad as two triangles and returns the mesh, so calls can be chained. The depth
    // offsets the quad in z, while its UV rectangle is chosen independently.
    QuadMesh& Add(Vec2 uvLow, Vec2 uvHigh, float depth = 0) {
        // Indices are offset by the vertices already present: the second quad starts at 4 and uses
        // 4, 5, 6 and 4, 6, 7.
        auto base = static_cast<uint32_t>(positions.size());
        positions.insert(
            positions.end(),
            {{-0.5f, -0.5f, depth}, {0.5f, -0.5f, depth}, {0.5f, 0.5f, depth}, {-0.5f, 0.5f, depth}});
        uvs.insert(uvs.end(), {uvLow, {uvHigh.x, uvLow.y}, uvHigh, {uvLow.x, uvHigh.y}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return *this;
    }
    PaintMesh View() const { return {positions, uvs, indices}; }
};

std::shared_ptr<const TexelMap> UnitQuadMap(int size = 256) {
    static QuadMesh quad = QuadMesh{}.Add({0, 0}, {1, 1});
    return std::make_shared<const TexelMap>(TexelMap::Build(quad.View(), size, size));
}

std::vector<uint8_t> Filled(const TexelMap& map, Color color) {
    std::vector<uint8_t> image;
    for (int i = 0; i < map.Width() * map.Height(); ++i) {
        image.insert(image.end(), {static_cast<uint8_t>(color.r * 255), static_cast<uint8_t>(color.g * 255),
                                   static_cast<uint8_t>(color.b * 255), static_cast<uint8_t>(color.a * 255)});
    }
    return image;
}

// The colour puts red at 51 of 255 and blue at 229, one on each side of the default threshold, so
// a stroke on an empty layer raises the blue and alpha counts but not the red.
PaintBrush Spray(Vec3 center, float radius, PaintBrush::Mode mode = PaintBrush::Mode::Paint) {
    return {.center = center, .radius = radius, .color = {0.2f, 0.4f, 0.9f, 1}, .mode = mode};
}

TEST(TexelMapTest, CoveredTexelsKnowTheirPointOnTheMesh) {
    QuadMesh mesh;
    mesh.Add({0.25f, 0.25f}, {0.75f, 0.75f});
    // The last argument is the gutter: how many rings of texels around an island also receive a
    // position.
    TexelMap map = TexelMap::Build(mesh.View(), 64, 32, 2);

    EXPECT_EQ(map.CoveredCount(), 32u * 16u);
    int padding = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::size_t texel = map.Index(x, y);
            // UV 0.25 to 0.75 covers columns 16 to 47 of 64 and rows 8 to 23 of 32, with the upper
            // bounds exclusive.
            bool inside = x >= 16 && x < 48 && y >= 8 && y < 24;
            ASSERT_EQ(map.IsCovered(texel), inside) << x << "," << y;
            if (inside) {
                // The centre of texel (x, y) sits at u = (x + 0.5) / 64, which the quad maps linearly.
                Vec3 expected{((x + 0.5f) / 64 - 0.25f) * 2 - 0.5f, ((y + 0.5f) / 32 - 0.25f) * 2 - 0.5f, 0};
                EXPECT_TRUE(ApproximatelyEqual(map.Position(texel), expected)) << x << "," << y;
            } else if (map.HasPosition(texel)) {
                ++padding;
                // Gutter texels take a position on the quad instead of continuing past its edge,
                // so x stays within 0.5.
                EXPECT_LE(std::abs(map.Position(texel).x), 0.5f);
            }
        }
    }
    EXPECT_EQ(padding, 36 * 20 - 32 * 16);  // two rings round the island, corners included

    QuadMesh half;  // one triangle: half the texture
    half.positions = mesh.positions;
    half.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    half.indices = {0, 1, 2};
    // The triangle covers half of 100 x 100 texels. The margin of 100 allows for the texels along
    // the diagonal, whose centres may fall on either side.
    EXPECT_NEAR(static_cast<float>(TexelMap::Build(half.View(), 100, 100, 0).CoveredCount()), 5000.f, 100.f);

    EXPECT_THROW(TexelMap::Build(mesh.View(), 0, 16), std::invalid_argument);
    // The mesh has four vertices, so index 7 points past the end and must be rejected.
    half.indices = {0, 1, 7};
    EXPECT_THROW(TexelMap::Build(half.View(), 16, 16), std::invalid_argument);
}

TEST(TexturePainterTest, ASphereBrushSetsItsDiscOfTheQuad) {
    struct Case {
        std::string name;
        Mat4 objectToWorld;
        float radius;
        float expectedShare;
    };
    const Mat4 identity(1.f);
    const Mat4 moved = glm::rotate(glm::translate(identity, {3, 1, -2}), 0.8f, Vec3{0, 1, 0});
    // Each expected share is the disc's area divided by the quad's area in world space. Stretched
    // to 2 x 1, the quad has area 2, so a radius of 0.2 gives pi * 0.04 / 2.
    const std::vector<Case> cases = {
        {"small", identity, 0.1f, glm::pi<float>() * 0.01f},
        {"large", identity, 0.3f, glm::pi<float>() * 0.09f},
        {"moved and turned", moved, 0.2f, glm::pi<float>() * 0.04f},
        // The brush is measured in world units: on a quad scaled twice over it covers a quarter.
        {"scaled", glm::scale(identity, {2, 2, 2}), 0.2f, glm::pi<float>() * 0.01f},
        {"stretched", glm::scale(identity, {2, 1, 1}), 0.2f, glm::pi<float>() * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturePainter painter(UnitQuadMap());
        // The brush centre is given in world space, so the quad's middle goes through the same
        // transform as the mesh.
        Vec3 centre = Vec3(c.objectToWorld * Vec4(0, 0, 0, 1));
        int changed = painter.Apply(Spray(centre, c.radius), c.objectToWorld);
        EXPECT_NEAR(painter.Share(Channel::Alpha), c.expectedShare, c.expectedShare * 0.02f);
        // The layer starts empty, so each texel the stroke changes also becomes set in alpha, and
        // the two numbers must agree.
        EXPECT_EQ(static_cast<std::size_t>(changed), painter.SetCount(Channel::Alpha));
        EXPECT_NEAR(painter.Share(Channel::Blue), painter.Share(Channel::Alpha), 1e-6f);
        EXPECT_EQ(painter.SetCount(Channel::Red), 0u);  // 0.2 is below the threshold
    }
}

TEST(TexturePainterTest, ScrapingAndRepaintingBringTheShareBack) {
    auto map = UnitQuadMap();
    TexturePainter rust(map, Filled(*map, {0.6f, 0.3f, 0.1f, 1}));
    ASSERT_FLOAT_EQ(rust.Share(Channel::Alpha), 1.f);

    PaintBrush scraper = Spray({0.1f, -0.1f, 0.05f}, 0.25f, PaintBrush::Mode::Erase);
    rust.Apply(scraper, Mat4(1.f));
    float scraped = 1.f - rust.Share(Channel::Alpha);
    // The brush centre is 5 cm off the surface, so the disc it cuts has radius sqrt(0.25^2 - 0.05^2).
    EXPECT_NEAR(scraped, glm::pi<float>() * (0.0625f - 0.0025f), 0.004f);
    EXPECT_FLOAT_EQ(rust.Share(Channel::Red), 1.f);  // erasing leaves colour alone

    // The same centre and radius reach the same texels as the scraper, so this fills the hole
    // completely and the next erase must cut an equal share.
    PaintBrush spray = Spray(scraper.center, scraper.radius);
    rust.Apply(spray, Mat4(1.f));
    EXPECT_FLOAT_EQ(rust.Share(Channel::Alpha), 1.f);
    rust.Apply(Spray(spray.center, spray.radius, PaintBrush::Mode::Erase), Mat4(1.f));
    EXPECT_NEAR(1.f - rust.Share(Channel::Alpha), scraped, 1e-6f);
}

TEST(TexturePainterTest, RunningCountsEqualAFullRecountAfterRandomStrokes) {
    // Two islands in a gutter, and a fold: the second quad lies 5 cm behind the first.
    QuadMesh mesh;
    // The gap between the islands is 0.1 of 128 columns, almost 13 texels, which leaves room for a
    // gutter of 3 on both sides.
    mesh.Add({0.05f, 0.05f}, {0.45f, 0.9f}).Add({0.55f, 0.1f}, {0.95f, 0.6f}, 0.05f);
    auto map = std::make_shared<const TexelMap>(TexelMap::Build(mesh.View(), 128, 96, 3));
    std::vector<uint8_t> start = Filled(*map, {0.6f, 0.5f, 0.2f, 0.8f});
    // With the threshold at 100, the start colour's red (153), green (127) and alpha (204) count
    // as set and blue (51) does not.
    TexturePainter painter(map, start, 100);
    const Mat4 objectToWorld =
        glm::scale(glm::rotate(glm::translate(Mat4(1.f), {0, 1, 0}), 1.f, Vec3{1, 0, 0}), {1.5f, 1, 1});

    // A fixed seed makes a failing sequence of strokes repeatable.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int stroke = 0; stroke < 300; ++stroke) {
        // Centres are drawn in object space with z from -0.025 to 0.075, around both quads at 0
        // and 0.05, and then moved to world space.
        PaintBrush brush{
            .center = Vec3(objectToWorld *
                           Vec4(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) * 0.1f - 0.025f, 1)),
            .radius = 0.02f + 0.2f * unit(random),
            .color = {unit(random), unit(random), unit(random), unit(random)},
            .hardness = unit(random),
            .opacity = unit(random),
            .mode = unit(random) < 0.4f ? PaintBrush::Mode::Erase : PaintBrush::Mode::Paint,
            .channels = {unit(random) < 0.7f, unit(random) < 0.7f, unit(random) < 0.7f, unit(random) < 0.7f}};
        painter.Apply(brush, objectToWorld);
        // Checks after strokes 50, 100 and so on up to 300, so an error in the running counts
        // shows up near where it began.
        if (stroke % 50 == 49) {
            std::array<std::size_t, 4> recount{};
            for (std::size_t texel = 0; texel < static_cast<std::size_t>(128 * 96); ++texel) {
                for (int ch = 0; ch < 4; ++ch) {
                    // Adds 0 or 1. Gutter texels are painted but must not be counted, hence the
                    // test for coverage, and a value has to be above the threshold, not equal to
                    // it.
                    recount[ch] += map->IsCovered(texel) && painter.Pixels()[texel * 4 + ch] > 100;
                }
            }
            for (int ch = 0; ch < 4; ++ch) {
                EXPECT_EQ(painter.SetCount(static_cast<Channel>(ch)), recount[ch]) << "channel " << ch;
            }
        }
    }
    // Texels that no triangle or gutter reaches are never touched.
    for (std::size_t texel = 0; texel < static_cast<std::size_t>(128 * 96); ++texel) {
        if (!map->HasPosition(texel)) {
            ASSERT_EQ(painter.Pixels()[texel * 4 + 3], start[texel * 4 + 3]);
        }
    }

    // Reset has to restore the counts along with the pixels: alpha was set everywhere at the start
    // and blue nowhere.
    painter.Reset();
    EXPECT_TRUE(std::equal(start.begin(), start.end(), painter.Pixels().begin()));
    EXPECT_FLOAT_EQ(painter.Share(Channel::Alpha), 1.f);
    EXPECT_FLOAT_EQ(painter.Share(Channel::Blue), 0.f);
}

TEST(TexturePainterTest, TheBrushIsASphereInSpaceNotADiscInTheTexture) {
    // Two parallel quads 30 cm apart share one texture; a brush on the first must miss the second.
    QuadMesh mesh;
    mesh.Add({0, 0}, {0.5f, 1}).Add({0.5f, 0}, {1, 1}, 0.3f);
    auto map = std::make_shared<const TexelMap>(TexelMap::Build(mesh.View(), 128, 128, 0));
    TexturePainter painter(map);
    // The radius of 0.25 is less than the distance of 0.3 between the quads, although their halves
    // touch in the texture.
    painter.Apply(Spray({0, 0, 0}, 0.25f), Mat4(1.f));
    for (int y = 0; y < 128; ++y) {
        for (int x = 64; x < 128; ++x) {
            ASSERT_EQ(painter.Pixels()[map->Index(x, y) * 4 + 3], 0) << x << "," << y;
        }
    }
    // The disc lies on one of two equal quads, so its share of all covered texels is halved.
    EXPECT_NEAR(painter.Share(Channel::Alpha), glm::pi<float>() * 0.0625f / 2, 0.004f);
}

TEST(TexturePainterTest, ASoftBrushFadesTowardsItsRim) {
    auto map = UnitQuadMap(128);
    TexturePainter painter(map);
    painter.Apply(
        {.center = {0, 0, 0}, .radius = 0.4f, .color = {1, 1, 1, 1}, .hardness = 0.25f, .opacity = 0.4f},
        Mat4(1.f));
    // Reads alpha along the row through the brush centre. Position 0.1, for example, becomes
    // column 76 of 128, whose centre is at about 0.098.
    auto alphaAt = [&](float x) {
        int tx = static_cast<int>((x + 0.5f) * 128);
        return painter.Pixels()[map->Index(tx, 64) * 4 + 3];
    };
    // An opacity of 0.4 on an empty layer gives 0.4 * 255 = 102. Hardness 0.25 of radius 0.4 keeps
    // that full strength out to 0.1.
    EXPECT_NEAR(alphaAt(0.f), 102, 1);
    EXPECT_NEAR(alphaAt(0.1f), 102, 1);  // inside the hard core
    EXPECT_GT(alphaAt(0.2f), alphaAt(0.3f));
    EXPECT_LT(alphaAt(0.38f), 10);
    EXPECT_EQ(alphaAt(0.45f), 0);
    EXPECT_EQ(painter.SetCount(Channel::Alpha), 0u);  // 40 % never crosses the threshold

    // Faint strokes still get there when repeated.
    for (int n = 0; n < 300; ++n) {
        painter.Apply({.center = {0, 0, 0}, .radius = 0.4f, .color = {1, 1, 1, 1}, .opacity = 0.01f},
                      Mat4(1.f));
    }
    // One per cent of what is left soon becomes less than half a byte step: at 40 below full it is
    // 0.4. Plain rounding would stall there, so reaching 255 shows that small changes still make
    // progress.
    EXPECT_EQ(alphaAt(0.3f), 255);
}

TEST(TexturePainterTest, TheDirtyRectangleBoundsEveryChangedTexel) {
    auto map = UnitQuadMap(64);
    TexturePainter painter(map);
    EXPECT_EQ(painter.TakeDirtyRect(), (TexelRect{0, 0, 64, 64}));  // a new layer uploads whole
    // Taking the rectangle also clears it, so a second call returns nothing until the layer
    // changes again.
    EXPECT_FALSE(painter.TakeDirtyRect());

    // A copy is needed because the strokes below change the painter's pixels in place.
    std::vector<uint8_t> before(painter.Pixels().begin(), painter.Pixels().end());
    painter.Apply(Spray({0.2f, -0.1f, 0}, 0.1f), Mat4(1.f));
    painter.Apply(Spray({-0.3f, 0.25f, 0}, 0.05f), Mat4(1.f));
    // The bounds start inverted, so the first changed texel sets all four. If nothing changed, x1
    // stays at -1 and the assertion after the loop fails.
    int x0 = 64, y0 = 64, x1 = -1, y1 = -1;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::size_t at = map->Index(x, y) * 4;
            if (!std::equal(before.begin() + at, before.begin() + at + 4, painter.Pixels().begin() + at)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    }
    ASSERT_GE(x1, 0);
    // Both strokes were applied since the last take, so they share one rectangle. The maxima are
    // inclusive, which is why width and height add 1.
    EXPECT_EQ(painter.TakeDirtyRect(), (TexelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}));
    EXPECT_FALSE(painter.TakeDirtyRect());

    EXPECT_EQ(painter.Apply(Spray({5, 5, 5}, 0.1f), Mat4(1.f)), 0);  // out of reach
    EXPECT_FALSE(painter.TakeDirtyRect());
    painter.Reset();
    EXPECT_EQ(painter.TakeDirtyRect(), (TexelRect{0, 0, 64, 64}));

    // A start image must match the map: 64 x 64 texels need 16384 bytes, not 10.
    EXPECT_THROW(TexturePainter(map, std::vector<uint8_t>(10)), std::invalid_argument);
    EXPECT_THROW(TexturePainter(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
