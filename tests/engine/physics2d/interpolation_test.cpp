// Interpolated bodies: drawn poses between 50 Hz physics steps at the frame
// rates players have, seen by the drawing only, and code moves after a step.
#include <algorithm>
#include <vector>

#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

using engine::RigidbodyInterpolation2D;

constexpr glm::vec2 kVelocity{6.0f, 0.0f};  // metres per second
constexpr float kSpin = 90.0f;              // degrees per second

class Interpolation : public Scene2D {
protected:
    // A floating box moving and turning at constant speed, with nothing to hit.
    SceneObject* Mover(RigidbodyInterpolation2D mode, glm::vec2 at = {0.0f, 5.0f}) {
        SceneObject* o = Object("Mover", at);
        Rigidbody2D* rb = Body(o);
        Box(o, {1.0f, 1.0f});
        rb->SetGravityScale(0.0f);
        rb->SetAngularDrag(0.0f);
        rb->SetInterpolation(mode);
        rb->SetVelocity(kVelocity);
        rb->SetAngularVelocity(kSpin);
        return o;
    }
    // Where the picture shows the object, as the renderer sees it between BeginDraw and EndDraw.
    glm::vec3 Drawn(const SceneObject* o, float* angle = nullptr) {
        world.BeginDraw();
        const glm::vec3 p = o->transform().position();
        if (angle) *angle = o->transform().eulerAngles().z;
        world.EndDraw();
        return p;
    }
};

struct RateCase {
    const char* name;
    int hertz;
    RigidbodyInterpolation2D mode;
    bool even;  // every frame advances by speed / hertz
};

class InterpolationRates : public Interpolation, public ::testing::WithParamInterface<RateCase> {};

TEST_P(InterpolationRates, a_constant_speed_body_is_drawn_advancing_evenly_every_frame_only_when_interpolated) {
    const RateCase& c = GetParam();
    SceneObject* mover = Mover(c.mode);
    const float frame = 1.0f / static_cast<float>(c.hertz);
    for (int i = 0; i < c.hertz / 5; ++i) world.Tick(frame);  // past the first step's start-up
    std::vector<float> advances, turns;
    float angle = 0.0f;
    glm::vec3 drawn = Drawn(mover, &angle);
    for (int i = 0; i < c.hertz; ++i) {
        world.Tick(frame);
        float nextAngle = 0.0f;
        const glm::vec3 next = Drawn(mover, &nextAngle);
        advances.push_back(next.x - drawn.x);
        turns.push_back(nextAngle - angle);
        EXPECT_NEAR(next.y, 5.0f, 1e-4f);
        drawn = next;
        angle = nextAngle;
    }
    const auto [fewest, most] = std::minmax_element(advances.begin(), advances.end());
    if (c.even) {
        for (std::size_t i = 0; i < advances.size(); ++i) {
            ASSERT_NEAR(advances[i], kVelocity.x * frame, 2e-4f) << "frame " << i;
            ASSERT_NEAR(turns[i], kSpin * frame, 0.01f) << "frame " << i;
        }
    } else {
        // Frames without a step stand still, frames with one jump a whole step.
        EXPECT_EQ(*fewest, 0.0f);
        EXPECT_NEAR(*most, kVelocity.x * engine::Time::kFixedDeltaTime, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, InterpolationRates,
    ::testing::Values(RateCase{"Interpolated60Hz", 60, RigidbodyInterpolation2D::Interpolate, true},
                      RateCase{"Interpolated120Hz", 120, RigidbodyInterpolation2D::Interpolate, true},
                      RateCase{"Interpolated144Hz", 144, RigidbodyInterpolation2D::Interpolate, true},
                      RateCase{"Plain60Hz", 60, RigidbodyInterpolation2D::None, false},
                      RateCase{"Plain144Hz", 144, RigidbodyInterpolation2D::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing is the only place the drawn pose exists: a run that draws every frame
// plays exactly like one that never draws.
TEST_F(Interpolation, game_code_and_the_simulation_see_only_true_poses_and_drawing_puts_the_object_back_bit_for_bit) {
    SceneObject* drawnEveryFrame = Mover(RigidbodyInterpolation2D::Interpolate);
    SceneObject* neverDrawn = Mover(RigidbodyInterpolation2D::Interpolate, {0.0f, -5.0f});
    auto* rb = drawnEveryFrame->GetComponent<Rigidbody2D>();
    auto* other = neverDrawn->GetComponent<Rigidbody2D>();
    bool differed = false;
    for (int i = 0; i < 90; ++i) {
        world.Tick(1.0f / 60.0f);
        const engine::Transform& t = drawnEveryFrame->transform();
        const glm::vec3 local = t.localPosition();
        const glm::quat turn = t.localRotation();
        ASSERT_EQ(XY(drawnEveryFrame).x, rb->position().x) << "frame " << i << ": the object holds the true pose";
        differed = differed || Drawn(drawnEveryFrame).x != rb->position().x;
        ASSERT_EQ(t.localPosition(), local) << "frame " << i;
        ASSERT_EQ(t.localRotation(), turn) << "frame " << i;
        ASSERT_EQ(rb->position().x, other->position().x) << "frame " << i;
        ASSERT_EQ(rb->rotation(), other->rotation()) << "frame " << i;
    }
    EXPECT_TRUE(differed) << "the picture was one step behind at least once";
}

TEST_F(Interpolation, an_object_moved_by_code_after_the_last_step_is_drawn_where_code_put_it) {
    SceneObject* mover = Mover(RigidbodyInterpolation2D::Interpolate);
    for (int i = 0; i < 10; ++i) world.Tick(1.0f / 144.0f);
    const float target = XY(mover).x + 100.0f;
    mover->transform().SetPosition({target, 5.0f, 0.0f});
    EXPECT_EQ(Drawn(mover).x, target);
    float last = target;
    for (int i = 0; i < 12; ++i) {
        world.Tick(1.0f / 144.0f);
        const float x = Drawn(mover).x;
        ASSERT_GE(x, last) << "frame " << i << ": drawn back towards the old place";
        ASSERT_LT(x, target + 1.0f) << "frame " << i;
        last = x;
    }
}

}  // namespace
}  // namespace physics2d_test
