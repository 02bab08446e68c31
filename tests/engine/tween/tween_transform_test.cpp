// Transform tweens in world and local space, and the two scale animations
// screens use: the two-leg push and the endless ping-pong.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "tween_fixture.h"

namespace tween_tests {
namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenCase;

// Twice the arc cosine of the dot product, which for unit quaternions is the cosine of half the
// angle: 90 degrees apart gives 0.7071, 45 degrees, doubled to 90. The absolute value is there
// because q and -q are the same rotation, and the clamp because rounding can lift the dot just
// above 1, where acos returns NaN. Near 1 the result is coarse: one float step below it already
// reads as about 0.04 degrees, hence the 0.05 tolerance in the tests.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTweenTest : public TweenTest {
protected:
    engine::SceneObject* parent = nullptr;
    // Needs SetUp to have run, since it hangs the new object under the turned parent. With an
    // unturned parent at the origin, local and world values would be equal and a mix-up would
    // pass.
    engine::Transform& Child(const char* name) {
        return world.CreateObject(name, &parent->transform())->transform();
    }
    void SetUp() override {
        // A turned, moved parent tells world values from local ones.
        parent = world.CreateObject("Parent");
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetEulerAngles({0, 0, 90});
    }
};

TEST_F(TransformTweenTest, move_and_rotate_reach_their_targets_in_world_or_local_space) {
    engine::Transform& mover = Child("Mover");
    engine::Transform& localMover = Child("LocalMover");
    engine::Transform& turner = Child("Turner");
    engine::Transform& localTurner = Child("LocalTurner");
    engine::Transform& scaler = Child("Scaler");
    // The mover starts on the parent at world (10, 0, 0). Its target is local (5, 0, 0) under the
    // 90 degree turn, so writing the world target as a local value would land elsewhere.
    Tween::DoMove(mover, {10, 5, 0}, 1.0f);
    Tween::DoLocalMove(localMover, {1, 2, 3}, 1.0f);
    Tween::DoRotate(turner, glm::vec3(0, 0, 180), 1.0f);  // from 90 in world space
    Tween::DoLocalRotate(localTurner, glm::vec3(0, 0, 90), 1.0f);
    Tween::DoScale(scaler, glm::vec3(2, 3, 4), 1.0f);

    // 25 frames of 0.02 s are half of the one-second tweens.
    Frames(25);
    ExpectVec3Near(mover.position(), {10, 2.5f, 0});
    EXPECT_NEAR(DegreesBetween(turner.rotation(), engine::QuatFromEuler({0, 0, 135})), 0.0f, 0.05f)
        << "the rotation is slerped";

    Frames(25);
    ExpectVec3Near(mover.position(), {10, 5, 0});
    EXPECT_EQ(localMover.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(DegreesBetween(turner.rotation(), engine::QuatFromEuler({0, 0, 180})), 0.0f, 0.05f);
    EXPECT_NEAR(DegreesBetween(localTurner.localRotation(), engine::QuatFromEuler({0, 0, 90})), 0.0f, 0.05f);
    // The local 90 degrees add to the parent's 90, so the same turn reads as 180 in world space.
    EXPECT_NEAR(DegreesBetween(localTurner.rotation(), engine::QuatFromEuler({0, 0, 180})), 0.0f, 0.05f);
    EXPECT_EQ(scaler.localScale(), glm::vec3(2, 3, 4));
}

TEST_F(TransformTweenTest, the_start_value_is_read_when_the_delay_ends) {
    engine::Transform& mover = Child("Mover");
    Tween::DoLocalMove(mover, {0, 10, 0}, 0.1f).SetDelay(0.1f);
    Frames(2);
    mover.SetLocalPosition({0, 4, 0});  // moved by something else while the tween waits
    Frames(3);
    Frames(1);  // half way from where it was at the start of the move
    // One 0.02 s frame of a 0.1 s move is 0.2 of the way: 4 + 6 * 0.2 = 5.2. A start value read
    // when the tween was made would give 2.
    ExpectVec3Near(mover.localPosition(), {0, 4 + 6 * 0.2f, 0});
}

TEST_F(TweenTest, push_scale_goes_up_then_down_under_one_handle) {
    engine::Transform& button = world.CreateObject("Button")->transform();
    int completions = 0;
    world.time().timeScale = 0.0f;  // screens push while the game is paused
    // The last argument selects unscaled time; without it the zero time scale would hold the push
    // still. The legs last 0.35 s and 0.2 s, so 11 frames of 0.05 s finish it.
    TweenCase push = Tween::PushScale(button, 1.2f, 1.0f, 0.35f, 0.2f, Ease::CubicOut, Ease::CubicIn, true)
                         .OnComplete([&] { ++completions; });
    const float frame = 0.05f;
    Frames(1, frame);
    EXPECT_NEAR(button.localScale().x, 1.0f + 0.2f * engine::EaseValue(Ease::CubicOut, 1.0f / 7.0f), 1e-5f);
    Frames(6, frame);
    EXPECT_NEAR(button.localScale().x, 1.2f, 1e-5f) << "top of the push at 0.35 s";
    EXPECT_TRUE(push.IsActive());
    Frames(2, frame);
    // Nine frames are 0.45 s, 0.1 s into the 0.2 s way down. CubicIn gives 0.5 cubed, 0.125, so
    // the scale is 1.175.
    EXPECT_NEAR(button.localScale().x, 1.2f - 0.2f * 0.125f, 1e-5f) << "CubicIn half way down";
    Frames(1, frame);
    // Ten frames are 0.5 s, still short of 0.55 s: the end of the first leg must not have counted
    // as a completion.
    EXPECT_EQ(completions, 0);
    Frames(1, frame);
    EXPECT_EQ(button.localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(push.IsCompleted());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ping_pong_scale_keeps_going_leg_after_leg_until_killed) {
    engine::Transform& badge = world.CreateObject("Badge")->transform();
    world.time().timeScale = 0.0f;
    TweenCase pulse = Tween::PingPongScale(badge, 1.0f, 1.05f, 0.9f, Ease::QuadIn, Ease::QuadOut, true);
    const int leg = 45;  // 0.9 s of 0.02 s frames
    Frames(leg);
    EXPECT_NEAR(badge.localScale().x, 1.05f, 1e-5f);
    // Nine of 45 frames are 0.2 of the way back, which uses the second easing.
    Frames(9);
    EXPECT_NEAR(badge.localScale().x, 1.05f - 0.05f * engine::EaseValue(Ease::QuadOut, 0.2f), 1e-5f);
    Frames(leg - 9);
    EXPECT_NEAR(badge.localScale().x, 1.0f, 1e-5f);

    // Twenty legs are ten round trips, so the scale is back at 1 and the next leg rises with
    // QuadIn again. The looser tolerance leaves room for rounding summed over 900 frames.
    Frames(leg * 20);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_NEAR(badge.localScale().x, 1.0f, 1e-4f) << "no drift after twenty more legs";
    Frames(9);
    EXPECT_NEAR(badge.localScale().x, 1.0f + 0.05f * engine::EaseValue(Ease::QuadIn, 0.2f), 1e-4f);

    pulse.Kill();
    const glm::vec3 whereKilled = badge.localScale();
    Frames(leg);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_FALSE(pulse.IsCompleted());
    EXPECT_EQ(badge.localScale(), whereKilled);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace tween_tests
