/*
 * Checks how a camera pose is chosen for a screen's aspect ratio and how the camera then follows a
 * vehicle. The choice is tested on a hand-made list of entries, with ratios that match one, lie
 * beyond them all or fall between two. The follow tests use a single entry, so the pose does not
 * depend on the screen. Their order of setup matters: enabling the setuper makes the choice, and
 * the controller takes it over in its first frame. The controller is driven through static
 * functions, so the tests keep no pointer to it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/world/camera_controller.h"

namespace {

using Kestova::CameraController;
using Settings = Kestova::Rolvane::CameraAspectSetuper::AspectRatioSettings;

// Start x and target y share one number, and the callers in the choice tests pass ten times the
// ratio, so a blended entry can be checked by eye: ratio 0.5 must give 5 in both.
Settings Entry(const char* label, float ratio, float x) {
    Settings s;
    s.ratioLabel = label;
    s.aspectRatio = ratio;
    s.startPosition = {x, 0, -10};
    s.targetOffset = {0, x, -10};
    return s;
}

class AspectChoice : public ::testing::Test {
protected:
    // Declared before setuper, whose initialiser creates an object in it; members are built in
    // this order.
    engine::World world;
    Kestova::Rolvane::CameraAspectSetuper* setuper = world.CreateObject("Camera")
                                                         ->AddComponent<Kestova::Rolvane::CameraAspectSetuper>();
    void SetUp() override {
        // Authored out of order on purpose: the choice sorts first.
        setuper->settings = {Entry("0.6", 0.6f, 6), Entry("0.4", 0.4f, 4), Entry("0.75", 0.75f, 7.5f)};
    }
};

TEST_F(AspectChoice, an_exact_match_is_used_unchanged_and_the_list_is_sorted_widest_first) {
    Settings s = setuper->GetSettings(0.6f);
    EXPECT_EQ(s.RatioLabel(), "0.6");
    EXPECT_EQ(setuper->settings[0].RatioLabel(), "0.75");
    EXPECT_EQ(setuper->settings[2].RatioLabel(), "0.4");
}

TEST_F(AspectChoice, screens_beyond_every_entry_use_the_nearest_end) {
    EXPECT_EQ(setuper->GetSettings(1.0f).RatioLabel(), "0.75");
    EXPECT_EQ(setuper->GetSettings(0.3f).RatioLabel(), "0.4");
}

TEST_F(AspectChoice, a_screen_between_entries_blends_them) {
    // The ratio is 0.5, so the weight is (0.5 - 0.4) / (0.6 - 0.4) = 0.5 and x is 4 + 0.5 * 2 = 5.
    // The blend carries no ratio of its own, hence the 0 below.
    Settings s = setuper->GetSettings(1080.0f / 2160.0f);
    EXPECT_EQ(s.RatioLabel(), "interpolated");
    EXPECT_FLOAT_EQ(s.AspectRatio(), 0.0f);
    EXPECT_FLOAT_EQ(s.StartPosition().x, 5.0f) << "halfway between the 0.4 and the 0.6 entries";
    EXPECT_FLOAT_EQ(s.TargetOffset().y, 5.0f);
}

TEST_F(AspectChoice, the_screen_size_decides_when_enabled) {
    engine::Camera::SetScreenSize({1536, 2048});
    // Switching off and on makes the setuper choose again with the size just set: 1536 / 2048 is
    // exactly 0.75.
    setuper->SetEnabled(false);
    setuper->SetEnabled(true);
    EXPECT_EQ(Kestova::Rolvane::CameraAspectSetuper::CurrentSettings().RatioLabel(), "0.75");
}

class CameraFollow : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject* cameraObject = nullptr;
    engine::SceneObject* vehicle = world.CreateObject("Vehicle");

    void SetUp() override {
        world.MakeCurrent();
        cameraObject = world.CreateObject("Camera");
        cameraObject->AddComponent<engine::Camera>();
        auto* setuper = cameraObject->AddComponent<Kestova::Rolvane::CameraAspectSetuper>();
        Settings s = Entry("only", 0.5f, 0);
        s.startPosition = {1, 2, -12};
        s.startRotation = {10, 0, 0};
        s.targetOffset = {2, 3, -15};
        setuper->settings = {s};
        setuper->SetEnabled(false);
        setuper->SetEnabled(true);
        cameraObject->AddComponent<CameraController>();
        world.Tick(0.0f);  // first frame: the controller takes the settings
    }
};

TEST_F(CameraFollow, reset_puts_the_camera_at_the_start_pose) {
    CameraController::ResetLevel();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cameraObject->transform().position(), glm::vec3(1, 2, -12), 1e-4f)));
    EXPECT_NEAR(cameraObject->transform().eulerAngles().x, 10.0f, 1e-3f);
    EXPECT_EQ(CameraController::Target(), nullptr);
}

TEST_F(CameraFollow, the_offset_blends_to_the_target_offset_in_one_second_and_the_distance_halves_each_step) {
    CameraController::ResetLevel();
    vehicle->transform().SetPosition({20, 0, 0});
    CameraController::Follow(&vehicle->transform());
    // Camera start minus vehicle, (1, 2, -12) - (20, 0, 0), so the camera does not jump when
    // following begins.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(CameraController::Offset(), glm::vec3(-19, 2, -12), 1e-4f)))
        << "starts from the pose relative to the vehicle";
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(CameraController::Offset(), glm::vec3(2, 3, -15), 1e-4f)));

    // The vehicle stands still and the offset has finished blending, so this goal stays fixed and
    // the next tick changes just the camera's distance to it.
    glm::vec3 goal = vehicle->transform().position() + CameraController::Offset();
    float before = glm::length(goal - cameraObject->transform().position());
    world.Tick(0.02f);
    float after = glm::length(goal - cameraObject->transform().position());
    EXPECT_NEAR(after, before * 0.5f, 1e-3f);
}

TEST_F(CameraFollow, a_target_yaw_of_350_against_10_turns_through_zero) {
    vehicle->transform().SetEulerAngles({0, 350, 0});
    CameraController::Follow(&vehicle->transform());
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);  // the rotation offset reaches the authored 0
    // Set by hand after the blend, because following has already turned the camera. The short way
    // to 350 is 20 degrees down, so half of it ends at 0; the long way would end at 180. Rounding
    // may leave the yaw just under 360, so both sides of zero pass.
    cameraObject->transform().SetEulerAngles({0, 10, 0});
    world.Tick(0.02f);
    float yaw = cameraObject->transform().eulerAngles().y;
    EXPECT_TRUE(yaw < 1e-3f || yaw > 360.0f - 1e-3f) << "half way from 10 to 350 the short way is 0, got " << yaw;
    EXPECT_NEAR(cameraObject->transform().eulerAngles().z, 0.0f, 1e-3f) << "never rolls";
}

TEST(CameraOffset, the_field_of_view_widens_with_the_multiplier) {
    engine::World world;
    auto* object = world.CreateObject("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<CameraController>();
    CameraController::SetOffset(1.1f);
    EXPECT_NEAR(camera->fieldOfView, 64.0f, 1e-4f);
    EXPECT_FLOAT_EQ(CameraController::OffsetMultiplier(), 1.1f);
    // The multiplier 1.1 adds 4 degrees, not the 6 that scaling 60 would give. Returning to 60
    // shows that the angle is worked out from a base, since 1.0 applied to the current 64 would
    // leave it there.
    CameraController::SetOffset(1.0f);
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-4f);
}

}  // namespace
