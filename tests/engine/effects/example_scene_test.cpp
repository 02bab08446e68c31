// The effects example (assets/examples/effects/scene.json): finish confetti,
// a coin sparkle, a rocket's exhaust, a ball with a trail on an animated orbit
// and a wings booster flapping, all authored in JSON. Checks that the file
// loads cleanly and that each effect is running a second in.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/trail_renderer.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

TEST(EffectsExample, LoadsCleanlyAndEveryEffectRuns) {
    World world;
    world.MakeCurrent();
    LogCapture log;
    Assets assets;
    ASSERT_TRUE(assets.LoadScene("examples/effects/scene", world));
    glm::vec3 ballStart = world.Find("Orbit/Ball")->transform().localPosition();
    float wingStart = world.Find("Wings/LeftWing")->transform().localEulerAngles().z;
    for (int i = 0; i < 66; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    auto* confetti = world.Find("Confetti")->GetComponent<ParticleSystem>();
    EXPECT_EQ(confetti->particleCount(), 160);
    EXPECT_GT(world.Find("Sparkle")->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_GT(world.Find("Rocket/Exhaust")->GetComponent<ParticleSystem>()->particleCount(), 40);
    EXPECT_GT(world.Find("Orbit/Ball")->GetComponent<TrailRenderer>()->pointCount(), 10);
    EXPECT_NE(world.Find("Orbit/Ball")->transform().localPosition(), ballStart);
    EXPECT_TRUE(world.Find("Wings")->GetComponent<Animator>()->IsInState("Flap"));
    EXPECT_NE(world.Find("Wings/LeftWing")->transform().localEulerAngles().z, wingStart);

    RenderFrame frame;
    RenderSystem& render = world.GetOrAddSystem<RenderSystem>();
    render.SetBatching(false);
    render.BuildFrame(frame);
    EXPECT_GT(frame.items.size(), 200u);  // unbatched, every particle is a quad of its own
    render.SetBatching(true);
    const int unbatchedDraws = render.lastStats().drawCalls;
    render.BuildFrame(frame);
    EXPECT_LT(render.lastStats().drawCalls, 20) << "each particle system in one draw (" << unbatchedDraws << " unbatched)";
}

}  // namespace
