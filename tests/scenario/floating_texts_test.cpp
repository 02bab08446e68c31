// Floating texts in the real game scene, spawned from its authored pools
// ("HitText", "FollowingText") through the floating text controller: the hit
// text's tilt, settle and deactivation, the following text's pop-in and
// following, names that are not floating-text pools, and (through GL where an
// offscreen context can be made) both texts on screen against the room.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/world_text.h"
#include "game/economy/currencies_controller.h"
#include "game/ui/floating_text_behaviors.h"
#include "game/ui/floating_text_controller.h"
#include "../engine/render/png_reader.h"

namespace {

using Kestova::FloatingTextController;
using Kestova::FloatingTextHitBehavior;
using Kestova::FollowingTextBehavior;

// Spawns pooled texts by name, steps the world by hand in frames of a sixtieth of a second, and
// reads the results back from transforms, active flags, the log or screenshots. The controller,
// the assets and the save store are reached through globals, so the fixture points them at its own
// world and store before a test and releases them afterwards. No real time passes: a text's tweens
// and timers move on only when a test calls Tick, so durations are counted in whole frames and
// compared with a tolerance of a few frames.
constexpr float kFrame = 1.0f / 60.0f;

// The game scene on the main menu, the room behind it.
class FloatingTexts : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;

    void SetUp() override {
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        // The currencies are set up before the scene is loaded, on the store made main just above.
        // The asset comes back const, hence the cast needed to create its component.
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
        world.Tick(kFrame);
    }
    void TearDown() override {
        // The scene is let go while the store is still the main one. The store is a member of the
        // fixture and dies with it, so the global pointer is cleared here; the shared draw list is
        // emptied so that nothing carries over to the next test.
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
        engine::DrawList2D::Main().Clear();
    }

