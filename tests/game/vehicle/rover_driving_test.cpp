#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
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

// No progress: the vehicle (stallDistance 0.5, stallSeconds 4 as authored) is moved along x by a set velocity
// every step, as a track would move it; a real crawl is spared and rocking or standing is lost.
struct MotionCase {
    const char* name;
    float speed;      // world units a second along x
    float rockSpan;   // > 0: rocks this far back and forth (world units), with the speed as its pace
    float seconds;    // how long it is watched
    bool lost;
    float lostFrom, lostBy;  // seconds after launch the loss must come between, when lost
};

class RoverNoProgress : public RoverDriving {
protected:
    static constexpr float kStep = 0.02f;
    void SetUp() override {
        RoverDriving::SetUp();
        rover->stallDistance = 0.5f;
        rover->stallSeconds = 4.0f;
    }
    // Seconds after launch the vehicle was lost; < 0 when it never was within `seconds`.
    float DriveFor(const MotionCase& motion) {
        rover->Drive();
        for (int i = 0; i < static_cast<int>(motion.seconds / kStep); ++i) {
            const float t = i * kStep;
            float vx = motion.speed;
            if (motion.rockSpan > 0.0f) {
                const float w = 2.0f * motion.speed / motion.rockSpan;  // peak speed `speed`, swing `rockSpan`
                vx = motion.speed * std::cos(w * t);
            }
            body->SetVelocity({vx, 0.0f});
            world.Tick(kStep);
            if (!body->simulated()) return t + kStep;
        }
        return -1.0f;
    }
};

class RoverProgress : public RoverNoProgress, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(RoverProgress, the_vehicle_is_lost_only_when_its_furthest_x_stops_growing) {
    const MotionCase& motion = GetParam();
    const float lostAt = DriveFor(motion);
    if (!motion.lost) {
        EXPECT_LT(lostAt, 0.0f) << "lost at " << lostAt << " s";
        return;
    }
    EXPECT_GE(lostAt, motion.lostFrom);
    EXPECT_LE(lostAt, motion.lostBy);
    EXPECT_TRUE(rover->IsRunning()) << "lost as by the floor: the drive flag stays on";
}

INSTANTIATE_TEST_SUITE_P(
    Motions, RoverProgress,
    ::testing::Values(MotionCase{"standing_still", 0.0f, 0.0f, 10.0f, true, 3.98f, 4.04f},
                      // Back and forth over 2 units: the first swing forward is its furthest.
                      MotionCase{"rocking_in_a_valley", 2.0f, 2.0f, 10.0f, true, 4.0f, 6.0f},
                      // Slower than any climb of the levels (0.5 units in 2.5 s).
                      MotionCase{"crawling_up_a_climb", 0.2f, 0.0f, 20.0f, false, 0.0f, 0.0f},
                      MotionCase{"driving", 6.0f, 0.0f, 20.0f, false, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoverNoProgress, a_vehicle_taken_off_the_track_is_not_lost_while_the_menu_shows) {
    rover->Drive();
    world.Tick(kStep);
    rover->ResetRover();  // the menu or a new level: not simulated, the drive flag still on
    for (int i = 0; i < static_cast<int>(8.0f / kStep); ++i) world.Tick(kStep);
    EXPECT_EQ(rover->SecondsWithoutProgress(), 0.0f);
    rover->Drive();
    world.Tick(kStep);
    EXPECT_TRUE(body->simulated()) << "the next drive starts its clock afresh";
    EXPECT_LT(rover->SecondsWithoutProgress(), 0.1f);
}

struct TuningCase {
    const char* name;
    float distance, seconds;
    int warnings;
};

class RoverProgressTuning : public RoverNoProgress, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(RoverProgressTuning, a_rule_that_is_off_or_broken_never_loses_and_a_broken_one_says_so_once) {
    rover->stallDistance = GetParam().distance;
    rover->stallSeconds = GetParam().seconds;
    engine::LogCapture log;
    EXPECT_LT(DriveFor({"still", 0.0f, 0.0f, 8.0f, false, 0.0f, 0.0f}), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), static_cast<std::size_t>(GetParam().warnings));
}

INSTANTIATE_TEST_SUITE_P(Authored, RoverProgressTuning,
                         ::testing::Values(TuningCase{"switched_off", 0.5f, 0.0f, 0},
                                           TuningCase{"seconds_not_a_number", 0.5f,
                                                      std::numeric_limits<float>::quiet_NaN(), 1},
                                           TuningCase{"negative_distance", -1.0f, 4.0f, 1},
                                           TuningCase{"infinite_distance", std::numeric_limits<float>::infinity(),
                                                      4.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
