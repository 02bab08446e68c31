/*
 * Presses the buttons of fan, rocket and wings boosters and reads what they do to the vehicle. In
 * most tests the vehicle is not driving, so each impulse and each per-step push stays in its force
 * queue, where it can be counted and checked for direction and point of application. Time moves in
 * steps of 0.02 s, and a booster has to be connected to a mount point before its button has an
 * effect. The last part builds a real level instead, drives off with a rocket placed on the
 * vehicle and resets the level at two moments of the rocket's course.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "game/flow/level_flow_fixture.h"
#include "game/flow/rover_part.h"
#include "game/vehicle/fan_booster_behavior.h"
#include "game/vehicle/rocket_booster_behavior.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"
#include "game/vehicle/wings_booster_behavior.h"
#include "game/world/camera_controller.h"
#include "game/world/wave_controller.h"

namespace {

using Kestova::ForceData;
using Kestova::RoverBehavior;

// A vehicle that is not running, so whatever a booster queues stays in the
// queue for the test to read; one mount point turned by pointAngle degrees,
// with its force point 0.3 below it.
class MountedBooster : public ::testing::Test {
protected:
    engine::World world;
    RoverBehavior* rover = nullptr;
    Kestova::SnapPoint* point = nullptr;
    engine::Transform* forcePoint = nullptr;
    Kestova::RoverPart kind;

    void SetUp() override {
        world.MakeCurrent();
        auto* vehicle = world.CreateObject("Vehicle");
        // Without gravity the body stays where it is while time advances, so a force point
        // position read once can be compared with pushes queued later.
        vehicle->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        rover = vehicle->AddComponent<RoverBehavior>();
        auto* pointObject = world.CreateObject("Point", &vehicle->transform());
        pointObject->transform().SetLocalPosition({1.0f, 0.5f, 0.0f});
        point = pointObject->AddComponent<Kestova::SnapPoint>();
        forcePoint = &world.CreateObject("ForcePoint", &pointObject->transform())->transform();
        forcePoint->SetLocalPosition({0.0f, -0.3f, 0.0f});
        point->forcePoint = forcePoint;
        kind.type = Kestova::RoverPartType::Booster;
    }

    // The angle is set before Connect, so the booster joins a mount point that is already turned.
    // Connect also gives it the vehicle that will receive its forces.
    template <class T>
    T* Mount(float pointAngle = 0.0f) {
        point->transform().SetLocalEulerAngles({0.0f, 0.0f, pointAngle});
        T* booster = world.CreateObject("Booster")->AddComponent<T>();
        booster->Connect(&kind, rover, point);
        return booster;
    }

    void Advance(float seconds) {
        // Rounded and not cut off, since 0.1 / 0.02 may fall just short of 5 in floats.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) world.Tick(0.02f);
    }

    // Copies the queued forces of one mode in the order they were added. Nothing empties the
    // queue, so counts grow through a test and a later check has to compare with an earlier count.
    std::vector<ForceData> Queued(engine::ForceMode2D mode) const {
        std::vector<ForceData> out;
        for (const ForceData& f : rover->QueuedForces())
            if (f.mode == mode) out.push_back(f);
        return out;
    }
};

struct KickCase {
    float gap;  // seconds between two presses
    int kicks;
};

class FanKicks : public MountedBooster, public ::testing::WithParamInterface<KickCase> {};

TEST_P(FanKicks, a_second_press_kicks_again_only_after_the_cooldown) {
    auto* fan = Mount<Kestova::FanBoosterBehavior>();
    Advance(2.0f);  // the scene has been running longer than one cooldown
    fan->OnButtonPressed();
    fan->OnButtonReleased();
    // The gaps lie on either side of the cooldown: after 1.0 s the second press adds no kick,
    // after 1.6 s it does. The release in between makes the second press a new one and not a
    // continued hold.
    Advance(GetParam().gap);
    fan->OnButtonPressed();
    EXPECT_EQ(Queued(engine::ForceMode2D::Impulse).size(), static_cast<std::size_t>(GetParam().kicks));
}

INSTANTIATE_TEST_SUITE_P(Gaps, FanKicks, ::testing::Values(KickCase{1.0f, 1}, KickCase{1.6f, 2}),
                         [](const auto& info) { return info.param.kicks == 1 ? "one_kick" : "two_kicks"; });

TEST_F(MountedBooster, the_fan_kicks_and_pushes_along_its_mount_points_up_at_the_force_point) {
    auto* fan = Mount<Kestova::FanBoosterBehavior>(90.0f);  // up turns to -x
    fan->force = 7.0f;
    Advance(2.0f);
    fan->OnButtonPressed();
    auto kicks = Queued(engine::ForceMode2D::Impulse);
    ASSERT_EQ(kicks.size(), 1u);
    // The kick is 20 although force was set to 7. The two strengths are independent, and force
    // shows up only in the steady pushes below.
    EXPECT_NEAR(glm::length(kicks[0].force - glm::vec2(-20.0f, 0.0f)), 0.0f, 1e-4f);
    ASSERT_TRUE(kicks[0].withPosition);
    glm::vec3 p = forcePoint->position();
    EXPECT_NEAR(glm::length(kicks[0].position - glm::vec2(p.x, p.y)), 0.0f, 1e-4f);

    // Held: the steady thrust, one push a step, the same way and at the same point as the kick.
    Advance(0.1f);
    auto pushes = Queued(engine::ForceMode2D::Force);
    // 0.1 s is five steps of 0.02 s, and the held button gives one push in each.
    ASSERT_EQ(pushes.size(), 5u);
    for (const ForceData& push : pushes) {
        EXPECT_NEAR(glm::length(push.force - glm::vec2(-7.0f, 0.0f)), 0.0f, 1e-4f);
        ASSERT_TRUE(push.withPosition);
        EXPECT_NEAR(glm::length(push.position - glm::vec2(p.x, p.y)), 0.0f, 1e-4f);
    }
}

TEST_F(MountedBooster, a_fan_in_the_middle_of_a_phone_screen_sends_a_one_second_wave_from_half_a_width_and_eight_ninths) {
    engine::Camera::SetScreenSize({1080, 1920});
    auto* fan = Mount<Kestova::FanBoosterBehavior>();
    engine::Material ripple;
    world.CreateObject("Controllers")->AddComponent<Kestova::Rolvane::WaveController>()->waveMaterial = &ripple;
    engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    glm::vec3 at = fan->transform().position();
    // With the fan straight ahead it projects to the middle of the screen, pixel (540, 960).
    cameraObject->transform().SetPosition({at.x, at.y, at.z - 10.0f});  // looking along +z straight at the fan
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<Kestova::CameraController>();
    fan->OnButtonPressed();
    glm::vec4 centre = ripple.GetVector("_Center");
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    // Both coordinates are measured in screen widths, so the height does not scale to 1: 960 /
    // 1080 = 8/9, while x is 540 / 1080 = 0.5.
    EXPECT_NEAR(centre.y, 8.0f / 9.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ripple.GetFloat("_Distance"), 0.0f);
    Advance(0.5f);
    // Half of the wave's second has passed, so half of its two widths is covered. The tolerance
    // allows for the wave being a step ahead or behind.
    EXPECT_NEAR(ripple.GetFloat("_Distance"), 1.0f, 0.03f) << "two widths in one second";
    // The wave is only half done and still writes to ripple, a local of this test. It has to be
    // stopped before ripple goes out of scope.
    engine::Tween::KillAll();
}

TEST_F(MountedBooster, releasing_the_fan_stops_the_thrust_at_once_while_the_rotor_winds_down) {
    auto* fan = Mount<Kestova::FanBoosterBehavior>();
    auto* rotor = &world.CreateObject("Rotor", &fan->transform())->transform();
    fan->fan = rotor;
    fan->OnButtonPressed();
    world.Tick(0.02f);
    // One step closes 0.5 × 0.02 = 1 % of the gap to 180 degrees per second.
    EXPECT_NEAR(fan->fanSpeed, 1.8f, 1e-4f);
    // The rotor turns by the speed already updated in this step: 1.8 × 0.02 = 0.036 degrees.
    EXPECT_NEAR(rotor->localEulerAngles().z, 1.8f * 0.02f, 1e-3f);
    EXPECT_EQ(Queued(engine::ForceMode2D::Force).size(), 1u);

    fan->OnButtonReleased();
    world.Tick(0.02f);
    EXPECT_EQ(Queued(engine::ForceMode2D::Force).size(), 1u) << "no thrust after the release";
    // Winding down is much slower than spinning up: 0.1 × 0.02 = 0.002 of the speed is lost in a
    // step, from 1.8 to 1.7964.
    EXPECT_NEAR(fan->fanSpeed, 1.8f * (1.0f - 0.1f * 0.02f), 1e-5f) << "0.2 % of the way to rest per step";
    EXPECT_GT(rotor->localEulerAngles().z, 1.8f * 0.02f) << "still turning";
}

TEST_F(MountedBooster, an_unmounted_fan_ignores_its_button) {
    auto* fan = world.CreateObject("Loose")->AddComponent<Kestova::FanBoosterBehavior>();
    // Long enough for the cooldown to be over, so the missing kick can only come from the fan not
    // being connected.
    Advance(2.0f);
    fan->OnButtonPressed();
    EXPECT_FALSE(fan->IsActive());
    EXPECT_TRUE(rover->QueuedForces().empty());
}

TEST_F(MountedBooster, a_rocket_burns_for_2_s_then_lowers_the_drag_to_0_3_until_3_s) {
    auto* rocket = Mount<Kestova::RocketBoosterBehavior>();
    // The two values differ so that a kick and a thrust push cannot be mistaken for each other in
    // the queue.
    rocket->impulse = 7.0f;
    rocket->force = 4.0f;
    auto* exhaust = world.CreateObject("Exhaust", &rocket->transform())->AddComponent<engine::ParticleSystem>();
    // With automatic play off, emission seen after the press was started by the press.
    exhaust->playOnAwake = false;
    rocket->trailParticle = exhaust;

    rocket->OnButtonPressed();
    auto kicks = Queued(engine::ForceMode2D::Impulse);
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_NEAR(glm::length(kicks[0].force - glm::vec2(-7.0f, 0.0f)), 0.0f, 1e-4f) << "against its right axis";
    EXPECT_TRUE(exhaust->isEmitting());

    // 98 steps bring the time to 1.96 s, just short of the end of the burn. Thrust is still queued
    // and the drag is untouched.
    Advance(1.96f);
    EXPECT_TRUE(rocket->IsActive());
    EXPECT_FLOAT_EQ(rover->AirResistanceMult(), 1.0f);
    auto thrust = Queued(engine::ForceMode2D::Force);
    ASSERT_FALSE(thrust.empty());
    EXPECT_NEAR(glm::length(thrust.back().force - glm::vec2(-4.0f, 0.0f)), 0.0f, 1e-4f);

    Advance(0.08f);  // T + 2.04
    EXPECT_FALSE(rocket->IsActive());
    EXPECT_FALSE(exhaust->isEmitting());
    EXPECT_FLOAT_EQ(rover->AirResistanceMult(), 0.3f);
    // Taken after the burn has ended. The same count 0.9 s later shows that no further push was
    // queued.
    std::size_t thrustSteps = Queued(engine::ForceMode2D::Force).size();
    Advance(0.9f);  // T + 2.94
    EXPECT_FLOAT_EQ(rover->AirResistanceMult(), 0.3f);
    EXPECT_EQ(Queued(engine::ForceMode2D::Force).size(), thrustSteps) << "no thrust after the burn";
    Advance(0.1f);  // T + 3.04
    EXPECT_FLOAT_EQ(rover->AirResistanceMult(), 1.0f);
}

TEST_F(MountedBooster, wings_push_on_each_wing_down_and_lift_for_the_whole_flap) {
    auto* wings = Mount<Kestova::WingsBoosterBehavior>();
    wings->impulse = 6.0f;
    wings->force = 2.0f;
    engine::AnimationClip flap;
    flap.length = 0.5f;
    // These events drive the booster's state. The first opens the down stroke, the second closes
    // it and the third ends the flap, so force is active from 0.1 s to 0.3 s and the booster from
    // the press to 0.5 s.
    flap.events = {{0.1f, "StartWingDown"}, {0.3f, "EndWingDown"}, {0.5f, "IdleState"}};
    auto* animator = wings->object().AddComponent<engine::Animator>();
    animator->states = {{"Idle", nullptr, 1.0f, ""}, {"Flap", &flap, 1.0f, "Idle"}};
    animator->transitions = {{"Idle", "Start", "Flap"}};
    animator->defaultState = "Idle";
    wings->animator = animator;
    animator->SetEnabled(false);  // enabling again enters the default state just authored
    animator->SetEnabled(true);

    wings->OnButtonPressed();
    EXPECT_TRUE(wings->IsActive());
    // 0.2 s falls in the middle of the down stroke, after the kick at its start and before its
    // end.
    Advance(0.2f);
    EXPECT_TRUE(wings->IsForceActive());
    auto kicks = Queued(engine::ForceMode2D::Impulse);
    ASSERT_EQ(kicks.size(), 1u);
    // The diagonal is split evenly over both axes: 6 / 1.414 = 4.243 on each.
    const float s = 6.0f / std::sqrt(2.0f);  // down and back, along -(up + right)
    EXPECT_NEAR(glm::length(kicks[0].force - glm::vec2(-s, -s)), 0.0f, 1e-4f);
    EXPECT_FALSE(kicks[0].withPosition) << "at the centre of mass";
    // The down stroke: each step a push of 2 along -(up + right / 4), beside the lift.
    const glm::vec2 stroke = -2.0f * glm::normalize(glm::vec2(0.25f, 1.0f));
    int strokes = 0;
    for (const ForceData& f : Queued(engine::ForceMode2D::Force)) {
        // During the stroke the queue holds two kinds of steady push. The lift is exactly (0, 3)
        // and can be compared without a tolerance; what remains is the stroke, about (-0.485,
        // -1.940).
        if (f.force == glm::vec2(0.0f, 3.0f)) continue;  // the lift
        EXPECT_NEAR(glm::length(f.force - stroke), 0.0f, 1e-4f) << f.force.x << ", " << f.force.y;
        EXPECT_FALSE(f.withPosition);
        ++strokes;
    }
    // The span covers five steps. Asking for four leaves room for the event to take effect one
    // step late.
    EXPECT_GE(strokes, 4) << "from the stroke's start at 0.1 s to 0.2 s";

    // Now at 0.4 s: the stroke ended at 0.3 s but the flap runs on to 0.5 s, so lift is the only
    // force still being added.
    Advance(0.2f);
    EXPECT_FALSE(wings->IsForceActive());
    EXPECT_TRUE(wings->IsActive());
    std::size_t liftSteps = Queued(engine::ForceMode2D::Force).size();
    EXPECT_EQ(rover->QueuedForces().back().force, glm::vec2(0.0f, 3.0f));
    Advance(0.2f);
    EXPECT_FALSE(wings->IsActive()) << "back at rest";
    std::size_t afterIdle = Queued(engine::ForceMode2D::Force).size();
    Advance(0.1f);
    EXPECT_EQ(Queued(engine::ForceMode2D::Force).size(), afterIdle) << "no lift once idle";
    // The lift went on between 0.4 s and the idle event at 0.5 s. Without this check, a lift that
    // stopped together with the stroke would pass as well.
    EXPECT_GT(afterIdle, liftSteps);
}

// A rocket mounted from the tray of a loaded level, for level resets.
class RocketReset : public level_flow::LevelFlow, public ::testing::WithParamInterface<float> {
protected:
    Kestova::RoverPart rocketKind;
    Kestova::RocketBoosterBehavior* rocket = nullptr;
    engine::ParticleSystem* exhaust = nullptr;

    // The part has to be in the database and the level has to have its slots before StartGame. The
    // rocket can be placed only after play is pressed, and Drive comes last because the part must
    // already be mounted when the vehicle sets off.
    void SetUp() override {
        LevelFlow::SetUp();
        auto* rocketTemplate = Template("Rocket");
        auto* rocketPart = rocketTemplate->AddComponent<Kestova::RocketBoosterBehavior>();
        auto* exhaustObject = templates.CreateObject("Exhaust", &rocketTemplate->transform());
        auto* particles = exhaustObject->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        rocketPart->trailParticle = particles;
        rocketKind.type = Kestova::RoverPartType::Booster;
        rocketKind.partObject = rocketTemplate;
        rocketKind.buildVisuals = Template("RocketVisuals");
        database.roverParts.push_back(&rocketKind);

        AddLevel().activeSlots = {0, 1};
        StartGame();
        Kestova::GameController::OnPlayButtonPressed();
        RoverBehavior* vehicle = Kestova::LevelController::Rover();
        // The cast relies on the template above carrying a RocketBoosterBehavior. A different part
        // object would make it invalid without any warning.
        rocket = static_cast<Kestova::RocketBoosterBehavior*>(
            vehicle->PlacePart(&rocketKind, vehicle->AvailableSnapPoints()[0].Get()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // rocket without checking it again.
        ASSERT_NE(rocket, nullptr);
        // Read from the placed rocket and not kept from the template, since the tests watch the
        // exhaust of the mounted one.
        exhaust = rocket->trailParticle.Get();
        vehicle->Drive();
    }

    void Advance(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) world.Tick(0.02f);
    }
};

TEST_P(RocketReset, a_reset_stops_the_exhaust_and_the_drag_factor_stays_1_afterwards) {
    RoverBehavior* vehicle = Kestova::LevelController::Rover();
    rocket->OnButtonPressed();
    ASSERT_TRUE(exhaust->isEmitting());
    // At 1.0 s the rocket is still burning. At 2.5 s the burn is over and the drag factor is at
    // 0.3, so the reset itself has to bring it back to 1.
    Advance(GetParam());
    Kestova::GameController::ResetLevel();
    EXPECT_FALSE(exhaust->isEmitting());
    EXPECT_FALSE(rocket->IsActive());
    EXPECT_FLOAT_EQ(vehicle->AirResistanceMult(), 1.0f);
    // Counted from the press this reaches 4.0 s or 5.5 s, beyond the 3 s at which the low-drag
    // spell would have ended.
    Advance(3.0f);  // past both pending calls
    EXPECT_FLOAT_EQ(vehicle->AirResistanceMult(), 1.0f) << "the pending calls found the rocket unmounted";
}

// During the burn, and during the low-drag spell after it.
INSTANTIATE_TEST_SUITE_P(ResetTimes, RocketReset, ::testing::Values(1.0f, 2.5f),
                         [](const auto& info) { return info.param < 2.0f ? "burning" : "low_drag"; });

}  // namespace
