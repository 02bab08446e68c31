// An object moved in fixed steps (the following camera) drawn evenly between them.
#include "engine/render/transform_interpolator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace {

constexpr float kStep = 0.1f;  // world units per fixed step: 5 per second at 50 Hz

// Moves its object along x in every fixed step, as the camera's follow does.
class FixedStepMover : public engine::Component {
public:
    std::vector<float> seenInFixedStep;

protected:
    void OnFixedStep() override {
        glm::vec3 p = transform().position();
        seenInFixedStep.push_back(p.x);
        transform().SetPosition(p + glm::vec3(kStep, 0.0f, 0.0f));
    }
};

float DrawnX(engine::World& world, const engine::SceneObject* o) {
    world.BeginDraw();
    const float x = o->transform().position().x;
    world.EndDraw();
    return x;
}

struct RateCase {
    int hertz;
    bool interpolated;
};

class FixedStepSmoothing : public ::testing::TestWithParam<RateCase> {};

TEST_P(FixedStepSmoothing, an_object_moved_in_fixed_steps_advances_evenly_each_frame_only_with_an_interpolator) {
    const RateCase c = GetParam();
    engine::World world;
    world.MakeCurrent();
    engine::SceneObject* camera = world.CreateObject("Camera");
    auto* mover = camera->AddComponent<FixedStepMover>();
    if (c.interpolated) camera->AddComponent<engine::TransformInterpolator>();
    const float frame = 1.0f / static_cast<float>(c.hertz);
    for (int i = 0; i < c.hertz / 5; ++i) world.Tick(frame);
    float fewest = 1e9f, most = 0.0f;
    for (int i = 0; i < c.hertz; ++i) {
        const float before = DrawnX(world, camera);
        world.Tick(frame);
        const float advance = DrawnX(world, camera) - before;
        fewest = std::min(fewest, advance);
        most = std::max(most, advance);
    }
    const float even = kStep / engine::Time::kFixedDeltaTime * frame;
    if (c.interpolated) {
        EXPECT_NEAR(fewest, even, 1e-4f);
        EXPECT_NEAR(most, even, 1e-4f);
    } else {
        EXPECT_EQ(fewest, 0.0f);
        EXPECT_NEAR(most, kStep, 1e-5f);
    }
    // The fixed step always starts from where the last one left the object: drawing changed nothing.
    for (std::size_t i = 1; i < mover->seenInFixedStep.size(); ++i)
        ASSERT_NEAR(mover->seenInFixedStep[i] - mover->seenInFixedStep[i - 1], kStep, 1e-4f) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FixedStepSmoothing,
                         ::testing::Values(RateCase{60, true}, RateCase{144, true}, RateCase{60, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.hertz) + "Hz" +
                                    (info.param.interpolated ? "Interpolated" : "Plain");
                         });

TEST(FixedStepSmoothingJump, an_object_placed_by_per_frame_code_is_drawn_there_without_blending_back) {
    engine::World world;
    world.MakeCurrent();
    engine::SceneObject* camera = world.CreateObject("Camera");
    camera->AddComponent<FixedStepMover>();
    camera->AddComponent<engine::TransformInterpolator>();
    for (int i = 0; i < 7; ++i) world.Tick(1.0f / 60.0f);
    camera->transform().SetPosition({-50.0f, 1.0f, 2.0f});  // the level's start pose
    // At most the last step's travel behind, as every interpolated picture is; never back towards the old place.
    const float drawn = DrawnX(world, camera);
    EXPECT_LE(drawn, -50.0f);
    EXPECT_GE(drawn, -50.0f - kStep);
    float last = drawn;
    for (int i = 0; i < 6; ++i) {
        world.Tick(1.0f / 60.0f);
        const float x = DrawnX(world, camera);
        ASSERT_LT(x, -49.0f) << "frame " << i;
        ASSERT_GE(x, last) << "frame " << i;
        last = x;
    }
}

// A shake as the game's screen jolt makes it: an offset put on in the late
// update and taken back in the next update, so the fixed steps move on from
// the shaken place. The picture shows the even pace plus the offset.
class Shaker : public engine::Component {
public:
    float offset = 0.0f;  // put on at the end of each frame
    float applied = 0.0f;

protected:
    void OnUpdate() override { transform().SetPosition(transform().position() - glm::vec3(applied, 0.0f, 0.0f)); }
    void OnLateUpdate() override {
        applied = offset;
        transform().SetPosition(transform().position() + glm::vec3(applied, 0.0f, 0.0f));
    }
};

TEST(FixedStepSmoothingShake, an_offset_put_on_and_taken_back_every_frame_keeps_the_even_pace_under_it) {
    engine::World world;
    world.MakeCurrent();
    engine::SceneObject* camera = world.CreateObject("Camera");
    camera->AddComponent<FixedStepMover>();
    auto* shaker = camera->AddComponent<Shaker>();
    camera->AddComponent<engine::TransformInterpolator>();
    for (int i = 0; i < 12; ++i) world.Tick(1.0f / 60.0f);
    const float even = kStep / engine::Time::kFixedDeltaTime / 60.0f;
    float before = DrawnX(world, camera) - shaker->applied;
    for (int i = 0; i < 30; ++i) {
        shaker->offset = 0.05f * std::sin(static_cast<float>(i));
        world.Tick(1.0f / 60.0f);
        const float x = DrawnX(world, camera) - shaker->applied;
        ASSERT_NEAR(x - before, even, 1e-4f) << "frame " << i;
        before = x;
    }
}

}  // namespace
