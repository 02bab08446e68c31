#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "game/flow/level_enums.h"
#include "game/flow/rover_part.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/wheel_part_behavior.h"
#include "game/world/camera_controller.h"
#include "common/case_names.h"

namespace {

using Kestova::RoverBehavior;

class RoverDriving : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject* vehicle = nullptr;
    engine::Rigidbody2D* body = nullptr;
    RoverBehavior* rover = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        auto* cameraObject = world.CreateObject("Camera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<Kestova::CameraController>();
        vehicle = world.CreateObject("Vehicle");
        vehicle->transform().SetPosition({0, 50, 0});
        body = vehicle->AddComponent<engine::Rigidbody2D>();
        body->SetMass(1.0f);
        body->SetGravityScale(0.0f);  // the vehicle applies its own gravity
        vehicle->AddComponent<engine::BoxCollider2D>()->SetSize({2, 1});
        rover = vehicle->AddComponent<RoverBehavior>();
        rover->SetGravity({0, 0});  // isolate the drag in these checks
    }
};

TEST_F(RoverDriving, at_speed_20_the_drag_is_40_against_the_motion_and_the_camera_widens_to_1_1) {
    rover->Drive();
    body->SetVelocity({20, 0});
    world.Tick(0.02f);
    // Launch impulse 5 (mass 1) plus the drag 40 N for one 0.02 s step.
    EXPECT_NEAR(body->velocity().x, 20.0f + 5.0f - 40.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(Kestova::CameraController::OffsetMultiplier(), 1.1f, 1e-4f);
}

// Below the cap the camera widens with the square of the speed: 1 + 0.1 * v^2 / 200.
struct SpeedCase {
    float speed;   // world units per second, along +x
    float drag;    // newtons against the motion (0.1 * v^2)
    float offset;  // the camera's offset multiplier
};

class RoverAtSpeed : public RoverDriving, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RoverAtSpeed, the_drag_and_the_camera_widening_follow_the_square_of_the_speed) {
    rover->Drive();
    rover->AddForce({-5, 0}, engine::ForceMode2D::Impulse);  // cancels the launch push
    body->SetVelocity({GetParam().speed, 0});
    world.Tick(0.02f);
    EXPECT_NEAR(body->velocity().x, GetParam().speed - GetParam().drag * 0.02f, 1e-3f);
    EXPECT_NEAR(Kestova::CameraController::OffsetMultiplier(), GetParam().offset, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RoverAtSpeed,
                         ::testing::Values(SpeedCase{5.0f, 2.5f, 1.0125f}, SpeedCase{10.0f, 10.0f, 1.05f}),
                         [](const auto& info) { return "speed_" + std::to_string(int(info.param.speed)); });

// Spikes out near the ground pull the vehicle down its wheel's -up with 0.5 v^2 + 10 newtons. The wheel
// (radius 0.5) stands apart from the body on a static collider of its own, 0.7 above a ground strip: within
// the spikes' reach (1.6 radii), touching nothing, so the pull is all that changes the body's velocity.
struct GripCase {
    float speed;  // world units per second, along +x
    float pull;   // newtons, straight down
};

class SpikedGrip : public RoverDriving, public ::testing::WithParamInterface<GripCase> {
protected:
    engine::World templates{true};
    Kestova::RoverPart kind;
    Kestova::SpikedWheelsPart* spikes = nullptr;

    void SetUp() override {
        RoverDriving::SetUp();
        auto* wheel = templates.CreateObject("SpikedWheel");
        auto* circle = wheel->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.5f);
        auto* part = wheel->AddComponent<Kestova::SpikedWheelsPart>();
        part->colliderRef = circle;
        wheel->transform().SetPosition({10.0f, 50.0f, 0.0f});
        spikes = engine::Instantiate(*wheel, nullptr, &world)->GetComponent<Kestova::SpikedWheelsPart>();
        kind.type = Kestova::RoverPartType::Wheel;
        spikes->Connect(&kind, rover, nullptr);
        auto* ground = world.CreateObject("Ground");
        ground->SetLayer(Kestova::LayerNumber(Kestova::PhysicsLayer::Ground));
        ground->transform().SetPosition({10.0f, 49.2f, 0.0f});
        ground->AddComponent<engine::BoxCollider2D>()->SetSize({4.0f, 0.2f});  // its top 0.7 below the wheel
        world.Tick(0.02f);  // the colliders take their places
    }
};

