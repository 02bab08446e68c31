/*
 * Checks how a world's cameras and renderers become a render frame: which items are drawn, culled
 * or left out, their order and look, their split into passes, and the statistics. The shared
 * fixture makes a world current and gives it one camera; tests place boxes, change them, then call
 * Build. Build refills one frame and returns a reference to it, so a result holds until the next
 * call, and the statistics must be read after it. The 2D list goes into the same build and is
 * counted with the rest. The last test loads an authored scene into a world of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// A camera at z = -10 looking along +z, and helpers to place boxes in front of it.
class RenderCollection : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize({1080, 1920});
        world.MakeCurrent();
        SceneObject* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
    }

    // The position is local, so it is relative to the parent when one is given. The returned
    // renderer is the handle from which tests reach the object, its transform and its mesh filter.
    // An unscaled box is one unit across.
    MeshRenderer* Box(const char* name, glm::vec3 position, Transform* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->transform().SetLocalPosition(position);
        Primitive p;
        p.shape = PrimitiveShape::Box;
        o->AddComponent<MeshFilter>()->SetPrimitive(p);
        return o->AddComponent<MeshRenderer>();
    }

    // Passes the fixture's 2D list along, so the statistics cover both kinds of drawing.
    const RenderFrame& Build() {
        system().BuildFrame(frame, &list);
        return frame;
    }
    RenderSystem& system() { return world.GetOrAddSystem<RenderSystem>(); }

    World world;
    Camera* camera = nullptr;
    RenderFrame frame;
    DrawList2D list;
};

struct CollectionCase {
    const char* name;
    // Applied to a finished box before the frame is built, so each case describes a change to a
    // renderer that would otherwise be drawn.
    std::function<void(MeshRenderer&)> change;
    int drawn;
    // Counts just those rejected for lying outside the view. Disabled, inactive, destroyed,
    // meshless and masked-out renderers are not drawn but do not count as culled, so their cases
    // keep the zero.
    int culled = 0;
};

class RendererSwitches : public RenderCollection, public ::testing::WithParamInterface<CollectionCase> {};

// The box hangs under a parent at the origin, so the parent cases have something to switch while
// its local position equals its world position.
TEST_P(RendererSwitches, DecideWhatIsDrawn) {
    SceneObject* parent = world.CreateObject("Parent");
    MeshRenderer* box = Box("Box", {0, 0, 0}, &parent->transform());
    GetParam().change(*box);
    const RenderFrame& f = Build();
    EXPECT_EQ(static_cast<int>(f.items.size()), GetParam().drawn);
    EXPECT_EQ(system().lastStats().drawCalls, GetParam().drawn);
    // A box has six faces of two triangles each, so one drawn box makes 12 and none makes 0.
    EXPECT_EQ(system().lastStats().triangles, 12 * GetParam().drawn);
    EXPECT_EQ(system().lastStats().culled, GetParam().culled);
}

// The case names become part of the test names, so they hold letters only, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererSwitches,
    ::testing::Values(
        CollectionCase{"Enabled", [](MeshRenderer&) {}, 1},
        CollectionCase{"RendererDisabled", [](MeshRenderer& r) { r.SetEnabled(false); }, 0},
        CollectionCase{"DisabledThenEnabled", [](MeshRenderer& r) { r.SetEnabled(false); r.SetEnabled(true); }, 1},
        CollectionCase{"ObjectInactive", [](MeshRenderer& r) { r.object().SetActive(false); }, 0},
        CollectionCase{"ParentInactive", [](MeshRenderer& r) { r.transform().parent()->object().SetActive(false); }, 0},
        CollectionCase{"ParentReactivated",
                       [](MeshRenderer& r) {
                           // Switching the parent off and on again must bring the child back
                           // without touching the child's own state.
                           r.transform().parent()->object().SetActive(false);
                           r.transform().parent()->object().SetActive(true);
                       },
                       1},
        CollectionCase{"Destroyed", [](MeshRenderer& r) { r.world().Destroy(&r.object()); }, 0},
        CollectionCase{"NoMesh", [](MeshRenderer& r) { r.object().GetComponent<MeshFilter>()->SetMesh(nullptr); }, 0},
        CollectionCase{"BehindTheCamera", [](MeshRenderer& r) { r.transform().SetPosition({0, 0, -20}); }, 0, 1},
        CollectionCase{"FarOffToTheSide", [](MeshRenderer& r) { r.transform().SetPosition({100, 0, 0}); }, 0, 1},
        CollectionCase{"ScaledIntoView",
                       [](MeshRenderer& r) {
                           // The centre stays at x 20 while the box reaches across x 0, straight
                           // ahead of the camera. Culling therefore has to use the scaled bounds,
                           // not the position.
                           r.transform().SetPosition({20, 0, 0});  // spans x -5..45
                           r.transform().SetLocalScale({50, 1, 1});
                       },
                       1},
        CollectionCase{"LayerNotInTheMask",
                       [](MeshRenderer& r) {
                           // The mask has one bit per layer; ~(1 << 5) clears the bit of layer 5
                           // and leaves the others set.
                           r.object().SetLayer(5);
                           Camera::Main()->cullingMask = ~(1 << 5);
                       },
                       0}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes are made in the order near glass, far glass, solid, which is not the expected order,
// so passing needs both the split by blending and the sort by depth. From the camera at z -10 the
// glass boxes lie at depths 8 and 15.
TEST_F(RenderCollection, OpaqueItemsComeFirstAndBlendedOnesFarToNear) {
    Material glass;
    glass.blend = BlendMode::Transparent;
    MeshRenderer* nearGlass = Box("NearGlass", {0, 0, -2});
    MeshRenderer* farGlass = Box("FarGlass", {0, 0, 5});
    MeshRenderer* solid = Box("Solid", {0, 0, 0});
    nearGlass->SetMaterial(&glass);
    farGlass->SetMaterial(&glass);
    const RenderFrame& f = Build();
    ASSERT_EQ(f.items.size(), 3u);
    EXPECT_EQ(f.items[0].owner, solid);
    EXPECT_EQ(f.items[1].owner, farGlass);
    EXPECT_EQ(f.items[2].owner, nearGlass);
    EXPECT_TRUE(f.items[2].transparent);
    // Depth is measured from the camera: -2 - (-10) = 8.
    EXPECT_NEAR(f.items[2].viewDepth, 8.0f, 1e-4f);
}

// The second camera is made later but has the lower depth, so its pass comes first. The box on
// layer 3 appears in both passes, because the main camera's mask includes that layer too: three
// items in all.
TEST_F(RenderCollection, CamerasMakePassesInDepthOrderEachWithItsOwnItems) {
    SceneObject* overlay = world.CreateObject("Overlay");
    overlay->transform().SetPosition({0, 0, -10});
    Camera* second = overlay->AddComponent<Camera>();
    second->depth = -1.0f;
    second->cullingMask = 1 << 3;
    MeshRenderer* onLayer3 = Box("Layer3", {0, 0, 0});
    onLayer3->object().SetLayer(3);
    Box("Default", {1, 0, 0});
    const RenderFrame& f = Build();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].itemCount, 1u);  // the depth -1 camera sees layer 3 only
    // Passes share one item array, so an item of a pass is found by adding its index to firstItem.
    EXPECT_EQ(f.items[f.passes[0].firstItem].owner, onLayer3);
    EXPECT_EQ(f.passes[1].itemCount, 2u);
    EXPECT_EQ(system().lastStats().cameras, 2);
    EXPECT_EQ(system().lastStats().drawCalls, 2) << "the main camera's two boxes of one mesh and look are one draw";
}

// Two renderers share one material until one of them asks for an instance. Changing that instance
// must leave the shared material and the other renderer as they were.
TEST_F(RenderCollection, SetMaterialOverridesAndAnInstanceIsPrivateToItsRenderer) {
    Material red;
    red.color = Color(1, 0, 0);
    Material blue;
    blue.color = Color(0, 0, 1);
    MeshRenderer* a = Box("A", {0, 0, 0});
    MeshRenderer* b = Box("B", {1, 0, 0});
    EXPECT_EQ(&a->material(), &Material::Default());
    a->SetMaterial(&red);
    b->SetMaterial(&red);
    // The first call for an instance makes a private copy, so green reaches box A alone.
    a->materialInstance().color = Color(0, 1, 0);
    EXPECT_EQ(b->material().color, Color(1, 0, 0));
    EXPECT_EQ(red.color, Color(1, 0, 0));
    EXPECT_EQ(a->material().color, Color(0, 1, 0));
    a->SetMaterial(&blue);  // switching drops the instance
    EXPECT_FALSE(a->hasMaterialInstance());
    EXPECT_EQ(&a->material(), &blue);
    for (const DrawItem& item : Build().items) EXPECT_EQ(item.color, item.owner == a ? blue.color : red.color);
}

// Size and pivot are folded into the model matrix, so the mesh can stay a unit quad.
TEST_F(RenderCollection, SpritesAreBlendedDoubleSidedQuadsShapedBySizeAndPivot) {
    SceneObject* o = world.CreateObject("Marker");
    o->transform().SetPosition({1, 2, 0});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->size = {2, 4};
    sprite->pivot = {0, 0};  // the object's origin at the bottom-left corner
    sprite->color = Color(1, 1, 1, 0.5f);
    const RenderFrame& f = Build();
    ASSERT_EQ(f.items.size(), 1u);
    const DrawItem& item = f.items[0];
    EXPECT_TRUE(item.transparent);
    EXPECT_TRUE(item.doubleSided);
    EXPECT_FALSE(item.lit);
    EXPECT_EQ(item.color, sprite->color);
    // The quad's corners are at -0.5 and 0.5. With pivot (0, 0) the lower corner lands on the
    // object at (1, 2), and the upper one at (1 + 2, 2 + 4) = (3, 6).
    glm::vec3 bottomLeft = glm::vec3(item.model * glm::vec4(-0.5f, -0.5f, 0, 1));
    glm::vec3 topRight = glm::vec3(item.model * glm::vec4(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(bottomLeft, glm::vec3(1, 2, 0));
    EXPECT_EQ(topRight, glm::vec3(3, 6, 0));
}

// A negative scale on one axis reverses the order in which a triangle's corners are seen, so
// without the flag the wrong faces would be taken for front faces.
TEST_F(RenderCollection, MirroredObjectsAreFlaggedSoWindingFlips) {
    MeshRenderer* box = Box("Box", {0, 0, 0});
    box->transform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Build().items.at(0).mirrored);
}

// The box gives 12 triangles and the rectangle 2, hence 14, with one draw call on each side.
TEST_F(RenderCollection, StatsCountTheTwoDList) {
    Box("Box", {0, 0, 0});
    list.AddRect(nullptr, {0, 0, 10, 10}, Color::White());
    Build();
    EXPECT_EQ(system().lastStats().drawCalls, 2);
    EXPECT_EQ(system().lastStats().drawCalls3D, 1);
    EXPECT_EQ(system().lastStats().drawCalls2D, 1);
    EXPECT_EQ(system().lastStats().triangles, 14);
}

// The count is checked before the next build, so destroyed renderers must leave the system at
// once. The loop compares addresses and does not follow them.
TEST_F(RenderCollection, ABuiltFrameKeepsNoPointerToDestroyedRenderers) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 5; ++i) boxes.push_back(Box("Box", {static_cast<float>(i) - 2.0f, 0, 0}));
    world.Destroy(&boxes[1]->object());
    world.Destroy(&boxes[3]->object());
    EXPECT_EQ(system().meshRendererCount(), 3u);
    for (const DrawItem& item : Build().items)
        EXPECT_TRUE(item.owner == boxes[0] || item.owner == boxes[2] || item.owner == boxes[4]);
}

// The log is captured before loading, so a missing asset or an unknown field reported on the way
// fails the test. No culled items together with ten drawn ones means that the whole scene is in
// view.
TEST(RenderExample, TheExampleSceneLoadsCleanlyAndDrawsEveryPiece) {
    Camera::SetScreenSize({1080, 1920});
    World world;
    world.MakeCurrent();
    LogCapture log;
    Assets assets;
    ASSERT_TRUE(assets.LoadScene("examples/render/scene", world));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    RenderFrame frame;
    const RenderStats& stats = world.GetOrAddSystem<RenderSystem>().BuildFrame(frame);
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.culled, 0);
    EXPECT_EQ(frame.items.size(), 10u);  // floor, wall, crate, wheel, tyre, ball, cone, cardboard, glass, marker
    for (const DrawItem& item : frame.items)
        if (item.owner->object().name() != "Marker") {
            // A renderer that was given no material draws with the default one, so this catches a
            // material reference in the scene that was not applied.
            EXPECT_NE(item.material, &Material::Default());
        }
}

}  // namespace
