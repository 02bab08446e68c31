// Looping tween components: loop counts, loop kinds, From / To, the first
// loop's delay, restarting on enable, and each member's own value.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/tween_behavior.h"
#include "common/case_names.h"

namespace ui_tests {
namespace {

using namespace Kestova;
using Loop = TweenBehaviorTypes::LoopType;
using Target = TweenBehaviorTypes::TweenTargetType;

// Steps looping tweens frame by frame and compares their loop number, ends and animated value with
// what the settings call for. Make authors a component on an inactive object and then activates
// it, which starts the first loop; Frames or LoopEnds moves the world on. With the default 0.1 s
// duration and 0.02 s frames a loop lasts five frames, and the frame counts in the tests rest on
// that. Loop numbers start at 1.
class LoopingTweens : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    LoopingTweens() { world.MakeCurrent(); }

    // The component is configured before its object comes alive, as loading authored data does.
    template <class B>
    B* Make(std::function<void(B&)> author, std::function<void(engine::SceneObject&)> prepare = nullptr) {
        // The object is inactive while it is put together, because enabling it starts the tween
        // from whatever values are set at that moment. prepare runs before the component is added,
        // so a RectTransform or CanvasGroup it works on is already there; author runs after the
        // default duration, so it can override it.
        engine::SceneObject* object = world.CreateObject("Animated");
        object->SetActive(false);
        if (prepare) prepare(*object);
        B* behavior = object->AddComponent<B>();
        behavior->duration = 0.1f;
        author(*behavior);
        object->SetActive(true);
        return behavior;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(kFrame);
    }

    // (start, end) of each loop as it begins, over the given frames.
    template <class B>
    auto LoopEnds(B& behavior, int frames) {
        using T = std::decay_t<decltype(behavior.StartValue())>;
        // The first pair is taken before any frame, so loop 1 is included although no change of
        // LoopId announces it.
        std::vector<std::pair<T, T>> loops{{behavior.StartValue(), behavior.EndValue()}};
        int seen = behavior.LoopId();
        for (int i = 0; i < frames; ++i) {
            world.Tick(kFrame);
            // Sees one change per frame at most, which is enough while a loop lasts longer than a
            // frame. The ends are stored by value, as the behaviour goes on changing its own.
            if (behavior.LoopId() != seen) {
                seen = behavior.LoopId();
                loops.emplace_back(behavior.StartValue(), behavior.EndValue());
            }
        }
        return loops;
    }

