// Driving level 1 headless, against the bare physics of the same bodies.
//
// BM_DrivingFrame times whole host frames (1/60 s: the world's fixed steps,
// updates and late updates, the interface's layout, the null audio device
// moving the music and sounds on) in which the vehicle drives, from PLAY to
// the finish; at the finish the level is played again (untimed). listed:0 is
// a headless run's frame, which nobody sees, so no 2D draw list is built for
// it; listed:1 builds the list as a host that draws does, before its draw.
// Counters, per fixed step driven, in processor time (the machine is shared:
// compare with the bare step's CPU column):
//   us_per_step        the whole frames' time / fixed steps run in them
//   fixed_us_per_step  the part spent in fixed steps (components, Box2D, Bullet, triggers)
//   allocs_per_step    heap blocks (malloc and operator new) taken in the frames / steps
//   x_real_time        simulated seconds per processor second of frames
//   steps              fixed steps driven (in all repetitions of the benchmark)
//
// BM_BarePhysicsStep steps the very Box2D and Bullet worlds of that drive, taken
// 1 s after PLAY, with nothing of ours around the step: b2World::Step, then
// Bullet's two substeps. Our contact listener is off; the layer filter stays,
// as it decides which bodies meet. Every 50 steps (1 s) every body goes back
// to where it was and wakes (untimed), so the bodies stay awake and moving.
// Divide the two figures above by its CPU time for the ratios.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "allocation_counter/allocation_counter.h"
#include "engine/audio/audio_device.h"
#include "engine/render/draw_list_2d.h"
#include "game_player/driving_level.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics3d/physics3d_internal.h"
#include "engine/physics3d/physics3d_system.h"

namespace {

using testing_support::AllocationCounter;

void BM_DrivingFrame(benchmark::State& state) {
    // As the headless host: the null device, fed by the world's audio system.
    engine::audio::OpenDevice(true);
    kestova_tools::DrivingLevel level;
    if (!level.ok()) {
        engine::audio::CloseDevice();
        state.SkipWithError("level 1 did not drive");
        return;
    }
    engine::World& world = level.world();
    world.GetOrAddSystem<engine::AudioSystem>();
    engine::DrawList2D::Main().SetWanted(state.range(0) != 0);
    world.MeasureFixedSteps(true);
    const double fixedBefore = world.fixedStepSeconds();  // restarts are not measured
    std::int64_t steps = 0, frames = 0;
    std::uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        if (!level.Driving()) {
            state.PauseTiming();
            world.MeasureFixedSteps(false);
            if (!level.Restart()) state.SkipWithError("level 1 did not drive again");
            world.MeasureFixedSteps(true);
            state.ResumeTiming();
        }
        const std::int64_t stepsBefore = world.fixedStepCount();
        const std::uint64_t allocationsBefore = AllocationCounter::Count();
        const std::clock_t start = std::clock();
        level.Frame();
        seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        allocations += AllocationCounter::Count() - allocationsBefore;
        steps += world.fixedStepCount() - stepsBefore;
        ++frames;
    }
    const double perStep = steps > 0 ? 1.0 / static_cast<double>(steps) : 0.0;
    state.counters["us_per_step"] = seconds * 1e6 * perStep;
    state.counters["fixed_us_per_step"] = (world.fixedStepSeconds() - fixedBefore) * 1e6 * perStep;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) * perStep;
    const double simulated = static_cast<double>(frames) * kestova_tools::GamePlayer::kFrame;
    state.counters["x_real_time"] = seconds > 0.0 ? simulated / seconds : 0.0;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["restarts"] = static_cast<double>(level.restarts());
    engine::DrawList2D::Main().SetWanted(true);
    engine::audio::CloseDevice();
}
BENCHMARK(BM_DrivingFrame)->ArgName("listed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Where every dynamic body of both worlds was, and how fast it went.
struct PhysicsSnapshot {
    struct Body2D {
        b2Body* body;
        b2Transform pose;
        b2Vec2 velocity;
        float spin;
    };
    struct Body3D {
        btRigidBody* body;
        btTransform pose;
        btVector3 velocity, spin;
    };
    std::vector<Body2D> bodies2D;
    std::vector<Body3D> bodies3D;

    PhysicsSnapshot(b2World& world2D, btDiscreteDynamicsWorld& world3D) {
        for (b2Body* b = world2D.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsEnabled())
                bodies2D.push_back({b, b->GetTransform(), b->GetLinearVelocity(), b->GetAngularVelocity()});
        btCollisionObjectArray& objects = world3D.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (btRigidBody* b = btRigidBody::upcast(objects[i]); b && !b->isStaticOrKinematicObject())
                bodies3D.push_back({b, b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity()});
    }
    void Restore() const {
        for (const Body2D& b : bodies2D) {
            b.body->SetTransform(b.pose.p, b.pose.q.GetAngle());
            b.body->SetLinearVelocity(b.velocity);
            b.body->SetAngularVelocity(b.spin);
            b.body->SetAwake(true);
        }
        for (const Body3D& b : bodies3D) {
            b.body->setWorldTransform(b.pose);
            b.body->setInterpolationWorldTransform(b.pose);
            b.body->setLinearVelocity(b.velocity);
            b.body->setAngularVelocity(b.spin);
            b.body->clearForces();
            b.body->activate(true);
        }
    }
};

void BM_BarePhysicsStep(benchmark::State& state) {
    kestova_tools::DrivingLevel level;
    if (!level.ok()) {
        state.SkipWithError("level 1 did not drive");
        return;
    }
    level.player().Seconds(1.0f);  // rolling
    engine::World& world = level.world();
    engine::Physics2DWorld& physics2D = world.GetOrAddSystem<engine::Physics2DSystem>().internal();
    engine::Physics3DWorld& physics3D = world.GetOrAddSystem<engine::Physics3DSystem>().internal();
    b2World& box2d = physics2D.world;
    btDiscreteDynamicsWorld& bullet = physics3D.world;
    const float step = world.time().fixedDeltaTime;
    const int substeps = physics3D.substeps;
    const float substep = step / static_cast<float>(substeps);
    box2d.SetContactListener(nullptr);
    const PhysicsSnapshot snapshot(box2d, bullet);
    int awake2D = 0, awake3D = 0, stepsSinceReset = 0;
    std::int64_t steps = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (stepsSinceReset == 50) {
            state.PauseTiming();
            snapshot.Restore();
            stepsSinceReset = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = AllocationCounter::Count();
        box2d.Step(step, physics2D.velocityIterations, physics2D.positionIterations);
        for (int i = 0; i < substeps; ++i) bullet.stepSimulation(substep, 0, substep);
        allocations += AllocationCounter::Count() - before;
        ++stepsSinceReset;
        ++steps;
    }
    for (const auto& b : snapshot.bodies2D) awake2D += b.body->IsAwake() ? 1 : 0;
    for (const auto& b : snapshot.bodies3D) awake3D += b.body->isActive() ? 1 : 0;
    state.counters["box2d_bodies"] = static_cast<double>(snapshot.bodies2D.size());
    state.counters["box2d_awake_at_end"] = awake2D;
    state.counters["bullet_bodies"] = static_cast<double>(snapshot.bodies3D.size());
    state.counters["bullet_awake_at_end"] = awake3D;
    state.counters["allocs_per_step"] =
        steps > 0 ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
    box2d.SetContactListener(&physics2D);
}
BENCHMARK(BM_BarePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
