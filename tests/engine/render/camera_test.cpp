/*
 * Checks how a camera maps points between world, viewport, screen and pointer space, how it turns
 * positions on screen back into rays, and which camera counts as the main one. The fixture puts
 * one camera at a known pose, so expected pixels follow from plain trigonometry. The screen size
 * is static state on Camera that outlives a test, so the fixture sets it before a case and
 * restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/platform/camera_screen_locator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "common/case_names.h"

namespace {

using engine::Camera;

// A camera at (0, 0, -10) looking along +z at the origin, 60 degrees tall, on a portrait phone.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize({1080, 1920});
        engine::SceneObject* o = world.CreateObject("Camera");
        o->transform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        // Half the angle gives tan(30°) * 10 = 5.77 world units from the centre to the top edge at
        // the origin's distance. They cover 960 pixels, so one unit there is about 166 pixels.
        camera->fieldOfView = 60.0f;
    }
    // CameraAspect changes the static size inside its cases; without this reset the last one would
    // carry over into later tests.
    void TearDown() override { Camera::SetScreenSize({1080, 1920}); }
    engine::World world;
    Camera* camera = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, TheOriginIsAtTheCentreOfTheScreenAtItsDistance) {
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    ExpectNear(camera->ScreenToWorldPoint({540, 960, 10}), {0, 0, 0});
}

// The two spaces share x and differ by y' = 1920 - y. At about 166 pixels per unit, the point (0,
// 1, 0) lands near y = 1126 as a screen point and near 794 as a pointer position.
TEST_F(CameraTest, ScreenPointsAreFromTheBottomLeftAndPointerPositionsFromTheTopLeft) {
    // World +y is up on screen, +x is right.
    glm::vec3 up = camera->WorldToScreenPoint({0, 1, 0});
    glm::vec3 right = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(up.y, 960.0f);
    EXPECT_GT(right.x, 540.0f);
    glm::vec2 pointer = camera->WorldToPointerPosition({0, 1, 0});
    EXPECT_NEAR(pointer.y, 1920.0f - up.y, 1e-3f);
    EXPECT_NEAR(pointer.x, up.x, 1e-3f);
    // The top edge of the field of view is pixel row 0 for pointers and 1920 for screen points.
    glm::vec3 top(0, std::tan(glm::radians(30.0f)) * 10.0f, 0);
    EXPECT_NEAR(camera->WorldToScreenPoint(top).y, 1920.0f, 0.01f);
    EXPECT_NEAR(camera->WorldToPointerPosition(top).y, 0.0f, 0.01f);
    EXPECT_EQ(Camera::PointerToScreen({10, 20}), glm::vec2(10, 1900));
    EXPECT_EQ(Camera::ScreenToPointer({10, 1900}), glm::vec2(10, 20));
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDistance) {
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
}

struct AspectCase {
    glm::ivec2 screen;
};

class CameraAspect : public CameraTest, public ::testing::WithParamInterface<glm::ivec2> {};

// The half width is the half height times the aspect. At 1536 x 2048 the aspect is 0.75, so the
// right edge lies at 5.77 * 0.75 = 4.33 units and must land on x = 1536.
TEST_P(CameraAspect, TheWidthFollowsTheScreenAndTheHeightKeepsTheFieldOfView) {
    Camera::SetScreenSize(GetParam());
    float aspect = static_cast<float>(GetParam().x) / static_cast<float>(GetParam().y);
    EXPECT_FLOAT_EQ(camera->aspect(), aspect);
    float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint({halfHeight * aspect, 0, 0}).x, static_cast<float>(GetParam().x), 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, -halfHeight, 0}).y, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraAspect,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1536, 2048), glm::ivec2(1920, 1080)),
                         [](const auto& info) { return kestova_test::CaseName(info.param.x, "x", info.param.y); });

TEST_F(CameraTest, RaysThroughScreenPointsComeBackToTheSamePoints) {
    camera->transform().SetEulerAngles({12, -25, 5});  // any pose
    const glm::vec2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 30}};
    for (glm::vec2 p : points) {
        engine::Ray ray = camera->ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The whole ray has to project onto the pixel it came from, so points at several distances
        // are sent back, not just one.
        for (float distance : {1.0f, 7.5f, 40.0f}) {
            glm::vec3 back = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, p.x, 0.05f);
            EXPECT_NEAR(back.y, p.y, 0.05f);
        }
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClip, 1e-3f);
    }
}

TEST_F(CameraTest, PointerAndViewportRaysAgreeWithScreenRays) {
    // Pointer row 0, screen row 1920 and viewport y = 1 name the same top edge.
    engine::Ray fromPointer = camera->PointerPositionToRay({540, 0});  // top middle
    engine::Ray fromScreen = camera->ScreenPointToRay({540, 1920});
    engine::Ray fromViewport = camera->ViewportPointToRay({0.5f, 1.0f});
    ExpectNear(fromPointer.direction, fromScreen.direction, 1e-5f);
    ExpectNear(fromViewport.direction, fromScreen.direction, 1e-5f);
    EXPECT_GT(fromPointer.direction.y, 0.0f);  // the top of the screen looks up
    ExpectNear(camera->ScreenPointToRay({540, 960}).direction, {0, 0, 1}, 1e-5f);
}

// The tag wins over creation order, but only for an enabled camera on an active object: disabling
// the tagged one falls back to the first, and deactivating that one's object leaves null.
TEST(CameraMain, PrefersTheMainCameraTagThenTheFirstEnabled) {
    engine::World world;
    world.MakeCurrent();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = world.CreateObject("First")->AddComponent<Camera>();
    engine::SceneObject* tagged = world.CreateObject("Tagged");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, TheLocatorAimsScriptsAtWhereTheMainCameraShowsAnObject) {
    world.MakeCurrent();
    engine::SceneObject* box = world.CreateObject("Box");
    box->transform().SetPosition({0, 1, 0});
    engine::Primitive p;
    p.shape = engine::PrimitiveShape::Box;
    p.size = {1, 4, 1};
    box->AddComponent<engine::MeshFilter>()->SetPrimitive(p);
    box->AddComponent<engine::MeshRenderer>();
    world.CreateObject("Behind")->transform().SetPosition({0, 0, -20});
    engine::CameraScreenLocator locator(world);
    engine::ScreenLocation at = locator.Locate("Box");
    ASSERT_TRUE(at.found);
    ASSERT_TRUE(at.centre.has_value());
    EXPECT_NEAR(at.centre->x, 540.0f, 1e-2f);
    // The expected centre is the projection of the box's own centre, not the middle of its
    // outline. Perspective separates the two: the near face, 9.5 units away, has its middle about
    // 175 pixels above the screen centre, against 166 for the point itself.
    EXPECT_NEAR(at.centre->y, camera->WorldToPointerPosition({0, 1, 0}).y, 1e-2f);
    EXPECT_LT(at.centre->y, 960.0f);  // above the centre of the screen
    // Ten units behind the camera: the object exists, so found is true, but it has no place on
    // screen and centre stays empty.
    engine::ScreenLocation behind = locator.Locate("Behind");
    EXPECT_TRUE(behind.found);
    EXPECT_FALSE(behind.centre.has_value());
    EXPECT_FALSE(locator.Locate("Nobody").found);
}

}  // namespace