    engine::World world;
};

struct LoopCountCase {
    int loopAmount;
    // For an endless case the exact value does not matter, only that it is negative.
    int expectedLoops;  // -1: still looping
};
// Lets a failing case print its loopAmount in place of raw bytes.
void PrintTo(const LoopCountCase& c, std::ostream* os) { *os << "loopAmount " << c.loopAmount; }

class LoopCounts : public LoopingTweens, public ::testing::WithParamInterface<LoopCountCase> {};

// Zero and negative amounts loop without end; a positive amount stops after that many loops and
// leaves the value at the end of the last.
TEST_P(LoopCounts, loop_amount_sets_how_many_loops_run) {
    const LoopCountCase& c = GetParam();
    auto* scale = Make<ScaleTweenBehavior>([&](ScaleTweenBehavior& b) {
        b.target = glm::vec3(2.0f);
        b.loopAmount = c.loopAmount;
    });
    // 100 frames of 0.02 s are 2 s, far more than the finite cases need: three loops are over
    // after 15 frames.
    Frames(100);  // time for 20 loops of 0.1 s

    if (c.expectedLoops < 0) {
        EXPECT_EQ(scale->LoopId(), 21);  // the 20th ended on the last frame and the 21st began
        EXPECT_TRUE(scale->TweenCase().IsActive());
    } else {
        EXPECT_EQ(scale->LoopId(), c.expectedLoops);
        EXPECT_FALSE(scale->TweenCase().IsActive());
        EXPECT_EQ(scale->transform().localScale(), glm::vec3(2.0f));  // the last loop's end stays
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, LoopCounts,
                         ::testing::Values(LoopCountCase{1, 1}, LoopCountCase{3, 3}, LoopCountCase{0, -1},
                                           LoopCountCase{-1, -1}),
                         [](const auto& info) { return kestova_test::CaseName("loops", info.param.loopAmount); });

// In Yoyo each new loop runs from the previous end back to the previous start, so the value does
// not jump.
TEST_F(LoopingTweens, yoyo_swaps_the_ends_and_each_loop_jumps_to_its_start) {
    auto* scale = Make<ScaleTweenBehavior>([](ScaleTweenBehavior& b) {
        b.target = glm::vec3(2.0f);
        b.loopAmount = 0;
        b.loopType = Loop::Yoyo;
    });
    using P = std::pair<glm::vec3, glm::vec3>;
    glm::vec3 one(1.0f), two(2.0f);
    // Fifteen frames complete three loops, at frames 5, 10 and 15, which gives the starting pair
    // and three more.
    EXPECT_EQ(LoopEnds(*scale, 15), (std::vector<P>{{one, two}, {two, one}, {one, two}, {two, one}}));

    // A repeat jumps back to the start: right after a loop ends the value is its start again.
    auto* repeat = Make<ScaleTweenBehavior>([](ScaleTweenBehavior& b) {
        b.target = glm::vec3(2.0f);
        b.loopAmount = 0;
    });
    // After exactly five frames loop 1 has ended and loop 2 has begun, so the scale reads 1 and
    // not the 2 it was heading for.
    Frames(5);
    EXPECT_EQ(repeat->LoopId(), 2);
    EXPECT_EQ(repeat->transform().localScale(), one);
}

// Each loop starts where the last one ended and goes one target step further: 0 to 10, 10 to 20,
// 20 to 30.
TEST_F(LoopingTweens, increment_moves_both_ends_on_by_one_step) {
    auto* move = Make<AnchoredPositionTweenBehavior>(
        [](AnchoredPositionTweenBehavior& b) {
            b.target = {0.0f, 10.0f, 0.0f};
            b.loopAmount = 3;
            b.loopType = Loop::Increment;
        },
        [](engine::SceneObject& o) { o.UseTransform<engine::RectTransform>(); });
    using P = std::pair<glm::vec3, glm::vec3>;
    glm::vec3 y0(0.0f), y10(0, 10, 0), y20(0, 20, 0), y30(0, 30, 0);
    // The 20 frames leave room for a fourth loop; its absence from the list shows that loopAmount
    // stops the tween at three.
    EXPECT_EQ(LoopEnds(*move, 20), (std::vector<P>{{y0, y10}, {y10, y20}, {y20, y30}}));
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(move->transform()).anchoredPosition(), glm::vec2(0.0f, 30.0f));
}

// From turns the tween round: the target is the start, and the value the group had at creation, 1,
// is the end.
TEST_F(LoopingTweens, from_starts_at_the_target_and_returns_to_the_value_found_at_creation) {
    engine::CanvasGroup* group = nullptr;
    auto* fade = Make<FadeTweenBehavior>(
        [](FadeTweenBehavior& b) {
            b.target = 0.0f;
            b.type = Target::From;
        },
        [&](engine::SceneObject& o) { group = o.AddComponent<engine::CanvasGroup>(); });
    EXPECT_EQ(fade->InitialValue(), 1.0f);
    // Checked before any frame, so enabling alone must already put the target on the group.
    EXPECT_EQ(group->alpha, 0.0f);
    Frames(5);
    EXPECT_EQ(group->alpha, 1.0f);
}

// The delay takes frames 1 to 15, loop 1 runs to frame 20 and loop 2 to frame 25. If the delay
// came back for loop 2, the scale would not have reached 2 by then.
TEST_F(LoopingTweens, the_delay_holds_the_first_loop_only) {
    auto* scale = Make<ScaleTweenBehavior>([](ScaleTweenBehavior& b) {
        b.target = glm::vec3(2.0f);
        b.delay = 0.3f;
        b.loopAmount = 2;
    });
    Frames(15);
    EXPECT_EQ(scale->transform().localScale(), glm::vec3(1.0f));
    Frames(5);
    EXPECT_EQ(scale->LoopId(), 2);  // the first loop ended, the second began at once
    Frames(5);
    EXPECT_EQ(scale->transform().localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(scale->TweenCase().IsActive());
}

// Increment has shifted both ends by the third loop, so a restart that kept them would begin at
// 20. Enabling again must bring back 0 to 10, loop 1 and the delay.
TEST_F(LoopingTweens, enabling_again_restarts_from_the_authored_ends_with_the_delay) {
    auto* move = Make<AnchoredPositionTweenBehavior>(
        [](AnchoredPositionTweenBehavior& b) {
            b.target = {0.0f, 10.0f, 0.0f};
            b.delay = 0.1f;
            b.loopAmount = 0;
            b.loopType = Loop::Increment;
        },
        [](engine::SceneObject& o) { o.UseTransform<engine::RectTransform>(); });
    auto& rect = dynamic_cast<engine::RectTransform&>(move->transform());
    // Five frames of delay and ten for two loops leave two frames in loop 3.
    Frames(17);  // delay, two loops, and into the third
    ASSERT_EQ(move->LoopId(), 3);
    move->object().SetActive(false);
    glm::vec2 stopped = rect.anchoredPosition();
    // A disabled object must not be moved by its tween, though the world goes on ticking.
    Frames(5);
    EXPECT_EQ(rect.anchoredPosition(), stopped);

    move->object().SetActive(true);
    EXPECT_EQ(move->LoopId(), 1);
    EXPECT_EQ(move->StartValue(), glm::vec3(0.0f));
    EXPECT_EQ(move->EndValue(), glm::vec3(0.0f, 10.0f, 0.0f));
    // The position goes back to the start on enabling, before any frame has run.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0.0f));
    Frames(5);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0.0f));  // still waiting the delay
    // Loop 1 ends here, and as loop 2 of an Increment starts at that same end, the value is 10 on
    // either side of the change.
    Frames(5);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0.0f, 10.0f));
}

