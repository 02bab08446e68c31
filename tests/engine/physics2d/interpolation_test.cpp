// Interpolated bodies: drawn poses between 50 Hz physics steps at the frame
// rates players have, the true pose for fixed-step code and the simulation,
// and code moves while a drawn pose shows.
#include <algorithm>
#include <vector>

#include "tests/engine/physics2d/physics2d_scene.h"

namespace physics2d_test {
namespace {

using engine::RigidbodyInterpolation2D;

constexpr glm::vec2 kVelocity{6.0f, 0.0f};  // metres per second
constexpr float kSpin = 90.0f;              // degrees per second

// Sees the object's pose in the fixed step and in the per-frame update.
class PoseWatcher : public engine::Component {
public:
    std::vector<glm::vec2> fixedStepPoses, bodyAtFixedStep;
    std::function<void(PoseWatcher&)> onUpdate;

protected:
    void OnFixedStep() override {
        fixedStepPoses.push_back(XY(&object()));
        bodyAtFixedStep.push_back(object().GetComponent<Rigidbody2D>()->position());
    }
    void OnUpdate() override {
        if (onUpdate) onUpdate(*this);
    }
};

class Interpolation : public Scene2D {
protected:
    // A floating box moving and turning at constant speed, with nothing to hit.
    SceneObject* Mover(RigidbodyInterpolation2D mode) {
        SceneObject* o = Object("Mover", {0.0f, 5.0f});
        Rigidbody2D* rb = Body(o);
        Box(o, {1.0f, 1.0f});
        rb->SetGravityScale(0.0f);
        rb->SetAngularDrag(0.0f);
        rb->SetInterpolation(mode);
        rb->SetVelocity(kVelocity);
        rb->SetAngularVelocity(kSpin);
        return o;
    }
    static float Angle(const SceneObject* o) { return o->transform().eulerAngles().z; }
};

struct RateCase {
    const char* name;
    int hertz;
    RigidbodyInterpolation2D mode;
    bool even;  // every frame advances by speed / hertz
};

class InterpolationRates : public Interpolation, public ::testing::WithParamInterface<RateCase> {};

TEST_P(InterpolationRates, a_constant_speed_body_advances_evenly_every_frame_only_when_interpolated) {
    const RateCase& c = GetParam();
    SceneObject* mover = Mover(c.mode);
    const float frame = 1.0f / static_cast<float>(c.hertz);
    for (int i = 0; i < c.hertz / 5; ++i) world.Tick(frame);  // past the first step's start-up
    std::vector<float> advances, turns;
    for (int i = 0; i < c.hertz; ++i) {
        const glm::vec2 before = XY(mover);
        const float angle = Angle(mover);
        world.Tick(frame);
        advances.push_back(XY(mover).x - before.x);
        turns.push_back(Angle(mover) - angle);
        EXPECT_NEAR(XY(mover).y, 5.0f, 1e-4f);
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

TEST_F(Interpolation, fixed_step_code_queries_and_the_simulation_see_the_true_pose_while_frames_show_the_drawn_one) {
    SceneObject* mover = Mover(RigidbodyInterpolation2D::Interpolate);
    SceneObject* plain = Mover(RigidbodyInterpolation2D::None);  // the same motion, never drawn in between
    plain->transform().SetPosition({0.0f, -5.0f, 0.0f});
    auto* watcher = mover->AddComponent<PoseWatcher>();
    int hits = 0;
    // A query in the update syncs transforms: the drawn pose must not teleport the body.
    watcher->onUpdate = [&](PoseWatcher& self) {
        if (physics().OverlapCircle(XY(&self.object()), 0.1f)) ++hits;
    };
    auto* rb = mover->GetComponent<Rigidbody2D>();
    bool sawDrawnPose = false;
    for (int i = 0; i < 90; ++i) {
        world.Tick(1.0f / 60.0f);
        sawDrawnPose = sawDrawnPose || std::abs(XY(mover).x - rb->position().x) > 1e-3f;
        ASSERT_EQ(rb->position().x, plain->GetComponent<Rigidbody2D>()->position().x) << "frame " << i;
    }
    EXPECT_TRUE(sawDrawnPose);
    EXPECT_EQ(hits, 90);
    ASSERT_FALSE(watcher->fixedStepPoses.empty());
    for (std::size_t i = 0; i < watcher->fixedStepPoses.size(); ++i)
        ASSERT_NEAR(watcher->fixedStepPoses[i].x, watcher->bodyAtFixedStep[i].x, 1e-5f) << "step " << i;

    // Leaving the simulation puts the true pose back on the object.
    rb->SetSimulated(false);
    EXPECT_NEAR(XY(mover).x, rb->position().x, 1e-5f);
}

TEST_F(Interpolation, code_moving_a_drawn_object_teleports_it_without_blending_back_across_the_jump) {
    SceneObject* mover = Mover(RigidbodyInterpolation2D::Interpolate);
    for (int i = 0; i < 10; ++i) world.Tick(1.0f / 144.0f);
    struct When {
        const char* name;
        bool inUpdate;  // else between frames, as a host or a script does
    };
    for (const When& when : {When{"between frames", false}, When{"in the update", true}}) {
        SCOPED_TRACE(when.name);
        const float target = XY(mover).x + 100.0f;
        auto* watcher = mover->AddComponent<PoseWatcher>();
        if (when.inUpdate)
            watcher->onUpdate = [&](PoseWatcher& self) {
                self.transform().SetPosition({target, 5.0f, 0.0f});
                self.onUpdate = nullptr;
            };
        else
            mover->transform().SetPosition({target, 5.0f, 0.0f});
        float last = -1.0f;
        for (int i = 0; i < 12; ++i) {
            world.Tick(1.0f / 144.0f);
            const float x = XY(mover).x;
            ASSERT_GE(x, target - 1e-3f) << "frame " << i << ": drawn back towards the old place";
            ASSERT_LT(x, target + 1.0f) << "frame " << i;
            if (last >= 0.0f) ASSERT_GE(x, last) << "frame " << i;
            last = x;
        }
        world.Destroy(watcher);
    }
}

}  // namespace
}  // namespace physics2d_test
