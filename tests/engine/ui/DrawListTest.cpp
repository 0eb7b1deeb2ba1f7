// What the UI hands the renderer: geometry of the image kinds, order, batches, clips, masks, alpha.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

#include <cmath>

namespace engine::test {
namespace {

// Sets a name and a size but no pixels. The size is what turns sprite pixels into texture
// coordinates, and the pointer is what batches are compared by.
TexturePtr MakeTexture(int w, int h, std::string name = "t") {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    return t;
}

SpritePtr MakeSprite(TexturePtr texture, Rect pixels, Vec4 border = Vec4(0)) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->pixelRect = pixels;
    s->border = border;
    return s;
}

// Adds up the triangles an index list describes, half the cross product of two edges for each.
// fabs makes the winding irrelevant, and overlapping triangles count twice. With uv set it
// measures the area covered in texture space instead. An empty mesh gives 0, and the i + 2 test
// avoids subtracting from an unsigned size.
float TriangleArea(const UiMesh& m, bool uv = false) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        auto p = [&](size_t k) {
            return uv ? m.vertices[m.indices[k]].uv : m.vertices[m.indices[k]].position;
        };
        Vec2 a = p(i), b = p(i + 1), c = p(i + 2);
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// The smallest rectangle around the vertices, whether or not an index uses them. It needs at least
// one vertex: with none, the starting values would give a negative size.
Rect Bounds(const UiMesh& m) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class DrawListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
    }
    // Anchors and pivot are all at the parent's lower-left corner, so x and y are the offset from
    // that corner and sizeDelta is the size itself. Despite its name, screen equals screen pixels
    // just for direct children of a canvas; in a nested box it is relative to the parent. The
    // Image comes from Element and is dereferenced without a check.
    Image& Box(const std::string& name, Object& parent, Rect screen) {
        Object& o = Element(name, parent,
                            {.anchorMin = {0, 0},
                             .anchorMax = {0, 0},
                             .pivot = {0, 0},
                             .anchoredPosition = {screen.x, screen.y},
                             .sizeDelta = {screen.width, screen.height}});
        return *o.GetComponent<Image>();
    }
    // The layout has to be brought up to date first, since the list is built from the resulting
    // rectangles.
    const UiDrawList& Draw() {
        ui->UpdateLayout();
        ui->BuildDrawList();
        return ui->drawList();
    }
    Object* canvas = nullptr;
};

struct FillCase {
    FillMethod method{};
    FillOrigin origin{};
    bool clockwise = false;
    Rect expectedBounds;  // for the half that shows, within a 200 x 100 box at the origin
};

TEST_F(DrawListTest, AFilledImageAtHalfEmitsHalfItsGeometry) {
    // Radial fills start at the middle of the named side. Clockwise from the top covers the right
    // half, x 100 to 200, and clockwise from the left covers the upper half, y 50 to 100.
    const FillCase cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, {0, 0, 100, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, true, {100, 0, 100, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, true, {0, 0, 200, 50}},
        {FillMethod::Vertical, FillOrigin::Top, true, {0, 50, 200, 50}},
        {FillMethod::Radial360, FillOrigin::Bottom, true, {0, 0, 100, 100}},  // sweeps up the left side
        {FillMethod::Radial360, FillOrigin::Bottom, false, {100, 0, 100, 100}},
        {FillMethod::Radial360, FillOrigin::Top, true, {100, 0, 100, 100}},
        {FillMethod::Radial360, FillOrigin::Left, true, {0, 50, 200, 50}},
    };
    Image& image = Box("Ring", *canvas, {0, 0, 200, 100});
    image.SetSprite(MakeSprite(MakeTexture(64, 64), {0, 0, 64, 64}));
    image.SetType(ImageType::Filled);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " " << int(c.origin) << " " << c.clockwise);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(1);
        const UiMesh& full = image.mesh();
        // The areas are copied out now because full is a reference to the image's mesh, which may
        // change once the fill amount does.
        float fullArea = TriangleArea(full), fullUvArea = TriangleArea(full, true);
        EXPECT_NEAR(fullArea, 200 * 100, 1e-2);
        image.SetFillAmount(0.5f);
        const UiMesh& half = image.mesh();
        EXPECT_NEAR(TriangleArea(half), fullArea / 2, 1e-2);
        // The texture has to be cut along with the shape. The sprite spans the whole 64 x 64
        // texture, so its uv area goes from 1 to 0.5 and isn't squeezed into the smaller shape.
        EXPECT_NEAR(TriangleArea(half, true), fullUvArea / 2, 1e-5);
        // The mesh is relative to the pivot at the lower-left corner, so it reads in the box's units.
        ExpectRect(Bounds(half), c.expectedBounds);
    }
    image.SetFillAmount(0);
    EXPECT_TRUE(image.mesh().indices.empty());
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillAmount(0.25f);
    // A quarter turn from the middle of a side covers one quadrant, 100 by 50 = 5000, so the
    // origin left over from the last case doesn't matter.
    EXPECT_NEAR(TriangleArea(image.mesh()), 200 * 100 / 4.f, 1e-2);
}