    // Null means either that nothing was spawned or that the pool lent another kind of text, so
    // callers assert on the result before using it.
    FloatingTextHitBehavior* SpawnHit(const std::string& text = "+1") {
        return dynamic_cast<FloatingTextHitBehavior*>(FloatingTextController::SpawnFloatingText(
            "HitText", text, {0, 2, 0}, glm::quat(1, 0, 0, 0), engine::Color::White()));
    }
    // Returns simulated seconds, rounded up to a whole frame: 0 for an object already inactive,
    // and about `limit` for one that never goes, which then fails the caller's comparison instead
    // of hanging the test.
    float SecondsUntilInactive(const engine::SceneObject& o, float limit) {
        float t = 0.0f;
        while (o.activeSelf() && t < limit) {
            world.Tick(kFrame);
            t += kFrame;
        }
        return t;
    }
    // Brings an angle given as 0 to 360 into -180 to 180, so that a tilt to the other side reads
    // as negative: 342 becomes -18, while 18 stays 18.
    static float TiltDegrees(const engine::Transform& t) {
        float z = t.localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(FloatingTexts, a_hit_text_tilts_either_way_about_equally_often_over_many_activations) {
    constexpr int kActivations = 2000;
    int left = 0, right = 0;
    for (int i = 0; i < kActivations; ++i) {
        FloatingTextHitBehavior* hit = SpawnHit();
        ASSERT_NE(hit, nullptr);
        float tilt = TiltDegrees(hit->transform());
        // A tilt that is neither -18 nor 18 is counted on neither side, so the sum checked after
        // the loop falls short of 2000.
        if (std::abs(tilt + 18.0f) < 1e-3f) ++left;
        else if (std::abs(tilt - 18.0f) < 1e-3f) ++right;
        EXPECT_NEAR(hit->transform().localEulerAngles().x, 70.0f, 1e-3f);
        hit->object().SetActive(false);  // back to the pool: the next spawn lends the same one
    }
    EXPECT_EQ(left + right, kActivations) << "always one of the two tilts";
    // Six standard deviations of a fair coin over 2000 throws is about 134.
    EXPECT_NEAR(left, kActivations / 2, 134);
}

struct SettleCase {
    float scaleTime;  // seconds
};

class HitTextTiming : public FloatingTexts, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(HitTextTiming, settles_upright_and_deactivates_after_delay_time_and_disable_delay_whatever_the_scale_time) {
    FloatingTextHitBehavior* hit = SpawnHit();
    ASSERT_NE(hit, nullptr);
    // Must be set before the Activate below, since SpawnHit has already started the text with the
    // pool's own value.
    hit->scaleTime = GetParam().scaleTime;
    hit->Activate("+5", engine::Color::White());  // again, with this scale time
    // scaleTime is left out on purpose: the test holds that it has no part in how long the text
    // lives.
    const float expected = hit->delay + hit->time + hit->disableDelay;
    // Two frames past the end of the tilt, so that rounding to whole frames cannot leave the tween
    // just short of upright. The text is still expected to be active then, waiting out
    // disableDelay.
    const float settled = hit->delay + hit->time + 2 * kFrame;
    float t = 0.0f;
    for (; t < settled; t += kFrame) world.Tick(kFrame);
    EXPECT_TRUE(hit->object().activeSelf());
    EXPECT_NEAR(TiltDegrees(hit->transform()), 0.0f, 1e-3f) << "settled";
    EXPECT_NEAR(hit->transform().localEulerAngles().x, 70.0f, 1e-3f);
    // Adds to the time already run, so `t` is the whole life since the second Activate.
    t += SecondsUntilInactive(hit->object(), 10.0f);
    EXPECT_NEAR(t, expected, 2.5f * kFrame);
    EXPECT_EQ(hit->object().GetComponent<FloatingTextHitBehavior>()->textRef->text, "+5");
}

// The cases lie almost three seconds apart, so a lifetime that added scaleTime could not stay
// within 2.5 frames of the expected one in all of them.
INSTANTIATE_TEST_SUITE_P(ScaleTimes, HitTextTiming,
                         ::testing::Values(SettleCase{0.05f}, SettleCase{0.3f}, SettleCase{3.0f}));

TEST_F(FloatingTexts, a_hit_text_taken_back_early_and_lent_again_runs_its_full_time) {
    FloatingTextHitBehavior* first = SpawnHit();
    ASSERT_NE(first, nullptr);
    const float full = first->delay + first->time + first->disableDelay;
    // Twenty frames are a third of a second. A timer surviving from the first lending would end
    // the second one about that much too early, far outside the tolerance of 2.5 frames.
    for (int i = 0; i < 20; ++i) world.Tick(kFrame);
    first->object().SetActive(false);
    FloatingTextHitBehavior* again = SpawnHit();
    ASSERT_EQ(again, first) << "the pool lends the same text";
    EXPECT_NEAR(SecondsUntilInactive(again->object(), 10.0f), full, 2.5f * kFrame)
        << "the first lending's timers went with it";
    EXPECT_NEAR(again->transform().localScale().x, again->defaultScale.x, 1e-4f);
}

TEST_F(FloatingTexts, a_following_text_pops_in_keeps_to_its_object_and_stops_when_the_object_goes) {
    auto* text = dynamic_cast<FollowingTextBehavior*>(FloatingTextController::SpawnFloatingText(
        "FollowingText", "GO!", {0, 0, 0}, glm::quat(1, 0, 0, 0), engine::Color(1, 0.8f, 0.3f)));
    ASSERT_NE(text, nullptr);
    engine::SceneObject* target = world.CreateObject("Target");
    target->transform().SetPosition({3, 1, 0});
    const glm::vec3 offset(0, 1.5f, 0);
    text->Activate(&target->transform(), offset);
    // Checked before any Tick, so it is Activate itself that sets the scale to zero.
    EXPECT_EQ(text->transform().localScale(), glm::vec3(0.0f)) << "pops in from nothing";
    for (int i = 0; i < 30; ++i) {
        // The target moves before the Tick, so the text has to catch up within the same frame. On
        // the last pass the target is at x = 3 + 29 × 0.1 = 5.9 and the text belongs at (5.9, 2.5,
        // 0); a text one frame behind would be 0.1 off.
        target->transform().SetPosition({3.0f + i * 0.1f, 1, 0});
        world.Tick(kFrame);
    }
    EXPECT_NEAR(glm::length(text->transform().position() - (target->transform().position() + offset)), 0.0f, 1e-4f);
    EXPECT_NEAR(text->transform().localScale().x, text->defaultScale.x, 1e-4f) << "popped in after scaleTime";
    const glm::vec3 last = text->transform().position();
    world.Destroy(target);
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
    // Compared exactly, because with its target gone the text should not be moved at all.
    EXPECT_EQ(text->transform().position(), last);
    EXPECT_TRUE(text->object().activeSelf()) << "its owner takes it back, not the text itself";
}

TEST_F(FloatingTexts, an_unloaded_following_text_stays_where_it_is) {
    auto* text = dynamic_cast<FollowingTextBehavior*>(FloatingTextController::SpawnFloatingText(
        "FollowingText", "GO!", {0, 0, 0}, glm::quat(1, 0, 0, 0), engine::Color::White()));
    ASSERT_NE(text, nullptr);
    engine::SceneObject* target = world.CreateObject("Target");
    text->Activate(&target->transform(), {0, 1, 0});
    world.Tick(kFrame);
    text->Unload();
    target->transform().SetPosition({5, 5, 0});
    world.Tick(kFrame);
    // The target stood at the origin during the one followed frame, which put the text at (0, 1,
    // 0). Were it still following, it would now be at (5, 6, 0).
    EXPECT_NEAR(glm::length(text->transform().position() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(FloatingTexts, a_name_that_is_no_floating_text_pool_spawns_nothing) {
    struct Case {
        const char* name;
    } cases[] = {{"Coin"}, {"NoSuchPool"}, {""}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(FloatingTextController::SpawnFloatingText(c.name, "x", {0, 0, 0}, glm::quat(1, 0, 0, 0),
                                                            engine::Color::White()),
                  nullptr)
            << c.name;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                            std::string("[Floating Text] no floating-text pool named '") + c.name + "'"));
    }
    engine::LogCapture log;
    // The overload taking a hash has no name to report, so its warning carries the number.
    EXPECT_EQ(FloatingTextController::SpawnFloatingText(12345, "x", {0, 0, 0}, glm::quat(1, 0, 0, 0),
                                                        engine::Color::White()),
              nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[Floating Text] no floating-text pool with hash 12345"));
}

TEST_F(FloatingTexts, both_texts_show_on_screen_against_the_room) {
    engine::ScreenRenderer screen(world);
    if (!screen.StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const char* base = std::getenv("KESTOVA_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(base && *base ? base : "/tmp") / "floating_texts";
    auto shoot = [&](const char* name) {
        // The lambda returns a value, which rules out ASSERT here; a picture that could not be
        // read shows up in its `ok` flag, asserted once all three are taken.
        std::string file = (folder / name).string();
        EXPECT_TRUE(screen.TakeScreenshot(file));
        return render_test::ReadPngFile(file);
    };
    // In front of the wall where the track starts, as a hit on a cup and a label over the vehicle would be.
    const glm::vec3 hitAt(2.0f, 3.2f, 0.0f), followAt(-1.5f, 1.0f, 0.0f);
    // Taken before either text is spawned, as the picture the later ones are compared with.
    render_test::DecodedPng empty = shoot("room.png");
    auto* hit = FloatingTextController::SpawnFloatingText("HitText", "+10", hitAt, glm::quat(1, 0, 0, 0),
                                                          engine::Color::White());
    auto* follow = dynamic_cast<FollowingTextBehavior*>(FloatingTextController::SpawnFloatingText(
        "FollowingText", "FAN!", followAt, camera->transform().rotation(), engine::Color(1.0f, 0.84f, 0.29f)));
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(follow, nullptr);
    engine::SceneObject* anchor = world.CreateObject("Anchor");
    anchor->transform().SetPosition(followAt);
    follow->Activate(&anchor->transform(), {0, 0.8f, 0});
    // Six frames, a tenth of a second, catch the hit text early; the thirty after the first shot
    // bring it to 0.6 seconds, when it is upright and the following text has popped in.
    for (int i = 0; i < 6; ++i) world.Tick(kFrame);
    render_test::DecodedPng tilted = shoot("hit_tilted.png");
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    render_test::DecodedPng settled = shoot("hit_settled.png");
    ASSERT_TRUE(empty.ok && tilted.ok && settled.ok);
    // Each text changes the picture around where it stands.
    auto changedAround = [&](const render_test::DecodedPng& png, glm::vec3 world) {
        glm::vec2 p = camera->WorldToPointerPosition(world);
        int changed = 0;
        // A box of 160 by 80 pixels around the point, 12,800 in all, so the 500 asked for below
        // are about 4% of it.
        for (int y = static_cast<int>(p.y) - 40; y < static_cast<int>(p.y) + 40; ++y)
            for (int x = static_cast<int>(p.x) - 80; x < static_cast<int>(p.x) + 80; ++x) {
                // Four bytes a pixel, row after row: in a picture 1080 wide, pixel (10, 2) starts
                // at byte (2 × 1080 + 10) × 4 = 8680.
                std::size_t i = (static_cast<std::size_t>(y) * png.width + x) * 4;
                changed += png.rgba[i] != empty.rgba[i] || png.rgba[i + 1] != empty.rgba[i + 1];
            }
        return changed;
    };
    EXPECT_GT(changedAround(tilted, hitAt), 500);
    EXPECT_GT(changedAround(settled, hitAt), 500);
    EXPECT_GT(changedAround(settled, followAt + glm::vec3(0, 0.8f, 0)), 500);
}

}  // namespace