TEST_P(SpikedGrip, the_pull_grows_with_half_the_square_of_the_speed) {
    body->SetVelocity({GetParam().speed, 0.0f});
    spikes->DriveUpdate();
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f) << "spikes in: no pull";
    spikes->OnButtonPressed();
    spikes->DriveUpdate();
    world.Tick(0.02f);
    EXPECT_NEAR(body->velocity().y, -GetParam().pull * 0.02f, 1e-4f);  // mass 1
    EXPECT_NEAR(body->velocity().x, GetParam().speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpikedGrip,
                         ::testing::Values(GripCase{0.0f, 10.0f}, GripCase{4.0f, 18.0f}, GripCase{10.0f, 60.0f}),
                         [](const auto& info) { return "speed_" + std::to_string(int(info.param.speed)); });

TEST_F(RoverDriving, a_lowered_drag_factor_scales_the_drag) {
    rover->Drive();
    rover->SetAirResistanceMult(0.3f);
    body->SetVelocity({20, 0});
    world.Tick(0.02f);
    EXPECT_NEAR(body->velocity().x, 25.0f - 0.3f * 40.0f * 0.02f, 1e-3f);
}

TEST_F(RoverDriving, at_rest_there_is_no_drag_and_the_offset_is_exactly_one) {
    rover->Drive();
    rover->AddForce({-5, 0}, engine::ForceMode2D::Impulse);  // cancels the launch push
    world.Tick(0.02f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Kestova::CameraController::OffsetMultiplier(), 1.0f);
}

TEST_F(RoverDriving, forces_queued_before_the_launch_are_discarded_by_it) {
    rover->AddForce({100, 0}, engine::ForceMode2D::Impulse);
    world.Tick(0.02f);
    EXPECT_EQ(rover->QueuedForces().size(), 1u) << "nothing is applied while not running";
    rover->Drive();
    world.Tick(0.02f);
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-3f) << "only the launch push";
    EXPECT_TRUE(rover->QueuedForces().empty());
}

TEST_F(RoverDriving, gravity_is_applied_as_a_force_of_gravity_times_mass) {
    rover->SetGravity({0, -9.81f});
    body->SetMass(2.0f);
    rover->Drive();
    world.Tick(0.02f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-3f);
}

struct TriggerCase {
    int layer;
    bool loses;
};

class RoverTriggers : public RoverDriving, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RoverTriggers, only_the_floor_loses_the_vehicle) {
    rover->Drive();
    auto* other = world.CreateObject("Other");
    other->SetLayer(GetParam().layer);
    other->transform().SetPosition({0, 50, 0});
    other->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(body->simulated(), !GetParam().loses);
    EXPECT_TRUE(rover->IsRunning()) << "a loss leaves the drive flag on";
}

INSTANTIATE_TEST_SUITE_P(Layers, RoverTriggers,
                         ::testing::Values(TriggerCase{12, true}, TriggerCase{9, false}, TriggerCase{11, false},
                                           TriggerCase{0, false}),
                         [](const auto& info) { return kestova_test::CaseName("layer", info.param.layer); });

TEST_F(RoverDriving, finish_stops_the_vehicle_and_glides_it_onto_the_point) {
    auto* point = world.CreateObject("FinishPoint");
    point->transform().SetPosition({3, 48, 0});
    rover->Drive();
    rover->Finish(&point->transform());
    EXPECT_FALSE(rover->IsRunning());
    EXPECT_FALSE(body->simulated());
    for (int i = 0; i < 30; ++i) world.Tick(0.02f);
    EXPECT_NEAR(glm::length(vehicle->transform().position() - glm::vec3(3, 48, 0)), 0.0f, 1e-3f);
}

}  // namespace