TEST_F(DrawListTest, ASlicedImageKeepsItsBordersAndShrinksThemWhenTooSmall) {
    Image& card = Box("Card", *canvas, {0, 0, 300, 200});
    card.SetSprite(MakeSprite(MakeTexture(128, 128), {0, 0, 64, 64}, Vec4(16)));
    card.SetType(ImageType::Sliced);
    const UiMesh& m = card.mesh();
    // A 3 x 3 grid of quads with four vertices each, none shared between neighbours.
    ASSERT_EQ(m.vertices.size(), 9u * 4);
    // The lower-left corner quad: 16 units and 16 texels, the middle one stretched.
    EXPECT_EQ(m.vertices[2].position, Vec2(16, 16));
    EXPECT_EQ(m.vertices[2].uv, Vec2(16.f / 128, 16.f / 128));
    // Quad 4 is the middle one, and its vertex 2 is the top right corner. The border puts it at
    // 300 - 16 = 284 and 200 - 16 = 184, and in the sprite at 64 - 16 = 48 texels.
    const UiVertex& middleTopRight = m.vertices[4 * 4 + 2];
    EXPECT_EQ(middleTopRight.position, Vec2(284, 184));
    EXPECT_EQ(middleTopRight.uv, Vec2(48.f / 128, 48.f / 128));
    EXPECT_NEAR(TriangleArea(m), 300 * 200, 1e-2);

    card.SetFillCenter(false);
    EXPECT_EQ(card.mesh().vertices.size(), 8u * 4);
    card.SetFillCenter(true);
    // Two borders of 16 need 32 units but the card is now 20 wide, so they shrink by 20 / 32 to 10
    // each.
    card.rectTransform().SetSizeDelta({20, 200});
    // Copies the first four vertices, the lower-left corner quad, into a mesh of its own. Bounds
    // doesn't look at indices, so none are needed.
    Rect left = Bounds([&] {
        UiMesh corner;
        auto& v = card.mesh().vertices;
        corner.vertices.assign(v.begin(), v.begin() + 4);
        return corner;
    }());
    EXPECT_FLOAT_EQ(left.width, 10);
}

TEST_F(DrawListTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    Image& photo = Box("Photo", *canvas, {0, 0, 400, 100});
    photo.SetSprite(MakeSprite(MakeTexture(64, 64), {0, 0, 64, 32}));
    photo.SetPreserveAspect(true);
    // The sprite is 2:1 and the box 4:1, so the height of 100 decides and the width becomes 200.
    // The pivot at the lower left keeps the picture in that corner.
    ExpectRect(Bounds(photo.mesh()), {0, 0, 200, 100});
    photo.rectTransform().SetPivot({0.5f, 0.5f});
    // Mesh positions are relative to the pivot, so a centred one gives -100 to 100 and -50 to 50.
    ExpectRect(Bounds(photo.mesh()), {-100, -50, 200, 100});
}

TEST_F(DrawListTest, GraphicsAreDrawnInHierarchyOrderAndBatchedByTexture) {
    TexturePtr atlas = MakeTexture(256, 256, "atlas"), photo = MakeTexture(64, 64, "photo");
    Image& back = Box("Back", *canvas, {0, 0, 100, 100});
    Image& icon = Box("Icon", back.object(), {10, 10, 20, 20});
    Image& badge = Box("Badge", *canvas, {200, 0, 50, 50});
    Image& picture = Box("Picture", *canvas, {300, 0, 50, 50});
    back.SetSprite(MakeSprite(atlas, {0, 0, 32, 32}));
    icon.SetSprite(MakeSprite(atlas, {32, 0, 32, 32}));
    badge.SetSprite(MakeSprite(atlas, {64, 0, 32, 32}));
    picture.SetSprite(MakeSprite(photo, {0, 0, 64, 64}));
    Object& later = MakeCanvas("Popup", 10);
    Box("Popup", later, {0, 0, 10, 10});
    MakeCanvas("Under", -1);
    Box("Ground", *world.Find("Under"), {0, 0, 1080, 1920});

    const UiDrawList& list = Draw();
    ASSERT_EQ(list.batches.size(), 4u);
    // Ground and Popup have no sprite and thus no texture. They could share a batch by texture,
    // but the atlas and photo batches lie between them and the order has to be kept.
    EXPECT_EQ(list.batches[0].texture, nullptr);  // the lower canvas first
    EXPECT_EQ(list.batches[1].texture, atlas);
    // Back, its child Icon, and Badge make three quads of six indices. They merge because they
    // follow one another in the hierarchy with the same texture.
    EXPECT_EQ(list.batches[1].indexCount, 3u * 6);
    EXPECT_EQ(list.batches[2].texture, photo);
    EXPECT_EQ(list.batches[3].texture, nullptr);
    // Vertices are in screen pixels: the icon is the second quad of the atlas batch.
    const UiVertex& iconTopRight = list.vertices[list.indices[list.batches[1].firstIndex + 6 + 2]];
    // The first six indices belong to Back, and index 2 of the next quad is its top right corner.
    // Icon starts at 10 and is 20 wide, so that is 30.
    EXPECT_EQ(iconTopRight.position, Vec2(30, 30));
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownAndTintsApply) {
    // The false leaves the object without an Image, so the panels add no vertices and just carry
    // their groups.
    Object& panel = Element("Panel", *canvas, {.sizeDelta = {100, 100}}, false);
    auto& outer = panel.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    Object& inner = Element("Inner", panel, {.sizeDelta = {50, 50}}, false);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& faded = Box("Faded", inner, {0, 0, 10, 10});
    faded.SetColor({1, 0, 0, 0.8f});
    Object& own = Element("Own", panel, {.sizeDelta = {50, 50}}, false);
    auto& ignoring = own.AddComponent<CanvasGroup>();
    ignoring.ignoreParentGroups = true;
    Image& solid = Box("Solid", own, {0, 0, 10, 10});
    solid.SetTint({0.5f, 0.5f, 0.5f, 1});

    const UiDrawList& list = Draw();
    ASSERT_EQ(list.vertices.size(), 8u);
    // Both groups multiply into the image's own alpha: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[0].color.r, 1);
    // Vertex 4 starts the second quad, Solid. Its group ignores the parents, so the panel's 0.5
    // doesn't reach it and just the tint darkens its colour.
    EXPECT_FLOAT_EQ(list.vertices[4].color.a, 1);
    EXPECT_FLOAT_EQ(list.vertices[4].color.g, 0.5f);

    // Fading out entirely draws nothing, without rebuilding anyone's geometry.
    outer.alpha = 0;
    // Faded drops out of the list, leaving the four vertices of Solid, which ignores the panel.
    EXPECT_EQ(Draw().vertices.size(), 4u);
}