// Runs all five kinds side by side for a single loop. None sets loopAmount, and the tweens checked
// at the end are inactive after five frames, so the default is not endless.
TEST_F(LoopingTweens, each_member_animates_its_own_value) {
    auto* scale = Make<ScaleTweenBehavior>([](auto& b) { b.target = glm::vec3(3.0f); });
    auto* rotate = Make<RotateTweenBehavior>([](auto& b) { b.target = {0.0f, 0.0f, 90.0f}; });
    auto* move = Make<AnchoredPositionTweenBehavior>([](auto& b) { b.target = {5.0f, 6.0f, 7.0f}; },
                                                     [](engine::SceneObject& o) {
                                                         o.UseTransform<engine::RectTransform>();
                                                     });
    engine::Image* image = nullptr;
    auto* color = Make<ColorTweenBehavior>([](auto& b) { b.target = engine::Color(1.0f, 0.0f, 0.0f, 0.5f); },
                                           [&](engine::SceneObject& o) {
                                               o.UseTransform<engine::RectTransform>();
                                               image = o.AddComponent<engine::Image>();
                                           });
    engine::CanvasGroup* group = nullptr;
    auto* fade = Make<FadeTweenBehavior>([](auto& b) { b.target = 0.25f; },
                                         [&](engine::SceneObject& o) { group = o.AddComponent<engine::CanvasGroup>(); });
    Frames(5);

    EXPECT_EQ(scale->transform().localScale(), glm::vec3(3.0f));
    // Compared with a tolerance, since the angle comes back through the transform's rotation and
    // need not be exact.
    EXPECT_NEAR(rotate->transform().eulerAngles().z, 90.0f, 1e-3f);
    auto& rect = dynamic_cast<engine::RectTransform&>(move->transform());
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(5.0f, 6.0f));
    // The anchored position holds only x and y, so the third component of the target goes to the
    // local z.
    EXPECT_EQ(rect.localPosition().z, 7.0f);
    EXPECT_EQ(image->color, engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_FALSE(color->TweenCase().IsActive());
    EXPECT_FALSE(fade->TweenCase().IsActive());
}

// Loads the component from JSON, with enum values given by name. The authored key targetType fills
// the member called type.
TEST_F(LoopingTweens, authored_values_load_by_name) {
    engine::Assets assets;
    engine::LogCapture log;
    auto roots = assets.LoadObjects(R"({"name": "Badge", "components": [{"type": "ScaleTweenBehavior",
        "duration": 0.4, "delay": 0.1, "easing": "CubicOut", "loopAmount": 0, "loopType": "Yoyo",
        "targetType": "From", "target": [2, 2, 2]}]})",
                                    world, nullptr, "badge.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    auto* scale = roots[0]->GetComponent<ScaleTweenBehavior>();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->easing, engine::Ease::CubicOut);
    EXPECT_EQ(scale->loopType, Loop::Yoyo);
    EXPECT_EQ(scale->type, Target::From);
    EXPECT_EQ(scale->loopAmount, 0);
    // No frame has been ticked, so the ends are in place as soon as loading finishes, even with a
    // delay still to wait.
    EXPECT_EQ(scale->StartValue(), glm::vec3(2.0f));  // enabled once loaded: From starts at the target
}

}  // namespace
}  // namespace ui_tests
