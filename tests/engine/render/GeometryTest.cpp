#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Built shapes wind clockwise from the front: normals computed from the winding must agree with the
// normals the builders wrote, and tangents must rebuild a bitangent along increasing v.
TEST(MeshDataTest, BuiltShapesWindClockwiseFromTheFront) {
    for (const MeshData& built : {MakeBox(Vec3(1, 2, 3)), MakePlane(Vec2(2, 1)), MakeQuad(Vec2(1, 1))}) {
        MeshData recomputed = built;
        recomputed.RecalculateNormals();
        ASSERT_EQ(recomputed.normals.size(), built.normals.size());
        for (size_t i = 0; i < built.normals.size(); ++i) {
            ExpectNear(recomputed.normals[i], built.normals[i]);
        }
        for (size_t t = 0; t < built.indices.size(); t += 3) {
            uint32_t a = built.indices[t], b = built.indices[t + 1], c = built.indices[t + 2];
            Vec3 bitangent = glm::cross(built.normals[a], Vec3(built.tangents[a])) * built.tangents[a].w;
            Vec2 dv = built.uv0[b] - built.uv0[a], dv2 = built.uv0[c] - built.uv0[a];
            Vec3 e1 = built.positions[b] - built.positions[a], e2 = built.positions[c] - built.positions[a];
            // Moving along an edge changes v in the direction the bitangent points.
            EXPECT_GE(glm::dot(bitangent, e1) * dv.y, -1e-5f);
            EXPECT_GE(glm::dot(bitangent, e2) * dv2.y, -1e-5f);
        }
    }
    MeshData box = MakeBox(Vec3(1, 2, 3), Vec3(1, 0, 0));
    ExpectNear(box.bounds.center, Vec3(1, 0, 0));
    ExpectNear(box.bounds.extents, Vec3(0.5f, 1, 1.5f));
}

TEST(MeshDataTest, AppendKeepsSubMeshesAndValidateCatchesBadData) {
    MeshData a = MakeQuad(Vec2(1));
    MeshData b = MakeBox(Vec3(1));
    b.uv1.clear();
    a.Append(b);
    ASSERT_EQ(a.SubMeshCount(), 2u);
    EXPECT_EQ(a.GetSubMesh(1).indexStart, 6u);
    EXPECT_EQ(a.GetSubMesh(1).indexCount, 36u);
    EXPECT_EQ(a.uv1.size(), a.positions.size());
    EXPECT_EQ(a.indices[6], 4u) << "appended indices point at the appended vertices";
    EXPECT_NO_THROW(a.Validate());

    MeshData badIndex = MakeQuad(Vec2(1));
    badIndex.indices[2] = 99;
    EXPECT_THROW(badIndex.Validate(), std::invalid_argument);
    MeshData shortStream = MakeQuad(Vec2(1));
    shortStream.uv0.pop_back();
    EXPECT_THROW(shortStream.Validate(), std::invalid_argument);
}

TEST(CameraTest, ProjectionIsLeftHandedAndRaysInvertIt) {
    CameraDesc camera;
    camera.position = Vec3(1, 2, -5);
    camera.rotation = LookRotation(Vec3(0, 0, 1));
    Vec2 screen(540, 960);
    Vec3 ahead = WorldToScreenPoint(camera, screen, Vec3(1, 2, 5));
    EXPECT_NEAR(ahead.x, 270, 1e-3);
    EXPECT_NEAR(ahead.y, 480, 1e-3);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    EXPECT_GT(WorldToScreenPoint(camera, screen, Vec3(2, 2, 5)).x, 270) << "+x is to the right";
    EXPECT_GT(WorldToScreenPoint(camera, screen, Vec3(1, 3, 5)).y, 480) << "+y is up";
    EXPECT_LT(WorldToScreenPoint(camera, screen, Vec3(1, 2, -10)).z, 0) << "behind the camera";

    camera.rotation = LookRotation(Vec3(1, -0.5f, 2));
    camera.fieldOfView = 40;
    for (Vec2 pixel : {Vec2(0, 0), Vec2(100, 700), Vec2(540, 960)}) {
        Ray ray = ScreenPointToRay(camera, screen, pixel);
        Vec3 p = WorldToScreenPoint(camera, screen, ray.origin + ray.direction * 7.f);
        EXPECT_NEAR(p.x, pixel.x, 1e-2);
        EXPECT_NEAR(p.y, pixel.y, 1e-2);
    }
    ExpectNear(LookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    ExpectNear(LookRotation(Vec3(1, 0, 0)) * Vec3(1, 0, 0), Vec3(0, 0, -1));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A sky picture turned into a cube: up stays up, and the middle of the picture is straight ahead.
TEST(PanoramaTest, TheCubeFacesLookWhereThePanoramaDoes) {
    Bitmap panorama(64, 32, 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* t = panorama.Texel(x, y);
            const bool ahead = x >= 28 && x < 36 && y >= 12 && y < 20;
            t[0] = y >= 16 && !ahead ? 255 : 0;  // the upper half (rows run bottom-up) is red
            t[1] = ahead ? 255 : 0;
            t[2] = y < 16 && !ahead ? 255 : 0;
            t[3] = 255;
        }
    }
    auto faces = CubeFacesFromPanorama(panorama, 16);
    auto centre = [&](int face) { return faces[size_t(face)].Texel(8, 8); };
    EXPECT_EQ(centre(2)[0], 255) << "+y looks at the sky";
    EXPECT_EQ(centre(3)[2], 255) << "-y looks at the ground";
    EXPECT_EQ(centre(4)[1], 255) << "+z looks at the middle of the picture";
    EXPECT_EQ(centre(5)[1], 0);
    // A face's first row is its top: on +z it is sky, its last row ground.
    EXPECT_EQ(faces[4].Texel(8, 0)[0], 255);
    EXPECT_EQ(faces[4].Texel(8, 15)[2], 255);
}

}  // namespace
}  // namespace engine