TEST_F(DrawListTest, MasksWrapTheirChildrenInStencilBatchesAndRectMasksClip) {
    Image& card = Box("Card", *canvas, {100, 100, 200, 200});
    // The card's shape still has to reach the stencil, so it is drawn with colour writing off, not
    // skipped.
    card.object().AddComponent<Mask>().showMaskGraphic = false;
    Box("Inside", card.object(), {0, 0, 50, 50});
    Image& list = Box("List", *canvas, {500, 500, 100, 100});
    list.object().AddComponent<RectMask2D>();
    Box("Visible", list.object(), {50, 50, 100, 100});
    Box("Outside", list.object(), {0, 200, 10, 10});

    const UiDrawList& dl = Draw();
    // Three batches for the mask, namely write the shape, draw the child, remove the shape, then
    // one for List and one for its visible child.
    ASSERT_EQ(dl.batches.size(), 5u);
    EXPECT_EQ(dl.batches[0].stencilOp, UiStencilOp::Increment);
    // The shape is drawn where the stencil holds 0 and raises it to 1. The child then draws where
    // it holds 1, and the last step lowers it back to 0 for whatever follows.
    EXPECT_EQ(dl.batches[0].stencilRef, 0);
    EXPECT_FALSE(dl.batches[0].colorWrite);
    EXPECT_EQ(dl.batches[1].stencilOp, UiStencilOp::Keep);
    EXPECT_EQ(dl.batches[1].stencilRef, 1);
    EXPECT_EQ(dl.batches[2].stencilOp, UiStencilOp::Decrement);
    EXPECT_EQ(dl.batches[2].stencilRef, 1);
    EXPECT_FALSE(dl.batches[3].clip);  // the list's own image is not clipped by itself...
    ASSERT_TRUE(dl.batches[4].clip);   // ...its children are, and the one wholly outside is skipped
    ExpectRect(*dl.batches[4].clip, {500, 500, 100, 100});
    // Visible reaches from 550 to 650 and sticks out past the clip edge at 600, but its quad stays
    // whole. The cutting is left to the clip rectangle.
    EXPECT_EQ(dl.batches[4].indexCount, 6u);
}

TEST_F(DrawListTest, AMeshUnderTheCanvasKeepsItsWorldPoseAndItsPlaceInTheOrder) {
    Box("Back", *canvas, {0, 0, 100, 100});
    Object& bolt = world.CreateObject("Bolt");
    bolt.AddComponent<CanvasGroup>();  // stands for a mesh renderer
    bolt.transform.SetPosition({300, 400, -5});
    // The world position is set first and kept by the true. Under the canvas the bolt comes after
    // Back and before Front.
    bolt.transform.SetParent(&canvas->transform, true);
    Box("Front", *canvas, {0, 0, 50, 50});

    const UiDrawList& list = Draw();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].object.Get(), &bolt);
    // The mesh is drawn before the batch with this index: after batch 0, which is Back, and before
    // batch 1, which is Front.
    EXPECT_EQ(list.meshes[0].batchIndex, 1u);
    // Column 3 of a glm matrix is the translation.
    EXPECT_EQ(Vec3(list.meshes[0].world[3]), Vec3(300, 400, -5));
    EXPECT_EQ(list.batches.size(), 2u);  // the mesh splits the two images' batch

    // The filter decides which objects count as meshes, so with one that refuses everything the
    // bolt is left out.
    ui->meshFilter = [](const Object&) { return false; };
    EXPECT_TRUE(Draw().meshes.empty());
}

}  // namespace
}  // namespace engine::test
