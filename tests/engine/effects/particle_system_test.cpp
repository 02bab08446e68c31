/*
 * Runs ParticleSystem through simulated time and checks its counts, motion, play state, drawing
 * and loading. Apart from the loading test, systems are built with Make, which applies the
 * settings while the object is inactive and then activates it. Run or Simulate moves time on, and
 * results are read from the particles or from a built RenderFrame. Two table-driven suites cover
 * emission counts and emitter shapes. Activation itself emits nothing, so a test can still place
 * the object between Make and the first step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

constexpr float kFrame = 0.05f;  // exact in binary halves, so rate sums are exact too

// A system set up while its object is inactive, so playOnAwake starts it
// with the test's settings, not the defaults.
class Particles : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }

    // The order matters: the defaults come first so that a value from setup wins, and activation
    // comes last because it starts playback. With a parent given, the system becomes a child of
    // that object.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup, Transform* parent = nullptr) {
        SceneObject* o = world.CreateObject("Effect", parent);
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        // Longer than the runs in these tests, so particles expire only where a test shortens it.
        ps->startLifetime = 100.0f;
        ps->startSpeed = 1.0f;
        // No steady stream unless asked for, so a test that sets only bursts can count on exactly
        // those particles.
        ps->rateOverTime = 0.0f;
        ps->seed = 7;
        setup(*ps);
        o->SetActive(true);
        return ps;
    }
    // Adding a half rounds to the nearest whole frame, because a quotient just below 6 would
    // otherwise be cut to 5. Time advances in whole frames only: a request for 0.01 s runs none.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.Tick(kFrame);
    }

    World world;
};

// One row of the emission table. The live count can stand for the emitted count because the 100 s
// default lifetime outlasts each row.
struct EmissionCase {
    const char* name;
    std::function<void(ParticleSystem&)> setup;
    float seconds;
    int expected;
};

class ParticleEmission : public Particles, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, EmitsTheAuthoredNumberOfParticles) {
    ParticleSystem* ps = Make(GetParam().setup);
    Run(GetParam().seconds);
    EXPECT_EQ(ps->particleCount(), GetParam().expected);
}

// The last lambda turns each row's name into its test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Counts, ParticleEmission,
    ::testing::Values(
        EmissionCase{"BurstAtStart", [](ParticleSystem& p) { p.bursts = {{0.0f, 30}}; }, kFrame, 30},
        EmissionCase{"RateOverOneSecond", [](ParticleSystem& p) { p.rateOverTime = 10.0f; }, 1.0f, 10},
        EmissionCase{"RateEndsWithTheDurationWhenNotLooping",
                     [](ParticleSystem& p) {
                         // Emission ends at 0.5 s of the 2 s run: 10 a second for 0.5 s gives 5,
                         // where a looping system would reach 20.
                         p.rateOverTime = 10.0f;
                         p.duration = 0.5f;
                         p.looping = false;
                     },
                     2.0f, 5},
        EmissionCase{"BurstsFireOncePerCycle",
                     [](ParticleSystem& p) {
                         // Cycles start at 0, 1 and 2 s, so the burst fires at 0.2, 1.2 and 2.2 s.
                         // The run ends at 2.25 s, just after the third: 3 x 4 = 12.
                         p.duration = 1.0f;
                         p.bursts = {{0.2f, 4}};
                     },
                     2.25f, 12},
        EmissionCase{"BurstsOfANonLoopingSystemFireOnce",
                     [](ParticleSystem& p) {
                         p.duration = 1.0f;
                         p.looping = false;
                         p.bursts = {{0.0f, 3}, {0.5f, 2}};
                     },
                     3.0f, 5},
        EmissionCase{"BurstLateInALongFrameStillFires",
                     [](ParticleSystem& p) {
                         // The burst at 0.03 s lies inside the cycle, but the first step ends at
                         // 0.05 s, past it. The system has to consider the whole interval that a
                         // frame covers; looking only at the frame's end time would lose these six
                         // particles.
                         p.duration = 0.04f;  // shorter than a frame: the cycle ends inside it
                         p.looping = false;
                         p.bursts = {{0.03f, 6}};
                     },
                     kFrame, 6},
        EmissionCase{"MaxParticlesCapsEmission",
                     [](ParticleSystem& p) {
                         p.bursts = {{0.0f, 50}};
                         p.maxParticles = 20;
                     },
                     kFrame, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, StopEndsEmissionAndLiveParticlesFinishTheirLife) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 20.0f;
        p.startLifetime = 1.0f;
    });
    // About 16 particles at 20 a second, none of them yet 1 s old, so no death has lowered the
    // count before Stop.
    Run(0.8f);
    int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Stop();
    // Stop ends emission only. A system counts as playing while it has live particles, which is
    // why the two states are checked separately.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // Now 1.1 s from the start: particles born in the first 0.1 s are past their life, the later
    // ones are not. The last run outlasts them all, and only then does the system count as
    // stopped.
    Run(0.3f);
    EXPECT_LT(ps->particleCount(), alive);  // the oldest have died, none were born
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, ParticlesExpireAtTheirLifetimeAndANonLoopingSystemThenEnds) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.1f;
        p.startLifetime = 0.3f;
        p.bursts = {{0.0f, 10}};
    });
    // At 0.25 s the 0.1 s of emission is over but the burst is younger than 0.3 s. At 0.35 s it is
    // gone, and the system ends without a call to Stop.
    Run(0.25f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());  // past the duration
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    // Speed, size, direction and colour all vary, so equal particles need the same random sequence
    // and not just the same settings.
    auto setup = [](int seed) {
        return [seed](ParticleSystem& p) {
            p.seed = seed;
            p.rateOverTime = 30.0f;
            p.startSpeed = {1.0f, 4.0f};
            p.startSize = {0.1f, 0.5f};
            p.shape.type = ParticleShapeType::Sphere;
            p.startColor.palette = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
        };
    };
    ParticleSystem* a = Make(setup(3));
    ParticleSystem* b = Make(setup(3));
    ParticleSystem* c = Make(setup(4));
    Run(0.5f);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    ASSERT_GT(a->particleCount(), 0);
    bool differs = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        const Particle &pa = a->particles()[i], &pb = b->particles()[i], &pc = c->particles()[i];
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.startSize, pb.startSize);
        EXPECT_EQ(pa.startColor, pb.startColor);
        differs = differs || pa.position != pc.position;
    }
    EXPECT_TRUE(differs);

    // Played again, the sequence starts over.
    std::vector<glm::vec3> first;
    for (const Particle& p : a->particles()) first.push_back(p.position);
    // Clear is needed as well as Stop: with lives of 100 s the old particles, about 15, would be
    // counted with the new ones. Play also has to restart the random sequence from the seed, or
    // the positions would not match.
    a->Stop();
    a->Clear();
    a->Play();
    Run(0.5f);
    ASSERT_EQ(a->particleCount(), static_cast<int>(first.size()));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(a->particles()[i].position, first[i]);
}

TEST_F(Particles, ParticlesLiveInWorldSpaceAndFallWithGravity) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 1}};
        p.startSpeed = 0.0f;
        p.gravityModifier = 1.0f;
        p.shape.radius = 0.0f;
    });
    // The burst at time zero waits for the first step, so a move made here still decides where the
    // particle is born.
    ps->transform().SetPosition({5, 0, 0});
    Run(kFrame);
    ps->transform().SetPosition({-20, 0, 0});  // the emitter moves on; the particle does not follow
    Run(1.0f - kFrame);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    // One second of free fall gives 9.81 m/s and 4.905 m. The tolerance on the height demands a
    // step that is exact for constant acceleration: applying each frame's new velocity over the
    // whole 0.05 s would overshoot by about 0.25 m.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 1e-3f);  // g t^2 / 2 after one second
}

TEST_F(Particles, DragLimitsTheFallingSpeed) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 1}};
        p.startSpeed = 0.0f;
        p.gravityModifier = 0.5f;
        p.drag = 2.0f;
        p.looping = false;
    });
    // The speed settles where drag balances gravity: 9.81 x 0.5 / 2 = 2.45 m/s. The remaining
    // difference shrinks as e^(-2t), so 6 s is ample. Looping is off so that the burst cannot
    // repeat and spoil the count of one.
    Run(6.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f / 2.0f, 0.02f);
}

TEST_F(Particles, AMovingEmitterSpreadsItsStreamAlongItsPath) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 200.0f;  // ten a frame
        p.startSpeed = 0.0f;
        p.shape.radius = 0.0f;
    });
    // This frame gives the system a previous position at the origin. Clear then drops its ten
    // particles, leaving only those of the moving frame to be counted.
    Run(kFrame);
    ps->Clear();
    ps->transform().SetPosition({1, 0, 0});
    Run(kFrame);
    ASSERT_EQ(ps->particleCount(), 10);
    // Each starts at the opposite end of the path, so the particles have to pull them apart. If
    // all ten were born at the emitter's final place, lo would stay at 1 and fail.
    float lo = 1.0f, hi = 0.0f;
    for (const Particle& p : ps->particles()) {
        lo = std::min(lo, p.position.x);
        hi = std::max(hi, p.position.x);
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST_F(Particles, APooledSystemReplaysAtItsNewPlaceWhenReactivated) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.startSpeed = 0.0f;
        p.shape.radius = 0.0f;
        p.bursts = {{0.0f, 5}};
    });
    Run(kFrame);
    ASSERT_EQ(ps->particleCount(), 5);
    // Deactivating drops the old particles and reactivating starts playback from the beginning,
    // but nothing is born until the next step. That gap is what lets a pool activate first and
    // place afterwards.
    ps->object().SetActive(false);
    ps->object().SetActive(true);  // as a pool hands it out again ...
    ps->transform().SetPosition({3, 2, 0});  // ... and then places it
    EXPECT_EQ(ps->particleCount(), 0);
    Run(kFrame);
    ASSERT_EQ(ps->particleCount(), 5);
    // Exact equality also rules out spreading along the jump: the emitter's path must not begin at
    // the origin, where the object was when it was activated.
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, glm::vec3(3, 2, 0));
}

TEST_F(Particles, StopPlayAndClearReachChildSystemsUnlessAskedNotTo) {
    // What the child should show after the action is called on its parent. Stop affects emission
    // and leaves particles, Clear affects particles and leaves emission, and passing false keeps
    // either to the parent.
    struct Case {
        std::function<void(ParticleSystem&)> action;
        bool childEmitting;
        bool childHasParticles;
    };
    const Case cases[] = {
        {[](ParticleSystem& p) { p.Stop(); }, false, true},
        {[](ParticleSystem& p) { p.Stop(false); }, true, true},
        {[](ParticleSystem& p) { p.Clear(); }, true, false},
        {[](ParticleSystem& p) { p.Clear(false); }, true, true},
    };
    for (const Case& c : cases) {
        auto setup = [](ParticleSystem& p) { p.rateOverTime = 40.0f; };
        ParticleSystem* parent = Make(setup);
        ParticleSystem* child = Make(setup, &parent->transform());
        // Both systems hold about 8 particles by now. No step follows the action, so a child that
        // still emits cannot refill itself before the check.
        Run(0.2f);
        c.action(*parent);
        EXPECT_EQ(child->isEmitting(), c.childEmitting);
        EXPECT_EQ(child->particleCount() > 0, c.childHasParticles);
        world.Destroy(&parent->object());
    }

    // Play restarts a stopped child with its parent.
    ParticleSystem* parent = Make([](ParticleSystem& p) { p.rateOverTime = 40.0f; });
    ParticleSystem* child = Make([](ParticleSystem& p) { p.rateOverTime = 40.0f; }, &parent->transform());
    parent->Stop();
    parent->Play();
    EXPECT_TRUE(child->isEmitting());
}

TEST_F(Particles, EmitAddsParticlesWhileStopped) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.playOnAwake = false; });
    EXPECT_FALSE(ps->isPlaying());
    // Emitting by hand makes the system count as playing, since it has live particles, but does
    // not switch on emission by rate or burst.
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

// ---- shapes ---------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    // The rows fill this in the order kind, cone angle in degrees, radius, box size.
    ParticleShape shape;
    // Checks one particle, emitted by an object at the origin turned so its up is world +x.
    std::function<void(const Particle&)> check;
};

class ParticleShapes : public Particles, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapes, PlaceAndAimParticlesAlongTheObjectsUp) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.shape = GetParam().shape;
        p.startSpeed = 2.0f;
        p.bursts = {{0.0f, 200}};
    });
    ps->transform().SetEulerAngles({0, 0, -90});  // up -> +x
    // A step this short fires the burst at time zero but moves a particle by only 0.000002 m, so
    // positions can be checked as those of birth.
    ps->Simulate(1e-6f);
    ASSERT_EQ(ps->particleCount(), 200);
    for (const Particle& p : ps->particles()) GetParam().check(p);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ParticleShapes,
    ::testing::Values(
        ShapeCase{"NarrowCone", {ParticleShapeType::Cone, 0.0f, 0.0f, {}},
                  [](const Particle& p) {
                      EXPECT_NEAR(p.velocity.x, 2.0f, 1e-4f);
                      EXPECT_NEAR(glm::length(p.position), 0.0f, 1e-4f);
                  }},
        ShapeCase{"WideCone", {ParticleShapeType::Cone, 30.0f, 0.5f, {}},
                  [](const Particle& p) {
                      // Up is +x here, so velocity.x over the speed is the cosine of the angle to
                      // up. The limits leave a little room for rounding at the edge.
                      float angle = glm::degrees(std::acos(p.velocity.x / glm::length(p.velocity)));
                      EXPECT_LE(angle, 30.01f);
                      EXPECT_LE(glm::length(p.position), 0.5001f);
                      EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);  // the base disc lies across up
                  }},
        ShapeCase{"Sphere", {ParticleShapeType::Sphere, 25.0f, 2.0f, {}},
                  [](const Particle& p) {
                      EXPECT_LE(glm::length(p.position), 2.0001f);
                      // Moving straight out from the centre.
                      glm::vec3 out = glm::normalize(p.position);
                      EXPECT_GT(glm::dot(out, glm::normalize(p.velocity)), 0.999f);
                  }},
        ShapeCase{"Box", {ParticleShapeType::Box, 25.0f, 1.0f, {4.0f, 0.5f, 1.0f}},
                  [](const Particle& p) {
                      // The box is 4 wide along the object's x, which now points down the world y.
                      EXPECT_LE(std::abs(p.position.y), 2.0001f);
                      // The object's y lies along world x, so the height of 0.5 allows 0.25 to
                      // either side.
                      EXPECT_LE(std::abs(p.position.x), 0.2501f);
                      EXPECT_NEAR(p.velocity.x, 2.0f, 1e-4f);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, SizeAndColourFollowTheirLifetimeCurves) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = 1.0f;
        p.startSize = 2.0f;
        p.startColor = Color(1, 0.5f, 0, 1);
        p.bursts = {{0.0f, 1}};
        p.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
        p.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    });
    // The first step fires the burst and the second ages the particle to half its 1 s life. There
    // the size is 2 x 0.5 = 1 and alpha is 0.5, while green keeps its start value because only
    // alpha keys are set.
    ps->Simulate(1e-6f);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}

// ---- drawing ------------------------------------------------------------------

TEST_F(Particles, EachParticleIsACameraFacingQuadCulledWithItsSystem) {
    Camera::SetScreenSize({1080, 1920});
    SceneObject* c = world.CreateObject("Camera");
    c->transform().SetPosition({0, 0, -10});
    // Tilted so that the view plane differs from the world's xy plane; quads simply lying in xy
    // would fail the checks against forward.
    c->transform().SetEulerAngles({20, 0, 0});
    auto* camera = c->AddComponent<Camera>();
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 3}};
        p.startSize = 0.5f;
        p.startSpeed = 0.0f;
        p.startRotation = {0.0f, 90.0f};
        p.startColor.palette = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    });
    Run(kFrame);
    RenderSystem& render = world.GetOrAddSystem<RenderSystem>();
    RenderFrame frame;
    const glm::vec3 forward = camera->transform().forward();

    // Unbatched: an item per particle.
    render.SetBatching(false);
    render.BuildFrame(frame);
    ASSERT_EQ(frame.items.size(), 3u);
    for (const DrawItem& item : frame.items) {
        EXPECT_EQ(item.owner, ps);
        EXPECT_TRUE(item.transparent);
        EXPECT_FALSE(item.lit);
        // Both quad axes lie in the view plane and are as long as the particle is big.
        EXPECT_NEAR(glm::dot(glm::vec3(item.model[0]), forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::vec3(item.model[1]), forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(item.model[0])), 0.5f, 1e-5f);
    }

    // Batched: one item whose mesh holds the same quads, in the particles' colours, far to near.
    render.SetBatching(true);
    render.BuildFrame(frame);
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(render.lastStats().drawCalls, 1);
    const DrawItem& item = frame.items[0];
    EXPECT_EQ(item.owner, ps);
    EXPECT_TRUE(item.transparent);
    EXPECT_FALSE(item.lit);
    const Mesh& mesh = *item.mesh;
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.colors.size(), 12u);
    EXPECT_EQ(mesh.triangles.size(), 18u);
    // Infinity lets the first quad pass. Transparent quads blend over what is already drawn, so
    // the far ones have to come first in the mesh.
    float lastDepth = INFINITY;
    for (std::size_t q = 0; q < 3; ++q) {
        // Corners run round the quad: 1 and 3 are the neighbours of 0, so the differences are
        // edges, and the midpoint of 0 and 2 is the centre.
        const glm::vec3* v = &mesh.vertices[q * 4];
        glm::vec3 x = v[1] - v[0], y = v[3] - v[0];
        EXPECT_NEAR(glm::dot(x, forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(y, forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(x), 0.5f, 1e-5f);
        float depth = glm::dot((v[0] + v[2]) * 0.5f - camera->transform().position(), forward);
        EXPECT_LE(depth, lastDepth + 1e-5f) << "far to near";
        lastDepth = depth;
        // Depth sorting breaks the link to the order of particles(), so the match is made by
        // position before colours are compared.
        const Particle* p = nullptr;  // the particle at this quad's centre
        for (const Particle& candidate : ps->particles())
            if (glm::length(candidate.position - (v[0] + v[2]) * 0.5f) < 1e-4f) p = &candidate;
        ASSERT_NE(p, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Color::FromVec4(mesh.colors[q * 4 + k]), p->color);
    }

    ps->transform().SetPosition({0, 0, -50});  // behind the camera; old particles stay
    // Without this the three particles in view would keep the system visible. It is culled as a
    // whole, so the two new particles count as one.
    ps->Clear();
    ps->Emit(2);
    render.BuildFrame(frame);
    EXPECT_TRUE(frame.items.empty());
    EXPECT_EQ(render.lastStats().culled, 1);

    ps->SetEnabled(false);
    EXPECT_EQ(render.drawSourceCount(), 0u);
}

// ---- authored form --------------------------------------------------------------

TEST_F(Particles, AuthoredFieldsLoadAndSurviveACopy) {
    Assets assets;
    auto roots = assets.LoadObjects(R"({"name": "Confetti", "components": [{"type": "ParticleSystem",
        "looping": false, "duration": 2, "startLifetime": {"min": 2, "max": 3},
        "startColor": {"palette": ["#FF0000", "#00FF00"]}, "rateOverTime": 0,
        "bursts": [{"time": 0.1, "count": 80}], "shape": {"type": "sphere", "radius": 0.5},
        "sizeOverLifetime": {"keys": [[0, 1], [1, 0]]}, "sprite": "square", "seed": 11}]})",
                                    world);
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* copy = Instantiate(*roots[0]);
    // The same checks on the original and the copy also catch a field that loads but is not
    // copied.
    for (SceneObject* o : {roots[0], copy}) {
        auto* ps = o->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->looping);
        EXPECT_EQ(ps->startLifetime.max, 3.0f);
        EXPECT_EQ(ps->startColor.palette.size(), 2u);
        ASSERT_EQ(ps->bursts.size(), 1u);
        EXPECT_EQ(ps->bursts[0].count, 80);
        EXPECT_EQ(ps->shape.type, ParticleShapeType::Sphere);
        EXPECT_EQ(ps->sprite, ParticleSprite::Square);
        EXPECT_EQ(ps->sizeOverLifetime.keys.size(), 2u);
        EXPECT_TRUE(ps->isEmitting());  // played on awake
    }
}

}  // namespace

namespace {

class OneShotEffects : public Particles {};

TEST_F(OneShotEffects, a_finished_one_shot_can_deactivate_itself_and_plays_again_when_lent_again) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.1f;
        p.startLifetime = 0.3f;
        p.bursts = {{0.0f, 10}};
        p.disableWhenDone = true;
    });
    // At 0.2 s emission is over, but particles that live 0.3 s keep the object active. By 0.5 s
    // they are gone.
    Run(0.2f);
    EXPECT_TRUE(ps->object().activeSelf()) << "still sparkling";
    Run(0.3f);
    EXPECT_FALSE(ps->object().activeSelf()) << "back in its pool once the last particle is gone";
    ps->object().SetActive(true);
    // Long enough for the burst to fire and well short of the 0.3 s life, so all ten are alive
    // when counted.
    Run(kFrame * 2);
    EXPECT_EQ(ps->particleCount(), 10) << "plays again on awake";
}

}  // namespace
